// Whole hunts in the "MonsterFixture" scene, frame by frame: a patrol that hears a footstep,
// inspects the room and kills a player in the open with two blows; a player seen hiding in a
// cupboard found and killed by one; a player hiding unseen never found.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/boot/ContentSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "game/GameSetup.h"
#include "game/enemies/AttackEnemyState.h"
#include "game/enemies/ChaseEnemyState.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/FindCoverState.h"
#include "game/enemies/GoToPointEnemyState.h"
#include "game/enemies/IdleEnemyState.h"
#include "game/enemies/InspectRoomEnemyState.h"
#include "game/enemies/PatrolEnemyState.h"
#include "game/enemies/RageState.h"
#include "game/input/InputSystem.h"
#include "game/level/PlayerData.h"
#include "game/player/Character.h"
#include "tests/game/enemies/HuntWorld.h"

using namespace Assets::Scripts::Enemies;
using engine::Vector3;
using hunt::HidingSpot;

namespace {

// Runs the real content scene in a world of its own and records what the monster does. Step
// advances frame by frame and notes state changes, RunUntil adds the player's health, and the
// tests then query the record. The monster and player pointers belong to the world and end with
// it.
class FixtureHunt {
  public:
    FixtureHunt() {
        namespace fs = std::filesystem;
        // Process id and counter together give each instance its own folder, so tests running in
        // parallel processes do not share saved data. In process 4321 the first one ends in
        // -4321-1 and the next in -4321-2.
        dataDir = fs::temp_directory_path() /
                  ("stillhouse-hunt-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
        // A process id can be used again, so a folder left by an earlier run is cleared first.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        // Registered before the scene is loaded, since loading has to create the game's components
        // from their stored names.
        RegisterGameComponents(engine::ComponentRegistry::Instance());
        world = std::make_unique<engine::World>(
            engine::WorldOptions{7, STILLHOUSE_CONTENT_DIR, dataDir.string()});
        // The input system is a singleton that outlives the world, so a type forced by an earlier
        // test in the same process is cleared.
        InputSpace::InputSystem::Instance().SetForcedInputType(std::nullopt);
        std::string error;
        EXPECT_TRUE(engine::PrepareWorld(*world, error)) << error;
        // A later level (chases never end by distance) with the tutorial done: patrol at once.
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::CurrentLevelKey, 1);
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::LevelToStartKey, 1);
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::TutorialCompletedKey, 1);
        EXPECT_TRUE(world->sceneManager().LoadScene("MonsterFixture"));
        // Two frames let the scene settle before the lookups. The monster pointer is still null
        // here, so Note skips them and the record starts afterwards.
        Step(2);
        monster = world->FindObjectOfType<Enemy>();
        player = Character::Instance.get();
    }
    ~FixtureHunt() {
        // The world goes first, so that nothing in it still uses the data folder when the folder
        // is deleted.
        world.reset();
        std::filesystem::remove_all(dataDir);
    }

    static int& Counter() {
        static int n = 0;
        return n;
    }

    /// One frame; notes the monster's state whenever it changes.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world->Step(1.f / 60.f);
            Note();
        }
    }
    // Tests the condition before each frame and once more after the last, so a condition that
    // already holds costs no frame. A limit of 5 s is 300 frames. Health is sampled here and not
    // in Step, so a wound during a plain Step is not noted.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) {
                return true;
            }
            Step();
            if (player) {
                lowestHealth = std::min(lowestHealth, player->healthPoint());
                // The player starts with 2 points, so 1 means one ordinary blow has landed. A blow
                // that takes both at once goes from 2 to 0 and never sets the flag.
                if (player->healthPoint() == 1) {
                    woundedOnce = true;
                }
            }
        }
        return done();
    }
    template <class S>
    bool In() const {
        return hunt::HuntWorld::InState<S>(monster);
    }
    void Note() {
        if (!monster || !monster->CurrentState()) {
            return;
        }
        const std::type_index now(typeid(*monster->CurrentState()));
        // Frames in the same state collapse into one entry: patrol, patrol, chase is stored as
        // patrol, chase. Only the state at the end of a frame is seen, so one entered and left
        // within a single frame is missed.
        if (states.empty() || states.back() != now) {
            states.push_back(now);
        }
    }
    bool Visited(const std::type_info& t) const {
        for (const auto& s : states) {
            if (s == std::type_index(t)) {
                return true;
            }
        }
        return false;
    }
    /// The states in the order given appear in the record, in that order.
    bool VisitedInOrder(const std::vector<std::type_index>& wanted) const {
        // Other states may stand between the wanted ones, as k moves on only at a match. With
        // patrol, go, inspect, chase recorded, asking for patrol, chase brings k to 2 and
        // succeeds, while chase, patrol stops at 1 and fails.
        size_t k = 0;
        for (const auto& s : states) {
            if (k < wanted.size() && s == wanted[k]) {
                ++k;
            }
        }
        return k == wanted.size();
    }

    void PlacePlayer(const Vector3& feet) {
        player->transform().SetPosition(feet + Vector3(0, 0.9f, 0));
        if (auto* body = player->GetComponent<engine::Rigidbody>()) {
            body->SetVelocity(Vector3(0));
        }
    }
    void PlaceMonster(const Vector3& at, const Vector3& forward) {
        // Warp takes a transform and not a position, so a temporary object supplies the pose and
        // is destroyed afterwards.
        engine::GameObject* mark = world->CreateGameObject("Mark");
        mark->transform().SetPosition(at);
        mark->transform().SetForward(forward);
        monster->Warp(mark->transform());
        world->Destroy(mark);
    }
    /// A cupboard hiding spot over the fixture's cupboard (room A, west wall): the player hides
    /// inside it, the monster searches from in front of its doors.
    HidingSpot* CupboardSpot() {
        engine::GameObject* go = world->CreateGameObject("Cupboard spot");
        go->transform().SetPosition({-3.6f, 0, 0});
        engine::GameObject* hide = world->CreateGameObject("Hide point", &go->transform());
        hide->transform().SetPosition({-3.6f, 0.9f, 0});
        // Interact passes this rotation to Hide along with the position, so it sets which way the
        // hidden player faces.
        hide->transform().SetRotation(engine::math::Euler(0, 90, 0));
        engine::GameObject* search = world->CreateGameObject("Search point", &go->transform());
        // One unit from the hide point along x, on the room side of the cupboard and at floor
        // height.
        search->transform().SetPosition({-2.6f, 0, 0});
        auto* spot = go->AddComponent<HidingSpot>();
        spot->type = SavePlaceType::Cupboard;
        spot->PositionToHide = &hide->transform();
        spot->PositionToEnemy = &search->transform();
        spot->Initialize();
        return spot;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::World> world;
    Enemy* monster = nullptr;
    Character* player = nullptr;
    std::vector<std::type_index> states;
    int lowestHealth = 100;
    bool woundedOnce = false;
};

