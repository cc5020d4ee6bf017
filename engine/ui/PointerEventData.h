#pragma once
// What the event system tells a handler about one pointer. The event system keeps one of these
// per pointer id for its whole life (the world's), so a handler may keep the address and read
// `delta` in later frames: it is reset to zero on every frame the pointer does not move.

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    int pointerId = 0;         ///< finger id, or -1/-2/-3 for the mouse buttons
    Vector2 position{0};       ///< screen pixels, bottom-left origin
    Vector2 delta{0};          ///< movement since the previous event of this pointer
    Vector2 pressPosition{0};  ///< where it went down
    bool dragging = false;     ///< moved past the drag threshold while held on a drag handler
    bool eligibleForClick = false;
    PointerButton button = PointerButton::Left;
    Ref<GameObject> pointerPress;           ///< object that took the press (or the click handler)
    Ref<GameObject> rawPointerPress;        ///< widget hit on press
    Ref<GameObject> pointerDrag;            ///< object that takes the drag events
    Ref<GameObject> pointerCurrentRaycast;  ///< widget under the pointer at the last event
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
