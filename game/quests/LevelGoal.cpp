/*
 * Runs a level's quest graph as a state machine driven by completions. Initialize collects the
 * steps, registers itself with the quests and enables the first one; OnQuestComplete then picks
 * what follows from the type of the finished quest and refreshes the goal line. The description
 * and hint getters read _currentQuest until _isCompleted makes them answer for the exit. Enabling
 * a quest can complete it on the spot and re-enter OnQuestComplete, so the chain's state must be
 * up to date before a quest is enabled.
 */
#include "game/quests/LevelGoal.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "game/enemies/EnemyController.h"
#include "game/host/Terms.h"
#include "game/level/LevelController.h"
#include "game/player/Character.h"
#include "game/quests/GoalLine.h"
#include "game/quests/MainDoorObject.h"
#include "game/quests/QuestHelper.h"

void LevelGoal::Describe(engine::Fields<LevelGoal>& f) {
    f.Add("MainSequence", &LevelGoal::MainSequence)
        .Add("GenetatorParts", &LevelGoal::GenetatorParts)
        .Add("Generator", &LevelGoal::Generator)
        .Add("Secrets", &LevelGoal::Secrets)
        .Add("StartTransform", &LevelGoal::StartTransform)
        .Add("EnemyStartTransform", &LevelGoal::EnemyStartTransform)
        .Add("ObjectsToDisable", &LevelGoal::ObjectsToDisable);
}

void LevelGoal::Initialize(std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    _mainQuestSequence.clear();
    if (MainSequence) {
        for (engine::Transform* child : MainSequence->transform().children()) {
            // A direct child without a QuestObject is skipped, so it takes no place in the
            // sequence and does not shift the index.
            if (auto* quest = child->gameObject().GetComponent<QuestObject>()) {
                _mainQuestSequence.emplace_back(quest);
            }
        }
    }
    if (_mainQuestSequence.empty()) {
        engine::log::Warn("Level goal " + gameObject().name() + " has no main-sequence quests");
    }

    // Steps that are already done while the graph is set up (an empty aggregator) only leave
    // their state behind; the chain reads it once everything is in place.
    _initializing = true;
    for (const auto& quest : _mainQuestSequence) {
        quest->Initialize(this);
        quest->SetDisabled();
    }
    // Unlike the steps and the generator, the parts are not disabled: they can be collected while
    // the main sequence is still running.
    if (GenetatorParts) {
        GenetatorParts->Initialize(this);
    }
    if (Generator) {
        Generator->Initialize(this);
        Generator->SetDisabled();
    }
    if (Secrets) {
        Secrets->Initialize(this);
    }
    _initializing = false;

    // Reset before the first step is enabled, because an empty aggregator completes inside
    // SetEnable and advances the index from there.
    _currentSequenceIndex = 0;
    if (_mainQuestSequence.empty()) {
        AfterMainSequence();
    } else {
        MakeCurrentAndEnable(_mainQuestSequence[0].get());
    }
    for (const auto& go : ObjectsToDisable) {
        if (go) {
            go->SetActive(false);
        }
    }
    ShowCurrentQuest();
    WarpPlayer();
    if (EnemyStartTransform) {
        if (EnemyController* enemies = EnemyController::Instance.get()) {
            enemies->Warp(*EnemyStartTransform);
        }
    }
    _exitIsOpen = Terms::Get(Terms::DoorOpen);
}

// Null when no live step is left to do. Destroyed steps are passed over.
QuestObject* LevelGoal::FirstUnfinishedSequenceQuest() const {
    for (const auto& quest : _mainQuestSequence) {
        if (quest && !quest->IsComplete()) {
            return quest.get();
        }
    }
    return nullptr;
}

bool LevelGoal::MainSequenceComplete() const {
    return QuestHelper::IsCompleted(_mainQuestSequence);
}

void LevelGoal::MakeCurrentAndEnable(QuestObject* quest) {
    // Must be set before SetEnable: if the quest completes at once, the nested OnQuestComplete
    // moves _currentQuest on, and assigning it afterwards would put the finished quest back.
    _currentQuest = quest;
    if (quest) {
        quest->SetEnable();
    }
}

