// The monster against a player in the shipped game scene, each scene entered through the
// loading panel as a player enters a level: in the open it wounds, then kills, and the death
// panel's restart brings the same level back; seen hiding in a cupboard the player is torn out
// with one blow; hiding unseen the monster searches the room and moves on; a trap's snap calls
// it from across the house; in ghost mode it never sees the player at all.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "E2eWorld.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Image.h"
#include "game/enemies/AttackEnemyState.h"
#include "game/enemies/ChaseEnemyState.h"
#include "game/enemies/Door.h"
#include "game/enemies/FindCoverState.h"
#include "game/enemies/GoToPointEnemyState.h"
#include "game/enemies/HeartbeatController.h"
#include "game/enemies/IdleEnemyState.h"
#include "game/enemies/InspectRoomEnemyState.h"
#include "game/enemies/PatrolEnemyState.h"
#include "game/enemies/RageState.h"
#include "game/hazards/TrapController.h"
#include "game/hud/MainGamePanel.h"
#include "game/level/DeathPanel.h"
#include "game/quests/LevelGoal.h"

using namespace Assets::Scripts::Enemies;
using e2e::E2eWorld;
using engine::Vector3;

namespace {

// A level after the first: there a chase ends only at the player or when the player hides.
constexpr int kLevel = 1;

/// Waits for the monster to walk its patrol, then stands the player `ahead` metres in front of
/// it on its way, facing it.
void StandInItsWay(E2eWorld& w, float ahead = 2.5f) {
    ASSERT_NE(w.monster, nullptr) << "the level has no monster";
    engine::NavMeshAgent* agent = w.monster->navMeshAgent();
    ASSERT_TRUE(w.RunUntil(
        [&] {
            if (!w.In<PatrolEnemyState>() || !agent->hasCornersAhead()) return false;
            const Vector3 next = agent->path().corners[1];
            return glm::distance(w.monster->transform().position(), next) > ahead + 0.5f;
        },
        30))
        << "the monster never set out on a long enough stretch of its patrol";
    const Vector3 from = w.monster->transform().position();
    const Vector3 way = glm::normalize(agent->path().corners[1] - from);
    const Vector3 feet = w.OnMesh(from + way * ahead).value_or(from + way * ahead);
    w.PlacePlayer(feet, from);
}

bool Turned(const engine::Transform& leaf, float degrees) {
    const Vector3 e = leaf.localEulerAngles();
    const float yaw = std::fmod(e.y + 360.f, 360.f);
    return std::fabs(yaw - std::fmod(degrees + 360.f, 360.f)) < 2.f;
}

}  // namespace

TEST(MonsterScenes, InTheOpenTheMonsterWoundsThenKillsAndRestartBringsTheSameLevelBack) {
    E2eWorld w;
    w.StartLevel(kLevel);
    const std::string goalName = LevelController::Instance->GetCurrentLevelGoal()->gameObject().name();
    StandInItsWay(w);
    ASSERT_TRUE(w.RunUntil([&] { return w.In<ChaseEnemyState>(); }, 2))
        << "the monster did not see the player";

    // The first blow wounds: one hit point left and the blood on the screen.
    ASSERT_TRUE(w.RunUntil([&] { return w.player()->healthPoint() < 2; }, 10));
    EXPECT_EQ(w.player()->healthPoint(), 1);
    EXPECT_TRUE(w.woundedOnce);
    EXPECT_FALSE(w.player()->isDead());
    ASSERT_NE(MainGamePanel::Instance.get(), nullptr);
    w.Run(0.15);
    EXPECT_GT(MainGamePanel::Instance->BloodImage->color.a, 0.5f);

    // The monster rages, chases again and the second blow kills.
    ASSERT_TRUE(w.RunUntil([&] { return w.player()->isDead(); }, 15));
    EXPECT_TRUE(w.VisitedInOrder({typeid(ChaseEnemyState), typeid(AttackEnemyState), typeid(RageState),
                                  typeid(ChaseEnemyState), typeid(AttackEnemyState), typeid(RageState)}));
    EXPECT_EQ(engine::Time::timeScale(), 1);

    // The death panel comes 2.5 s after the death, and stops the game.
    ASSERT_NE(DeathPanel::Instance.get(), nullptr);
    w.Run(2.4);
    EXPECT_FALSE(DeathPanel::Instance->isShown()) << "the panel came early";
    w.Run(0.2);
    ASSERT_TRUE(DeathPanel::Instance->isShown());
    EXPECT_EQ(engine::Time::timeScale(), 0);

    // Restart: the same level again from its start, the player whole, the monster back on patrol.
    w.Wait(1);  // the panel fades in before it takes touches
    w.Tap(DeathPanel::Instance->RestartButton.get());
    w.PassLoadingPanel();
    ASSERT_NE(w.player(), nullptr);
    EXPECT_EQ(LevelController::Instance->CurrentLevel(), kLevel);
    EXPECT_EQ(LevelController::Instance->GetCurrentLevelGoal()->gameObject().name(), goalName);
    EXPECT_EQ(w.player()->healthPoint(), 2);
    EXPECT_FALSE(w.player()->isDead());
    EXPECT_FALSE(DeathPanel::Instance->isShown());
    ASSERT_NE(w.monster, nullptr);
    w.Step(2);
    EXPECT_TRUE(w.In<PatrolEnemyState>());
}

