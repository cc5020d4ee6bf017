/*
 * Keeps one slot object per inventory stack. AddItem creates a slot from the template, fills it
 * and records it under the stack's address; UpdateValue and RemoveItem find it again by that
 * address. Adding and removing both end in LayOutSlots, which places the whole row afresh.
 */
#include "game/interaction/InventoryUI.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/interaction/InventorySlot.h"

void InventoryUI::Describe(engine::Fields<InventoryUI>& f) {
    f.Add("Container", &InventoryUI::Container).Add("Spacing", &InventoryUI::Spacing);
}

void InventoryUI::AddItem(const std::shared_ptr<const AmountOfItem>& item) {
    if (!item) {
        return;
    }
    auto slotTemplate = engine::Resources::Load(world(), SlotTemplate);
    if (!slotTemplate) {
        return;  // the loader has logged why
    }
    engine::Transform* parent = Container ? Container.get() : &transform();
    engine::GameObject* go = engine::Instantiate(*slotTemplate, parent);
    InventorySlot* slot = go ? go->GetComponentInChildren<InventorySlot>(true) : nullptr;
    if (!slot) {
        engine::log::Warn("{} has no InventorySlot", SlotTemplate);
        if (go) {
            // A copy without a slot component could never be updated or removed through the map,
            // so it is destroyed at once.
            world().Destroy(go);
        }
        return;
    }
    slot->SetSlot(item);
    // The raw address is a steady key: the slot shares ownership of the stack, so it is not freed
    // while the slot shows it.
    ItemSlotPairs[item.get()] = slot;
    LayOutSlots();
}

InventorySlot* InventoryUI::SlotOf(const AmountOfItem* item) const {
    auto it = ItemSlotPairs.find(item);
    return it == ItemSlotPairs.end() ? nullptr : it->second.get();
}

void InventoryUI::UpdateValue(const AmountOfItem* item) {
    InventorySlot* slot = SlotOf(item);
    if (slot) {
        // The slot shares the stack, so showing it again shows the new count.
        slot->SetSlot(slot->sharedItem());
    }
}

void InventoryUI::RemoveItem(const AmountOfItem* item) {
    auto it = ItemSlotPairs.find(item);
    if (it == ItemSlotPairs.end()) {
        return;
    }
    if (InventorySlot* slot = it->second.get()) {
        // Destruction completes at the end of the frame, so the slot is still among the parent's
        // children when the row is laid out below.
        world().Destroy(&slot->gameObject());
    }
    ItemSlotPairs.erase(it);
    LayOutSlots();
}

void InventoryUI::LayOutSlots() {
    engine::Transform* parent = Container ? Container.get() : &transform();
    float x = 0;
    for (engine::Transform* child : parent->children()) {
        engine::GameObject& go = child->gameObject();
        auto* rt = go.GetComponent<engine::RectTransform>();
        // Slots already marked destroyed are skipped, so the row closes up at once; children that
        // are not slots keep their position and take no space.
        if (go.IsDestroyed() || !rt || !go.GetComponentInChildren<InventorySlot>(true)) {
            continue;
        }
        rt->anchoredPosition.x = x;
        // With slots 100 wide and Spacing 10, x runs 0, 110, 220.
        x += rt->sizeDelta.x + Spacing;
    }
}
