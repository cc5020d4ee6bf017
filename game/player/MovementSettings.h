#pragma once
// Walking tuning: target speeds, the ground probe and the slope force curve.

#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"

struct MovementSettings {
    float ForwardSpeed = 2;    ///< m/s
    float BackwardSpeed = 2;   ///< m/s
    float StrafeSpeed = 2;     ///< m/s
    float ShellOffset = 0.8f;  ///< fraction of the capsule radius taken off the probe's radius
    /// Force multiplier by ground slope in degrees.
    engine::AnimationCurve SlopeCurveModifier{{{-90, 1, 0, 0}, {0, 5, 0, 0}, {90, 30, 0, 0}}};
    float CurrentTargetSpeed = 8;    ///< m/s, until the first non-zero input
    float GroundCheckDistance = 10;  ///< metres below the capsule the probe looks for ground
    float Epsilon = 0.5f;            ///< an axis (-1..1) must exceed this to push

    /// Updates the target speed from a non-zero input; the later rule wins.
    void UpdateDesiredTargetSpeed(const engine::Vector3& input) {
        if (input == engine::Vector3(0)) {
            return;
        }
        if (input.x != 0) {
            CurrentTargetSpeed = StrafeSpeed;
        }
        if (input.z < 0) {
            CurrentTargetSpeed = BackwardSpeed;
        }
        if (input.z > 0) {
            CurrentTargetSpeed = ForwardSpeed;
        }
    }
};
