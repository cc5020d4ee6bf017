/*
 * Shared behaviour of hiding places. StartPlace must run before use: it initialises the place and
 * registers it for presses only if both points are set. EnterPlace then hides the character and
 * CancelInteract brings them back to where they stood, each swapping the button icon.
 */
#include "game/interaction/SavePlace.h"

#include "engine/core/Log.h"
#include "game/interaction/InteractableObject.h"
#include "game/player/Character.h"

engine::Vector3 SavePlace::PositionForEnemy() const {
    return PositionToEnemy ? PositionToEnemy->position() : transform().position();
}

void SavePlace::SaveLastPosition() {
    if (Character* c = Character::Instance.get()) {
        _lastPosition = c->transform().position();
    }
}

void SavePlace::SwitchCurrentIcon() {
    // Any icon other than the first one switches back to the first.
    _currentActionIcon = _currentActionIcon == _firstActionIcon ? _secondActionIcon : _firstActionIcon;
}

bool SavePlace::HasPoints() const {
    return PositionToHide && PositionToEnemy;
}

void SavePlace::StartPlace() {
    Initialize();
    if (!HasPoints()) {
        // Without both points the player could not be placed or found: the place stays shut.
        engine::log::Warn("Hiding place '{}' has no {}; it cannot be used", name(),
                          PositionToHide ? "PositionToEnemy" : "PositionToHide");
        return;
    }
    if (auto* bridge = GetComponent<InteractableObject>()) {
        bridge->SetInteractionObject(this);
    }
}

void SavePlace::EnterPlace() {
    Character* c = Character::Instance.get();
    if (!c || !HasPoints()) {
        return;
    }
    // Stored before Hide is given the hiding point, so that _lastPosition is where the player
    // stood on entering.
    SaveLastPosition();
    c->Hide(PositionToHide->position(), PositionToHide->eulerAngles(), this);
    SwitchCurrentIcon();
}

void SavePlace::CancelInteract() {
    Character* c = Character::Instance.get();
    // Only the place the player is in lets them out; anything else would teleport them.
    if (!c || c->SavePlace() != this) {
        // The icon returns to the first one, as the player is not inside and the next use would be
        // to enter.
        _currentActionIcon = _firstActionIcon;
        return;
    }
    c->EnableCollider();
    c->ShowUp(_lastPosition);
    SwitchCurrentIcon();
}
