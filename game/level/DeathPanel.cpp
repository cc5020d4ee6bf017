/*
 * Stops the game on death and hands the player's choice to LevelController. Start hides the object
 * and binds the buttons; Show brings it back, blocks game input and freezes time. Restart and
 * ToMainMenu share one latch, so only the first press of either gets through, while the debrief
 * can be opened repeatedly.
 */
#include "game/level/DeathPanel.h"

#include "engine/input/Input.h"
#include "engine/serial/Fields.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "game/input/InputSystem.h"
#include "game/level/BindClick.h"
#include "game/level/DebriefPanel.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerOptions.h"

using engine::Ease;
using engine::Tweens;

void DeathPanel::Describe(engine::Fields<DeathPanel>& f) {
    f.Add("RestartButton", &DeathPanel::RestartButton)
        .Add("MainMenuButton", &DeathPanel::MainMenuButton)
        .Add("DebriefButton", &DeathPanel::DebriefButton)
        .Add("Debrief", &DeathPanel::Debrief);
}

void DeathPanel::Start() {
    Instance = this;
    _group = GetComponent<engine::CanvasGroup>();
    if (_group) {
        // Show fades up from this zero.
        _group->alpha = 0;
    }
    gameObject().SetActive(false);
    BindClick(RestartButton.get(), this, &DeathPanel::Restart);
    BindClick(MainMenuButton.get(), this, &DeathPanel::ToMainMenu);
    BindClick(DebriefButton.get(), this, &DeathPanel::ShowDebrief);
}

void DeathPanel::ShowDebrief() {
    if (Debrief && PlayerOptions::IsDebriefOn()) {
        Debrief->Show();
    }
}

void DeathPanel::Show() {
    // DebugStage polls this through isShown() before it opens the debrief.
    _shown = true;
    InputSpace::InputSystem::Instance().SetBlocked(true);
    engine::Cursor::SetVisible(true);
    gameObject().SetActive(true);
    if (DebriefButton) {
        DebriefButton->gameObject().SetActive(Debrief && PlayerOptions::IsDebriefOn());
    }
    engine::Time::SetTimeScale(0);
    if (engine::CanvasGroup* group = _group.get()) {
        // Ends a fade still running on this group, so two tweens don't write the same alpha.
        Tweens::Kill(group);
        // SetUpdate(true) runs the fade on unscaled time; with the time scale at 0 it would
        // otherwise never advance.
        Tweens::DOFade(group, 1, 1).SetEase(Ease::OutSine).SetUpdate(true);
        group->blocksRaycasts = true;
        group->interactable = true;
    }
}

bool DeathPanel::Act() {
    if (_acted) {
        return false;
    }
    _acted = true;
    // Both buttons go dead together: after Restart, a press on the main menu button does nothing
    // either.
    for (engine::Button* button : {RestartButton.get(), MainMenuButton.get()}) {
        if (button) {
            button->interactable = false;
        }
    }
    return true;
}

void DeathPanel::Restart() {
    if (!Act()) {
        return;
    }
    if (LevelController* controller = LevelController::Instance.get()) {
        controller->Restart();
    }
}

void DeathPanel::ToMainMenu() {
    if (!Act()) {
        return;
    }
    if (LevelController* controller = LevelController::Instance.get()) {
        controller->ToMainMenu();
    }
}
