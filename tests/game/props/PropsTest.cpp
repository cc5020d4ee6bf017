/*
 * Checks props that move when used: wardrobe, chest, drawer, painting, spinner and a reparented
 * object. For most of them the path is the same: UsedProp builds an inactive prop, the test links
 * its parts, activates it and steps a frame, then Use fires the general interaction and Run lets
 * the motion play. The layer shows whether a prop is still offered to the player.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "game/interaction/GeneralInteractionObject.h"
#include "game/props/ChestOpen.h"
#include "game/props/CupboardPullOut.h"
#include "game/props/PaintMovementInteraction.h"
#include "game/props/ReparentOnStart.h"
#include "game/props/Rotate.h"
#include "game/props/SafeOpenInteraction.h"
#include "game/props/WardrobeOpen.h"
#include "game/quests/QuestObject.h"
#include "support/PlayerWorld.h"

namespace {

using engine::Vector3;

// Google Test makes a new fixture for each test, so every test gets its own world.
struct Props : ::testing::Test {
    PlayerWorld pw;

    // A prop object with a general interaction beside `T`, built inactive so links can be set.
    template <class T>
    T* UsedProp(const Vector3& at = {5, 1, 5}) {
        engine::GameObject* go = pw.world->CreateGameObject("Prop");
        // Keeps the component from starting before its links are set; the caller must activate the
        // object and step a frame before Use.
        go->SetActive(false);
        go->SetLayer(engine::LayerMask::NameToLayer("Interaction"));
        go->transform().SetPosition(at);
        go->AddComponent<GeneralInteractionObject>();
        return go->AddComponent<T>();
    }
    engine::Transform* Part(engine::Component* prop) {
        return &pw.world->CreateGameObject("Part", &prop->transform())->transform();
    }
    static void Use(engine::Component* prop) { prop->GetComponent<GeneralInteractionObject>()->Interact(); }
    // Adding 0.5 rounds to the nearest frame, so a float product just under a whole number doesn't
    // lose one.
    void Run(float seconds) { pw.Step(static_cast<int>(seconds * 60 + 0.5f)); }
    static Vector3 Euler(const engine::Transform* t) { return t->localEulerAngles(); }
};

// Both props swing once and then move to the Default layer. The door starts at 40 degrees and its
// Rotation is zero, so ending at 0 shows that Rotation is a target and not an amount to add.
TEST_F(Props, WardrobeAndChestSwingOnceAndLeaveTheScannersReach) {
    auto* wardrobe = UsedProp<WardrobeOpen>();
    engine::Transform* door = Part(wardrobe);
    door->SetLocalEulerAngles({0, 40, 0});
    wardrobe->MovablePart = door;  // Rotation left at zero
    auto* chest = UsedProp<ChestOpen>();
    engine::Transform* lid = Part(chest);
    chest->MovablePart = lid;
    wardrobe->gameObject().SetActive(true);
    chest->gameObject().SetActive(true);
    pw.Step();

    Use(wardrobe);
    Use(chest);
    Run(0.5f);
    EXPECT_GT(engine::math::Angle(lid->localRotation() * engine::vec3::forward, engine::vec3::forward), 5.f);
    Run(0.6f);
    EXPECT_NEAR(engine::math::Angle(door->localRotation() * engine::vec3::forward, engine::vec3::forward), 0,
                0.1f);
    EXPECT_NEAR(engine::math::Angle(lid->localRotation() * engine::vec3::up, engine::vec3::up), 100, 0.1f);
    // The angle above can't tell up from down. Turning forward by -100 about x gives y = sin 100,
    // about 0.98, while +100 would give -0.98.
    EXPECT_GT((lid->localRotation() * engine::vec3::forward).y, 0.9f) << "the lid lifts: -100 about x";
    EXPECT_EQ(wardrobe->gameObject().layer(), engine::LayerMask::NameToLayer("Default"));
    EXPECT_EQ(chest->gameObject().layer(), engine::LayerMask::NameToLayer("Default"));
}

TEST_F(Props, ADrawerWithoutItsPartIsNamedAndStaysUsable) {
    // Has to exist before Use, so that the message is caught.
    engine::log::CaptureSink log;
    auto* drawer = UsedProp<CupboardPullOut>();
    drawer->gameObject().SetActive(true);
    pw.Step();
    Use(drawer);
    EXPECT_TRUE(log.Contains("MovablePart"));
    // A use that couldn't move anything must not take the drawer off the Interaction layer.
    EXPECT_EQ(drawer->gameObject().layer(), engine::LayerMask::NameToLayer("Interaction"));
}

// The safe's first activation enables the painting. Each use then pulls it out from the wall and
// slides it 1 to the right of where it hangs, so x goes 2, 3, 4.
TEST_F(Props, APaintingMovesOnlyOnceItsSafeEnabledItAndEachUseMovesItAgain) {
    auto* painting = UsedProp<PaintMovementInteraction>({2, 1.5f, 8});
    engine::GameObject* safeGo = pw.world->CreateGameObject("Safe");
    // Inactive until both links are set, because its first activation already acts on the
    // painting.
    safeGo->SetActive(false);
    safeGo->AddComponent<QuestObject>();
    auto* safe = safeGo->AddComponent<SafeOpenInteraction>();
    safe->Paint = painting;
    painting->_safeObject = safeGo;
    painting->gameObject().SetActive(true);
    pw.Step();
    Use(painting);
    Run(3);
    // Exact equality is meant: a painting that isn't enabled must not move at all.
    EXPECT_EQ(painting->transform().position(), Vector3(2, 1.5f, 8)) << "not enabled yet";

    safeGo->SetActive(true);  // creation enables the painting and hides the safe again
    pw.Step();
    EXPECT_FALSE(safeGo->activeSelf());
    EXPECT_TRUE(painting->isEnabled());
    Use(painting);
    Run(1.0f);
    EXPECT_NEAR(painting->transform().position().z, 8.07f, 2e-3);
    EXPECT_TRUE(safeGo->activeSelf()) << "revealed when the pull-out ends";
    Run(1.6f);
    EXPECT_NEAR(painting->transform().position().x, 3, 1e-3) << "then 1 to the right, flush with the wall";
    EXPECT_NEAR(painting->transform().position().z, 8, 1e-3);
    Use(painting);
    // Long enough for the pull-out and the slide together.
    Run(2.7f);
    EXPECT_NEAR(painting->transform().position().x, 4, 1e-3);
}

TEST_F(Props, RotateSpinsAboutTheVerticalAndReparentKeepsTheWorldPose) {
    engine::GameObject* spinner = pw.world->CreateGameObject("Spinner");
    spinner->AddComponent<Rotate>();
    engine::GameObject* parent = pw.world->CreateGameObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    engine::GameObject* child = pw.world->CreateGameObject("Child");
    child->SetActive(false);
    child->transform().SetPosition({1, 2, 3});
    // Linked while the child is inactive, so the parent is known when it starts. To keep world
    // position (1, 2, 3) under a parent at (10, 0, 0), the local position must become (-9, 2, 3).
    child->AddComponent<ReparentOnStart>()->NewPrent = &parent->transform();
    child->SetActive(true);
    pw.Step();
    Run(0.9f);
    // 90 degrees in about 55 frames is roughly 1.6 per frame, so the tolerance of 2 allows for one
    // frame more or less.
    EXPECT_NEAR(spinner->transform().eulerAngles().y, 90, 2);
    EXPECT_EQ(child->transform().parent(), &parent->transform());
    EXPECT_EQ(child->transform().position(), Vector3(1, 2, 3));
}

}  // namespace
