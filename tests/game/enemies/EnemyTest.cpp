/*
 * Checks a monster's life from being made to being destroyed: how its states replace one another,
 * how events reach the current state, and how speed and animation follow the move type. Probe puts
 * in a state that records what it receives, so the tests read counts and lists from it instead of
 * watching behaviour. Noise, hiding and death enter through the controller, which passes them to
 * its monsters, and each monster hands them to its state. Other tests cover bad content, the
 * tuning asset and the event type that states hook into.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/time/Timers.h"
#include "game/enemies/EnemyNavigation.h"
#include "game/enemies/EnemyPoints.h"
#include "game/enemies/MonsterAnimationController.h"
#include "game/enemies/MonsterEvent.h"
#include "game/enemies/ProbeState.h"
#include "game/input/InputSystem.h"
#include "game/input/VirtualAxis.h"
#include "support/FolderLoadContext.h"
#include "support/MonsterWorld.h"
#include "support/TempDir.h"

#include <fstream>

using engine::Vector3;

namespace {

/// Redirects to a ProbeState while being made, as an out-of-reach attack does.
class Redirecting : public Assets::Scripts::Enemies::EnemyState {
  public:
    // Hands out the target's address before ownership moves into RedirectTo; after the move t is
    // empty. The timer is begun first so that a redirect has something to cancel.
    Redirecting(Enemy& enemy, ProbeState** target) : EnemyState(enemy) {
        auto t = std::make_unique<ProbeState>(enemy);
        *target = t.get();
        // Captures this, so it must be cancelled along with the state: firing later would write
        // into a destroyed object.
        After(0.1, [this] { ++fired; });
        RedirectTo(std::move(t));
    }
    void Update(bool) override { ++fired; }
    void OnPlayerHide() override {}
    void OnSomeNoize(const Vector3&, float, bool, bool) override {}
    int fired = 0;
};

}  // namespace

// A state replaced from its own frame update, timer or event handler is still whole when
// that call returns (the asan run reads it after the swap), and never runs again.
TEST(EnemyStates, ReplacedStateLivesUntilItsCallReturns) {
    MonsterWorld w;
    Enemy* monster = w.MakeMonster({0, 0, 0});
    ProbeState* first = Probe(*monster);
    int afterSwap = 0;
    first->onUpdate = [&] {
        monster->SetState(std::make_unique<ProbeState>(*monster));
        // Reads 1, because the probe counts an update before it calls its hook; a second run of
        // the replaced state would raise the sum.
        afterSwap += first->updates;  // the replaced state is read after SetState
    };
    w.Step();
    EXPECT_EQ(afterSwap, 1);
    auto* second = static_cast<ProbeState*>(monster->CurrentState());
    ASSERT_NE(second, first);

    // From a timer it began, and from the blow event.
    second->After(0.05, [&] {
        monster->SetState(std::make_unique<ProbeState>(*monster));
        afterSwap += second->updates;
    });
    // Five frames are enough to pass the 0.05 s, so the timer has fired and made the swap from
    // inside its own callback.
    w.Step(5);
    auto* third = static_cast<ProbeState*>(monster->CurrentState());
    ASSERT_NE(third, second);
    // The handler belongs to the test, not to a state, so a change of state does not remove it and
    // its handle must be kept.
    const MonsterEvent::Handle hook = monster->OnEnemyAttackEvent.Add([&] {
        monster->SetState(std::make_unique<ProbeState>(*monster));
        afterSwap += third->hides;
    });
    monster->OnEnemyAttack();
    // Left hooked, the handler would replace the state at the next blow and read third, which may
    // be gone by then.
    monster->OnEnemyAttackEvent.Remove(hook);
    EXPECT_NE(monster->CurrentState(), third);
    w.Step();
}

TEST(EnemyStates, TimersDieWithTheirStateAndWithTheMonster) {
    MonsterWorld w;
    Enemy* monster = w.MakeMonster({0, 0, 0});
    ProbeState* probe = Probe(*monster);
    int fired = 0;
    engine::DisposableSet set;
    probe->After(0.5, [&] { ++fired; });
    // This repeating timer is also put in the set, so it can be ended by itself while its state is
    // still the current one.
    probe->Every(
        0.2, [&] { ++fired; }, &set);
    set.Clear();  // the state's own set cancels what it holds
    // Begun after the set was cleared and not part of it, so only the replacement below can stop
    // this one.
    probe->After(0.5, [&] { ++fired; });
    Probe(*monster);  // the replaced state's timers stop at once
    w.Step(60);
    EXPECT_EQ(fired, 0);

    ProbeState* next = static_cast<ProbeState*>(monster->CurrentState());
    next->Every(0.1, [&] { ++fired; });
    // Seven frames pass one period of 0.1 s but not two, so exactly one call is due.
    w.Step(7);
    EXPECT_EQ(fired, 1);
    w.world->Destroy(&monster->gameObject());
    // Enough time for many more periods; the count stays at 1 because the timer ended with the
    // monster.
    w.Step(60);
    EXPECT_EQ(fired, 1);
}

TEST(EnemyStates, RedirectTargetIsCurrentAndTheRedirectingStateNever) {
    MonsterWorld w;
    Enemy* monster = w.MakeMonster({0, 0, 0});
    Probe(*monster);
    ProbeState* target = nullptr;
    // The target is filled in while the argument is being constructed, so it is known before
    // SetState begins.
    monster->SetState(std::make_unique<Redirecting>(*monster, &target));
    EXPECT_EQ(monster->CurrentState(), target);
    w.Step(30);  // its timer and Update never run
    EXPECT_EQ(monster->CurrentState(), target);
    // One update for each of the 30 frames: the redirect costs the target no frame.
    EXPECT_EQ(target->updates, 30);
}

TEST(Monster, MoveTypesSetAgentAndAnimation) {
    MonsterWorld w;
    // Four different speeds, so a wrong type can't pass by giving the same number.
    w.data->WalkSpeed = 2;
    w.data->FastWalkSpeed = 2.6f;
    w.data->RunSpeed = 3.5f;
    w.data->LimpSpeed = 1;
    Enemy* monster =
        w.MakeMonster({0, 0, 0}, 0, [](Enemy& m) { m.gameObject().AddComponent<engine::Animator>(); });
    Probe(*monster);
    auto* animator = monster->GetComponent<engine::Animator>();
    auto& anim = monster->AnimatorController();
    struct Row {
        MonsterMoveType type;
        float speed;
        bool run;
        float playback;
    };
    // The rows run on one monster, so their order matters. Stop comes after FastWalk and keeps its
    // playback of 1.2, which shows that Stop leaves the playback alone. Limp is last because it
    // shuts out the types after it.
    const Row rows[] = {
        {MonsterMoveType::Run, 3.5f, true, 0.9f},       {MonsterMoveType::Walk, 2, false, 1.02f},
        {MonsterMoveType::FastWalk, 2.6f, false, 1.2f}, {MonsterMoveType::Stop, 0, false, 1.2f},
        {MonsterMoveType::Walk, 2, false, 1.02f},       {MonsterMoveType::Limp, 1, false, 1.02f},
    };
    for (const Row& r : rows) {
        monster->SetMoveType(r.type);
        EXPECT_FLOAT_EQ(monster->navMeshAgent()->speed, r.speed) << static_cast<int>(r.type);
        EXPECT_EQ(anim.Run(), r.run);
        EXPECT_FLOAT_EQ(anim.MovementSpeed(), r.speed);
        EXPECT_FLOAT_EQ(animator->speed, r.playback);
    }
    // Limping: every other type is ignored, Stop included.
    monster->SetMoveType(MonsterMoveType::Stop);
    // Still the limp speed of 1; had Stop been obeyed it would be 0.
    EXPECT_FLOAT_EQ(monster->navMeshAgent()->speed, 1);
}

TEST(Monster, SlowDownRestartsAndEndsOnTheCurrentStatesType) {
    MonsterWorld w;
    Enemy* monster = w.MakeMonster({0, 0, 0});
    Probe(*monster, MonsterMoveType::Walk);
    monster->OnSlowDown(1);
    EXPECT_TRUE(monster->isLamp());
    w.Step(45);
    monster->OnSlowDown(1);  // restarts: 1 s from now
    // The new state asks for Run in the middle of the limp. The request doesn't change the speed
    // yet, but it decides what follows the limp.
    Probe(*monster, MonsterMoveType::Run);
    EXPECT_FLOAT_EQ(monster->navMeshAgent()->speed, w.data->LimpSpeed);
    w.Step(45);
    // 90 frames after the first slow-down but only 45 after the second: without the restart the
    // limp would be over by now.
    EXPECT_TRUE(monster->isLamp());
    // 65 frames after the restart, just past its 1 s.
    w.Step(20);
    EXPECT_FALSE(monster->isLamp());
    // Run, from the state now in place, and not the Walk that held when the limp began.
    EXPECT_FLOAT_EQ(monster->navMeshAgent()->speed, w.data->RunSpeed);
}

TEST(Monster, ForwardsEventsAndStopsSeeingOnDeath) {
    MonsterWorld w;
    w.PlacePlayer({0, 0, 3});
    Enemy* monster = w.MakeMonster({0, 0, 0});
    ProbeState* probe = Probe(*monster);
    w.controller->OnSomeNoize({1, 0, 1}, 2, false, true);
    w.controller->OnPlayerHide();
    EXPECT_EQ(probe->noises, std::vector<float>{2});
    EXPECT_EQ(probe->hides, 1);
    w.Step();
    // Seen while the player lives, so the loss of sight below is due to the death and not to the
    // scene.
    EXPECT_TRUE(probe->sight.back());
    w.character->Death();  // the character tells the registry
    w.Step();
    // The flag stays on the monster, so states that come later also learn that the player is dead.
    EXPECT_FALSE(monster->PlayerAlive);
    EXPECT_FALSE(probe->sight.back());
}

TEST(EnemyController, ClosestMonsterAndFanOutsSkipMissingOnes) {
    MonsterWorld w;
    EXPECT_EQ(w.controller->GetClosestEnemyDistance({}).EnemyObject, nullptr);
    // With no monsters the distance is 0, which reads as "very close"; callers must look at
    // EnemyObject first.
    EXPECT_FLOAT_EQ(w.controller->GetClosestEnemyDistance({}).Distance, 0);
    w.PlacePlayer({0, 0, 0});
    Enemy* a = w.MakeMonster({4, 0, 0});
    Enemy* b = w.MakeMonster({-4, 0, 0});
    Enemy* c = w.MakeMonster({0, 0, 6});
    ProbeState* pa = Probe(*a);
    Probe(*b);
    ProbeState* pc = Probe(*c);
    // One not yet created (inactive object) and one destroyed.
    engine::GameObject* sleeping = w.world->CreateGameObject("Sleeping");
    sleeping->SetActive(false);
    // The entry is not null but its monster has never woken, so skipping null entries is not
    // enough.
    w.controller->Enemies.emplace_back(sleeping->AddComponent<Enemy>());
    w.Step();
    // The position passed in is far from everyone, yet the answer is 4 m: the distance is the one
    // from monster to player, who stands at the origin.
    const EnemyDistance tie = w.controller->GetClosestEnemyDistance({100, 0, 100});
    EXPECT_EQ(tie.EnemyObject, a);  // a tie goes to the earlier one
    EXPECT_NEAR(tie.Distance, 4, 0.05f);
    // From here on the list holds a destroyed entry as well, and the three calls below must pass
    // over it and still reach the later ones.
    w.world->Destroy(&a->gameObject());
    w.controller->OnSomeNoize({}, 1, true, false);
    w.controller->OnPlayerHide();
    w.controller->OnPlayerDeath();
    EXPECT_EQ(pc->noises.size(), 1u);
    EXPECT_EQ(pc->hides, 1);
    EXPECT_FALSE(c->PlayerAlive);
    // With the first of the tied pair gone, the other at 4 m wins over the one at 6 m.
    EXPECT_EQ(w.controller->GetClosestEnemyDistance({}).EnemyObject, b);
    (void)pa;
}

TEST(Monster, WarpKeepsStateAndFacesTheStartPoint) {
    MonsterWorld w;
    Enemy* monster = w.MakeMonster({0, 0, 0});
    ProbeState* probe = Probe(*monster);
    engine::GameObject* start = w.world->CreateGameObject("Start");
    // The start point hangs 0.4 m above the floor; the monster must land on the mesh, not at the
    // point's own height.
    start->transform().SetPosition({5, 0.4f, -3});
    start->transform().SetRotation(engine::math::Euler(0, 90, 0));
    w.controller->Warp(start->transform());
    EXPECT_NEAR(glm::distance(monster->transform().position(), Vector3(5, 0, -3)), 0,
                0.2f);  // the mesh lies a little above the floor
    // A yaw of 90 degrees turns forward from +z to +x.
    EXPECT_NEAR(glm::dot(monster->transform().forward(), Vector3(1, 0, 0)), 1, 1e-4f);
    EXPECT_EQ(monster->CurrentState(), probe);
}

// Patrol points follow the level being started: "CurrentLevel" is still the previous one.
TEST(Monster, PatrolPointsOfTheLevelBeingStarted) {
    for (int level : {0, 2}) {
        SCOPED_TRACE(level);
        MonsterWorld w;
        // Set to point at the wrong list on purpose: 3 when level 0 is started, 0 when level 2 is.
        // Reading this key would pick the other list.
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::CurrentLevelKey, level == 0 ? 3 : 0);
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::LevelToStartKey, level);
        auto* first = w.world->CreateGameObject("First")->AddComponent<EnemyPoints>();
        auto* later = w.world->CreateGameObject("Later")->AddComponent<EnemyPoints>();
        Enemy* monster = w.MakeMonster({0, 0, 0}, 0, [&](Enemy& m) {
            m._pathPoints = later;
            m._pathPointsFirstLevel = first;
        });
        // The choice is made while the monster is being made and written over _pathPoints, so both
        // keys must be set before MakeMonster.
        EXPECT_EQ(monster->_pathPoints.get(), level == 0 ? first : later);
    }
}

TEST(Monster, TutorialPauseHoldsOnlyWhileTheInitialStateStands) {
    for (bool moved : {false, true}) {
        SCOPED_TRACE(moved);
        MonsterWorld w;
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::TutorialCompletedKey, 0);
        Enemy* monster = w.MakeMonster({0, 0, 0});
        if (moved) {
            Probe(*monster, MonsterMoveType::FastWalk);  // e.g. a noise heard before the first frame
        }
        w.Step();
        // An untouched monster stands still in the tutorial. One whose state was replaced before
        // the first frame keeps the speed of the new state, so the pause doesn't override it.
        EXPECT_EQ(monster->navMeshAgent()->speed > 0, moved);
    }
}

// Bad content: one line naming the monster, and the monster stays inert.
TEST(Monster, BadContentLeavesItInert) {
    // spoil runs while the monster is being made, before it wakes. A null line marks a case where
    // the monster is expected to run.
    struct Case {
        const char* name;
        std::function<void(MonsterWorld&, Enemy&)> spoil;
        const char* line;
    };
    const Case cases[] = {
        {"no tuning", [](MonsterWorld&, Enemy& m) { m.Data = nullptr; },
         "Monster 'Monster' stays inert: no EnemyData"},
        {"broken tuning",
         [](MonsterWorld&, Enemy& m) {
             auto bad = std::make_shared<EnemyData>();
             // Filled by hand with the kind of text the loader leaves in a flawed asset; the
             // monster repeats it in its own line.
             bad->_problem = "assets/monster/Bad.json: RunSpeed must not be negative";
             m.Data = bad;
         },
         "stays inert: EnemyData assets/monster/Bad.json: RunSpeed must not be negative"},
        {"no agent",
         [](MonsterWorld&, Enemy& m) { m.GetComponent<engine::NavMeshAgent>()->SetEnabled(false); }, nullptr},
        {"off the mesh",
         [](MonsterWorld&, Enemy& m) {
             m.transform().SetPosition({0, -40, 0});
         },
         "Monster 'Monster' stays inert: no navigation mesh under it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonsterWorld w;
        engine::log::CaptureSink log;
        Enemy* monster = w.MakeMonster({0, 0, 0}, 0, [&](Enemy& m) { c.spoil(w, m); });
        w.Step(3);
        if (!c.line) {
            continue;  // a disabled agent is still an agent: the monster runs
        }
        // Three frames have passed, so a count of 1 also shows that the complaint isn't repeated
        // on each frame.
        EXPECT_EQ(log.Count(c.line), 1);
        EXPECT_FALSE(monster->IsActiveMonster());
        // An inert monster has no state, so code that reads CurrentState must allow for null.
        EXPECT_EQ(monster->CurrentState(), nullptr);
        EXPECT_FALSE(monster->ScanForTarget());
        w.controller->OnSomeNoize({}, 5, true, true);  // skipped, no crash
    }
}

TEST(EnemyData, AssetWithMissingOrNegativeValuesIsFlagged) {
    test::TempDir dir;
    EnemyData::RegisterAsset();
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the asset is loaded.
    auto write = [&](const char* file, const char* text) { std::ofstream(dir.path() / file) << text; };
    write(
        "ok.json",
        R"({"Name": "ok", "VisionConus": -0.5, "VisionDistanse": 5, "HearingSensitivity": 0.5, "RunSpeed": 3.5,
              "FastWalkSpeed": 1, "WalkSpeed": 2, "LimpSpeed": 1, "AttackDistance": 1, "ChaseDistance": 7,
              "IdleDuration": 0, "FindPlayerRadius": 5})");
    write("missing.json", R"({"Name": "m", "VisionConus": 0.2})");
    write("negative.json",
          R"({"VisionConus": 0.2, "VisionDistanse": 5, "HearingSensitivity": 0.5, "RunSpeed": 3.5,
              "FastWalkSpeed": 1, "WalkSpeed": -2, "LimpSpeed": 1, "AttackDistance": 1, "ChaseDistance": 7,
              "IdleDuration": 3})");
    test::FolderLoadContext ctx(dir.path().string());
    // A negative VisionConus and an IdleDuration of 0 are both accepted.
    EXPECT_EQ(ctx.Load<EnemyData>("ok.json")->problem(), "");
    // Many values are missing, but only one is named: the problem is a single text, not a list.
    EXPECT_EQ(ctx.Load<EnemyData>("missing.json")->problem(), "missing.json: VisionDistanse is missing");
    // FindPlayerRadius is absent here too, yet the negative speed is what gets reported.
    EXPECT_EQ(ctx.Load<EnemyData>("negative.json")->problem(),
              "negative.json: WalkSpeed must not be negative");
    // The flaws are kept in each asset's problem and aren't load errors, so a flawed asset still
    // loads and its user must check it.
    EXPECT_EQ(ctx.AllErrors(), "");
}

TEST(MonsterEvent, ListenersMayUnhookAndHookWhileRaised) {
    MonsterEvent e;
    std::vector<int> calls;
    // Declared ahead of the listeners, which capture them by reference and so see the handles
    // assigned later.
    MonsterEvent::Handle first = 0;
    MonsterEvent::Handle third = 0;
    first = e.Add([&] {
        calls.push_back(1);
        // Removes the listener that is running at this moment, so the event must keep it alive
        // until its call returns.
        e.Remove(first);  // the blow unhooks itself
        e.Add([&] { calls.push_back(4); });
    });
    e.Add([&] {
        calls.push_back(2);
        e.Remove(third);  // a later one unhooked before its turn is skipped
    });
    third = e.Add([&] { calls.push_back(3); });
    e.Raise();
    // 3 was removed before its turn, and 4, added during this raise, has to wait for the next one.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    e.Raise();
    // The second listener removes the third again here; a handle that is already gone changes
    // nothing, and the count stays at 2.
    EXPECT_EQ(calls, (std::vector<int>{2, 4}));
    EXPECT_EQ(e.count(), 2);
}

// The player's own steps and hiding reach the monster's state through the registry.
TEST(Monster, HearsTheFootstepsAndTheHidingOfThePlayer) {
    MonsterWorld w;
    w.PlacePlayer({0, 0, -3});
    Enemy* monster = w.MakeMonster({0, 0, 5}, 180);
    ProbeState* probe = Probe(*monster, MonsterMoveType::Stop);
    // Switched off so that the axis registered below is what drives the player forward.
    w.joystick->gameObject().SetActive(false);
    auto stick = std::make_shared<InputSpace::VirtualAxis>("Vertical");
    InputSpace::InputSystem::Instance().RegisterAxis(stick);
    stick->Update(1);
    // Long enough for one footstep noise but not for two.
    w.Step(35);
    ASSERT_EQ(probe->noises.size(), 1u);
    EXPECT_FLOAT_EQ(probe->noises[0], 2);
    // The stick is let go before the box is placed, so the player stays inside it.
    stick->Update(0);
    engine::GameObject* shadow = w.Box(w.character->transform().position(), {3, 3, 3}, "Default", true);
    // The tag is given after the box is made but before the next frame, so the trigger already
    // carries it when the world is stepped.
    shadow->SetTag("SavePlace");
    w.Step(3);
    // One hide in three frames, though the player stays in the box: entering is what counts, not
    // being inside.
    EXPECT_EQ(probe->hides, 1);
}
