#pragma once
// The bot's three fingers on the touch screen: one holds the floating joystick, one drags on
// the look pad, one taps buttons. Everything goes in as platform touches, so the game sees
// exactly what a player's fingers would give it.

#include "engine/math/Math.h"

namespace engine {
class Button;
class Component;
class InputState;
class RectTransform;
}  // namespace engine

namespace autoplay {

/// Whether a touch on the button does anything: it is shown and answers.
bool Pressable(const engine::Button* button);

class TouchFingers {
  public:
    explicit TouchFingers(engine::InputState& input) : _input(input) {}

    /// Push the joystick toward `direction` this frame (x strafe right, y forward; any length
    /// past zero is full strength). `area` is the joystick's screen area.
    void Move(engine::Vector2 direction, const engine::RectTransform& area);
    /// Lifts the joystick finger (the move axes drop to 0).
    void StopMoving();
    bool moving() const { return _moveDown; }

    /// Turns the view by `yaw` degrees right and `pitch` degrees up, dragging on `pad` with
    /// its sensitivities (degrees per screen unit).
    void Look(float yaw, float pitch, const engine::RectTransform& pad, float sensitivityX,
              float sensitivityY);
    /// Lifts the look finger.
    void StopLooking();

    /// A tap (press now, release on the next frame) at a screen point; false while the last
    /// tap is still under way.
    bool Tap(engine::Vector2 at);
    /// A tap at the centre of a widget's rect; false without a rect or while a tap runs.
    bool TapWidget(const engine::Component& widget);
    bool tapping() const { return _tapPhase != 0; }

    /// Lifts every finger (a scene change, the end of play).
    void LiftAll();
    /// Sends this frame's finger changes; call once per frame, before the world steps.
    void Flush();

    static constexpr int MoveFinger = 0;
    static constexpr int LookFinger = 1;
    static constexpr int TapFinger = 2;
    /// How far from the base the joystick finger sits: past the dead zone, short of the reach.
    static constexpr float StickOffset = 90;

  private:
    engine::InputState& _input;

    bool _moveWanted = false;
    bool _moveDown = false;
    engine::Vector2 _moveCenter{0};
    engine::Vector2 _moveAt{0};

    bool _lookDown = false;
    bool _lookWanted = false;
    bool _lookStarted = false;
    engine::Vector2 _lookAt{0};
    engine::Vector2 _lookDelta{0};
    engine::Vector2 _lookCenter{0};
    float _lookMinX = 0, _lookMaxX = 0, _lookMinY = 0, _lookMaxY = 0;

    int _tapPhase = 0;  // 0 idle, 1 press due, 2 release due
    engine::Vector2 _tapAt{0};
};

}  // namespace autoplay
