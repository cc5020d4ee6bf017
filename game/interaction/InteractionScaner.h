#pragma once
// What the player looks at and uses: every frame a short ray from the main camera picks the
// first interactable it meets, the action button shows that object's icon, and a press uses
// it. Owned by the character, built on its first frame.

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class InteractableObject;

class InteractionScaner {
  public:
    /// How far the player reaches, scene units from the camera.
    static constexpr float RaycastDistance = 2;

    /// Takes the main camera and the layers the ray sees ("Interaction", and "Wall", which
    /// blocks what stands behind it); scanning on.
    void Initialize();
    /// The per-frame scan; focus and button updates happen only when the target changes.
    void Update();
    /// Switch the per-frame scan on and off; a press still works on the target kept.
    void Enable() { _isEnable = true; }
    void Disable() { _isEnable = false; }
    /// A press of the action button: uses the target, and the next press cancels, by turns.
    void Interact();

    InteractableObject* currentTarget() const { return _currentTarget.get(); }
    bool isEnable() const { return _isEnable; }
    bool isInteract() const { return _isInteract; }

  private:
    InteractableObject* FindTarget() const;
    void ChangeTarget(InteractableObject* target);

    engine::Ref<InteractableObject> _currentTarget;
    // A target destroyed under the scanner reads as null but still has to lose its button.
    bool _hasTarget = false;
    engine::Ref<engine::Transform> _mainCamera;
    std::uint32_t _layerMask = 0;
    int _wallLayer = -1;
    bool _isEnable = false;
    bool _isInteract = false;
};
