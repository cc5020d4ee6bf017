#pragma once
// The trap's trigger volume: runs the trap's action when the player steps in.

#include <functional>

#include "engine/core/GameObject.h"

class TrapCollider : public engine::Component {
  public:
    static constexpr const char* TypeName = "TrapCollider";

    void Initialize(std::function<void()> onColliderEnter) { _onColliderEnter = std::move(onColliderEnter); }
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    std::function<void()> _onColliderEnter;
};
