#include "game/interaction/SavePlace.h"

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
    _currentActionIcon = _currentActionIcon == _firstActionIcon ? _secondActionIcon : _firstActionIcon;
}

void SavePlace::CancelInteract() {
    Character* c = Character::Instance.get();
    if (!c) {
        return;
    }
    c->EnableCollider();
    c->ShowUp(_lastPosition);
    SwitchCurrentIcon();
}
