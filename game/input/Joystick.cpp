/*
 * Turns the drag of one finger into a direction on two virtual axes. A press records the pointer's
 * id and puts the base and knob under it, Update follows that finger each frame, and the release
 * zeroes the axes and hides the images. Start creates the axes, while OnEnable and OnDisable only
 * put the same ones into the input system and take them out.
 */
#include "game/input/Joystick.h"

#include "game/tutorial/TutorialHelper.h"

#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/input/InputSystem.h"

namespace InputSpace {

void Joystick::Describe(engine::Fields<Joystick>& f) {
    f.Add("_horizontalAxisName", &Joystick::_horizontalAxisName)
        .Add("_verticalAxisName", &Joystick::_verticalAxisName)
        .Add("_back", &Joystick::_back)
        .Add("_stick", &Joystick::_stick);
}

void Joystick::Start() {
    // An object that is inactive here gets no axes, which is why the other methods test them
    // before writing.
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    _horizontalAxis = std::make_shared<VirtualAxis>(_horizontalAxisName);
    _verticalAxis = std::make_shared<VirtualAxis>(_verticalAxisName);
    InputSystem::Instance().RegisterAxis(_horizontalAxis);
    InputSystem::Instance().RegisterAxis(_verticalAxis);
    _centerPosition = engine::Vector3(0);
    _isTouchDown = false;
    ShowImages(false);
}

void Joystick::Place(const engine::Ref<engine::Transform>& t, const engine::Vector3& screen) {
    if (!t) {
        return;
    }
    if (auto* rt = t->gameObject().GetComponent<engine::RectTransform>()) {
        rt->SetPosition({screen.x, screen.y});
    } else {
        t->SetPosition(screen);
    }
}

void Joystick::ShowImages(bool visible) {
    if (_back) {
        _back->gameObject().SetActive(visible);
    }
    if (_stick) {
        _stick->gameObject().SetActive(visible);
    }
}

void Joystick::OnPointerDown(engine::PointerEventData& e) {
    _isTouchDown = true;
    _clickId = e.pointerId;
    engine::Vector3 p(e.position.x, e.position.y, 0);
    // The base starts exactly under the finger, so the distance is 0 and a mere tap moves nothing
    // until the finger has travelled Treshold units.
    _centerPosition = p;
    _lastPosition = p;
    Place(_back, p);
    Place(_stick, p);
    ShowImages(true);
}

void Joystick::OnPointerUp(engine::PointerEventData&) {
    _centerPosition = engine::Vector3(0);
    _isTouchDown = false;
    ShowImages(false);
    if (_horizontalAxis) {
        // Update stops writing once the touch is over, so without these zeros the last direction
        // would stay on the axes and the character would keep walking.
        _horizontalAxis->Update(0);
    }
    if (_verticalAxis) {
        _verticalAxis->Update(0);
    }
}

void Joystick::Update() {
    if (!_isTouchDown) {
        return;
    }
    // Our pointer ids are not touch indices: look the finger up by its id.
    engine::Vector2 finger;
    if (!engine::Input::state().GetPointerPosition(_clickId, finger)) {
        return;
    }
    engine::Vector3 p(finger.x, finger.y, 0);
    const float d = glm::length(p - _centerPosition);
    // Returning here also keeps d at 30 or more below, so neither the divisions by d nor the
    // normalizing meets a zero length.
    if (d < Treshold) {
        return;
    }
    if (d > MaxDistance) {
        // Drags the base along just far enough to bring the finger back within reach. At d = 240
        // the factor is 1 - 180 / 240 = 0.25, so the base moves 60 units and 180 remain.
        _centerPosition = engine::math::Lerp(_centerPosition, p, 1.f - MaxDistance / d);
    }
    engine::Vector3 knob = engine::math::Lerp(_centerPosition, p, std::min(MaxDistance / d, 1.f));
    // Only the direction is kept: a knob offset of (60, 80) gives (0.6, 0.8), and so does any
    // longer push the same way.
    engine::Vector3 dir = engine::math::Normalized(knob - _centerPosition);
    // Placed after the dead zone test, so the tutorial hears of a move only when the axes really
    // get a direction.
    if (TutorialHelper* tutorial = TutorialHelper::Instance) {
        tutorial->OnCharacterMove();
    }
    if (_horizontalAxis) {
        _horizontalAxis->Update(dir.x);
    }
    if (_verticalAxis) {
        _verticalAxis->Update(dir.y);
    }
    _lastPosition = knob;
    Place(_back, _centerPosition);
    Place(_stick, knob);
}

// On the first enable, before Start, there are no axes yet and Start does the registering. Both
// are created together, so testing one is enough.
void Joystick::OnEnable() {
    // Back after the player switched to keyboard and to touch again: the new input needs the axes.
    if (_horizontalAxis) {
        InputSystem::Instance().RegisterAxis(_horizontalAxis);
        InputSystem::Instance().RegisterAxis(_verticalAxis);
    }
}

void Joystick::OnDisable() {
    InputSystem::Instance().UnRegisterAxis(_horizontalAxis);
    InputSystem::Instance().UnRegisterAxis(_verticalAxis);
}

}  // namespace InputSpace
