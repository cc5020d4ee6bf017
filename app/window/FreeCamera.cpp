/*
 * Drives the main camera straight from input while no player exists, keeping yaw and pitch here
 * and writing the whole pose back on each update. Cursor visibility in InputState is the shared
 * switch: the pause callback shows it, a click hides it, and keyboard mode turns the view only
 * while it is hidden. The object must go before the world it refers to.
 */
#include "FreeCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"

namespace app {

FreeCamera::FreeCamera(engine::World& world, InputMode mode) : _world(world), _mode(mode) {
    auto& input = world.Get<engine::InputState>();
    if (mode == InputMode::Keyboard) input.SetCursorVisible(false);
    _pauseHandle = world.Get<engine::PauseRequest>().Subscribe([&input](engine::PauseReason) {
        input.SetCursorVisible(true);  // what a pause panel does: give the cursor back
    });
}

FreeCamera::~FreeCamera() {
    _world.Get<engine::PauseRequest>().Unsubscribe(_pauseHandle);
}

bool FreeCamera::Wanted(engine::World& world) {
    return engine::Camera::Main(world) != nullptr && world.FindWithTag("Player") == nullptr;
}

void FreeCamera::Update(float dt) {
    engine::Camera* camera = engine::Camera::Main(_world);
    if (!camera) return;
    engine::Transform& t = camera->transform();
    if (!_started) {
        const engine::Vector3 e = t.eulerAngles();
        _yaw = e.y;
        // Euler angles can come as 0..360, so a slight upward tilt of 350 becomes -10;
        // unconverted, the clamp below would throw it to 85.
        _pitch = e.x > 180 ? e.x - 360 : e.x;
        _started = true;
    }
    auto& input = _world.Get<engine::InputState>();
    engine::Vector2 look{0};
    if (_mode == InputMode::Touch) {
        if (input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Moved)
            look = input.GetTouch(0).delta;
    } else if (!input.cursorVisible()) {
        look = input.mouseDelta();
    } else if (input.GetMouseButtonDown(0)) {
        input.SetCursorVisible(false);  // a click on the game takes the mouse back for looking
    }
    _yaw += look.x * degreesPerPixel;
    _pitch = std::clamp(_pitch - look.y * degreesPerPixel, -85.0f, 85.0f);  // positive pitch looks down
    // Walking uses yaw alone, so looking down neither slows the walk nor sinks the camera.
    const engine::Quaternion turn = engine::math::Euler(0, _yaw, 0);
    const engine::Vector3 forward = turn * engine::Vector3(0, 0, 1), right = turn * engine::Vector3(1, 0, 0);
    const engine::Vector3 move =
        right * input.GetAxisRaw("Horizontal") + forward * input.GetAxisRaw("Vertical");
    engine::Vector3 p = t.position();
    // Normalising keeps diagonals at plain speed; the length test avoids dividing by zero when no
    // key is held.
    if (glm::length(move) > 1e-4f) p += glm::normalize(move) * speed * std::min(dt, 0.1f);
    t.SetPositionAndRotation(p, engine::math::Euler(_pitch, _yaw, 0));
}

}  // namespace app
