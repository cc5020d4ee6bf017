/*
 * Runs a stored list of actions when the player uses the object, if it is enabled and the required
 * item is selected. Start hooks it to the InteractableObject beside it, which forwards presses and
 * icon requests here. GetIcon and Interact test the same two conditions, so a locked icon, once
 * made, shows just when a press would do nothing.
 */
#include "game/interaction/GeneralInteractionObject.h"

#include "engine/render/Sprite.h"
#include "engine/serial/Fields.h"
#include "game/interaction/InteractableObject.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/LockedIcon.h"

void GeneralInteractionObject::Describe(engine::Fields<GeneralInteractionObject>& f) {
    f.Add("InterractionSprite", &GeneralInteractionObject::InterractionSprite)
        .Add("RequiredItem", &GeneralInteractionObject::RequiredItem)
        .Add("_isEnable", &GeneralInteractionObject::_isEnable);
}

void GeneralInteractionObject::Start() {
    if (auto* bridge = GetComponent<InteractableObject>()) {
        bridge->SetInteractionObject(this);
    }
    // An icon already set through SetMissingItem is kept.
    if (!_lockedIcon && RequiredItem.Item) {
        _lockedIcon = LockedIcon(RequiredItem.Item->Icon);
    }
}

std::shared_ptr<const engine::Sprite> GeneralInteractionObject::GetIcon() const {
    if (_lockedIcon && (!_isEnable || !HasRequiredItem())) {
        return _lockedIcon;
    }
    return InterractionSprite;
}

void GeneralInteractionObject::SetMissingItem(const std::shared_ptr<const engine::Sprite>& itemIcon) {
    _lockedIcon = LockedIcon(itemIcon);
}

void GeneralInteractionObject::AddInteraction(std::function<void()> action) {
    // Calling an empty std::function throws, so none is stored.
    if (action) {
        _onInteract.push_back(std::move(action));
    }
}

bool GeneralInteractionObject::HasRequiredItem() const {
    if (!RequiredItem.Item) {
        return true;
    }
    Inventory* inventory = Inventory::Instance.get();
    const AmountOfItem* selected = inventory ? inventory->CurrentActive() : nullptr;
    // Only the selected stack counts: with 2 needed, a selected stack of 1 fails, as does a stack
    // of 2 carried but not selected.
    return selected && selected->Item && selected->Name() == RequiredItem.Name() &&
           selected->Amount >= RequiredItem.Amount;
}

void GeneralInteractionObject::Interact() {
    if (!_isEnable || !HasRequiredItem()) {
        return;
    }
    // A snapshot: an action may add actions, or destroy this object, while the list runs.
    const std::vector<std::function<void()>> actions = _onInteract;
    // The conditions are tested once, before the loop, so an action that disables the object does
    // not stop those after it.
    for (const auto& action : actions) {
        action();
    }
}
