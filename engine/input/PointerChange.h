#pragma once

#include "engine/input/TouchPhase.h"
#include "engine/math/Math.h"

namespace engine {

/// One change of a pointer, in the order the platform reported it this frame: the UI event
/// system replays these, so a press and release inside one frame still make a click.
/// Mouse buttons are pointers -1 (left), -2 (right), -3 (middle); touches use their finger id.
struct PointerChange {
    int pointerId = 0;
    TouchPhase phase = TouchPhase::Began;  ///< Began, Moved, Ended or Canceled
    Vector2 position{0};                   ///< screen pixels, bottom-left origin
};

}  // namespace engine
