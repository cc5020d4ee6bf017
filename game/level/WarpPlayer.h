#pragma once
// A trigger volume that sends the player back to the current level's start.

#include "engine/core/Component.h"

class WarpPlayer : public engine::Component {
  public:
    static constexpr const char* TypeName = "WarpPlayer";

    void OnTriggerEnter(engine::Collider& other) override;
};
