#include "game/quests/QuestAggregator.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "game/quests/GoalLine.h"
#include "game/quests/QuestHelper.h"

void QuestAggregator::Describe(engine::Fields<QuestAggregator>& f) {
    DescribeQuestObject(f);
}

const QuestAggregator* QuestAggregator::NearestAggregator(const QuestObject& quest) {
    for (engine::Transform* t = &quest.transform(); t; t = t->parent()) {
        std::vector<QuestAggregator*> found = t->gameObject().GetComponents<QuestAggregator>();
        for (QuestAggregator* a : found) {
            if (a != &quest) {
                return a;
            }
        }
    }
    return nullptr;
}

void QuestAggregator::Awake() {
    Collect();
    // An enclosing aggregator that was made first must count this one and its children too.
    for (engine::Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* outer = t->gameObject().GetComponent<QuestAggregator>()) {
            if (outer->_collected) {
                outer->Collect();
            }
            break;
        }
    }
}

void QuestAggregator::Collect() {
    _collected = true;
    _quests.clear();
    for (QuestObject* quest : GetComponentsInChildren<QuestObject>(false)) {
        if (quest == this) {
            continue;
        }
        _quests.emplace_back(quest);
        // A nested aggregator takes its own children, whichever of the two is created first.
        if (NearestAggregator(*quest) == this && quest->Observerable() != this) {
            quest->Initialize(this);
        }
    }
}

int QuestAggregator::GetCompleteAmount() const {
    return QuestHelper::GetCompletedQuest(_quests);
}

std::string QuestAggregator::GetDescription() const {
    return QuestObject::GetDescription() + std::to_string(GetCompleteAmount()) + "/" +
           std::to_string(GetQuestsAmount());
}

void QuestAggregator::SetDisabled() {
    // A finished step keeps its completion: the group's count must not fall back.
    for (const auto& quest : _quests) {
        if (quest && !quest->IsComplete()) {
            quest->SetDisabled();
        }
    }
}

void QuestAggregator::SetEnable() {
    // A child already done stays done: enabling it again would undo the player's work.
    for (const auto& quest : _quests) {
        if (quest && !quest->IsComplete()) {
            quest->SetEnable();
        }
    }
    CompleteIfDone(true);
}

void QuestAggregator::AfterInitialize() {
    CompleteIfDone(false);
}

void QuestAggregator::CompleteIfDone(bool notifyAgain) {
    if (!QuestHelper::IsCompleted(_quests)) {
        return;
    }
    if (IsComplete()) {
        if (!notifyAgain) {
            return;
        }
        // Done before it became current: tell the observer now that it asks.
        ResetToProgress();
    }
    Complete();
    engine::log::Info("Цепочка квестов завершена");
}

const QuestObject* QuestAggregator::FirstUnfinished() const {
    for (const auto& quest : _quests) {
        if (quest && !quest->IsComplete()) {
            return quest.get();
        }
    }
    return nullptr;
}

engine::Transform* QuestAggregator::GetTransform() const {
    const QuestObject* next = FirstUnfinished();
    return next ? next->GetTransform() : QuestObject::GetTransform();
}

engine::Transform* QuestAggregator::GetCameraTransform() const {
    const QuestObject* next = FirstUnfinished();
    return next ? next->GetCameraTransform() : QuestObject::GetCameraTransform();
}

void QuestAggregator::OnQuestComplete(QuestObject& /*questObject*/) {
    if (QuestHelper::IsCompleted(_quests)) {
        if (!IsComplete()) {
            Complete();
            engine::log::Info("Цепочка квестов завершена");
        }
        return;
    }
    ShowGoalLine(GetDescription());
}
