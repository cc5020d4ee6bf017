/*
 * Stages a hunt and checks that the monster's debrief keeps the noises it reacted to, its first
 * sight of the player and both routes. The test keeps its own list of reactions by watching the
 * monster's state after each noise, then compares it with the debrief once the player is dead. The
 * panel's marks are derived from that same debrief. A second test feeds frames by hand to check
 * the limit on route length.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HuntWorld.h"
#include "game/enemies/GoToPointEnemyState.h"
#include "game/enemies/MonsterDebrief.h"
#include "game/level/DebriefPanel.h"

namespace {

using Assets::Scripts::Enemies::GoToPointEnemyState;
using engine::Vector3;
using hunt::HuntWorld;

struct Reaction {
    NoiseKind kind;
    Vector3 at;
};

TEST(MonsterDebrief, TellsTheNoisesTheMonsterHeardItsRouteAndWhereItFirstSawThePlayer) {
    HuntWorld w;
    Enemy* m = w.AddMonster({4, 0, -2}, {0, 0, 1}, [](EnemyData& d) {
        d.HearingSensitivity = 10;
        d.IdleDuration = 1;
    });
    w.Run(1);
    // The monster's own hearing: a noise it heard sends it walking there.
    std::vector<Reaction> reactions;
    // The state is read straight after the noise, so a reaction counts only if the monster is
    // already walking to that exact point; the cast gives null in any other state.
    auto raise = [&](NoiseKind kind, const Vector3& at, float power) {
        EnemyController::Instance->RaiseNoise(kind, at, power, false, false);
        auto* walk = dynamic_cast<GoToPointEnemyState*>(m->CurrentState());
        if (walk && walk->destination() == at) reactions.push_back({kind, at});
    };
    raise(NoiseKind::Door, {1.5f, 0, 1.6f}, 3);
    w.Run(1);
    raise(NoiseKind::Trap, {5, 0, 2}, 0);  // no power, not global: never heard
    raise(NoiseKind::Footsteps, w.character->transform().position(), 2);
    // Door and footsteps count, the powerless trap does not.
    ASSERT_EQ(reactions.size(), 2u);

    ASSERT_TRUE(w.RunUntil([&] { return w.character->isDead(); }, 40))
        << "the monster finds and kills the player";
    raise(NoiseKind::Door, {1.5f, 0, 1.6f}, 3);  // after the death: not the player's story any more

    const MonsterDebrief& debrief = m->debrief();
    ASSERT_EQ(debrief.Noises().size(), reactions.size());
    for (size_t i = 0; i < reactions.size(); ++i) {
        EXPECT_EQ(debrief.Noises()[i].kind, reactions[i].kind) << i;
        EXPECT_EQ(debrief.Noises()[i].position, reactions[i].at) << i;
    }
    ASSERT_NE(debrief.FirstSight(), nullptr);
    EXPECT_LT(debrief.FirstSight()->time, w.world->clock().time);
    EXPECT_LT(glm::distance(debrief.FirstSight()->monster, debrief.FirstSight()->player), 5.5f)
        << "seen within its vision distance";

    // The panel tells the same story: numbered by order, lettered by kind, X where it saw.
    const content::PlanMarks marks = DebriefPanel::MarksFor({&debrief});
    // Two noises plus one sighting make three marks.
    ASSERT_EQ(marks.marks.size(), 3u);
    EXPECT_EQ(marks.marks[0].label, "1D");
    EXPECT_EQ(marks.marks[0].at, reactions[0].at);
    EXPECT_EQ(marks.marks[1].label, "2F");
    EXPECT_EQ(marks.marks[2].label, "X");
    EXPECT_EQ(marks.marks[2].at, debrief.FirstSight()->player);

    const auto route = m->debrief().MonsterRoute();
    const auto player = m->debrief().PlayerRoute();
    ASSERT_GE(route.size(), 4u);
    EXPECT_EQ(route.size(), player.size());
    EXPECT_LT(glm::distance(route.front(), Vector3{4, 0, -2}), 0.5f) << "it starts where it stood";
    EXPECT_LT(glm::distance(route.back(), m->transform().position()), 2.f) << "and ends where it struck";
}

TEST(MonsterDebrief, KeepsTheLastMinuteOfRoute) {
    MonsterDebrief d;
    // 201 frames half a second apart, with the index as coordinate, so each kept point tells which
    // frame it came from.
    for (int i = 0; i <= 200; ++i) {
        const double t = i * 0.5;
        d.Frame(t, {static_cast<float>(i), 0, 0}, {0, 0, static_cast<float>(i)}, false);
    }
    const auto route = d.MonsterRoute();
    ASSERT_EQ(route.size(), MonsterDebrief::RoutePoints);
    EXPECT_EQ(route.back().x, 200);
    // With N points kept, the oldest is frame 200 - N + 1: keeping 50 would leave frames 151 to
    // 200.
    EXPECT_EQ(route.front().x, 200 - static_cast<float>(MonsterDebrief::RoutePoints) + 1);
    EXPECT_EQ(d.PlayerRoute().back().z, 200);
    EXPECT_EQ(d.FirstSight(), nullptr);
}

}  // namespace
