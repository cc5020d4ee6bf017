/*
 * Opens and closes the pause screen and, with it, stops and restarts game time. Requests from the
 * window arrive in OnPauseRequest, which chooses between Show, Resume and doing nothing; the
 * buttons, bound in Start, lead to Resume, the menu, a hint or the settings. _shown is the state
 * the rest relies on: it flips at once in Show and Hide, while the fade and the object's
 * deactivation follow later. Fades use unscaled time, since the panel itself sets the time scale
 * to 0.
 */
#include "game/hud/PausePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PauseRequest.h"
#include "engine/serial/Fields.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/hud/MainGamePanel.h"
#include "game/input/InputSystem.h"
#include "game/level/LevelController.h"
#include "game/quests/LevelGoal.h"
#include "game/settings/SettingsPanel.h"

using engine::Ease;
using engine::Time;
using engine::Tweens;

namespace {
constexpr float PanelFade = 0.6f;
}

void PausePanel::Describe(engine::Fields<PausePanel>& f) {
    f.Add("ResumeButton", &PausePanel::ResumeButton)
        .Add("MainMenuButton", &PausePanel::MainMenuButton)
        .Add("HintButton", &PausePanel::HintButton)
        .Add("SettingsButton", &PausePanel::SettingsButton)
        .Add("GoalText", &PausePanel::GoalText);
}

void PausePanel::Awake() {
    Instance = this;
    engine::Ref<PausePanel> self(this);
    // Subscribed here and not in Start, because a pause request can come before the first frame.
    _pauseRequestHandle = world().Get<engine::PauseRequest>().Subscribe([self](engine::PauseReason reason) {
        if (self) {
            self->OnPauseRequest(reason);
        }
    });
    _subscribed = true;
}

void PausePanel::Start() {
    FindGroup();
    // A pause requested before our first frame has shown the panel already; keep it.
    if (!_shown) {
        if (_group) {
            // Starts transparent and deaf to input, so the first Show fades in from 0.
            _group->alpha = 0;
            _group->blocksRaycasts = false;
            _group->interactable = false;
        }
        gameObject().SetActive(false);
    }
    engine::Ref<PausePanel> self(this);
    if (ResumeButton) {
        _resumeListener = ResumeButton->onClick.AddListener([self] {
            if (self) {
                self->Resume();
            }
        });
    }
    if (MainMenuButton) {
        _menuListener = MainMenuButton->onClick.AddListener([self] {
            if (self) {
                self->ToMainMenu();
            }
        });
    }
    if (HintButton) {
        _hintListener = HintButton->onClick.AddListener([self] {
            if (self) {
                self->OnButtonHint();
            }
        });
    }
    if (SettingsButton) {
        // Needs no Ref to the panel: Open is static and the callback captures nothing.
        _settingsListener = SettingsButton->onClick.AddListener([] { SettingsPanel::Open(); });
    }
}

void PausePanel::OnDestroy() {
    // Set only by Awake, so a handle that was never handed out is not given back.
    if (_subscribed) {
        world().Get<engine::PauseRequest>().Unsubscribe(_pauseRequestHandle);
    }
    if (ResumeButton) {
        ResumeButton->onClick.RemoveListener(_resumeListener);
    }
    if (MainMenuButton) {
        MainMenuButton->onClick.RemoveListener(_menuListener);
    }
    if (HintButton) {
        HintButton->onClick.RemoveListener(_hintListener);
    }
    if (SettingsButton) {
        SettingsButton->onClick.RemoveListener(_settingsListener);
    }
}

// Called by Start, Show and Hide alike, since a pause request may run Show before Start has looked
// for the group.
void PausePanel::FindGroup() {
    if (!_group) {
        _group = GetComponent<engine::CanvasGroup>();
    }
}

void PausePanel::OnPauseRequest(engine::PauseReason reason) {
    if (SettingsPanel::IsOpen()) {
        return;  // Escape closes the settings first; the game stays paused beneath them
    }
    if (_shown) {
        // Escape toggles, as players expect; losing focus again keeps the game paused.
        if (reason == engine::PauseReason::Escape) {
            Resume();
        }
        return;
    }
    // Only a running level pauses: the loading, end, death and tutorial panels have stopped
    // game time already and keep their own control of it.
    if (Time::timeScale() > 0) {
        Show();
    }
}

void PausePanel::SetCursorCaptured(bool captured) {
    // In other input modes the cursor is left as it is.
    if (InputSpace::InputSystem::Instance().InputType() == InputSpace::InputType::Standalone) {
        engine::Cursor::SetVisible(!captured);
    }
}

void PausePanel::Show() {
    FindGroup();
    // Set before anything else can look at it: Start keeps the panel up when it finds this true,
    // and a fade-out's completion leaves it active.
    _shown = true;
    gameObject().SetActive(true);
    Time::SetTimeScale(0);
    SetCursorCaptured(false);
    if (_group) {
        // A resume's fade still running would hide the panel under us when it ends.
        Tweens::Kill(_group.get());
        // Fades from the present opacity, so reopening halfway through a fade-out continues from
        // there. On scaled time it would never advance, as the scale is now 0.
        Tweens::DOFade(_group.get(), 1.f, PanelFade).SetEase(Ease::OutSine).SetUpdate(true);
        _group->blocksRaycasts = true;
        _group->interactable = true;
    }
    ShowCurrentGoal();
}

void PausePanel::Hide() {
    FindGroup();
    _shown = false;
    // With no group there is nothing to fade, so the panel goes at once.
    if (!_group) {
        gameObject().SetActive(false);
        return;
    }
    Tweens::Kill(_group.get());
    engine::Ref<PausePanel> self(this);
    Tweens::DOFade(_group.get(), 0.f, PanelFade).SetEase(Ease::OutSine).SetUpdate(true).OnComplete([self] {
        // Checked again when the fade ends, because the panel may have been shown anew in those
        // 0.6 s.
        if (self && !self->_shown) {
            self->gameObject().SetActive(false);
        }
    });
    // Input is given up now, not after the fade, so the fading panel does not swallow touches
    // meant for the game.
    _group->blocksRaycasts = false;
    _group->interactable = false;
}

void PausePanel::Resume() {
    // Clears _shown at once, so an Escape during the fade-out counts as a new pause and opens the
    // panel again.
    Hide();
    Time::SetTimeScale(1);
    SetCursorCaptured(true);
}

void PausePanel::ShowCurrentGoal() {
    LevelController* level = LevelController::Instance.get();
    LevelGoal* goal = level ? level->GetCurrentLevelGoal() : nullptr;
    // Without a level or a goal the text keeps what it last showed.
    if (GoalText && goal) {
        GoalText->SetText(goal->GetCurrentQuestDescription());
    }
}

void PausePanel::ToMainMenu() {
    if (LevelController* level = LevelController::Instance.get()) {
        level->ToMainMenu();
    }
}

void PausePanel::OnButtonHint() {
    MainGamePanel* panel = MainGamePanel::Instance.get();
    engine::Ref<PausePanel> self(this);
    auto resume = [self] {
        if (self) {
            self->Resume();
        }
    };
    // The HUD shows the hint and then calls resume, so the game runs again while the hint is up.
    // Without a HUD the button still resumes, so the player is not left in the pause.
    if (panel) {
        panel->ShowTip(resume);
    } else {
        resume();
    }
}