TEST(MonsterScenes, SeenHidingInACupboardThePlayerIsTornOutAndKilledByOneBlow) {
    E2eWorld w;
    w.StartLevel(kLevel);
    ASSERT_NE(w.monster, nullptr);
    // The player stands at the cupboard, the monster comes into the room and sees them.
    Cupboard* cupboard = w.PlayerAtACupboardInSight();
    ASSERT_NE(cupboard, nullptr) << "no room in the house to stage a cupboard in view of the monster";
    ASSERT_TRUE(w.RunUntil([&] { return w.In<ChaseEnemyState>(); }, 1))
        << "the monster did not see the player";
    ASSERT_TRUE(w.RunUntil([&] { return w.player()->scanner()->currentTarget() != nullptr; }, 0.2));

    // The action button, pressed while it shows the cupboard: in, while the monster watches.
    w.player()->Interact();
    w.Step();
    ASSERT_EQ(w.player()->SavePlace(), cupboard);
    EXPECT_TRUE(w.In<FindCoverState>());

    // It walks up, swings both leaves open and strikes once: dead, never wounded.
    ASSERT_TRUE(w.RunUntil([&] { return w.In<AttackEnemyState>(); }, 6));
    w.Run(0.3);
    EXPECT_TRUE(Turned(*cupboard->_leftDoor, -cupboard->_openDegree))
        << cupboard->_leftDoor->localEulerAngles().y;
    EXPECT_TRUE(Turned(*cupboard->_rightDoor, cupboard->_openDegree))
        << cupboard->_rightDoor->localEulerAngles().y;
    ASSERT_TRUE(w.RunUntil([&] { return w.player()->isDead(); }, 4));
    EXPECT_EQ(w.player()->healthPoint(), 0);
    EXPECT_FALSE(w.woundedOnce) << "one blow kills a hidden player";
    EXPECT_TRUE(w.In<RageState>());
    EXPECT_EQ(w.player()->SavePlace(), cupboard) << "killed where they hid";
    w.Run(2.6);
    EXPECT_TRUE(DeathPanel::Instance->isShown());
    EXPECT_FALSE(w.VisitedInOrder({typeid(RageState), typeid(ChaseEnemyState)}))
        << "a dead player is not chased";
}

