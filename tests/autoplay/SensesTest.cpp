// What the bot's eyes take in of the monster, headless, in the shipped first level: a monster
// counts as seen only in the main camera's view, with no wall between, and lit or near.

#include <gtest/gtest.h>

#include <cmath>

#include "autoplay/Senses.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/enemies/Enemy.h"
#include "game/player/Character.h"
#include "tests/autoplay/BotWorld.h"

namespace {

bool Logged(const autoplay::AutoplayLog& log, const std::string& text) {
    for (const std::string& line : log.lines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

struct SensesWorld : bot::BotWorld {
    SensesWorld() : BotWorld(3) {
        autoplay::AutoplayOptions options;
        options.levels = {0};
        options.ghostMode = true;
        driver = std::make_unique<autoplay::AutoplayDriver>(*world, options, log);
        for (int i = 0; i < 60 * 30 && !Logged(log, "level 1: started"); ++i) Frame();
        for (int i = 0; i < 30; ++i) Frame();
        world->MakeCurrent();
        player = Character::Instance.get();
        monster = world->FindObjectOfType<Enemy>();
        eye = player ? player->camera() : nullptr;
    }

    /// A flat direction from the eye with `metres` of open line along it, or none.
    bool OpenLine(float metres, engine::Vector3& along) const {
        const engine::Vector3 from = eye->transform().position();
        for (int i = 0; i < 36; ++i) {
            const float a = glm::radians(10.0f * static_cast<float>(i));
            const engine::Vector3 d(std::sin(a), 0, std::cos(a));
            if (!engine::Physics::Linecast(from, from + d * (metres + 1),
                                           engine::LayerMask::GetMask({"Default", "Wall"}),
                                           engine::QueryTriggerInteraction::Ignore)) {
                along = d;
                return true;
            }
        }
        return false;
    }
    /// Turns the body (and its camera) to look along `d`, and puts the monster `metres` off along
    /// `toward`, on the floor.
    void Stage(const engine::Vector3& d, const engine::Vector3& toward, float metres) {
        player->transform().SetRotation(engine::math::LookRotation(d));
        eye->transform().SetRotation(engine::math::LookRotation(d));
        const engine::Vector3 feet = player->transform().position() - engine::Vector3(0, 0.9f, 0);
        monster->transform().SetPosition(feet + toward * metres);
    }
    bool Sees() {
        senses.Update(*world);
        return !senses.monsters().empty();
    }

    Character* player = nullptr;
    Enemy* monster = nullptr;
    engine::Camera* eye = nullptr;
    autoplay::Senses senses;
};

TEST(Senses, AMonsterIsSeenInViewUnhiddenAndLitOrNear) {
    SensesWorld w;
    ASSERT_NE(w.player, nullptr);
    ASSERT_NE(w.monster, nullptr);
    ASSERT_NE(w.eye, nullptr);
    ASSERT_EQ(engine::Camera::Main(*w.world), w.eye);
    engine::Vector3 d;
    ASSERT_TRUE(w.OpenLine(7.5f, d)) << "no open line of 7.5 m from the start";
    w.senses.Begin(*w.world);

    // Ahead and near: seen, at its distance.
    w.Stage(d, d, 3);
    ASSERT_TRUE(w.Sees());
    EXPECT_NEAR(w.senses.monsters().front().distance, 3, 0.5f);
    // Behind the camera: not seen, however near.
    w.Stage(d, -d, 3);
    EXPECT_FALSE(w.Sees());
    // Through the floor: not seen from the storey below or above.
    w.Stage(d, d, 3);
    w.monster->transform().SetPosition(w.monster->transform().position() + engine::Vector3(0, 3.2f, 0));
    EXPECT_FALSE(w.Sees());

    // Farther off, only in the light.
    for (engine::Light* light : w.world->FindObjectsOfType<engine::Light>(true)) light->SetEnabled(false);
    w.Stage(d, d, 7.5f);
    EXPECT_FALSE(w.Sees()) << "made out 7.5 m off in the dark";
    w.Stage(d, d, 4);
    EXPECT_TRUE(w.Sees()) << "not made out 4 m off in the dark";
    engine::Light* lamp = w.world->FindObjectsOfType<engine::Light>(true).front();
    lamp->SetEnabled(true);
    lamp->gameObject().SetActive(true);
    lamp->type = engine::LightType::Point;
    lamp->intensity = 1;
    lamp->range = 3;
    lamp->transform().SetPosition(w.player->transform().position() + d * 7.5f);
    w.Stage(d, d, 7.5f);
    EXPECT_TRUE(w.Sees()) << "not made out 7.5 m off under a lamp";
}

}  // namespace
