#pragma once
// Something the player uses by looking at it and pressing the action button.

#include <memory>

#include "engine/render/Sprite.h"

class IInteractable {
  public:
    virtual ~IInteractable() = default;
    /// The press that uses the object.
    virtual void Interact() = 0;
    /// The next press on the same object (leave a hiding place, give up a long use).
    virtual void CancelInteract() = 0;
    /// The action button's icon for this object now; null hides the button.
    virtual std::shared_ptr<const engine::Sprite> GetIcon() const = 0;
};