TEST(MonsterScenarioTest, PatrolHearsAFootstepInspectsTheRoomThenWoundsAndKillsAPlayerInTheOpen) {
    FixtureHunt h;
    ASSERT_NE(h.monster, nullptr);
    ASSERT_NE(h.player, nullptr);
    ASSERT_TRUE(h.monster->IsActiveMonster());
    h.PlacePlayer({10.5f, 0, 0.5f});  // out of sight at the corridor's end
    // Twenty frames with the player out of reach show that the monster keeps patrolling by itself,
    // so the later change of state comes from the noise.
    h.Step(20);
    EXPECT_TRUE(h.In<PatrolEnemyState>());

    engine::log::CaptureSink log;
    // A footstep right behind the monster, as a player creeping past would make.
    const Vector3 behind = h.monster->transform().position() - h.monster->transform().forward() * 0.8f;
    EnemyController::Instance->OnSomeNoize(behind, 2, false, true);
    // Checked without a step in between, so the noise has to change the state within the call
    // itself.
    ASSERT_TRUE(h.In<GoToPointEnemyState>());
    ASSERT_TRUE(h.RunUntil([&] { return h.In<InspectRoomEnemyState>(); }, 5));
    EXPECT_TRUE(log.Contains("Inspect Room"));

    // The player steps into the open where the monster is running to.
    h.PlacePlayer(h.monster->navMeshAgent()->destination());
    ASSERT_TRUE(h.RunUntil([&] { return h.In<ChaseEnemyState>(); }, 3));
    EXPECT_TRUE(log.Contains("inSight"));
    ASSERT_TRUE(h.RunUntil([&] { return h.player->healthPoint() == 0; }, 20));
    // Needs RunUntil to have seen health at 1 on the way to 0.
    EXPECT_TRUE(h.woundedOnce) << "a player in the open survives the first blow";
    ASSERT_TRUE(h.RunUntil([&] { return h.In<IdleEnemyState>(); }, 6));
    // Chase, attack and rage are listed twice, once for each blow. Final idle shows that the hunt
    // ends after the kill and does not go back to chasing.
    EXPECT_TRUE(h.VisitedInOrder({typeid(PatrolEnemyState), typeid(GoToPointEnemyState),
                                  typeid(InspectRoomEnemyState), typeid(ChaseEnemyState),
                                  typeid(AttackEnemyState), typeid(RageState), typeid(ChaseEnemyState),
                                  typeid(AttackEnemyState), typeid(RageState), typeid(IdleEnemyState)}));
}

