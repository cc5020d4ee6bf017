/*
 * Builds the world in its constructor and runs two frames of it, so a test begins with a spawned
 * player and live controls. Order matters there: the data folder exists before the world that is
 * given it, and Run has its input type before it wakes. Tests then inject input and step frames,
 * and game time moves only through those steps. The joystick, touchPad and character pointers
 * refer to objects of the world and end with it.
 */
#pragma once
// A small walkable world for game tests: a floor, a slope, the frame host, the touch controls
// and the player template from content. Stepped at a fixed 1/60 s.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/boot/ContentSetup.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameSetup.h"
#include "game/host/Run.h"
#include "game/input/ControlView.h"
#include "game/input/InputSystem.h"
#include "game/input/Joystick.h"
#include "game/input/TouchPad.h"
#include "game/player/Character.h"

class PlayerWorld {
  public:
    explicit PlayerWorld(InputSpace::InputType type = InputSpace::InputType::Mobile) {
        namespace fs = std::filesystem;
        // The process id keeps parallel test processes apart and the counter keeps worlds within
        // one process apart. Process ids are reused, so a folder left by an earlier run is cleared
        // first.
        dataDir = fs::temp_directory_path() /
                  ("stillhouse-game-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        RegisterGameComponents(engine::ComponentRegistry::Instance());
        world = std::make_unique<engine::World>(
            engine::WorldOptions{7, STILLHOUSE_CONTENT_DIR, dataDir.string()});
        std::string error;
        EXPECT_TRUE(engine::PrepareWorld(*world, error)) << error;

        engine::GameObject* floor = world->CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});

        engine::GameObject* host = world->CreateGameObject("Run");
        // Inactive while the input type is set, so Run wakes with the wanted one. The type is
        // written ::Run below because this class has a method of the same name.
        host->SetActive(false);
        host->AddComponent<::Run>()->_inputType = type;
        host->SetActive(true);

        engine::GameObject* canvas = world->CreateGameObject("Canvas");
        auto* c = canvas->AddComponent<engine::Canvas>();
        c->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        auto* view = world->CreateGameObject("Controls", &canvas->transform());
        Fill(view, {0, 0}, {1, 1});
        view->AddComponent<ControlView>();
        engine::GameObject* stick = world->CreateGameObject("Joystick", &view->transform());
        Fill(stick, {0, 0}, {0.5f, 1});
        stick->AddComponent<engine::Image>()->color = engine::Color::Clear();
        joystick = stick->AddComponent<InputSpace::Joystick>();
        engine::GameObject* pad = world->CreateGameObject("TouchPad", &view->transform());
        Fill(pad, {0.5f, 0}, {1, 1});
        pad->AddComponent<engine::Image>()->color = engine::Color::Clear();
        touchPad = pad->AddComponent<InputSpace::TouchPad>();
        Step(
            2);  // Run starts first (input, player from the template, controls); the player starts next frame
        character = Character::Instance.get();
    }

    ~PlayerWorld() {
        // Members are destroyed after this body, so without the reset the folder would be deleted
        // under a world still open on it.
        world.reset();
        std::filesystem::remove_all(dataDir);
    }

    // With a zero sizeDelta the rectangle is exactly its anchor span: {0, 0} to {0.5, 1} gives the
    // joystick the left half of its parent, and the touch pad gets the right half.
    static void Fill(engine::GameObject* go, engine::Vector2 min, engine::Vector2 max) {
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin = min;
        rt->anchorMax = max;
        rt->sizeDelta = {0, 0};
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(1.f / 60.f);
    }
    /// Steps whole frames until `seconds` of game time have passed.
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }
    /// Steps until `done` holds, at most `seconds`; true when it held.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        // The condition is asked before each step, so one already met costs no frame, and once
        // more after the last: 2 s allows 120 steps and 121 checks.
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            if (done()) {
                return true;
            }
            Step();
        }
        return done();
    }
    engine::InputState& input() { return world->Get<engine::InputState>(); }
    // Each call takes a frame, so the phases of a touch reach the controls in separate frames.
    void Touch(int finger, engine::TouchPhase phase, engine::Vector2 at) {
        input().InjectTouch(finger, phase, at);
        Step();
    }

    static int& Counter() {
        static int n = 0;
        return n;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::World> world;
    InputSpace::Joystick* joystick = nullptr;
    InputSpace::TouchPad* touchPad = nullptr;
    Character* character = nullptr;
};
