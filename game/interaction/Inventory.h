#pragma once
// What the player carries: one stack per item name, in order of first addition, one of them
// selected and shown in the hand. Lives with its level scene and starts empty.

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/WorldInstance.h"
#include "engine/serial/FieldsFwd.h"
#include "game/interaction/AmountOfItem.h"

class InventoryUI;

class Inventory : public engine::Component {
  public:
    static constexpr const char* TypeName = "Inventory";
    /// Set on the component's first frame.
    static inline engine::WorldInstance<Inventory> Instance;
    static void Describe(engine::Fields<Inventory>& f);

    void Start() override;

    /// Adds `amountOfItem.Amount` of its item: to the stack of that name, or as a new stack that
    /// becomes selected. The inventory keeps its own copy; the caller's data is never changed.
    void AddObject(const AmountOfItem* amountOfItem);
    void AddObject(const AmountOfItem& amountOfItem) { AddObject(&amountOfItem); }
    /// Takes `amountOfItem.Amount` from the stack of that name; a stack at 0 or below goes and
    /// the first remaining stack is selected.
    void RemoveObject(const AmountOfItem* amountOfItem);
    void RemoveObject(const AmountOfItem& amountOfItem) { RemoveObject(&amountOfItem); }
    /// Selects a stack (one of InventoryObjects, else the stack of the same name) and shows it
    /// in the hand; null selects nothing and empties the hand.
    void SelectItem(const AmountOfItem* item);
    /// Selects the first stack, or nothing when there is none.
    void SelectDefaultItem();

    /// The selected stack, or null. Valid until the stack is removed.
    const AmountOfItem* CurrentActive() const { return _currentActive.get(); }
    /// The stacks, in order of first addition.
    const std::vector<std::shared_ptr<AmountOfItem>>& InventoryObjects() const { return _inventoryObjects; }

  private:
    std::vector<std::shared_ptr<AmountOfItem>>::iterator FindByName(const AmountOfItem& item);

    std::vector<std::shared_ptr<AmountOfItem>> _inventoryObjects;
    std::shared_ptr<AmountOfItem> _currentActive;
    engine::Ref<InventoryUI> _view;
};
