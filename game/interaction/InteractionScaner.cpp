/*
 * Finds what the player looks at and routes button presses to it. Initialize must run first, as it
 * supplies the camera and layer mask and turns scanning on. Update then casts a ray and calls
 * ChangeTarget only on a difference, which moves focus, resets the press state and refreshes the
 * button. Interact works on the target kept from the last scan.
 */
#include "game/interaction/InteractionScaner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/host/TagsAndLayers.h"
#include "game/input/ControlView.h"
#include "game/interaction/FocusableObject.h"
#include "game/interaction/InteractableObject.h"
#include "game/tutorial/TutorialHelper.h"

void InteractionScaner::Initialize() {
    engine::Camera* main = engine::Camera::main();
    _mainCamera = main ? &main->transform() : nullptr;
    // Walls are in the mask so that the ray stops at them; without them it would reach
    // interactables on the far side.
    _layerMask = engine::LayerMask::GetMask({TagsAndLayers::InteractionLayer, TagsAndLayers::WallLayer});
    _wallLayer = engine::LayerMask::NameToLayer(TagsAndLayers::WallLayer);
    _isEnable = true;
    _isInteract = false;
}

InteractableObject* InteractionScaner::FindTarget() const {
    engine::Transform* camera = _mainCamera.get();
    if (!camera) {
        return nullptr;
    }
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->position(), camera->forward(), hit, RaycastDistance, _layerMask) ||
        !hit.transform) {
        return nullptr;
    }
    engine::GameObject& hitObject = hit.transform->gameObject();
    // The nearest hit is a wall, so whatever stands behind it is out of reach.
    if (hitObject.layer() == _wallLayer) {
        return nullptr;
    }
    return hitObject.GetComponent<InteractableObject>();
}

void InteractionScaner::Update() {
    if (!_isEnable) {
        return;
    }
    InteractableObject* target = FindTarget();
    // A destroyed target reads as null, so with nothing new in view both sides of the first test
    // are null and equal. _hasTarget is still true then, and the second test lets
    // ChangeTarget(nullptr) clear the button.
    if (target != _currentTarget.get() || (_hasTarget && !_currentTarget)) {
        ChangeTarget(target);
    }
}

void InteractionScaner::ChangeTarget(InteractableObject* target) {
    if (InteractableObject* old = _currentTarget.get()) {
        if (auto* focusable = old->GetComponent<FocusableObject>()) {
            focusable->OnFocusLost();
        }
    }
    if (target) {
        if (auto* focusable = target->GetComponent<FocusableObject>()) {
            focusable->OnFocus();
        }
    }
    _currentTarget = target;
    _hasTarget = target != nullptr;
    // Each new target starts with a use: a cancel owed to the old one does not carry over.
    _isInteract = false;
    if (ControlView* view = ControlView::Instance.get()) {
        view->UpdateButtonAction(target ? target->GetIcon() : nullptr);
    }
    if (target) {
        if (TutorialHelper* tutorial = TutorialHelper::Instance) {
            tutorial->OnInteractionShown();
        }
    }
}

void InteractionScaner::Interact() {
    InteractableObject* target = _currentTarget.get();
    if (!target) {
        return;
    }
    if (_isInteract) {
        target->CancelInteract();
        _isInteract = false;
    } else {
        target->Interact();
        _isInteract = true;
    }
    // The use may have destroyed the target; the next scan then hides the button.
    if (InteractableObject* still = _currentTarget.get()) {
        if (ControlView* view = ControlView::Instance.get()) {
            // The icon is read again because a use can change it, as a hiding place does on
            // entering and leaving.
            view->UpdateButtonAction(still->GetIcon());
        }
    }
}
