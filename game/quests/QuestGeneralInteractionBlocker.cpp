/*
 * Turns the assigned interaction off at start, gives it the icon of the item the quest step on the
 * same object hands out, and turns it on again from that step's completion action.
 */
#include "game/quests/QuestGeneralInteractionBlocker.h"

#include "engine/serial/Fields.h"
#include "game/interaction/InventoryItem.h"
#include "game/quests/QuestObject.h"

void QuestGeneralInteractionBlocker::Describe(engine::Fields<QuestGeneralInteractionBlocker>& f) {
    f.Add("_blockableObject", &QuestGeneralInteractionBlocker::_blockableObject);
}

void QuestGeneralInteractionBlocker::Start() {
    if (!_blockableObject) {
        return;
    }
    _blockableObject->SetEnable(false);
    auto* quest = GetComponent<QuestObject>();
    // The step's item (the key it gives) is what the player is missing.
    const auto& item = quest ? quest->ItemToAdd.Item : nullptr;
    _blockableObject->SetMissingItem(item ? item->Icon : nullptr);
    // Without a quest step here, nothing in this class switches the interaction back on.
    if (quest) {
        quest->AddOnComplete([blockable = _blockableObject] {
            if (blockable) {
                blockable->SetEnable(true);
            }
        });
    }
}