void LevelGoal::AfterMainSequence() {
    if (!GenetatorParts || GenetatorParts->IsComplete()) {
        MakeCurrentAndEnable(Generator.get());
    } else {
        // The parts have been active since Initialize, so they become the current quest without
        // being enabled. Their completion then reaches the GeneratorParts case, which enables the
        // generator.
        _currentQuest = GenetatorParts.get();
    }
}

void LevelGoal::OnSequenceQuestComplete() {
    // Completion is judged over the whole list, not by the index, so steps finished out of turn
    // count as well.
    if (!MainSequenceComplete()) {
        const int last = static_cast<int>(_mainQuestSequence.size()) - 1;
        // With three steps, last is 2. A completion at index 2 while step 0 is still open gives 3
        // > 2, so the index stays at 2 and step 0 becomes current.
        if (_currentSequenceIndex + 1 > last) {
            // A step done out of turn pushed the chain past its end: the index stays on the
            // last step, and the chain goes on with the first step still to do.
            engine::log::Warn("Main sequence of " + gameObject().name() +
                              " advanced past its last quest; staying on it");
            _currentSequenceIndex = last;
            MakeCurrentAndEnable(FirstUnfinishedSequenceQuest());
        } else {
            ++_currentSequenceIndex;
            MakeCurrentAndEnable(_mainQuestSequence[static_cast<size_t>(_currentSequenceIndex)].get());
        }
    } else {
        AfterMainSequence();
    }
    if (LevelController* controller = LevelController::Instance.get()) {
        controller->HideQuestHint();
    }
}

void LevelGoal::OnQuestComplete(QuestObject& questObject) {
    // Completions raised during setup must not move the chain: later quests may not be initialized
    // yet.
    if (_initializing) {
        return;
    }
    switch (questObject.Type) {
        case QuestObjectType::Sequence:
            OnSequenceQuestComplete();
            break;
        case QuestObjectType::GeneratorParts:
            // Parts finished before the main sequence change nothing here; AfterMainSequence finds
            // them complete when the sequence ends.
            if (MainSequenceComplete()) {
                MakeCurrentAndEnable(Generator.get());
            }
            break;
        case QuestObjectType::Generator:
            // The guard lets _onComplete run once, even if the generator reports completion again.
            if (!_isCompleted) {
                _isCompleted = true;
                ShowGoalLine(_exitIsOpen);
                if (_onComplete) {
                    _onComplete();
                }
            }
            break;
        case QuestObjectType::Secret:
            break;
    }
    ShowCurrentQuest();
}

void LevelGoal::ShowCurrentQuest() {
    ShowGoalLine(GetCurrentQuestDescription());
}

std::string LevelGoal::GetCurrentQuestDescription() const {
    // Checked first because the generator remains _currentQuest after it completes.
    if (_isCompleted) {
        return _exitIsOpen;
    }
    return _currentQuest ? _currentQuest->GetDescription() : std::string();
}

// May return null, for instance with no current quest or no main door. QuestHint::Show does
// nothing for a null target.
engine::Transform* LevelGoal::GetCurrentQuestTransform() const {
    if (_isCompleted) {
        LevelController* controller = LevelController::Instance.get();
        return controller && controller->MainDoorObject ? &controller->MainDoorObject->transform() : nullptr;
    }
    return _currentQuest ? _currentQuest->GetTransform() : nullptr;
}

engine::Transform* LevelGoal::GetCurrentQuestCameraTransform() const {
    if (_isCompleted) {
        LevelController* controller = LevelController::Instance.get();
        return controller ? controller->ExitHinTransform.get() : nullptr;
    }
    return _currentQuest ? _currentQuest->GetCameraTransform() : nullptr;
}

void LevelGoal::WarpPlayer() {
    Character* character = Character::Instance.get();
    if (StartTransform && character) {
        character->Warp(*StartTransform);
    }
}
