// The shipped door template in a wall: its leaf stops whoever walks into it while shut, swings
// away from them, stays out of the navigation mesh and blocks sight only while shut.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "HuntWorld.h"
#include "ProbeState.h"
#include "engine/core/Layers.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "game/enemies/ChaseEnemyState.h"
#include "game/enemies/Door.h"
#include "game/enemies/DoorBlocker.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyNavigation.h"
#include "game/host/TagsAndLayers.h"
#include "game/input/InputSystem.h"
#include "game/input/VirtualAxis.h"
#include "game/player/CharacterLook.h"
#include "game/quests/QuestObject.h"
#include "support/PlayerWorld.h"

namespace {

using Assets::Scripts::Enemies::ChaseEnemyState;
using Assets::Scripts::Enviroment::Door;
using Assets::Scripts::Enviroment::DoorBlocker;
using engine::Vector3;
using hunt::HuntWorld;

// A wall along z = 0 (0.2 thick, across the whole floor) with the door template in a 1.8 m
// doorway at x = 0, and with `wayRound` a bare 1.6 m opening at x = 6.2 .. 7.8; the player
// stands south of it, facing north.
struct DoorWorld : PlayerWorld {
    explicit DoorWorld(bool wayRound = false) {
        Wall({-20, 0, -0.1f}, {-0.9f, 2.6f, 0.1f});
        if (wayRound) {
            Wall({0.9f, 0, -0.1f}, {6.2f, 2.6f, 0.1f});
            Wall({7.8f, 0, -0.1f}, {20, 2.6f, 0.1f});
        } else {
            Wall({0.9f, 0, -0.1f}, {20, 2.6f, 0.1f});
        }
        Wall({-0.9f, 2.4f, -0.1f}, {0.9f, 2.6f, 0.1f});
        engine::GameObject* go = engine::Instantiate(engine::Resources::Load(*world, "Prefabs/Door"));
        door = go->GetComponent<Door>();
        leaf = go->transform().Find("Leaf");
        engine::GameObject* nav = world->CreateGameObject("Navigation");
        nav->AddComponent<engine::NavMeshSettings>()->settings.agentRadius = 0.35f;
        world->Get<engine::NavMeshSystem>().BuildFromLoadedScenes();
        joystick->gameObject().SetActive(false);  // its own "Vertical" would be read first
        stick = std::make_shared<InputSpace::VirtualAxis>("Vertical");
        InputSpace::InputSystem::Instance().RegisterAxis(stick);
        Place({0, 0, -2.5f}, 0);
        Step();
    }

    void Wall(const Vector3& min, const Vector3& max) {
        engine::GameObject* go = world->CreateGameObject("Wall");
        go->transform().SetPosition((min + max) * 0.5f);
        go->AddComponent<engine::BoxCollider>()->SetSize(max - min);
    }

    /// The player's feet at `feet`, facing `yaw` degrees about +Y, standing still.
    void Place(const Vector3& feet, float yaw) {
        character->transform().SetPosition(feet + Vector3(0, 0.9f, 0));
        character->characterLook()->SetRotation({0, yaw, 0});
        character->GetComponent<engine::Rigidbody>()->SetVelocity(Vector3(0));
    }

    Vector3 Feet() const { return character->transform().position() - Vector3(0, 0.9f, 0); }

    /// A quest step whose blocker keeps the door shut until the step completes.
    QuestObject* BlockDoor() {
        engine::GameObject* go = world->CreateGameObject("Step");
        go->SetActive(false);
        auto* step = go->AddComponent<QuestObject>();
        go->AddComponent<DoorBlocker>()->BlockableDoor = door;
        go->SetActive(true);
        Step();
        step->Initialize(nullptr);
        return step;
    }

    /// A monster south of the door that walks the navigation mesh, with the player out of its way.
    engine::NavMeshAgent* Monster() {
        engine::GameObject* monster = world->CreateGameObject("Monster");
        monster->SetActive(false);
        monster->SetTag(TagsAndLayers::EnemyTag);
        monster->transform().SetPosition({0.3f, 0, -3});
        auto* agent = monster->AddComponent<engine::NavMeshAgent>();
        agent->speed = 2;
        auto* body = monster->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* capsule = monster->AddComponent<engine::CapsuleCollider>();
        capsule->SetIsTrigger(true);
        capsule->SetCenter({0, 1, 0});
        monster->SetActive(true);
        Place({6, 0, -3}, 0);
        Step();
        return agent;
    }

