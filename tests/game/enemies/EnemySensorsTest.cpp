/*
 * Checks when a monster sees the player and when it hears a noise. Sight needs a living target
 * that is near enough, in front of the eye and not cut off by a collider on one of the sensor's
 * layers; hearing weighs the power of a noise against the walking distance to it. Sight uses the
 * distance stored by the last frame, so the tests step the world before they ask.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/enemies/EnemyNavigation.h"
#include "game/enemies/EnemySensors.h"
#include "game/enemies/ProbeState.h"
#include "support/MonsterWorld.h"

using engine::Vector3;

namespace {

/// The monster's answer this frame: distance refreshed, then the vision test, as each frame does.
}  // namespace

TEST(Vision, OrderedTestsAndWhatBlocksTheSightLine) {
    // Each case starts from the same scene, a player 3 m straight ahead, and arrange changes one
    // thing in it.
    struct Case {
        const char* name;
        std::function<void(MonsterWorld&, Enemy&)> arrange;
        bool seen;
    };
    const Case cases[] = {
        {"in the open, 3 m ahead", [](MonsterWorld&, Enemy&) {}, true},
        {"ghost layer",
         [](MonsterWorld& w, Enemy&) {
             // Ghost is not in the sight mask, so the line finds no player even though the
             // collider is still on.
             w.character->gameObject().SetLayer(engine::LayerMask::NameToLayer("Ghost"));
         },
         false},
        {"hidden: collider off", [](MonsterWorld& w, Enemy&) { w.character->DisableCollider(); }, false},
        {"closed door (Default layer)",
         [](MonsterWorld& w, Enemy&) {
             // Halfway between monster and player, and wide and high enough to cover the line
             // between them.
             w.Box({0, 1, 1.5f}, {2, 2, 0.1f}, "Default");
         },
         false},
        {"open door (moved to Room)",
         [](MonsterWorld& w, Enemy&) {
             w.Box({0, 1, 1.5f}, {2, 2, 0.1f}, "Room");
         },
         true},
        {"trigger volume on a seen layer",
         [](MonsterWorld& w, Enemy&) {
             // Triggers count for the sight line: one on a layer in the mask blocks it just as a
             // solid box does.
             w.Box({0, 1, 1.5f}, {2, 2, 0.5f}, "Default", true);
         },
         false},
        {"trigger volume on Slider",
         [](MonsterWorld& w, Enemy&) {
             // The same volume as above; only the layer differs, so it is the mask and not the
             // trigger flag that lets sight through.
             w.Box({0, 1, 1.5f}, {2, 2, 0.5f}, "Slider", true);
         },
         true},
        {"behind the eye",
         [](MonsterWorld&, Enemy& m) { m.transform().SetRotation(engine::math::Euler(0, 180, 0)); }, false},
        {"out of vision range",
         [](MonsterWorld& w, Enemy&) {
             // 6 m is beyond the 5 m range, with nothing else in the way.
             w.PlacePlayer({0, 0, 6});
         },
         false},
        {"no target", [](MonsterWorld&, Enemy& m) { m.Target.reset(); }, false},
        {"player dead", [](MonsterWorld&, Enemy& m) { m.OnPlayerDeath(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonsterWorld w;
        w.PlacePlayer({0, 0, 3});
        // Target is read when the monster is made; "no target" clears it before that.
        Enemy* monster = w.MakeMonster({0, 0, 0}, 0, [&](Enemy& m) {
            if (std::string_view(c.name) == "no target") {
                m.Target.reset();
            }
        });
        Probe(*monster);
        c.arrange(w, *monster);
        // Lets the changed scene reach the physics and the stored distance before the question is
        // put.
        w.Step(2);
        EXPECT_EQ(monster->ScanForTarget(), c.seen);
    }
}

// Near is measured along the walking path: a see-through wall (layer Slider) 1.5 m ahead that
// the path must go round keeps a player 3 m away out of a 5 m vision range.
TEST(Vision, WalkingDistanceNotStraightDecidesNear) {
    for (float halfWidth : {0.5f, 6.f}) {
        SCOPED_TRACE(halfWidth);
        MonsterWorld w;
        w.Box({0, 1, 1.5f}, {2 * halfWidth, 2, 0.2f}, "Slider");
        // The box came after the world's mesh was built, so without this the path would run
        // straight through it.
        w.RebuildNavigation();
        w.PlacePlayer({0, 0, 3});
        Enemy* monster = w.MakeMonster({0, 0, 0});
        Probe(*monster);
        w.Step(2);
        const float walking = monster->Navigation().GetDistanceToPlayer();
        // Round the end of the 1 m wall the way is at least 2 × √(0.5² + 1.5²), about 3.16 m;
        // round the 12 m wall it is over 12 m, far out of range.
        EXPECT_GT(walking, 3.05f);  // longer than the straight 3 m either way
        EXPECT_EQ(monster->ScanForTarget(), halfWidth < 2) << walking;
    }
}

TEST(Vision, StatesGetTheAnswerEveryFrame) {
    MonsterWorld w;
    w.PlacePlayer({0, 0, 3});
    Enemy* monster = w.MakeMonster({0, 0, 0});
    ProbeState* probe = Probe(*monster);
    w.Step(3);
    ASSERT_EQ(probe->updates, 3);
    EXPECT_TRUE(probe->sight.back());
    // The next frame must already report the loss, as the answer is worked out anew each frame and
    // not kept.
    w.character->DisableCollider();
    w.Step();
    EXPECT_FALSE(probe->sight.back());
}

TEST(Vision, MaskLeavesOutRoomGhostSliderAndIgnoreRaycast) {
    MonsterWorld w;
    Enemy* monster = w.MakeMonster({0, 0, 0});
    const auto mask = static_cast<std::uint32_t>(monster->sensors()->layerMask());
    for (const char* hidden : {"Room", "Ghost", "Slider", "Ignore Raycast"}) {
        // A layer's number is the position of its bit in the mask, so shifting 1 by it picks out
        // that layer.
        EXPECT_EQ(mask & (1u << engine::LayerMask::NameToLayer(hidden)), 0u) << hidden;
    }
    for (const char* seen : {"Default", "Wall", "Player", "Enemy", "Interaction"}) {
        EXPECT_NE(mask & (1u << engine::LayerMask::NameToLayer(seen)), 0u) << seen;
    }
}

TEST(Hearing, PowerAgainstWalkingDistance) {
    MonsterWorld w;
    // Set before the monster is made. Half sensitivity means a noise carries half its power in
    // metres.
    w.data->HearingSensitivity = 0.5f;
    Enemy* monster = w.MakeMonster({0, 0, 0});
    Probe(*monster);
    const Vector3 noise{0, 0, 6};
    // Measured by the navigation itself, as the path may differ slightly from 6 m; the cases below
    // then sit exactly on the threshold.
    const float d = monster->Navigation().GetDistanceToPosition(noise);
    ASSERT_NEAR(d, 6, 0.2f);
    struct Case {
        const char* name;
        Vector3 at;
        float power;
        bool global;
        bool heard;
    };
    const Case cases[] = {
        {"global, power 0, far away", {15, 0, 15}, 0, true, true},
        {"power 0 at the monster's feet", {0, 0, 0}, 0, false, false},
        {"exactly at the threshold", noise, 2 * d, false, false},  // 0.5 × 2d is d exactly
        {"just inside the threshold", noise, 2 * d + 0.01f, false, true},
        {"too weak", noise, 2 * d - 1, false, false},
    };
    for (const Case& c : cases) {
        // Heard means sensitivity × power is strictly greater than the distance. At 6 m, power 12
        // gives 6 and is missed, 12.01 gives 6.005 and is heard, 11 gives 5.5 and is missed. Power
        // 0 fails even at distance 0, while a global noise skips the comparison.
        EXPECT_EQ(monster->IsHearing(c.at, c.power, c.global), c.heard) << c.name;
    }
}
