#pragma once
// A trigger volume that sends the player to the scare scene.

#include "engine/core/Component.h"

class OnTriggerLoadLevel : public engine::Component {
  public:
    static constexpr const char* TypeName = "OnTriggerLoadLevel";
    static constexpr const char* SceneName = "JumpscareScene";

    /// The player entering loads the scare scene in single mode, at the end of this frame.
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool _fired = false;
};
