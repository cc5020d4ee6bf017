#pragma once
// The HUD's row of inventory slots: one slot per stack, laid out left to right under Container.

#include <memory>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/WorldInstance.h"
#include "engine/serial/FieldsFwd.h"
#include "game/interaction/AmountOfItem.h"

class InventorySlot;

class InventoryUI : public engine::Component {
  public:
    static constexpr const char* TypeName = "InventoryUI";
    static constexpr const char* SlotTemplate = "UI/InventorySlot";
    /// Set when the component is created.
    static inline engine::WorldInstance<InventoryUI> Instance;
    static void Describe(engine::Fields<InventoryUI>& f);

    void Awake() override { Instance = this; }

    /// Makes a slot for a new stack as the last child of Container.
    void AddItem(const std::shared_ptr<const AmountOfItem>& item);
    /// Shows the stack's count again.
    void UpdateValue(const AmountOfItem* item);
    /// Destroys the stack's slot.
    void RemoveItem(const AmountOfItem* item);

    InventorySlot* SlotOf(const AmountOfItem* item) const;

    /// Parent of the slots (canvas space); this object when not set.
    engine::Ref<engine::Transform> Container;
    /// Canvas units between two slots.
    float Spacing = 10;
    std::unordered_map<const AmountOfItem*, engine::Ref<InventorySlot>> ItemSlotPairs;

  private:
    void LayOutSlots();
};