TEST(MonsterScenes, HidingUnseenTheMonsterSearchesTheRoomAndMovesOn) {
    E2eWorld w;
    w.StartLevel(kLevel);
    ASSERT_NE(w.monster, nullptr);
    Cupboard* cupboard = w.NearestCupboardOrOne();
    ASSERT_NE(cupboard, nullptr) << "no room in the house to stage a cupboard";
    w.PlacePlayer(w.stage.playerFeet, w.stage.cupboard);
    Room* room = w.RoomOfPlayerOrOne(w.stage.playerFeet);
    ASSERT_NE(room, nullptr) << "the player's spot is in no room of the house";

    // The monster saw the player and is chasing, but from far off: it does not see the hiding.
    w.PlaceMonster(w.stage.monsterFeet, w.stage.playerFeet);
    ASSERT_TRUE(w.RunUntil([&] { return w.In<ChaseEnemyState>(); }, 1))
        << "the monster did not see the player";
    const std::vector<engine::Ref<engine::Transform>> points =
        w.monster->_pathPoints ? w.monster->_pathPoints->_points
                               : std::vector<engine::Ref<engine::Transform>>{};
    // The farthest of its rounds' points it can walk from (not one behind a blocked door).
    Vector3 farthest = w.stage.monsterFeet;
    float farthestDistance = w.WalkingDistance(farthest, w.stage.playerFeet);
    for (const auto& p : points) {
        const float d = p ? w.WalkingDistance(p->position(), w.stage.playerFeet) : 1e9f;
        if (d < 1e8f && d > farthestDistance) {
            farthest = p->position();
            farthestDistance = d;
        }
    }
    ASSERT_GT(w.WalkingDistance(farthest, w.stage.playerFeet), w.monster->Data->VisionDistanse + 1);
    w.PlaceMonster(farthest, w.stage.playerFeet);
    w.Step();
    ASSERT_TRUE(w.In<ChaseEnemyState>());
    ASSERT_TRUE(w.RunUntil([&] { return w.player()->scanner()->currentTarget() != nullptr; }, 0.2));
    w.player()->Interact();
    w.Step();
    ASSERT_EQ(w.player()->SavePlace(), cupboard);
    EXPECT_TRUE(w.In<InspectRoomEnemyState>()) << "the monster goes to look in the player's room";

    // It runs into the room, looks, rests and goes back to its rounds; the player stays hidden.
    bool cameIn = false;
    ASSERT_TRUE(w.RunUntil(
        [&] {
            cameIn = cameIn || w.monster->CurrentRoom() == room;
            return w.In<PatrolEnemyState>();
        },
        40));
    EXPECT_TRUE(cameIn) << "the monster never came into the player's room";
    EXPECT_TRUE(
        w.VisitedInOrder({typeid(InspectRoomEnemyState), typeid(IdleEnemyState), typeid(PatrolEnemyState)}));
    EXPECT_FALSE(w.Visited<FindCoverState>());
    EXPECT_FALSE(w.Visited<AttackEnemyState>());
    EXPECT_EQ(w.player()->healthPoint(), 2);
    EXPECT_EQ(w.player()->SavePlace(), cupboard);
}

TEST(MonsterScenes, ATrapCatchesThePlayerAndItsSnapCallsTheMonster) {
    E2eWorld w;
    w.StartLevel(kLevel);
    ASSERT_NE(w.monster, nullptr);
    std::vector<Trap*> traps = w.ArmedTraps();
    if (traps.empty()) {
        // The house lays this level no traps: the game's trap template where the player stands.
        auto tmpl = w.world->Get<engine::Assets>().LoadTemplate(TrapController::TrapTemplate);
        ASSERT_NE(tmpl, nullptr);
        const Vector3 at = w.PlayerFeet() + w.player()->transform().forward() * 2.f;
        engine::Instantiate(tmpl, w.OnMesh(at).value_or(at), engine::Quaternion(1, 0, 0, 0), nullptr);
        w.Step();
        traps = w.ArmedTraps();
    }
    ASSERT_FALSE(traps.empty());
    Trap* trap = traps.front();
    if (std::getenv("E2E_TRACE")) {
        const Vector3 p = trap->transform().position();
        std::fprintf(stderr, "trap at (%.1f %.1f %.1f), %zu armed\n", p.x, p.y, p.z, traps.size());
    }
    const float before = w.WalkingDistance(w.monster->transform().position(), trap->transform().position());

    // Walking onto it: caught, held, bleeding, and the ear tells the snap was heard.
    ASSERT_TRUE(w.WalkTo(trap->transform().position(), 3, [&] { return trap->isTrapped(); }));
    ASSERT_TRUE(w.RunUntil([&] { return trap->isTrapped(); }, 0.5)) << "the trap did not catch the player";
    EXPECT_FALSE(w.player()->CanMove());
    ASSERT_NE(MainGamePanel::Instance.get(), nullptr);
    w.Step();
    EXPECT_GT(MainGamePanel::Instance->EarImage->color.a, 0.f) << "the ear icon blinks";
    EXPECT_TRUE(w.In<GoToPointEnemyState>()) << "the snap is heard anywhere in the house";
    EXPECT_LT(glm::distance(w.monster->navMeshAgent()->destination(), trap->transform().position()), 1.5f);

    // Freed after the struggle; the player waits by the trap and the monster arrives.
    ASSERT_TRUE(w.RunUntil([&] { return w.player()->CanMove(); }, 2.5));
    EXPECT_FALSE(trap->gameObject().activeInHierarchy());
    const float limit = before / w.monster->Data->WalkSpeed + 20;
    ASSERT_TRUE(w.RunUntil([&] { return w.In<ChaseEnemyState>(); }, limit))
        << "the monster, " << before << " m away on foot, did not come and find the player";
    EXPECT_LT(w.WalkingDistance(w.monster->transform().position(), w.PlayerFeet()),
              w.monster->Data->VisionDistanse);
}

