/*
 * Moves camera and hand up and down together from one shared phase, which grows while a move axis
 * is non-zero and falls back to zero at rest. Each Update turns the phase into a height offset per
 * transform, and Bob eases toward it, so Update must go on running after the stick is released for
 * the view to settle.
 */
#include "game/player/CameraShake.h"

#include "engine/time/Time.h"
#include "game/input/InputSystem.h"

CameraShake::CameraShake(engine::Transform* cameraTransform, engine::Transform* handTransform)
    : _cameraTransform(cameraTransform), _handTransform(handTransform) {
    if (cameraTransform) {
        _startPosition = cameraTransform->localPosition();
        _defaultCameraPosition = _startPosition.y;
    }
    if (handTransform) {
        _startHandPosition = handTransform->localPosition();
        _defaultHandCameraPosition = _startHandPosition.y;
    }
}

void CameraShake::Update() {
    auto& input = InputSpace::InputSystem::Instance();
    float progress;
    if (input.GetAxis("Horizontal") == 0 && input.GetAxis("Vertical") == 0) {
        _stepProgress = 0;
        _passedStep = 1;
        progress = 0;
    } else {
        // The phase is a signed share of the amplitude, not a time: it climbs from 0 to 1 in 0.15
        // s, then the sign flips and it falls to -1, so a full cycle takes about 0.6 s.
        _stepProgress += engine::Time::deltaTime() / StepTime * static_cast<float>(_passedStep);
        if (_stepProgress >= 1) {
            _passedStep = -1;
        }
        if (_stepProgress <= -1) {
            _passedStep = 1;
        }
        progress = _stepProgress;
    }
    if (_cameraTransform) {
        Bob(*_cameraTransform, _defaultCameraPosition, progress * YAmplitude);
    }
    if (_handTransform) {
        Bob(*_handTransform, _defaultHandCameraPosition, progress * HandYAmplitude);
    }
}

void CameraShake::Bob(engine::Transform& t, float defaultHeight, float offset) {
    engine::Vector3 current = t.localPosition();
    engine::Vector3 target(current.x, defaultHeight + offset, current.z);
    t.SetLocalPosition(engine::math::Slerp(current, target, Smooth));
}

void CameraShake::Reset() {
    // Writes the stored start positions directly, without easing, so the view is level at once.
    if (_cameraTransform) {
        _cameraTransform->SetLocalPosition(_startPosition);
    }
    if (_handTransform) {
        _handTransform->SetLocalPosition(_startHandPosition);
    }
    _stepProgress = 0;
    _passedStep = 1;
}
