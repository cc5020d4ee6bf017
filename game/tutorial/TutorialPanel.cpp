/*
 * Fades the tutorial's panels in and out and turns a press into closing one. Awake wires the
 * buttons to HidePanel and then builds the TutorialHelper, which calls back into ShowPanel,
 * BlinkPanelImage and After as the player gets on. Fades and the touch delay run on unscaled time,
 * so they finish while the game is stopped; the pulse and After follow game time. A panel waits
 * for a press while its canvas group is interactable, and Update goes by that flag in keyboard
 * mode.
 */
#include "game/tutorial/TutorialPanel.h"

#include "game/hud/MainGamePanel.h"

#include "engine/input/Input.h"
#include "engine/serial/Fields.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "engine/time/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/hud/PausePanel.h"
#include "game/input/InputSystem.h"
#include "game/level/DeathPanel.h"
#include "game/level/EndLevelPanel.h"
#include "game/tutorial/TutorialKeyTerms.h"

namespace {

/// The pause, end-of-level and death panels stop the game while they show.
bool AnotherPanelHoldsTheGame() {
    const PausePanel* pause = PausePanel::Instance.get();
    const EndLevelPanel* end = EndLevelPanel::Instance.get();
    const DeathPanel* death = DeathPanel::Instance.get();
    // A panel the level does not have counts as not holding the game.
    return (pause && pause->isShown()) || (end && end->isShown()) || (death && death->isShown());
}

}  // namespace

void TutorialPanel::Describe(engine::Fields<TutorialPanel>& f) {
    f.Add("TutorialSteps", &TutorialPanel::TutorialSteps);
}

void TutorialPanel::Awake() {
    for (TutorialStep& step : TutorialSteps) {
        if (!step.Panel) {
            continue;
        }
        step.PanelButton = step.Panel->GetComponent<engine::Button>();
        if (step.PanelButton) {
            // Captured by value, so the listener keeps its own reference to the panel and can tell
            // whether it still exists.
            engine::Ref<engine::GameObject> panel = step.Panel;
            step.PanelButton->onClick.AddListener([this, panel] {
                if (panel) {
                    HidePanel(*panel);
                }
            });
        }
        // Must come before the helper is built: its constructor may show the turn panel at once,
        // and the fade in has to start from 0.
        if (auto* group = step.Panel->GetComponent<engine::CanvasGroup>()) {
            group->alpha = 0;
        }
    }
    _tutorialHelper = std::make_unique<TutorialHelper>(TutorialSteps, *this);
}

void TutorialPanel::Start() {
    // The frame host sets the scene's input type in its own first frame, which comes before
    // this one; at Awake the type is still the one the last scene had.
    if (InputSpace::InputSystem::Instance().InputType() != InputSpace::InputType::Standalone) {
        return;
    }
    for (TutorialStep& step : TutorialSteps) {
        tutorial::NameTheKeys(step);
    }
}

void TutorialPanel::Update() {
    if (InputSpace::InputSystem::Instance().InputType() != InputSpace::InputType::Standalone) {
        return;
    }
    // A free cursor (pause, lost focus) clicks the panel itself, as a touch would.
    if (engine::Cursor::visible()) {
        return;
    }
    if (!engine::Input::GetMouseButtonDown(0) && !engine::Input::GetKeyDown("return") &&
        !engine::Input::GetKeyDown("space")) {
        return;
    }
    for (TutorialStep& step : TutorialSteps) {
        if (!step.Panel || !step.Panel->activeSelf() || !step.PanelButton) {
            continue;
        }
        const auto* group = step.Panel->GetComponent<engine::CanvasGroup>();
        // The turn and walk panels are shown with interactable false, so a press passes them by;
        // they close when the player turns or walks.
        if (group && group->interactable) {
            step.PanelButton->onClick.Invoke();
            return;  // one panel per press
        }
    }
}

void TutorialPanel::OnDestroy() {
    // The helper's destructor still uses this panel, so it is destroyed here and not left to the
    // member's own end.
    _tutorialHelper.reset();
}

void TutorialPanel::ShowPanel(engine::GameObject& panel, bool interactable) {
    PointAtGoal(panel, true);
    auto* group = panel.GetComponent<engine::CanvasGroup>();
    panel.SetActive(true);
    if (!group) {
        return;
    }
    // Drops a fade out still running, which would pull the alpha back to 0 and then switch the
    // panel off.
    engine::Tweens::Kill(group);
    engine::Tweens::DOFade(group, 1, 1).SetEase(engine::Ease::OutSine).SetUpdate(true);
    engine::Ref<engine::CanvasGroup> target = group;
    engine::Timers::Current().After(
        1,
        [target, interactable] {
            if (target) {
                target->interactable = interactable;
                target->blocksRaycasts = interactable;
            }
        },
        engine::TimerClock::Unscaled, &gameObject());
}

void TutorialPanel::PointAtGoal(const engine::GameObject& panel, bool shown) {
    // The goal panel points at the goal line: the line stays up as long as the panel does.
    for (const TutorialStep& step : TutorialSteps) {
        // Matched by address: for the other panels this does nothing to the HUD.
        if (step.Type == TutorialType::MainTarget && step.Panel.get() == &panel) {
            if (MainGamePanel* hud = MainGamePanel::Instance.get()) {
                hud->HoldGoalText(shown);
            }
        }
    }
}

void TutorialPanel::HidePanel(engine::GameObject& panel) {
    PointAtGoal(panel, false);
    if (auto* group = panel.GetComponent<engine::CanvasGroup>()) {
        engine::Tweens::Kill(group);
        engine::Ref<engine::GameObject> target = &panel;
        engine::Tweens::DOFade(group, 0, 0.5f)
            .SetEase(engine::Ease::OutSine)
            .SetUpdate(true)
            .OnComplete([target] {
                if (target) {
                    target->SetActive(false);
                }
            });
        // Cleared at once and not when the fade ends, so a second press within the half second
        // finds no panel waiting in Update.
        group->interactable = false;
    }
    // Closing a tutorial panel under the pause panel must not set the game running behind it.
    if (!AnotherPanelHoldsTheGame()) {
        engine::Time::SetTimeScale(1);
    }
}

void TutorialPanel::BlinkPanelImage(engine::GameObject& panel) {
    if (auto* image = panel.GetComponent<engine::Image>()) {
        // Without SetUpdate, unlike the fades, so the pulse stands still while game time does.
        engine::Tweens::DOFade(image, 0.25f, 0.8f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(10, engine::LoopType::Yoyo);
    }
}

void TutorialPanel::After(double seconds, std::function<void()> action) {
    engine::Timers::Current().After(seconds, std::move(action), engine::TimerClock::Game, &gameObject());
}