TEST(MonsterScenes, InGhostModeTheMonsterNeverSeesThePlayer) {
    E2eWorld w({.ghostMode = true});
    w.StartLevel(kLevel);
    StandInItsWay(w, 3);
    // It walks right up to and past the player, again and again.
    for (int i = 0; i < 10 * 60; ++i) {
        ASSERT_FALSE(w.monster->ScanForTarget()) << "seen after " << i << " frames";
        w.Step();
    }
    EXPECT_FALSE(w.Visited<ChaseEnemyState>());
    EXPECT_FALSE(w.Visited<AttackEnemyState>());
    EXPECT_EQ(w.player()->healthPoint(), 2);
}

// Slipping into a cupboard while the monster roars after a blow is too late: it ignores the
// hide, comes on again and its blow reaches into the cupboard (it used to swing at the doors,
// out of reach, for ever).
TEST(MonsterScenes, HidingWhileItRagesAfterABlowTheNextBlowReachesIntoTheCupboard) {
    E2eWorld w;
    w.StartLevel(kLevel);
    ASSERT_NE(w.monster, nullptr);
    Cupboard* cupboard = w.PlayerAtACupboardInSight();
    ASSERT_NE(cupboard, nullptr) << "no room in the house to stage a cupboard";
    ASSERT_TRUE(w.RunUntil([&] { return w.player()->healthPoint() < 2; }, 15)) << "no first blow";
    ASSERT_TRUE(w.In<RageState>());
    w.Run(1.5);  // the view turned to the monster comes free; the rage goes on
    w.PlacePlayer(w.stage.playerFeet, w.stage.cupboard);
    ASSERT_TRUE(w.RunUntil([&] { return w.player()->scanner()->currentTarget() != nullptr; }, 0.5));
    w.player()->Interact();
    w.Step();
    ASSERT_EQ(w.player()->SavePlace(), cupboard);
    ASSERT_TRUE(w.In<RageState>()) << "hidden after the rage already ended";

    EXPECT_TRUE(w.RunUntil([&] { return w.player()->isDead(); }, 20)) << "monster states: " << w.StateNames();
    EXPECT_EQ(w.player()->SavePlace(), cupboard) << "killed where they hid";
}

