/*
 * Shows the game's short messages and overlays by fading texts and images with tweens, and takes
 * the HUD off screen while a panel holds the game. Other code reaches it through Instance, set in
 * Awake. The goal and door texts kill their running tween before starting a new one, which works
 * because each sequence is given its text as target; the ear and blood overlays let overlapping
 * runs continue. LateUpdate compares the text size and the panels' state with what it last applied
 * and acts only on a change.
 */
#include "game/hud/MainGamePanel.h"

#include <cmath>

#include "game/settings/GameSettings.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "game/host/Terms.h"
#include "game/hud/PausePanel.h"
#include "game/input/InputSystem.h"
#include "game/level/DeathPanel.h"
#include "game/level/EndLevelPanel.h"
#include "game/settings/SettingsPanel.h"

#include "game/tutorial/TutorialHelper.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/serial/Fields.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/PausePanel.h"
#include "game/hud/ProgressBar.h"
#include "game/level/LevelController.h"

using engine::Ease;
using engine::Tweens;

namespace {
constexpr float GoalHold = 2.f;
constexpr float DoorHold = 5.f;
constexpr float EarFadeIn = 0.7f;
constexpr float EarBlinkLeg = 0.3f;
// The count is odd so that the blinking ends dimmed: 1 to 0.2, back to 1, and so on, with the
// fifth leg stopping at 0.2, from where the fade-out starts. In all 0.7 + 5 × 0.3 + 0.5 = 2.7 s.
constexpr int EarBlinkLegs = 5;
constexpr float EarDimmed = 0.2f;
constexpr float EarFadeOut = 0.5f;
constexpr float BloodFadeIn = 0.1f;
constexpr float BloodFadeOut = 1.7f;
}  // namespace

void MainGamePanel::Describe(engine::Fields<MainGamePanel>& f) {
    f.Add("GoalText", &MainGamePanel::GoalText)
        .Add("EarImage", &MainGamePanel::EarImage)
        .Add("BloodImage", &MainGamePanel::BloodImage)
        .Add("DoorIsOpen", &MainGamePanel::DoorIsOpen)
        .Add("ProgressBarImage", &MainGamePanel::ProgressBarImage)
        .Add("PauseButton", &MainGamePanel::PauseButton)
        .Add("HintButton", &MainGamePanel::HintButton)
        .Add("_fadeDuration", &MainGamePanel::_fadeDuration);
}

void MainGamePanel::Awake() {
    Instance = this;
}

void MainGamePanel::Start() {
    if (DoorIsOpen) {
        DoorIsOpen->SetAlpha(0);
        DoorIsOpen->gameObject().SetActive(false);
    }
    // The button callbacks hold a Ref instead of a raw pointer, so a click that arrives after the
    // panel is gone does nothing.
    engine::Ref<MainGamePanel> self(this);
    if (PauseButton) {
        _pauseListener = PauseButton->onClick.AddListener([self] {
            if (self) {
                self->ShowPausePanel();
            }
        });
    }
    if (HintButton) {
        _hintListener = HintButton->onClick.AddListener([self] {
            if (self) {
                // The HUD's own hint button has nothing to do after the hint; the pause panel
                // passes its resume here.
                self->ShowTip([] {});
            }
        });
    }
}

void MainGamePanel::OnDestroy() {
    // A button may be destroyed before this panel, so each one is checked before its listener is
    // removed.
    if (PauseButton) {
        PauseButton->onClick.RemoveListener(_pauseListener);
    }
    if (HintButton) {
        HintButton->onClick.RemoveListener(_hintListener);
    }
}

void MainGamePanel::ShowGoalText(const std::string& text) {
    engine::Text* goal = GoalText.get();
    if (!goal) {
        return;
    }
    goal->SetText(text);
    // The new fade-in starts from whatever opacity the line has now, so a message that replaces a
    // visible one does not blink out first.
    Tweens::Kill(goal);
    // One sequence on the text, so the next message's kill drops the pending fade-out too.
    Tweens::NewSequence()
        .Append(Tweens::DOFade(goal, 1.f, _fadeDuration).SetEase(Ease::OutSine))
        .AppendInterval(GoalHold)
        .Append(Tweens::DOFade(goal, 0.f, _fadeDuration).SetEase(Ease::OutSine))
        .SetTarget(goal);
}

void MainGamePanel::ExplainLongInteraction() {
    if (engine::PlayerPrefs::GetInt(LongInteractionExplainedKey, 0) > 0) {
        return;
    }
    // The flag is stored and saved before the text shows, so a player who quits during the message
    // does not get it again.
    engine::PlayerPrefs::SetInt(LongInteractionExplainedKey, 1);
    engine::PlayerPrefs::Save();
    const auto& input = InputSpace::InputSystem::Instance();
    const bool keys = input.InputType() == InputSpace::InputType::Standalone;
    ShowGoalText(Terms::Get(keys ? Terms::HoldToFillKeys : Terms::HoldToFill));
}

void MainGamePanel::HoldGoalText(bool held) {
    engine::Text* goal = GoalText.get();
    if (!goal) {
        return;
    }
    // Drops the pending fade-out of an earlier ShowGoalText, which would otherwise hide the line
    // while it is being held.
    Tweens::Kill(goal);
    if (held) {
        // The tutorial has stopped game time: this fade runs on the wall clock.
        Tweens::DOFade(goal, 1.f, _fadeDuration).SetEase(Ease::OutSine).SetUpdate(true);
        return;
    }
    // Back on game time: 2 s at the present opacity, then the fade. The target lets the next
    // message kill this sequence.
    Tweens::NewSequence()
        .AppendInterval(GoalHold)
        .Append(Tweens::DOFade(goal, 0.f, _fadeDuration).SetEase(Ease::OutSine))
        .SetTarget(goal);
}

