/*
 * Names the serialized fields of an item and of an amount of it.
 */
#include "game/interaction/AmountOfItem.h"

#include "engine/serial/Fields.h"

void InventoryItem::Describe(engine::Fields<InventoryItem>& f) {
    f.Add("Name", &InventoryItem::Name).Add("Icon", &InventoryItem::Icon).Add("View", &InventoryItem::View);
}

void AmountOfItem::Describe(engine::Fields<AmountOfItem>& f) {
    f.Add("Item", &AmountOfItem::Item).Add("Amount", &AmountOfItem::Amount);
}

const std::string& AmountOfItem::Name() const {
    // Static because a reference is returned, which must outlive the call when Item is null.
    static const std::string none;
    return Item ? Item->Name : none;
}
