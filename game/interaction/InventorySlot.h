#pragma once
// One inventory stack on the HUD: its icon and, above one, its count; a tap selects it.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interaction/AmountOfItem.h"

class InventorySlot : public engine::Component {
  public:
    static constexpr const char* TypeName = "InventorySlot";
    static void Describe(engine::Fields<InventorySlot>& f);

    /// Wires the button to OnClick.
    void Start() override;

    void SetSlot(std::shared_ptr<const AmountOfItem> item);
    /// Selects the shown stack.
    void OnClick();

    const AmountOfItem* item() const { return _item.get(); }
    const std::shared_ptr<const AmountOfItem>& sharedItem() const { return _item; }

    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _amountText;
    engine::Ref<engine::Button> _button;

  private:
    // Shared, so a slot waiting for its end-of-frame destruction never points at a freed stack.
    std::shared_ptr<const AmountOfItem> _item;
};