    /// The shipped monster template at `feet`, facing `forward`, after the player; in the
    /// registry, which carries the doors' noise to it. On the second level, where a chase ends
    /// only at the player.
    Enemy* RealMonster(const Vector3& feet, const Vector3& forward) {
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::CurrentLevelKey, 1);
        if (!registry) {
            registry = world->CreateGameObject("Enemies")->AddComponent<EnemyController>();
        }
        engine::GameObject* holder = world->CreateGameObject("Holder");
        holder->SetActive(false);  // so that it wakes with its target set
        engine::GameObject* go =
            engine::Instantiate(engine::Resources::Load(*world, "Prefabs/Monster"), &holder->transform());
        go->transform().SetParent(nullptr);
        go->transform().SetPosition(feet);
        go->transform().SetForward(forward);
        auto* monster = go->GetComponent<Enemy>();
        monster->Target = &character->transform();
        go->SetActive(true);
        registry->Enemies.emplace_back(monster);
        return monster;
    }

    /// What the monster's eye can hit: every layer but "Slider", "Room", "Ghost" and 2.
    static std::uint32_t SightMask() {
        return ~(engine::LayerMask::GetMask({"Slider", "Room", "Ghost"}) | (1u << 2));
    }

    Door* door = nullptr;
    engine::Transform* leaf = nullptr;
    EnemyController* registry = nullptr;
    std::shared_ptr<InputSpace::VirtualAxis> stick;
};

TEST(DoorLeaf, ABlockedDoorStopsThePlayerUntilItsStepCompletesThenLetsThemThrough) {
    DoorWorld w;
    QuestObject* step = w.BlockDoor();
    w.stick->Update(1);
    w.Run(3);
    EXPECT_FALSE(w.door->isOpen());
    EXPECT_LT(w.Feet().z, -0.3f) << "walked through a shut door";
    EXPECT_NEAR(w.Feet().x, 0, 0.05f);

    step->Complete();  // the doorway wakes up around the player pressing on the leaf
    w.Run(3);
    EXPECT_TRUE(w.door->isOpen());
    EXPECT_GT(w.Feet().z, 2.0f);
}

// The doorway trigger reaches out far enough that the door is open before anyone walking at
// their speed meets its leaf: the player at the walk's 2 m/s goes through without slowing, and
// the monster at its run has the door open well before its body reaches the leaf.
TEST(DoorLeaf, WalkingIntoAShutDoorNobodyStops) {
    {
        DoorWorld w;
        w.Place({0, 0, -5}, 0);
        w.stick->Update(1);
        w.Run(1.5f);  // up to the walk's steady speed
        // Speeds over a fifth of a second: physics steps at 50 Hz under 60 Hz frames.
        float slowest = 1e9f, fastest = 0;
        bool through = false;
        for (int i = 0; i < 30 && !through; ++i) {
            const Vector3 from = w.Feet();
            w.Step(12);
            const Vector3 at = w.Feet();
            const float speed = glm::length(Vector3(at.x - from.x, 0, at.z - from.z)) * 5;
            if (at.z > -2 && from.z < 2) {
                slowest = std::min(slowest, speed);
                fastest = std::max(fastest, speed);
            }
            through = at.z > 2.5f;
        }
        EXPECT_TRUE(through) << "stopped at " << w.Feet().z;
        EXPECT_GT(slowest, 1.6f) << "slowed at the door (the walk runs at 2 m/s)";
        EXPECT_LT(fastest, 2.6f);
    }
    {
        DoorWorld w;
        Enemy* monster = w.RealMonster({0.2f, 0, -6}, {0, 0, 1});
        w.Step();
        monster->SetMoveType(MonsterMoveType::Run);
        ASSERT_TRUE(monster->Navigation().CreatePath({0.2f, 0, 4}));
        float openedAt = 1e9f;
        ASSERT_TRUE(w.RunUntil(
            [&] {
                if (w.door->isOpen() && openedAt > 1e8f) {
                    openedAt = monster->transform().position().z;
                }
                return monster->transform().position().z > 2;
            },
            6));
        // Its capsule (0.4 m) short of the leaf, with a little time for the leaf to swing.
        EXPECT_LT(openedAt, -0.8f) << "the door opened at z = " << openedAt;
    }
}

