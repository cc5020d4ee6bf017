#pragma once
// Leaves its scene for `sceneName` after TIME_LIMIT seconds of game time (it stands still while
// the game is paused). The load happens once, at the end of that frame.

#include <string>

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"

class ChangeSceneOnTimer : public engine::Component {
  public:
    static constexpr const char* TypeName = "ChangeSceneOnTimer";
    static void Describe(engine::Fields<ChangeSceneOnTimer>& f);

    static constexpr float TIME_LIMIT = 3.0f;  ///< seconds of game time

    void Update() override;

    /// The scene to load in single mode.
    std::string sceneName;
    /// Seconds of game time elapsed.
    float _timer = 0;

  private:
    bool _fired = false;
};
