/*
 * Checks how a door's noise, layer, trigger and culling portal change as colliders enter and leave
 * its doorway. Build makes a fresh world for a given level and leaves pointers into it in the
 * fixture, so it comes first in each test, and pointers from an earlier Build are stale after the
 * next one. The tests call the door's trigger handlers directly instead of moving bodies, then run
 * the clock to see what has closed.
 */
#include <gtest/gtest.h>

#include "HuntWorld.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderPortal.h"
#include "engine/serial/Assets.h"
#include "game/enemies/Door.h"
#include "game/enemies/DoorBlocker.h"
#include "game/quests/QuestObject.h"

namespace {

using Assets::Scripts::Enviroment::Door;
using Assets::Scripts::Enviroment::DoorBlocker;
using hunt::HuntWorld;

struct Doors : ::testing::Test {
    std::unique_ptr<HuntWorld> w;
    Door* door = nullptr;
    engine::BoxCollider* trigger = nullptr;
    engine::Collider* player = nullptr;
    engine::GameObject* crate = nullptr;
    engine::RenderPortal* portal = nullptr;

    void Build(int level) {
        // The old world is destroyed before the next is constructed; assigning alone would build
        // the new one while the old was still alive.
        w.reset();
        w = std::make_unique<HuntWorld>(level);
        engine::GameObject* go = w->world->CreateGameObject("Door");
        // Inactive while the parts are added, so that the animator's controller, the portal and
        // both clips are in place when the door wakes.
        go->SetActive(false);
        go->transform().SetPosition({0, 1.25f, 1.6f});
        trigger = go->AddComponent<engine::BoxCollider>();
        trigger->SetSize({2, 2.5f, 1.2f});
        trigger->SetIsTrigger(true);
        auto* animator = go->AddComponent<engine::Animator>();
        animator->controller =
            w->world->Get<engine::Assets>().Load<engine::AnimatorController>("assets/animators/Door.json");
        w->world->CreateGameObject("Leaf", &go->transform());
        go->AddComponent<engine::AudioSource>();
        portal = go->AddComponent<engine::RenderPortal>();
        door = go->AddComponent<Door>();
        door->OpenClip = hunt::SilentClip("open", 0.5f);
        door->CloseClip = hunt::SilentClip("close", 0.5f);
        go->SetActive(true);
        player = w->character->GetComponent<engine::Collider>();
        crate = w->world->CreateGameObject("Crate");
        crate->AddComponent<engine::BoxCollider>();
        w->Step();
    }
    int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }
};

TEST_F(Doors, ThePlayersDoorIsHeardByLevelTheMonstersIsSilent) {
    struct Case {
        int level;
        float power;
    } cases[] = {{0, 1}, {1, 3}, {2, 12}, {5, 12}};
    for (const Case& c : cases) {
        Build(c.level);
        // With its speeds at zero the monster stays where it is put, so it reaches the doorway
        // only through the direct call below.
        Enemy* monster = w->AddMonster({4, 0, -2}, {0, 0, 1}, [](EnemyData& d) {
            d.WalkSpeed = d.FastWalkSpeed = d.RunSpeed = d.LimpSpeed = 0;
            d.HearingSensitivity = 0;
        });
        w->Step();
        door->OnTriggerEnter(*monster->GetComponent<engine::Collider>());
        EXPECT_TRUE(door->isOpen());
        // The value is 12 at all four levels here, so it is what stands until a player's opening
        // sets another.
        EXPECT_EQ(door->noizePower(), 12) << "a monster's door raises no noise";
        door->OnTriggerEnter(*player);
        EXPECT_EQ(door->noizePower(), 12) << "already open: no noise";
        door->OnTriggerExit(*player);
        w->Run(3.2f);
        ASSERT_FALSE(door->isOpen());
        // The player entering a closed door is what sets the power: 1 at level 0, 3 at level 1, 12
        // at levels 2 and 5.
        door->OnTriggerEnter(*player);
        EXPECT_EQ(door->noizePower(), c.power) << "level " << c.level;
    }
}

TEST_F(Doors, AnOpenDoorIsOnTheRoomLayerAndAnyColliderPostponesTheClose) {
    Build(1);
    EXPECT_EQ(door->gameObject().layer(), Layer("Default"));
    door->OnTriggerEnter(*player);
    EXPECT_EQ(door->gameObject().layer(), Layer("Room"));
    door->OnTriggerExit(*player);
    w->Run(2);
    door->OnTriggerEnter(*crate->GetComponent<engine::Collider>());  // untagged: postpones all the same
    w->Run(2);
    EXPECT_TRUE(door->isOpen());
    door->OnTriggerExit(*crate->GetComponent<engine::Collider>());
    // The wait starts afresh when the crate leaves: still open after 2.8 s, shut by 3.2 s,
    // although the player left 4 s before the crate did.
    w->Run(2.8f);
    EXPECT_TRUE(door->isOpen());
    w->Run(0.4f);
    EXPECT_FALSE(door->isOpen());
    EXPECT_EQ(door->gameObject().layer(), Layer("Default"));
}

TEST_F(Doors, ABlockedDoorStaysShutUntilItsStepCompletesAndABlockOnAnOpenDoorEndsWhenItCloses) {
    Build(1);
    engine::GameObject* stepGo = w->world->CreateGameObject("Step");
    stepGo->SetActive(false);
    auto* step = stepGo->AddComponent<QuestObject>();
    auto* blocker = stepGo->AddComponent<DoorBlocker>();
    // Set while the step is inactive, so the blocker knows its door when it wakes and can switch
    // the trigger off.
    blocker->BlockableDoor = door;
    stepGo->SetActive(true);
    w->Step();
    EXPECT_FALSE(trigger->enabled());
    step->Initialize(nullptr);
    step->Complete();
    EXPECT_TRUE(trigger->enabled());

    door->OnTriggerEnter(*player);
    // Blocking a door that already stands open does not hold it: it still closes after the usual
    // wait, and closing lifts the block.
    door->SetDoorEnable(false);
    door->OnTriggerExit(*player);
    w->Run(3.2f);
    EXPECT_FALSE(door->isOpen());
    EXPECT_TRUE(trigger->enabled()) << "closing switches the doorway on again";
}

TEST_F(Doors, TheCullingPortalOpensWithTheDoorAndShutsOnceTheLeafHasSwungShut) {
    Build(2);
    EXPECT_FALSE(portal->open) << "a door starts closed";
    door->OnTriggerEnter(*player);
    EXPECT_TRUE(portal->open);
    door->OnTriggerExit(*player);
    w->Run(3.2f);
    ASSERT_FALSE(door->isOpen());
    EXPECT_TRUE(portal->open) << "the leaf is still swinging";
    door->OnTriggerEnter(*player);  // reopened mid-swing: the pending shut must not close it
    w->Run(1.5f);
    EXPECT_TRUE(portal->open);
    door->OnTriggerExit(*player);
    // Long enough for the wait of about 3 s and for the swing after it, so both the door and the
    // portal have shut.
    w->Run(4.5f);
    EXPECT_FALSE(door->isOpen());
    EXPECT_FALSE(portal->open);
}

}  // namespace
