/*
 * Stays inactive from Awake until ShowPanel, which takes over input, starts two fades in sequence
 * and fills in the results. LevelController supplies the figures and stops game time straight
 * after the call, so the fades must not depend on it. The button leads back to the controller
 * through StartNextLevel.
 */
#include "game/level/EndLevelPanel.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/serial/Fields.h"
#include "engine/time/Tweens.h"
#include "game/input/InputSystem.h"
#include "game/level/BindClick.h"
#include "game/level/LevelController.h"
#include "game/level/TimeFormat.h"

using engine::Ease;
using engine::Tweens;

void EndLevelPanel::Describe(engine::Fields<EndLevelPanel>& f) {
    f.Add("ContentPanel", &EndLevelPanel::ContentPanel)
        .Add("TimeTitle", &EndLevelPanel::TimeTitle)
        .Add("TimeText", &EndLevelPanel::TimeText)
        .Add("TimeRecord", &EndLevelPanel::TimeRecord)
        .Add("SecretsTitle", &EndLevelPanel::SecretsTitle)
        .Add("SecretsText", &EndLevelPanel::SecretsText)
        .Add("StealthTitle", &EndLevelPanel::StealthTitle)
        .Add("StealthText", &EndLevelPanel::StealthText)
        .Add("OkButton", &EndLevelPanel::OkButton)
        .Add("_showTime", &EndLevelPanel::_showTime);
}

void EndLevelPanel::Awake() {
    Instance = this;
    gameObject().SetActive(false);
    _panelImage = GetComponent<engine::Image>();
    BindClick(OkButton.get(), this, &EndLevelPanel::StartNextLevel);
}

void EndLevelPanel::ShowPanel(engine::TimeSpan timeSpan, bool isRecord, int secretsFound, int secretsAmount) {
    _shown = true;
    // Keys and the mouse look stay off beneath the panel, and the pointer comes back for its button.
    InputSpace::InputSystem::Instance().SetBlocked(true);
    engine::Cursor::SetVisible(true);
    if (engine::Image* back = _panelImage.get()) {
        // The backdrop takes every touch, so nothing of the level beneath can be pressed.
        back->raycastTarget = true;
        // Made transparent before the panel is activated, so no full backdrop flashes up.
        back->color.a = 0;
        Tweens::Kill(back);
        Tweens::DOFade(back, 1, _showTime).SetEase(Ease::OutSine).SetUpdate(true);
    }
    gameObject().SetActive(true);
    if (ContentPanel) {
        Tweens::Kill(ContentPanel.get());
        // The delay equals the backdrop's fade: with _showTime at 1 the backdrop fades during the
        // first second and the contents during the next.
        Tweens::DOFade(ContentPanel.get(), 1, _showTime)
            .SetDelay(_showTime)
            .SetEase(Ease::OutSine)
            .SetUpdate(true);
    }

    if (TimeText) {
        TimeText->text = FormatMinutesSeconds(timeSpan);
    }
    if (TimeRecord) {
        // Set both ways, so the mark is switched off when the time is no record.
        TimeRecord->gameObject().SetActive(isRecord);
    }
    if (SecretsText) {
        // Three secrets out of five read "3/5".
        SecretsText->text = std::to_string(secretsFound) + "/" + std::to_string(secretsAmount);
    }
}

void EndLevelPanel::StartNextLevel() {
    // A second click before the scene goes would store and skip one more level.
    if (_acted) {
        return;
    }
    _acted = true;
    if (OkButton) {
        // Shows the player that the click was taken; the flag above is what blocks a repeat.
        OkButton->interactable = false;
    }
    if (LevelController* controller = LevelController::Instance.get()) {
        controller->NextLevel();
    }
}
