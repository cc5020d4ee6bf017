/*
 * Installs named parts into a quest object and decides what a press does in each phase. Start
 * derives every part's state from ItemsToRemove; after that Interact sends presses to InteractPart
 * until PartsComplete holds, and then either completes the quest or hands over to the
 * long-interaction base. ItemsToRemove and the Complete flags describe the same progress, so an
 * install updates both.
 */
#include "game/quests/CompositeQuestObject.h"

#include <algorithm>

#include "engine/serial/Fields.h"
#include "game/host/Terms.h"
#include "game/hud/SoundManager.h"
#include "game/interaction/Inventory.h"
#include "game/quests/GoalLine.h"

namespace Assets::Scripts::LevelController::QuestObject {

void CompositeQuestObject::Describe(engine::Fields<CompositeQuestObject>& f) {
    DescribeLongInteraction(f);
    f.Add("_parts", &CompositeQuestObject::_parts)
        .Add("_longInteraction", &CompositeQuestObject::_longInteraction);
}

std::string CompositeQuestObject::GetDescription() const {
    // The qualified call is not virtual: the text comes from the global QuestObject even if the
    // long-interaction base has its own version.
    return ::QuestObject::GetDescription();
}

void CompositeQuestObject::Start() {
    QuestLongInteractionObject::Start();
    ManageObjects();
}

void CompositeQuestObject::ManageObjects() {
    for (GeneratorPart& part : _parts) {
        // Overwrites any loaded Complete value. With ItemsToRemove listing only "Fuse", a part
        // named "Fuse" becomes missing and a part named "Belt" installed. Entries without an Item
        // are ignored.
        part.Complete =
            std::none_of(ItemsToRemove.begin(), ItemsToRemove.end(),
                         [&](const AmountOfItem& entry) { return entry.Item && entry.Name() == part.Name; });
        if (part.VisualPart) {
            part.VisualPart->SetActive(part.Complete);
        }
    }
}

bool CompositeQuestObject::PartsComplete() const {
    return std::all_of(_parts.begin(), _parts.end(), [](const GeneratorPart& part) { return part.Complete; });
}

bool CompositeQuestObject::InteractPart() {
    Inventory* inventory = Inventory::Instance.get();
    const AmountOfItem* selected = inventory ? inventory->CurrentActive() : nullptr;
    if (!selected || !selected->Item) {
        return false;
    }
    // Two parts may share a name: the first one still missing takes the item.
    auto part = std::find_if(_parts.begin(), _parts.end(), [&](const GeneratorPart& p) {
        return !p.Complete && p.Name == selected->Name();
    });
    if (part == _parts.end()) {
        return false;
    }
    part->Complete = true;
    if (part->VisualPart) {
        part->VisualPart->SetActive(true);
    }
    // Dropping the entry keeps the list in step with the part; otherwise the next ManageObjects
    // would mark it missing again.
    auto entry = std::find_if(ItemsToRemove.begin(), ItemsToRemove.end(),
                              [&](const AmountOfItem& e) { return e.Item && e.Name() == part->Name; });
    if (entry != ItemsToRemove.end()) {
        // The entry leaves the list; the inventory gets its own copy of the amount.
        const AmountOfItem removed = *entry;
        ItemsToRemove.erase(entry);
        inventory->RemoveObject(removed);
        if (SoundManager* sound = SoundManager::Instance.get()) {
            sound->PlayItemSound();
        }
    }
    return true;
}

void CompositeQuestObject::Interact() {
    if (PartsComplete() && _longInteraction) {
        QuestLongInteractionObject::Interact();
        return;
    }
    if (!InteractPart()) {
        ShowGoalLine(Terms::Get(Terms::CannotUseThis));
        return;
    }
    // The press that installs the last part also completes the quest here. With _longInteraction
    // set it ends after the install, and the next press starts the bar.
    if (PartsComplete() && !_longInteraction) {
        Complete();
    }
}

void CompositeQuestObject::CancelInteract() {
    if (PartsComplete() && _longInteraction) {
        return;
    }
    Interact();
}

std::string CompositeQuestObject::GetMissingPartDescription() const {
    for (const GeneratorPart& part : _parts) {
        if (!part.Complete) {
            return Terms::Get(part.Name);
        }
    }
    return {};
}

}  // namespace Assets::Scripts::LevelController::QuestObject
