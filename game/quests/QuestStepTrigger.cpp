/*
 * Makes the collider a trigger at start and completes the step on an entry during Progress; an
 * entry made in another state is ignored and not remembered.
 */
#include "game/quests/QuestStepTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/serial/Fields.h"

void QuestStepTrigger::Describe(engine::Fields<QuestStepTrigger>& f) {
    DescribeQuestObject(f);
}

void QuestStepTrigger::Start() {
    if (auto* collider = GetComponent<engine::Collider>()) {
        collider->SetIsTrigger(true);
    }
}

void QuestStepTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
    if (State() == QuestObjectState::Progress) {
        Complete();
    }
}
