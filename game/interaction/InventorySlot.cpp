/*
 * Shows one stack and turns a click into a selection. SetSlot stores the shared stack and draws
 * its icon and count, and must be called again after the count changes, as nothing here watches
 * it.
 */
#include "game/interaction/InventorySlot.h"

#include <string>

#include "engine/serial/Fields.h"
#include "game/host/SceneExtensions.h"
#include "game/interaction/Inventory.h"

void InventorySlot::Describe(engine::Fields<InventorySlot>& f) {
    f.Add("_icon", &InventorySlot::_icon)
        .Add("_amountText", &InventorySlot::_amountText)
        .Add("_button", &InventorySlot::_button);
}

void InventorySlot::Start() {
    if (engine::Button* button = _button.get()) {
        // The listener holds a reference that can be tested, not a bare this, so a click after the
        // slot is gone does nothing.
        engine::Ref<InventorySlot> self(this);
        button->onClick.AddListener([self] {
            if (self) {
                self->OnClick();
            }
        });
    }
}

void InventorySlot::SetSlot(std::shared_ptr<const AmountOfItem> item) {
    _item = std::move(item);
    if (!_item) {
        return;
    }
    if (engine::Image* icon = _icon.get()) {
        SceneExtensions::SetSprite(*icon, _item->Item ? _item->Item->Icon : nullptr);
    }
    if (engine::Text* text = _amountText.get()) {
        text->SetText(std::to_string(_item->Amount));
        // A count of 1 is hidden; 2 and up are shown.
        text->SetEnabled(_item->Amount > 1);
    }
}

void InventorySlot::OnClick() {
    if (Inventory* inventory = Inventory::Instance.get()) {
        // If the stack has since been removed, SelectItem falls back to one of the same name.
        inventory->SelectItem(_item.get());
    }
}
