/*
 * Passes move input to the walker in the normal state, and switches the interaction scanner off on
 * entering the hidden state and on again on leaving it.
 */
#include "game/player/CharacterState.h"

#include "game/interaction/InteractionScaner.h"
#include "game/player/CharacterMove.h"

namespace Behaviour {

void NormalState::Move(const engine::Vector3& input) {
    if (_move) {
        _move->Move(input);
    }
}

void HideState::Enter() {
    if (_scanner) {
        _scanner->Disable();
    }
}

void HideState::Exit() {
    if (_scanner) {
        _scanner->Enable();
    }
}

}  // namespace Behaviour
