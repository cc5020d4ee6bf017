#pragma once

namespace engine {

/// How Rigidbody::AddForce reads its vector.
enum class ForceMode {
    Force,           ///< newtons, spread over the next step
    Acceleration,    ///< m/s², over the next step, mass ignored
    Impulse,         ///< N·s, changes the velocity at once by impulse / mass
    VelocityChange,  ///< m/s, changes the velocity at once, mass ignored
};

}  // namespace engine
