#pragma once
// What the interaction scanner looks for on the object it hits: forwards to the real
// interactable on the same object, which registers itself on its first frame.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"
#include "game/interaction/IInteractable.h"

class InteractableObject : public engine::Component, public IInteractable {
  public:
    static constexpr const char* TypeName = "InteractableObject";
    static void Describe(engine::Fields<InteractableObject>& f);

    /// Moves the object to the "Interaction" layer, where the scanner's ray finds it.
    void Start() override;

    /// Registers the real interactable, a component; it is forgotten when that component goes.
    void SetInteractionObject(IInteractable* interactiveObject);
    IInteractable* interactionObject() const { return _interactionObject.get(); }

    /// Forwarded to the registered interactable; nothing (and no icon) before one registers.
    void Interact() override;
    void CancelInteract() override;
    std::shared_ptr<const engine::Sprite> GetIcon() const override;

  private:
    engine::Ref<IInteractable> _interactionObject;
};