// Fair warning: on every level the heart starts beating at least 6 s of the monster's run before
// it can strike. The monster waits, idle, beyond the heartbeat's range from the player standing
// at the level's start, then chases; the time runs from the first beat to the first moment a
// blow is possible (the attack begins, or the walking distance is within striking reach).
TEST(MonsterScenes, OnEveryLevelTheHeartBeatsAtLeastSixSecondsOfTheRunBeforeABlow) {
    for (int level = 0; level < 7; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        E2eWorld w;
        w.StartLevel(level);
        ASSERT_NE(w.monster, nullptr);
        auto* heart = w.world->FindObjectOfType<HeartbeatController>();
        ASSERT_NE(heart, nullptr);
        const Vector3 player = w.PlayerFeet();

        // The spot of the house nearest beyond the heartbeat's range (and a little more).
        std::vector<Vector3> spots;
        for (Room* room : w.world->FindObjectsOfType<Room>()) {
            for (const auto& p : room->KeyPoints) {
                if (p) spots.push_back(p->position());
            }
        }
        Vector3 start{0}, farthest{0};
        float best = 1e9f, farthestDistance = 0;
        for (const Vector3& s : spots) {
            const float d = w.WalkingDistance(s, player);
            if (d > heart->FarestDistance + 2 && d < best) {
                best = d;
                start = s;
            }
            if (d < 1e8f && d > farthestDistance) {
                farthestDistance = d;
                farthest = s;
            }
        }
        ASSERT_LT(best, 1e8f) << "no spot beyond " << heart->FarestDistance << " m of walking";
        Enemy* chaser = w.monster.get();
        for (const auto& e : EnemyController::Instance->Enemies) {
            if (!e || !e->IsActiveMonster()) continue;
            w.monster = e.get();
            w.PlaceMonster(e.get() == chaser ? start : farthest, player);
            e->SetState(std::make_unique<IdleEnemyState>(*e, 1000));
        }
        w.monster = chaser;
        ASSERT_TRUE(w.RunUntil([&] { return !heart->isBeating(); }, 12)) << "the heart beats on";

        w.monster->SetState(std::make_unique<ChaseEnemyState>(*w.monster));
        const float reach = w.monster->Data->AttackDistance;
        int frame = 0, beat = -1, blow = -1;
        w.RunUntil(
            [&] {
                ++frame;
                if (beat < 0 && heart->isBeating()) beat = frame;
                if (blow < 0 &&
                    (w.In<AttackEnemyState>() || w.monster->Navigation().GetDistanceToPlayer() < reach)) {
                    blow = frame;
                }
                return blow >= 0;
            },
            40);
        ASSERT_GE(beat, 0) << "the heart never beat";
        const double seconds = blow < 0 ? 40.0 : (blow - beat) / 60.0;
        std::printf("level %d: %.1f m of walking, %.2f s from the first beat to the first possible blow%s\n",
                    level + 1, best, seconds, blow < 0 ? " (no blow within 40 s)" : "");
        EXPECT_GE(seconds, 6.0);
    }
}

// The chase against a walking player: on the first level a walk at 2 m/s gets away (the chase
// ends by distance, without a blow); from the second level on the monster runs faster than the
// walk and catches a player who only walks away, along the house's longest walk.
TEST(MonsterScenes, OnlyOnTheFirstLevelAWalkingPlayerOutrunsTheChase) {
    for (int level = 0; level < 7; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        E2eWorld w;
        w.StartLevel(level);
        ASSERT_NE(w.monster, nullptr);
        std::vector<Vector3> spots;
        for (Room* room : w.world->FindObjectsOfType<Room>()) {
            for (const auto& p : room->KeyPoints) {
                if (p) spots.push_back(p->position());
            }
        }
        Vector3 from{0}, to{0};
        float longest = 0;
        for (const Vector3& a : spots) {
            for (const Vector3& b : spots) {
                const float d = w.WalkingDistance(a, b);
                if (d < 1e8f && d > longest) {
                    longest = d;
                    from = a;
                    to = b;
                }
            }
        }
        ASSERT_GT(longest, 36.f) << "no walk long enough in the house";
        w.PlacePlayer(from, to);
        Enemy* chaser = w.monster.get();
        for (const auto& e : EnemyController::Instance->Enemies) {
            if (!e || !e->IsActiveMonster()) continue;
            w.monster = e.get();
            w.PlaceMonster(e.get() == chaser ? from : to, from);
            e->SetState(std::make_unique<IdleEnemyState>(*e, 1000));
        }
        w.monster = chaser;
        w.Step();

        // A head start of 3 m of walking, then the chase.
        ASSERT_TRUE(w.WalkTo(to, 2, [&] { return w.WalkingDistance(w.PlayerFeet(), from) > 3.f; }));
        chaser->SetState(std::make_unique<ChaseEnemyState>(*chaser));
        const float reach = chaser->Data->AttackDistance;
        bool blow = false, lost = false;
        w.WalkTo(to, 2, [&] {
            blow = w.In<AttackEnemyState>() || chaser->Navigation().GetDistanceToPlayer() < reach;
            lost = !w.In<ChaseEnemyState>() && !blow;
            return blow || lost;
        });
        if (level == 0) {
            EXPECT_TRUE(lost) << "the first level's monster kept up with the walk";
            EXPECT_FALSE(blow);
        } else {
            EXPECT_TRUE(blow) << "the walk outran the monster; the chase " << (lost ? "ended" : "went on");
        }
    }
}

