#pragma once
// A kind of item the player can carry (a key, a generator part): a shared, read-only data
// asset under content/assets/. Stacks are matched by Name, not by asset.

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/serial/Template.h"

struct InventoryItem {
    static void Describe(engine::Fields<InventoryItem>& f);

    /// The item's identity: two assets with the same name stack together.
    std::string Name;
    /// Shown on the item's slot.
    std::shared_ptr<const engine::Sprite> Icon;
    /// The model shown in the player's hand while the item is selected; may be null.
    std::shared_ptr<const engine::Template> View;
};
