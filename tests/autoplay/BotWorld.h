#pragma once
// The shipped game headless from the menu with a fresh store and the bot at the controls:
// touches only, 1/60 s steps. The bot's timeline is printed when a test fails, or always with
// AUTOPLAY_VERBOSE; with AUTOPLAY_WATCH the monster's whereabouts are printed beside it every
// half second (the bot itself never sees them).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "autoplay/AutoplayDriver.h"
#include "engine/boot/ContentSetup.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "game/GameSetup.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/HeartbeatController.h"
#include "game/hazards/Trap.h"
#include "game/input/InputSystem.h"
#include "game/level/PlayerData.h"
#include "game/player/Character.h"
#include "tests/support/TempDir.h"

namespace bot {

struct BotWorld {
    explicit BotWorld(std::uint64_t seed = 3, bool consentGiven = true) {
        RegisterGameComponents(engine::ComponentRegistry::Instance());
        world = std::make_unique<engine::World>(
            engine::WorldOptions{seed, STILLHOUSE_CONTENT_DIR, data.path().string()});
        world->MakeCurrent();
        std::string error;
        EXPECT_TRUE(engine::PrepareWorld(*world, error)) << error;
        if (consentGiven) engine::EncryptedPlayerPrefs::SetInt(PlayerData::GdprKey, 1);
        world->Get<InputSpace::InputSystem>().SetForcedInputType(InputSpace::InputType::Mobile);
        EXPECT_TRUE(world->sceneManager().LoadScene("Menu"));
    }
    ~BotWorld() {
        if (::testing::Test::HasFailure() && !std::getenv("AUTOPLAY_VERBOSE")) {
            for (const std::string& line : log.lines()) std::printf("%s\n", line.c_str());
        }
        world->Get<InputSpace::InputSystem>().SetForcedInputType(std::nullopt);
    }

    /// Lets the bot play until it is done or `maxSeconds` have passed.
    autoplay::AutoplayResult Play(autoplay::AutoplayOptions options, double maxSeconds) {
        driver = std::make_unique<autoplay::AutoplayDriver>(*world, std::move(options), log);
        const bool watch = std::getenv("AUTOPLAY_WATCH") != nullptr;
        const int frames = static_cast<int>(maxSeconds * 60);
        for (int i = 0; i < frames && driver->result() == autoplay::AutoplayResult::Running; ++i) {
            driver->BeforeStep(1.f / 60.f);
            world->Step(1.f / 60.f);
            if (watch && i % (std::getenv("AUTOPLAY_WATCH")[0] == '1' ? 30 : 5) == 0) Watch();
        }
        driver->WriteSummary();
        return driver->result();
    }

    /// One frame with the bot at the controls (the driver made beforehand).
    void Frame() {
        driver->BeforeStep(1.f / 60.f);
        world->Step(1.f / 60.f);
        if (std::getenv("AUTOPLAY_WATCH") && ++_frames % 30 == 0) Watch();
    }

    void Watch() const {
        Character* player = Character::Instance.get();
        if (!player) return;
        auto* heart = world->FindObjectOfType<HeartbeatController>();
        const engine::Vector3 p = player->transform().position();
        float trap = 99;
        for (Trap* t : world->FindObjectsOfType<Trap>()) {
            const engine::Vector3 d = t->transform().position() - p;
            if (t->isActive()) trap = std::min(trap, std::sqrt(d.x * d.x + d.z * d.z));
        }
        std::printf(
            "           watch: player %.1f %.1f %.1f, beat %.2f s (%.1f m), nearest armed trap %.2f m\n", p.x,
            p.y, p.z, heart ? heart->beatPeriod() : 0.f, heart ? heart->RealDistance : 0.f, trap);
        // Every monster awake in this level: where it is and what it does.
        for (Enemy* monster : world->FindObjectsOfType<Enemy>()) {
            const engine::Vector3 m = monster->transform().position();
            std::printf("           watch:   monster %.1f %.1f %.1f %s\n", m.x, m.y, m.z,
                        monster->CurrentState() ? typeid(*monster->CurrentState()).name() : "-");
        }
    }

    test::TempDir data;
    std::unique_ptr<engine::World> world;
    autoplay::AutoplayLog log{std::getenv("AUTOPLAY_VERBOSE") ? stdout : nullptr};
    std::unique_ptr<autoplay::AutoplayDriver> driver;

  private:
    long _frames = 0;
};

}  // namespace bot
