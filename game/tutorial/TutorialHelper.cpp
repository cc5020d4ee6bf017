/*
 * Runs one level's tutorial as a set of event handlers: each handler looks up the step of its type
 * and asks the panel to show it. Turning and walking form a chain, held together by the WasShown
 * flags and _currentStep; the other topics go through ShowOnce in whatever order they come up.
 * Steps and panel are borrowed by reference from the TutorialPanel that owns the helper. When the
 * tutorial is stored as completed, _enabled stays false and the handlers do nothing.
 */
#include "game/tutorial/TutorialHelper.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Timers.h"
#include "game/level/PlayerData.h"
#include "game/tutorial/TutorialPanel.h"

TutorialHelper::TutorialHelper(std::vector<TutorialStep>& steps, TutorialPanel& tutorialPanel)
    : _tutorialSteps(steps), _tutorialPanel(tutorialPanel) {
    // Lives exactly as long as its panel owns it; the destructor clears it first.
    Instance.Set(tutorialPanel.world(), engine::Ref<TutorialHelper>(this, &tutorialPanel));
    std::string missing;
    for (const auto type :
         {TutorialType::Rotate, TutorialType::Movement, TutorialType::Interaction, TutorialType::Heart,
          TutorialType::Ear, TutorialType::Hint, TutorialType::MainTarget, TutorialType::Hide}) {
        if (!GetStepByType(type)) {
            // The enum value indexes the name table, so the names must stand in enumerator order.
            missing += (missing.empty() ? "" : ", ") +
                       std::string(engine::EnumNames<TutorialType>::names[static_cast<size_t>(type)]);
        }
    }
    if (!missing.empty()) {
        engine::log::Warn("tutorial: no step for " + missing + "; those panels are skipped");
    }
    // Read once per level: EndTutorial stores the key but leaves _enabled alone, so completion
    // takes effect with the next helper.
    _enabled = !PlayerData::IsTutorialCompleted();
    if (!_enabled) {
        return;
    }
    // Runs inside TutorialPanel::Awake, before the panel's own pointer to this helper is set.
    if (TutorialStep* rotate = GetStepByType(TutorialType::Rotate)) {
        _tutorialPanel.ShowPanel(*rotate->Panel, false);
        _tutorialPanel.BlinkPanelImage(*rotate->Panel);
        rotate->WasShown = true;
    }
}

TutorialHelper::~TutorialHelper() {
    Instance.Release(_tutorialPanel.world(), this);
}

// A step without a panel counts as missing, so callers may dereference Panel once they hold a
// step.
TutorialStep* TutorialHelper::GetStepByType(TutorialType type) {
    for (TutorialStep& step : _tutorialSteps) {
        if (step.Type == type && step.Panel) {
            return &step;
        }
    }
    return nullptr;
}

void TutorialHelper::OnCharacterRotate() {
    if (!_enabled) {
        return;
    }
    TutorialStep* rotate = GetStepByType(TutorialType::Rotate);
    TutorialStep* movement = GetStepByType(TutorialType::Movement);
    // The last two tests let the walk panel follow the turn panel once; later turns end here.
    if (!rotate || !movement || movement->WasShown || !rotate->WasShown) {
        return;
    }
    _tutorialPanel.HidePanel(*rotate->Panel);
    _tutorialPanel.ShowPanel(*movement->Panel, false);
    movement->WasShown = true;
    _currentStep = movement;
    _tutorialPanel.BlinkPanelImage(*movement->Panel);
}

void TutorialHelper::OnCharacterMove() {
    if (!_enabled) {
        return;
    }
    TutorialStep* movement = GetStepByType(TutorialType::Movement);
    // Walking before the first turn finds _currentStep null and is ignored. Clearing it below
    // keeps further steps from starting the timer again.
    if (!movement || _currentStep != movement) {
        return;
    }
    _tutorialPanel.HidePanel(*movement->Panel);
    _currentStep = nullptr;
    // Owned by the panel: a level left within the 3 s never shows a dead panel.
    _tutorialPanel.After(TargetQuestDelay, [this] { ShowTargetQuest(); });
}

void TutorialHelper::ShowTargetQuest() {
    ShowOnce(TutorialType::MainTarget);
}

void TutorialHelper::OnInteractionShown() {
    ShowOnce(TutorialType::Interaction);
}

void TutorialHelper::OnHeartShown() {
    ShowOnce(TutorialType::Heart);
}

void TutorialHelper::OnEarShown() {
    ShowOnce(TutorialType::Ear);
}

void TutorialHelper::OnHide() {
    ShowOnce(TutorialType::Hide);
}

void TutorialHelper::ShowTutorialHint() {
    if (!_enabled) {
        return;
    }
    TutorialStep* hint = GetStepByType(TutorialType::Hint);
    if (hint && hint->WasShown) {
        return;
    }
    // Without a hint step nothing shows, yet the tutorial is still stored as completed.
    ShowOnce(TutorialType::Hint);
    EndTutorial();
}

void TutorialHelper::ShowOnce(TutorialType type) {
    if (!_enabled) {
        return;
    }
    TutorialStep* step = GetStepByType(type);
    if (!step || step->WasShown) {
        return;
    }
    _tutorialPanel.ShowPanel(*step->Panel, true);
    step->WasShown = true;
}

void TutorialHelper::EndTutorial() {
    engine::EncryptedPlayerPrefs::SetInt(PlayerData::TutorialCompletedKey, 1);
    // Saved at once: a phone may kill the app before the level ends.
    engine::PlayerPrefs::Save();
}