// The generator's roar calls every monster to the player. A careful player starts it only while
// the heart is quiet (a monster within its range has been heard already); then, looking at the
// generator all the while, they still have the heart's warning and the time to hide: the monster,
// on its round at the point nearest the generator beyond the heart's range, fast-walks there.
TEST(MonsterScenes, TheGeneratorsRoarLeavesThePlayerTimeToHide) {
    for (int level = 0; level < 7; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        E2eWorld w;
        w.StartLevel(level);
        ASSERT_NE(w.monster, nullptr);
        LevelGoal* goal = LevelController::Instance->GetCurrentLevelGoal();
        ASSERT_TRUE(goal && goal->Generator);
        auto* heart = w.world->FindObjectOfType<HeartbeatController>();
        ASSERT_NE(heart, nullptr);
        const Vector3 machine = goal->Generator->transform().position();
        const auto feet = w.OnMesh(machine, 1.5f);
        ASSERT_TRUE(feet.has_value()) << "no floor by the generator";
        w.PlacePlayer(*feet, machine);

        // By then every step is done: no door is blocked any more.
        for (auto* door : w.world->FindObjectsOfType<Assets::Scripts::Enviroment::Door>()) {
            door->SetDoorEnable(true);
        }
        // Each monster at the point of its rounds (or of the rooms) nearest the generator beyond
        // the heart's range.
        std::vector<Vector3> spots;
        for (Room* room : w.world->FindObjectsOfType<Room>()) {
            for (const auto& p : room->KeyPoints) {
                if (p) spots.push_back(p->position());
            }
        }
        float nearest = 1e9f;
        for (const auto& e : EnemyController::Instance->Enemies) {
            if (!e || !e->IsActiveMonster()) continue;
            std::vector<Vector3> candidates = spots;
            if (e->_pathPoints) {
                for (const auto& p : e->_pathPoints->_points) {
                    if (p) candidates.push_back(p->position());
                }
            }
            Vector3 best = e->transform().position();
            float bestDistance = 1e9f;
            for (const Vector3& c : candidates) {
                const float d = w.WalkingDistance(c, *feet);
                if (d > heart->FarestDistance + 1 && d < bestDistance) {
                    bestDistance = d;
                    best = c;
                }
            }
            ASSERT_LT(bestDistance, 1e8f) << "no spot beyond the heart's range";
            w.monster = e.get();
            w.PlaceMonster(best, *feet);
            e->SetState(std::make_unique<IdleEnemyState>(*e, 1000));
            nearest = std::min(nearest, bestDistance);
        }
        w.monster = w.FirstMonster();
        ASSERT_TRUE(w.RunUntil([&] { return !heart->isBeating(); }, 12)) << "the heart beats on";

        const bool beatingBefore = heart->isBeating();
        const int beatsBefore = heart->beats();
        goal->Generator->SetEnable();
        goal->Generator->Complete();
        int frame = 0, beat = beatingBefore ? 0 : -1, blow = -1;
        w.RunUntil(
            [&] {
                ++frame;
                if (beat < 0 && heart->beats() != beatsBefore) beat = frame;
                for (const auto& e : EnemyController::Instance->Enemies) {
                    if (e && e->IsActiveMonster() &&
                        (dynamic_cast<const AttackEnemyState*>(e->CurrentState()) ||
                         e->Navigation().GetDistanceToPlayer() < e->Data->AttackDistance)) {
                        blow = frame;
                    }
                }
                return blow >= 0;
            },
            40);
        const double toBlow = blow < 0 ? 40.0 : blow / 60.0;
        const double warned = blow < 0 ? 40.0 : (blow - std::max(beat, 0)) / 60.0;
        std::printf(
            "level %d: the monster %.1f m of walking from the generator; the first possible blow "
            "%.2f s after the roar, %.2f s after the heart %s\n",
            level + 1, nearest, toBlow, warned, beatingBefore ? "(beating already)" : "began");
        EXPECT_GE(beat, 0) << "the heart never warned";
        EXPECT_GE(warned, 6.0);
        EXPECT_GE(toBlow, 8.0) << "no time to look up from the generator and hide";
    }
}