TEST(MonsterScenarioTest, APlayerSeenHidingInTheCupboardIsFoundAndKilledByOneBlow) {
    FixtureHunt h;
    ASSERT_NE(h.monster, nullptr);
    HidingSpot* cupboard = h.CupboardSpot();
    h.PlacePlayer({-2.4f, 0, 0.3f});
    // The monster stands in line with the cupboard and faces the player, so it sees him and starts
    // the chase on its own.
    h.PlaceMonster({1.5f, 0, 0}, {-1, 0, 0});
    ASSERT_TRUE(h.RunUntil([&] { return h.In<ChaseEnemyState>(); }, 2));
    cupboard->Interact();
    // Hiding in view of a chasing monster sends it to the cover at once, before another frame
    // runs.
    EXPECT_TRUE(h.In<FindCoverState>());
    ASSERT_TRUE(h.RunUntil([&] { return h.In<AttackEnemyState>(); }, 5));
    ASSERT_TRUE(h.RunUntil([&] { return h.In<RageState>(); }, 3));
    EXPECT_EQ(h.player->healthPoint(), 0);
    // Health is sampled after every frame of RunUntil, so a drop by single points in separate
    // frames would have set the flag.
    EXPECT_FALSE(h.woundedOnce) << "a hidden player dies from the one blow";
    EXPECT_EQ(h.player->SavePlace(), cupboard);
    ASSERT_TRUE(h.RunUntil([&] { return h.In<IdleEnemyState>(); }, 6));
}

TEST(MonsterScenarioTest, APlayerHidingUnseenIsNotFound) {
    FixtureHunt h;
    ASSERT_NE(h.monster, nullptr);
    HidingSpot* cupboard = h.CupboardSpot();
    h.PlacePlayer({-2.4f, 0, 0.3f});
    // Chasing from room B, facing away: it does not see the player slip into the cupboard.
    h.PlaceMonster({0, 0, 9.5f}, {0, 0, 1});
    // The chase is set by hand because the monster, facing away, would not start one.
    h.monster->SetState(std::make_unique<ChaseEnemyState>(*h.monster));
    // One frame lets the chase run and enter the record before the player hides.
    h.Step();
    engine::log::CaptureSink log;
    cupboard->Interact();
    // The same Interact call that leads to FindCoverState when seen leads to a search of the room
    // here; the monster's view is what differs.
    EXPECT_TRUE(h.In<InspectRoomEnemyState>());
    // The condition is never true, so this simply runs 30 s, or 1800 frames, and its result is
    // ignored. That leaves time for the inspection to finish.
    h.RunUntil([] { return false; }, 30);
    EXPECT_TRUE(h.Visited(typeid(IdleEnemyState))) << "the inspection ended and the monster moved on";
    // The record is searched and not just the present state, so a brief visit to the cover or an
    // attack during those 30 s would fail the test.
    EXPECT_FALSE(h.Visited(typeid(FindCoverState)));
    EXPECT_FALSE(h.Visited(typeid(AttackEnemyState)));
    EXPECT_EQ(h.player->healthPoint(), 2);
    EXPECT_EQ(h.player->SavePlace(), cupboard);
}

}  // namespace