// Walking in from either side, the leaf swings away ahead of the player (not through them), and
// nothing shoves them back, sideways or up on the way through.
TEST(DoorLeaf, TheLeafSwingsAwayFromThePlayerOnEitherSide) {
    struct Case {
        const char* side;
        float startZ, yaw, sign;
    } cases[] = {{"south", -2.5f, 0, 1}, {"north", 2.5f, 180, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        DoorWorld w;
        w.Place({0, 0, c.startZ}, c.yaw);
        w.Step();
        w.stick->Update(1);
        float back = 0, widest = 0, highest = 0, towardPlayer = 0;
        float ahead = w.Feet().z * c.sign;
        bool through = false;
        for (int i = 0; i < 5 * 60 && !through; ++i) {
            w.Step();
            // The walk itself comes in impulses (fast, then slowing): a shove shows as a step
            // back, sideways or up, never as speed alone.
            back = std::max(back, ahead - w.Feet().z * c.sign);
            ahead = std::max(ahead, w.Feet().z * c.sign);
            widest = std::max(widest, std::abs(w.Feet().x));
            highest = std::max(highest, w.Feet().y);
            through = w.Feet().z * c.sign > 2.0f;
            // The leaf's free edge stays on the far side of the doorway from the player.
            const Vector3 edge = w.leaf->TransformPoint({1.8f, 1, 0});
            towardPlayer = std::max(towardPlayer, -edge.z * c.sign);
        }
        EXPECT_LT(towardPlayer, 0.05f) << "the leaf swung into the player";
        EXPECT_TRUE(through) << "stopped at " << w.Feet().z;
        EXPECT_LT(back, 0.01f) << "pushed back";
        EXPECT_LT(widest, 0.05f) << "shoved sideways";
        EXPECT_LT(highest, 0.05f) << "thrown up";
    }
}

TEST(DoorLeaf, TheMonstersPathRunsThroughTheDoorwayAndItWalksThroughTheDoor) {
    DoorWorld w;
    engine::NavMeshPath path;
    ASSERT_TRUE(engine::NavMesh::CalculatePath({0, 0, -3}, {0, 0, 3}, engine::NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete) << "the leaf cut the doorway";

    engine::NavMeshAgent* agent = w.Monster();
    engine::GameObject* monster = &agent->gameObject();
    ASSERT_TRUE(agent->SetDestination({0, 0, 3}));
    bool opened = false;
    for (int i = 0; i < 6 * 60; ++i) {
        w.Step();
        opened = opened || w.door->isOpen();
    }
    EXPECT_TRUE(opened);
    EXPECT_GT(monster->transform().position().z, 2.5f);
}

// The monster walks the navigation mesh, not into colliders: a blocked door marks its doorway,
// which the monster's paths keep out of. Chasing the player behind it, it waits at the leaf, and
// strikes nobody through it; once the step completes it opens the door, silently, and goes on.
TEST(DoorLeaf, ABlockedDoorHoldsTheChasingMonsterUntilItsStepCompletesThenItOpensItSilently) {
    DoorWorld w;
    QuestObject* step = w.BlockDoor();
    w.Place({0, 0, 2.5f}, 180);
    Enemy* listener = w.RealMonster({-15, 0, -8}, {0, 0, 1});
    ProbeState* ears = Probe(*listener, MonsterMoveType::Stop);
    Enemy* monster = w.RealMonster({0.3f, 0, -4}, {0, 0, 1});
    monster->SetState(std::make_unique<ChaseEnemyState>(*monster));
    float nearest = -10;
    for (int i = 0; i < 8 * 60; ++i) {
        w.Step();
        nearest = std::max(nearest, monster->transform().position().z);
    }
    EXPECT_FALSE(w.door->isOpen());
    EXPECT_LT(nearest, -0.2f) << "the monster passed the blocked door";
    EXPECT_GT(nearest, -1.2f) << "it waits at the door, not far off";
    EXPECT_TRUE(HuntWorld::InState<ChaseEnemyState>(monster)) << "no blow through a shut door";
    EXPECT_EQ(w.character->healthPoint(), 2);

    step->Complete();
    ASSERT_TRUE(w.RunUntil([&] { return monster->transform().position().z > 0.5f; }, 4))
        << "the monster did not go through once the door was free";
    EXPECT_TRUE(w.door->isOpen());
    EXPECT_TRUE(ears->noises.empty()) << "the monster's door made a noise";
    EXPECT_TRUE(w.RunUntil([&] { return w.character->healthPoint() < 2; }, 6));
}

// With another way into the room the chase takes it, and never the blocked doorway.
TEST(DoorLeaf, AroundABlockedDoorTheChasingMonsterTakesTheOtherWay) {
    DoorWorld w(true);
    w.BlockDoor();
    w.Place({0, 0, 2.5f}, 180);
    Enemy* monster = w.RealMonster({0.3f, 0, -4}, {0, 0, 1});
    monster->SetState(std::make_unique<ChaseEnemyState>(*monster));
    float crossedAt = 0;
    Vector3 last = monster->transform().position();
    ASSERT_TRUE(w.RunUntil(
        [&] {
            const Vector3 at = monster->transform().position();
            if (last.z < 0 && at.z >= 0) {
                crossedAt = at.x;
            }
            last = at;
            return w.character->healthPoint() < 2;
        },
        20))
        << "the monster never reached the player";
    EXPECT_FALSE(w.door->isOpen());
    EXPECT_GT(crossedAt, 6.2f) << "it crossed the wall at x = " << crossedAt;
    EXPECT_LT(crossedAt, 7.8f) << "it crossed the wall at x = " << crossedAt;
}

// An open leaf stands against the wall beside the doorway, where the navigation mesh (which
// knows nothing of it) sends people along the wall: it must not be in their way.
TEST(DoorLeaf, AnOpenDoorLeavesTheCornerBesideTheDoorwayFree) {
    DoorWorld w;
    w.stick->Update(1);
    ASSERT_TRUE(w.RunUntil([&] { return w.Feet().z > 0.6f; }, 4));
    EXPECT_TRUE(w.door->isOpen());
    w.Place({0, 0, 0.7f}, -90);  // still in the doorway, facing west along the wall
    w.Run(2);
    EXPECT_TRUE(w.door->isOpen()) << "the player is still in the doorway";
    EXPECT_LT(w.Feet().x, -1.6f) << "walled off by the open leaf";
    EXPECT_LT(w.Feet().z, 1.2f) << "went round it";
}

TEST(DoorLeaf, TheLeafBlocksSightOnlyWhileShut) {
    DoorWorld w;
    engine::RaycastHit hit;
    const auto solidOnly = engine::QueryTriggerInteraction::Ignore;
    const Vector3 south{0, 1.5f, -2}, north{0, 1.5f, 2};
    ASSERT_TRUE(engine::Physics::Linecast(south, north, hit, DoorWorld::SightMask(), solidOnly));
    EXPECT_EQ(&hit.collider->transform(), w.leaf);

    w.door->OnTriggerEnter(*w.character->GetComponent<engine::Collider>());  // from the south
    w.Run(1);
    EXPECT_FALSE(engine::Physics::Linecast(south, north, hit, DoorWorld::SightMask()));
    // Across the north side, where the open leaf now stands against the wall.
    EXPECT_FALSE(engine::Physics::Linecast({-2, 1.5f, 1}, {0, 1.5f, 1}, hit,
                                           engine::Physics::DefaultRaycastLayers, solidOnly));

    w.door->OnTriggerExit(*w.character->GetComponent<engine::Collider>());
    w.Run(3.5f);
    ASSERT_FALSE(w.door->isOpen());
    EXPECT_FALSE(engine::Physics::Linecast(south, north, hit, DoorWorld::SightMask(), solidOnly))
        << "solid while still swinging shut";
    w.Run(1);
    ASSERT_TRUE(engine::Physics::Linecast(south, north, hit, DoorWorld::SightMask(), solidOnly));
    EXPECT_EQ(&hit.collider->transform(), w.leaf) << "back where the shut leaf is";
}

}  // namespace
