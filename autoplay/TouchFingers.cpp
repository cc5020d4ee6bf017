#include "autoplay/TouchFingers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace autoplay {

bool Pressable(const engine::Button* button) {
    return button && button->gameObject().activeInHierarchy() && button->IsInteractable();
}

namespace {
// A drag only counts once the finger has gone past the event system's threshold; a fresh
// press first travels this far so that small turns are not swallowed.
constexpr float kDragStart = 12;
// Screen units a finger moves in one frame at most: larger jumps read as a new swipe.
constexpr float kMaxStep = 120;
}  // namespace

void TouchFingers::Move(engine::Vector2 direction, const engine::RectTransform& area) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length < 1e-4f) {
        StopMoving();
        return;
    }
    if (!_moveDown) {
        _moveCenter = area.worldRect().center();
    }
    _moveWanted = true;
    _moveAt = _moveCenter + direction / length * StickOffset;
}

void TouchFingers::StopMoving() {
    _moveWanted = false;
}

void TouchFingers::Look(float yaw, float pitch, const engine::RectTransform& pad, float sensitivityX,
                        float sensitivityY) {
    const engine::Rect r = pad.worldRect();
    _lookCenter = r.center();
    _lookMinX = r.x + r.width * 0.1f;
    _lookMaxX = r.x + r.width * 0.9f;
    _lookMinY = r.y + r.height * 0.1f;
    _lookMaxY = r.y + r.height * 0.9f;
    _lookWanted = true;
    const float dx = sensitivityX > 0 ? yaw / sensitivityX : 0;
    const float dy = sensitivityY > 0 ? pitch / sensitivityY : 0;
    _lookDelta = {std::clamp(dx, -kMaxStep, kMaxStep), std::clamp(dy, -kMaxStep, kMaxStep)};
}

void TouchFingers::StopLooking() {
    _lookWanted = false;
}

bool TouchFingers::Tap(engine::Vector2 at) {
    if (_tapPhase != 0) {
        return false;
    }
    _tapAt = at;
    _tapPhase = 1;
    return true;
}

bool TouchFingers::TapWidget(const engine::Component& widget) {
    const auto* rt = widget.gameObject().GetComponent<engine::RectTransform>();
    return rt && Tap(rt->worldRect().center());
}

void TouchFingers::LiftAll() {
    _moveWanted = false;
    _lookWanted = false;
}

void TouchFingers::Flush() {
    // Joystick: down at the base, then held where the push points.
    if (_moveWanted && !_moveDown) {
        _input.InjectTouch(MoveFinger, engine::TouchPhase::Began, _moveCenter);
        _moveDown = true;
    } else if (_moveWanted) {
        _input.InjectTouch(MoveFinger, engine::TouchPhase::Moved, _moveAt);
    } else if (_moveDown) {
        _input.InjectTouch(MoveFinger, engine::TouchPhase::Ended, _moveAt);
        _moveDown = false;
    }

    // Look pad: a finger that stays down and moves by the turn wanted; near the pad's edge it
    // lifts and comes down again in the middle.
    if (_lookWanted) {
        if (!_lookDown) {
            _lookAt = _lookCenter;
            _input.InjectTouch(LookFinger, engine::TouchPhase::Began, _lookAt);
            _lookDown = true;
            _lookStarted = false;
        } else if (!_lookStarted) {
            _lookAt.x += kDragStart;
            _input.InjectTouch(LookFinger, engine::TouchPhase::Moved, _lookAt);
            _lookStarted = true;
        } else if (_lookDelta.x != 0 || _lookDelta.y != 0) {
            const engine::Vector2 next = _lookAt + _lookDelta;
            if (next.x < _lookMinX || next.x > _lookMaxX || next.y < _lookMinY || next.y > _lookMaxY) {
                _input.InjectTouch(LookFinger, engine::TouchPhase::Ended, _lookAt);
                _lookDown = false;
            } else {
                _lookAt = next;
                _input.InjectTouch(LookFinger, engine::TouchPhase::Moved, _lookAt);
            }
        }
        _lookDelta = {0, 0};
    } else if (_lookDown) {
        _input.InjectTouch(LookFinger, engine::TouchPhase::Ended, _lookAt);
        _lookDown = false;
    }

    if (_tapPhase == 1) {
        _input.InjectTouch(TapFinger, engine::TouchPhase::Began, _tapAt);
        _tapPhase = 2;
    } else if (_tapPhase == 2) {
        _input.InjectTouch(TapFinger, engine::TouchPhase::Ended, _tapAt);
        _tapPhase = 0;
    }
}

}  // namespace autoplay
