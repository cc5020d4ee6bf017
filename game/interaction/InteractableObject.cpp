/*
 * Stands between the scanner and the component that does the work. Start puts the object on the
 * layer the scanner's ray tests; the real interactable registers itself, and presses and icon
 * requests are then handed to it while it exists.
 */
#include "game/interaction/InteractableObject.h"

#include "engine/core/Layers.h"
#include "engine/serial/Fields.h"
#include "game/host/TagsAndLayers.h"

void InteractableObject::Describe(engine::Fields<InteractableObject>& f) {
    f.Add("_interactionObject", &InteractableObject::_interactionObject);
}

void InteractableObject::Start() {
    const int layer = engine::LayerMask::NameToLayer(TagsAndLayers::InteractionLayer);
    // A negative index is no usable layer, so the object stays on the one it has.
    if (layer >= 0) {
        gameObject().SetLayer(layer);
    }
}

void InteractableObject::SetInteractionObject(IInteractable* interactiveObject) {
    // Only a component's lifetime can be watched; anything else would dangle.
    _interactionObject =
        engine::Ref<IInteractable>(interactiveObject, dynamic_cast<engine::Object*>(interactiveObject));
}

void InteractableObject::Interact() {
    if (IInteractable* target = _interactionObject.get()) {
        target->Interact();
    }
}

void InteractableObject::CancelInteract() {
    if (IInteractable* target = _interactionObject.get()) {
        target->CancelInteract();
    }
}

std::shared_ptr<const engine::Sprite> InteractableObject::GetIcon() const {
    IInteractable* target = _interactionObject.get();
    // The target is asked anew each time, so an icon that changes with use is current.
    return target ? target->GetIcon() : nullptr;
}
