#pragma once
// Spins its object about the world vertical axis at 100 degrees per second of game time.

#include "engine/core/GameObject.h"

class Rotate : public engine::Component {
  public:
    static constexpr const char* TypeName = "Rotate";
    /// Degrees per second.
    static constexpr float Speed = 100;

    void Start() override;
    void Update() override;

    /// World Euler angles, degrees.
    engine::Vector3 angle{0};
};
