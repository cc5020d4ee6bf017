#pragma once

#include "engine/input/TouchPhase.h"
#include "engine/math/Math.h"

namespace engine {

/// One finger on the screen this frame. Positions are screen pixels with the origin at the
/// bottom-left corner, y up (the platform front flips its top-left events).
struct Touch {
    int fingerId = 0;  ///< small and stable while the finger is down; reused after it lifts
    Vector2 position{0};
    Vector2 delta{0};        ///< movement since the previous frame
    Vector2 rawPosition{0};  ///< where it went down
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
