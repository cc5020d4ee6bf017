#pragma once

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

/// One simulated particle. Position is in world units (or screen pixels for a screen-space
/// system; local to the system's transform when the system does not simulate in world space).
struct Particle {
    Vector3 position{0};
    Vector3 velocity{0};  ///< units per second
    float age = 0;        ///< seconds
    float lifetime = 1;   ///< seconds
    float size = 0.1f;
    Color color = Color::White();
};

}  // namespace engine
