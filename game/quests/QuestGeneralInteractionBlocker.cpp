/*
 * Switches a general interaction off at Start and back on when the quest step completes.
 */
#include "game/quests/QuestGeneralInteractionBlocker.h"

#include "engine/serial/Fields.h"
#include "game/quests/QuestObject.h"

void QuestGeneralInteractionBlocker::Describe(engine::Fields<QuestGeneralInteractionBlocker>& f) {
    f.Add("_blockableObject", &QuestGeneralInteractionBlocker::_blockableObject);
}

void QuestGeneralInteractionBlocker::Start() {
    if (!_blockableObject) {
        return;
    }
    _blockableObject->SetEnable(false);
    if (auto* quest = GetComponent<QuestObject>()) {
        // Captures the reference rather than this, so the callback does not depend on the blocker
        // still existing. Without a QuestObject here, the interaction stays off.
        quest->AddOnComplete([blockable = _blockableObject] {
            if (blockable) {
                blockable->SetEnable(true);
            }
        });
    }
}
