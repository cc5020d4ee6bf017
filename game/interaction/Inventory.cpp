/*
 * Keeps the player's stacks and the selected one, and passes changes to the HUD and the
 * character's hand. Adding merges by name or appends a stack, and removing may drop one; both end
 * in SelectItem when the set of stacks changes. The stacks are shared with the HUD slots, so a
 * count changed here is seen there once UpdateValue redraws it. The view and the character are
 * optional: without them the data still changes.
 */
#include "game/interaction/Inventory.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "game/interaction/InventoryUI.h"
#include "game/player/Character.h"

void Inventory::Describe(engine::Fields<Inventory>& /*f*/) {}

void Inventory::Start() {
    Instance = this;
    // InventoryUI sets its Instance in Awake, so a view created before this Start is found here.
    _view = InventoryUI::Instance;
}

// Name() is empty without an item, so callers test Item first. AddObject keeps names unique, which
// makes the first match the only one.
std::vector<std::shared_ptr<AmountOfItem>>::iterator Inventory::FindByName(const AmountOfItem& item) {
    const std::string& name = item.Name();
    return std::find_if(
        _inventoryObjects.begin(), _inventoryObjects.end(),
        [&name](const std::shared_ptr<AmountOfItem>& entry) { return entry->Name() == name; });
}

void Inventory::AddObject(const AmountOfItem* amountOfItem) {
    if (!amountOfItem || !amountOfItem->Item) {
        engine::log::Info("Попытка добавить пустой объект");
        return;
    }
    auto found = FindByName(*amountOfItem);
    if (found != _inventoryObjects.end()) {
        AmountOfItem& entry = **found;
        // A stack of 2 given 3 becomes 5; the selection stays where it was.
        entry.Amount += amountOfItem->Amount;
        if (InventoryUI* view = _view.get()) {
            view->UpdateValue(&entry);
        }
        engine::log::Info("Item: " + entry.Name() + " Added: " + std::to_string(entry.Amount));
        return;
    }
    // A copy: the caller's amount is often content data that play must not change.
    auto entry = std::make_shared<AmountOfItem>(*amountOfItem);
    _inventoryObjects.push_back(entry);
    if (InventoryUI* view = _view.get()) {
        // The slot gets this same shared stack, and its address is the view's key for later
        // updates and removal.
        view->AddItem(entry);
    }
    engine::log::Info("NEW Item: " + entry->Name() + " Added: " + std::to_string(entry->Amount));
    SelectItem(entry.get());
}

void Inventory::RemoveObject(const AmountOfItem* amountOfItem) {
    if (!amountOfItem) {
        engine::log::Info("Item:  not found!");
        return;
    }
    auto found = amountOfItem->Item ? FindByName(*amountOfItem) : _inventoryObjects.end();
    if (found == _inventoryObjects.end()) {
        engine::log::Info("Item: " + amountOfItem->Name() + " not found!");
        return;
    }
    std::shared_ptr<AmountOfItem> entry = *found;
    // Taking 2 from 5 leaves 3 and the stack stays. Taking 5 from 2 gives -3, which removes the
    // stack; the shortfall is not carried over or reported to the caller.
    entry->Amount -= amountOfItem->Amount;
    if (entry->Amount > 0) {
        if (InventoryUI* view = _view.get()) {
            view->UpdateValue(entry.get());
        }
        engine::log::Info("Item: " + entry->Name() + " removed: " + std::to_string(entry->Amount));
        return;
    }
    engine::log::Info("Item: " + entry->Name() + " Fully removed: " + std::to_string(entry->Amount));
    if (InventoryUI* view = _view.get()) {
        view->RemoveItem(entry.get());
    }
    // The view has no part in this vector, so the iterator found above is still valid here.
    _inventoryObjects.erase(found);
    // This also replaces _currentActive, which would otherwise keep a removed stack alive and
    // selected.
    SelectDefaultItem();
}

void Inventory::SelectItem(const AmountOfItem* item) {
    std::shared_ptr<AmountOfItem> entry;
    if (item) {
        // Identity is tried first, by address; the name search is only the fallback.
        auto same = std::find_if(_inventoryObjects.begin(), _inventoryObjects.end(),
                                 [item](const std::shared_ptr<AmountOfItem>& e) { return e.get() == item; });
        if (same == _inventoryObjects.end()) {
            // Not one of ours (a stale slot, a caller's own record): the stack of that name.
            same = item->Item ? FindByName(*item) : _inventoryObjects.end();
        }
        if (same == _inventoryObjects.end()) {
            // An unknown item leaves the current selection alone, unlike null, which clears it.
            return;
        }
        entry = *same;
    }
    _currentActive = entry;
    Character* character = Character::Instance.get();
    if (entry) {
        if (character) {
            // Item is set for every stack, since AddObject refuses records without one. View may
            // be null, which passes the same value as an empty hand.
            character->SetHandItem(entry->Item->View);
        }
        engine::log::Info("Выбран предмет: " + entry->Name());
    } else {
        if (character) {
            character->SetHandItem(nullptr);
        }
        engine::log::Info("В руке ничего нет: ");
    }
}

void Inventory::SelectDefaultItem() {
    SelectItem(_inventoryObjects.empty() ? nullptr : _inventoryObjects.front().get());
}
