#pragma once
// A count of one kind of item: an inventory entry, or what a quest object gives, takes or needs.

#include <memory>
#include <string>

#include "engine/serial/FieldsFwd.h"
#include "game/interaction/InventoryItem.h"

struct AmountOfItem {
    static void Describe(engine::Fields<AmountOfItem>& f);

    /// Null means no item (nothing given, nothing needed).
    std::shared_ptr<const InventoryItem> Item;
    int Amount = 0;

    /// The item's name; empty without an item.
    const std::string& Name() const;
};
