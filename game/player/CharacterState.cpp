#include "game/player/CharacterState.h"

#include "game/player/CharacterMove.h"

namespace Behaviour {

void NormalState::Move(const engine::Vector3& input) {
    if (_move) {
        _move->Move(input);
    }
}

}  // namespace Behaviour
