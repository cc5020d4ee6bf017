#pragma once
// A world over the shipped content with a 1280 x 720 screen, a fresh store, and the player's
// taps on widgets delivered as real touches through the event system.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/boot/ContentSetup.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/GameSetup.h"
#include "game/level/PlayerData.h"
#include "tests/support/TempDir.h"

namespace test {

struct ContentWorld {
    ContentWorld() {
        RegisterGameComponents(engine::ComponentRegistry::Instance());
        world = std::make_unique<engine::World>(
            engine::WorldOptions{3, STILLHOUSE_CONTENT_DIR, data.path().string()});
        world->MakeCurrent();
        std::string error;
        EXPECT_TRUE(engine::PrepareWorld(*world, error)) << error;
        world->Get<engine::Screen>().SetResolution(1280, 720);
        // A player who has accepted the consent panel (its own test covers the first start).
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::GdprKey, 1);
    }

    void Step(int frames = 1, float delta = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) world->Step(delta);
    }
    /// Seconds of wall time in 1/60 s frames.
    void Wait(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    /// A tap at the centre of the widget (a press and a release a frame later).
    void Tap(const engine::Component* widget) {
        auto* rt = widget->gameObject().GetComponent<engine::RectTransform>();
        ASSERT_NE(rt, nullptr) << widget->gameObject().name();
        TapAt(rt->worldRect().center());
    }
    void TapAt(engine::Vector2 at) {
        auto& input = world->Get<engine::InputState>();
        input.InjectTouch(0, engine::TouchPhase::Began, at);
        Step();
        input.InjectTouch(0, engine::TouchPhase::Ended, at);
        Step();
    }

    engine::SceneManager& scenes() { return world->sceneManager(); }
    std::string ActiveScene() {
        engine::Scene* s = scenes().GetActiveScene();
        return s ? s->name() : std::string();
    }

    TempDir data;
    std::unique_ptr<engine::World> world;
};

}  // namespace test
