// The bot and the monster in the shipped first level: called by a noise at the start, the
// monster comes; the bot, told only by the quickening heart, slips into a cupboard by the
// start (the level's traps put away) before the monster can see it, waits until the heart calms down, comes
// out and plays on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/serial/Assets.h"
#include "engine/serial/Instantiate.h"
#include "game/enemies/EnemyController.h"
#include "game/hazards/Trap.h"
#include "game/interaction/Cupboard.h"
#include "game/player/Character.h"
#include "tests/autoplay/BotWorld.h"

namespace {

bool Logged(const autoplay::AutoplayLog& log, const std::string& text, size_t from = 0) {
    for (size_t i = from; i < log.lines().size(); ++i) {
        if (log.lines()[i].find(text) != std::string::npos) return true;
    }
    return false;
}

// A cupboard from the game's template a couple of steps from `feet`, its doors toward it.
Cupboard* PlaceCupboardNear(engine::World& world, const engine::Vector3& feet) {
    auto tmpl = world.Get<engine::Assets>().LoadTemplate("Prefabs/Cupboard");
    if (!tmpl) return nullptr;
    for (float turn = 0; turn < 360; turn += 45) {
        const engine::Vector3 dir(std::sin(glm::radians(turn)), 0, std::cos(glm::radians(turn)));
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(feet + dir * 2.5f, hit, 1.2f, engine::NavMesh::AllAreas))
            continue;
        engine::GameObject* go =
            engine::Instantiate(tmpl, hit.position, engine::math::LookRotation(-dir), nullptr);
        return go ? go->GetComponent<Cupboard>() : nullptr;
    }
    return nullptr;
}

TEST(AutoplayDanger, HidesFromTheComingMonsterUntilTheHeartCalmsThenPlaysOn) {
    bot::BotWorld w(std::getenv("AUTOPLAY_SEED") ? std::strtoull(std::getenv("AUTOPLAY_SEED"), nullptr, 10)
                                                 : 3);
    autoplay::AutoplayOptions options;
    options.levels = {0};
    options.timeoutGameSeconds = 400;
    w.driver = std::make_unique<autoplay::AutoplayDriver>(*w.world, options, w.log);
    // Into the level.
    for (int i = 0; i < 60 * 30 && !Logged(w.log, "level 1: started"); ++i) w.Frame();
    for (int i = 0; i < 60; ++i) w.Frame();
    ASSERT_NE(Character::Instance.get(), nullptr);
    w.world->MakeCurrent();
    const engine::Vector3 start = Character::Instance->transform().position();
    ASSERT_NE(PlaceCupboardNear(*w.world, start), nullptr);
    // Only the monster here: the level's traps are put away.
    for (Trap* trap : w.world->FindObjectsOfType<Trap>()) trap->gameObject().SetActive(false);
    for (int i = 0; i < 30; ++i) w.Frame();
    ASSERT_NE(EnemyController::Instance.get(), nullptr);
    const size_t before = w.log.lines().size();
    EnemyController::Instance->OnSomeNoize(start, 100, true, true);

    for (int i = 0; i < 60 * 90 && w.driver->result() == autoplay::AutoplayResult::Running &&
                    !Logged(w.log, "leave: out of hiding", before);
         ++i)
        w.Frame();
    EXPECT_TRUE(Logged(w.log, "hide: in", before));
    EXPECT_TRUE(Logged(w.log, "leave: out of hiding", before));
    EXPECT_FALSE(Logged(w.log, "death", before));
    // Out again, it goes on with the level.
    for (int i = 0; i < 60 * 3; ++i) w.Frame();
    EXPECT_FALSE(Character::Instance->isDead());
    EXPECT_EQ(w.driver->result(), autoplay::AutoplayResult::Running);
}

}  // namespace
