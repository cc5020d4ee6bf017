#pragma once
// Head bob: camera and hand rise and fall in a triangle wave while the stick is pushed.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class CameraShake {
  public:
    static constexpr float StepTime = 0.15f;         ///< seconds per quarter bob
    static constexpr float Smooth = 0.5f;            ///< interpolation factor per frame
    static constexpr float YAmplitude = 0.03f;       ///< metres, camera local y
    static constexpr float HandYAmplitude = 0.015f;  ///< metres, hand local y

    /// Bobs both transforms around their local heights now; either may be null.
    CameraShake(engine::Transform* cameraTransform, engine::Transform* handTransform);
    /// One frame of bob, on the game clock.
    void Update();
    /// Back to the resting heights.
    void Reset();
    /// Seconds into the current quarter bob.
    float stepProgress() const { return _stepProgress; }

  private:
    static void Bob(engine::Transform& t, float defaultHeight, float offset);

    engine::Ref<engine::Transform> _cameraTransform, _handTransform;
    float _defaultCameraPosition = 0, _defaultHandCameraPosition = 0;
    float _stepProgress = 0;
    int _passedStep = 1;
    engine::Vector3 _startPosition{0}, _startHandPosition{0};
};
