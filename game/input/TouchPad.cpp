/*
 * Turns finger drags into look-axis values that last one frame. The drag events of a frame add up
 * in _frameTurn and go out through two axes registered with the input system; Update writes 0 once
 * a frame brings no drag. Start creates the axes, and OnDisable and OnEnable take the same two out
 * and put them back.
 */
#include "game/input/TouchPad.h"

#include "game/tutorial/TutorialHelper.h"

#include "engine/time/Time.h"
#include "engine/ui/PointerEventData.h"
#include "game/input/InputSystem.h"
#include "game/settings/GameSettings.h"

namespace InputSpace {

void TouchPad::Describe(engine::Fields<TouchPad>& f) {
    f.Add("_horizontalAxisName", &TouchPad::_horizontalAxisName)
        .Add("_verticalAxisName", &TouchPad::_verticalAxisName)
        .Add("_sensitivityX", &TouchPad::_sensitivityX)
        .Add("_sensitivityY", &TouchPad::_sensitivityY);
}

void TouchPad::Start() {
    // Started inactive, the pad makes no axes, and SetAxes and OnEnable then do nothing.
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    _isTouchDown = false;
    _horizontalAxis = std::make_shared<VirtualAxis>(_horizontalAxisName);
    _verticalAxis = std::make_shared<VirtualAxis>(_verticalAxisName);
    InputSystem::Instance().RegisterAxis(_horizontalAxis);
    InputSystem::Instance().RegisterAxis(_verticalAxis);
}

void TouchPad::SetAxes(float x, float y) {
    if (_horizontalAxis) {
        _horizontalAxis->Update(x);
    }
    if (_verticalAxis) {
        _verticalAxis->Update(y);
    }
}

void TouchPad::OnPointerDown(engine::PointerEventData& e) {
    _isTouchDown = true;
    _clickId = e.pointerId;
    _lastPosition = engine::Vector3(e.position.x, e.position.y, 0);
}

void TouchPad::OnDrag(engine::PointerEventData& e) {
    _data = &e;
    if (e.dragging) {
        const std::int64_t frame = engine::Time::frameCount();
        // The axis keeps only the last value written, so the frame's events must be summed first.
        // With _sensitivityX 0.3 and touchLookX 1, deltas of 10 and 5 in one frame write 3, then
        // 4.5; without the sum, 1.5 would remain.
        if (frame != _dragFrame) {
            _dragFrame = frame;
            _frameTurn = engine::Vector2(0);
        }
        // The player's sensitivity multiplies all the finger's travel of this frame.
        const SettingsValues& look = GameSettings::Instance().values();
        _frameTurn += engine::Vector2(e.delta.x * _sensitivityX * look.touchLookX,
                                      e.delta.y * _sensitivityY * look.touchLookY * (look.invertY ? -1.f : 1.f));
        SetAxes(_frameTurn.x, _frameTurn.y);
        if (TutorialHelper* tutorial = TutorialHelper::Instance) {
            tutorial->OnCharacterRotate();
        }
    } else {
        SetAxes(0, 0);
    }
}

void TouchPad::Update() {
    // A frame without a drag event: the finger rests.
    if (_data && (!_data->IsPointerMoving() || _dragFrame != engine::Time::frameCount())) {
        SetAxes(0, 0);
    }
}

void TouchPad::OnPointerUp(engine::PointerEventData&) {
    _isTouchDown = false;
    // Forgets the frame, so a new drag starting within this same frame begins from a zero sum
    // instead of adding to the finished one.
    _dragFrame = -1;
    SetAxes(0, 0);
}

void TouchPad::OnEndDrag(engine::PointerEventData&) {
    _isTouchDown = false;
    _dragFrame = -1;
    SetAxes(0, 0);
}

void TouchPad::OnEnable() {
    // Back after the player switched to keyboard and to touch again: the new input needs the axes.
    if (_horizontalAxis) {
        InputSystem::Instance().RegisterAxis(_horizontalAxis);
        InputSystem::Instance().RegisterAxis(_verticalAxis);
    }
}

void TouchPad::OnDisable() {
    InputSystem::Instance().UnRegisterAxis(_horizontalAxis);
    InputSystem::Instance().UnRegisterAxis(_verticalAxis);
}

}  // namespace InputSpace
