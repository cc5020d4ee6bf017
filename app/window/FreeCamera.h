#pragma once
// A stand-in for the player while a scene has none (no object tagged "Player"): the main camera
// turns with a finger drag (touch mode) or the mouse (keyboard mode) and walks with WASD and
// the arrows. It plays the game's part for the cursor too: hidden while looking in keyboard
// mode, shown on a pause request, hidden again on a click. Runs between frames, after Step.

#include "app/window/SdlInputMapper.h"
#include "engine/input/PauseRequest.h"

namespace engine {
class World;
}

namespace app {

class FreeCamera {
  public:
    FreeCamera(engine::World& world, InputMode mode);
    ~FreeCamera();
    FreeCamera(const FreeCamera&) = delete;
    FreeCamera& operator=(const FreeCamera&) = delete;

    /// Whether the world has a scene to look at but no player to look through.
    static bool Wanted(engine::World& world);

    void Update(float unscaledDelta);

    float degreesPerPixel = 0.15f;
    float speed = 2.5f;  ///< world units per second

  private:
    engine::World& _world;
    InputMode _mode;
    int _pauseHandle = 0;
    bool _started = false;
    float _yaw = 0, _pitch = 0;
};

}  // namespace app