void MainGamePanel::ShowDoorOpenText() {
    engine::Text* door = DoorIsOpen.get();
    if (!door) {
        return;
    }
    // Start and the end of an earlier showing leave the object inactive, so it has to be switched
    // on before the fade can be seen.
    door->gameObject().SetActive(true);
    Tweens::Kill(door);
    engine::Ref<engine::Text> ref(door);
    Tweens::NewSequence()
        .Append(Tweens::DOFade(door, 1.f, _fadeDuration).SetEase(Ease::OutSine))
        .AppendInterval(DoorHold)
        .Append(Tweens::DOFade(door, 0.f, _fadeDuration).SetEase(Ease::OutSine))
        .SetTarget(door)
        .OnComplete([ref] {
            if (ref) {
                ref->gameObject().SetActive(false);
            }
        });
}

void MainGamePanel::ShowEar() {
    // Told before the icon is looked up, so the tutorial hears of the noise cue even in a HUD
    // without an ear image.
    if (TutorialHelper* tutorial = TutorialHelper::Instance) {
        tutorial->OnEarShown();
    }
    engine::Image* ear = EarImage.get();
    if (!ear) {
        return;
    }
    // Earlier blinks keep running: overlapping calls animate the same opacity together.
    Tweens::NewSequence()
        .Append(Tweens::DOFade(ear, 1.f, EarFadeIn))
        .Append(Tweens::DOFade(ear, EarDimmed, EarBlinkLeg)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(EarBlinkLegs, engine::LoopType::Yoyo))
        .Append(Tweens::DOFade(ear, 0.f, EarFadeOut))
        .SetTarget(ear);
    // The tutorial's ear panel joins here once the tutorial lands.
}

void MainGamePanel::ShowBlood(float duration) {
    engine::Image* blood = BloodImage.get();
    if (!blood) {
        return;
    }
    // With the standard hold of 0.7 s the whole run takes 0.1 + 0.7 + 1.7 = 2.5 s. A negative
    // duration counts as no hold.
    Tweens::NewSequence()
        // The flash blinks on its way up; a player who asked for fewer flashes gets a plain rise.
        .Append(Tweens::DOFade(blood, 1.f, BloodFadeIn)
                    .SetEase(GameSettings::Instance().values().scares == ScareLevel::Full ? Ease::Flash
                                                                                          : Ease::OutSine))
        .AppendInterval(std::max(duration, 0.f))
        .Append(Tweens::DOFade(blood, 0.f, BloodFadeOut).SetEase(Ease::InSine))
        .SetTarget(blood);
}

void MainGamePanel::ShowPausePanel() {
    if (PausePanel* pause = PausePanel::Instance.get()) {
        pause->Show();
    }
}

void MainGamePanel::ShowTip(const std::function<void()>& withAction) {
    if (LevelController* level = LevelController::Instance.get()) {
        level->ShowQuestHint();
    }
    // Runs in the same call, right after the hint was asked for, and also when there is no level
    // to give one. An empty function is skipped.
    if (withAction) {
        withAction();
    }
}

// A panel missing from the scene counts as not shown, so levels without one of them still work.
bool MainGamePanel::GameHeldByPanel() {
    const PausePanel* pause = PausePanel::Instance.get();
    const EndLevelPanel* end = EndLevelPanel::Instance.get();
    const DeathPanel* death = DeathPanel::Instance.get();
    return (pause && pause->isShown()) || (end && end->isShown()) || (death && death->isShown()) ||
           SettingsPanel::IsOpen();
}

void MainGamePanel::LateUpdate() {
    // The player's text size, over the size the HUD was laid out with.
    if (engine::Text* goal = GoalText.get()) {
        const float size = GameSettings::Instance().values().textSize;
        // Taken before the first scaling; 0 means not read yet. Sizes are always worked out from
        // this base, so changes do not pile up: a base of 40 goes to 60 at 1.5 and back to 40 at
        // 1.
        if (_goalFontBase == 0) {
            _goalFontBase = goal->fontSize;
        }
        if (size != _textSize) {
            _textSize = size;
            goal->fontSize = static_cast<int>(std::lround(static_cast<float>(_goalFontBase) * size));
        }
    }
    const bool held = GameHeldByPanel();
    // Canvases are touched only when the state flips, so between flips other code may enable or
    // disable them without being overruled.
    if (held == _hiddenByPanel) {
        return;
    }
    _hiddenByPanel = held;
    // The HUD's canvases are the ones drawn beneath the pause panel's; the panels stay.
    const auto* pauseCanvas =
        PausePanel::Instance ? PausePanel::Instance->GetComponent<engine::Canvas>() : nullptr;
    // 20 stands in when there is no pause panel or it has no canvas. The comparison is strict, so
    // a canvas at the same order as the pause panel's stays visible.
    const int below = pauseCanvas ? pauseCanvas->sortingOrder : 20;
    const auto hide = [&](engine::GameObject& go) {
        if (auto* canvas = go.GetComponent<engine::Canvas>(); canvas && canvas->sortingOrder < below) {
            // Only the canvas is switched off, not the object: this LateUpdate has to keep running
            // to bring the HUD back.
            canvas->SetEnabled(!held);
        }
    };
    hide(gameObject());
    // Only direct siblings that carry a canvas themselves are considered; without a parent just
    // the panel's own canvas is handled.
    if (engine::Transform* root = transform().parent()) {
        for (engine::Transform* sibling : root->children()) {
            if (sibling != &transform()) {
                hide(sibling->gameObject());
            }
        }
    }
}
