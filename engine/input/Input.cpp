/*
 * Looks up the current world's input state on each call, caching nothing.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"

namespace engine {

InputState& Input::state() {
    return World::Current().Get<InputState>();
}

}  // namespace engine
