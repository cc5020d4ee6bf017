/*
 * Puts the player in front of cupboards, beds and shadow zones and checks where the player ends
 * up, which kind of hiding place is reported and what the enemies are told. Furniture is entered
 * and left through an interaction, while a shadow is a trigger volume that works by walking in and
 * out. Each test builds its own world, places the objects and steps some frames, so that the
 * scanner and the triggers notice them before anything is checked. The remaining tests cover the
 * search animation and places whose setup is incomplete.
 */
#include <gtest/gtest.h>

#include "InteractionWorld.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "game/enemies/EnemyController.h"
#include "game/input/InputSystem.h"
#include "game/interaction/Bed.h"
#include "game/interaction/Cupboard.h"
#include "game/player/Footsteps.h"

using engine::Vector3;

namespace {

// Counts the enemy callbacks instead of acting on them, so a test can tell how often the player's
// hiding and footsteps were announced.
struct MonsterEar : EnemyController {
    int hides = 0, noises = 0;
    void OnSomeNoize(const Vector3&, float, bool, bool) override { ++noises; }
    void OnPlayerHide() override { ++hides; }
};

/// A hiding place from its template, its front 1.3 units before the player, facing them.
template <class Place>
Place* PlaceBefore(InteractionWorld& w, const char* resource, Vector3 offset = {0, 0, 0}) {
    auto t = engine::Resources::Load(*w.world, resource);
    EXPECT_NE(t, nullptr);
    Vector3 feet = w.character->transform().position();
    // The place stands on the floor at y 0, whatever the height of the player's feet, and a half
    // turn about y brings its front towards the player.
    Vector3 at{feet.x + offset.x, 0, feet.z + 1.6f + offset.z};
    engine::GameObject* go = engine::Instantiate(*t, at, engine::math::Euler(0, 180, 0));
    return go->GetComponent<Place>();
}

// A trigger box with the tag that marks a shadow zone. It reaches half of `size` to each side of
// `center`: a width of 3 around x 1 covers -0.5 to 2.5.
engine::GameObject* Shadow(InteractionWorld& w, Vector3 center, Vector3 size) {
    engine::GameObject* go = w.world->CreateGameObject("Shadow");
    go->SetTag("SavePlace");
    go->transform().SetPosition(center);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return go;
}

// Sets x to a world position, not a distance, and keeps y and z. The frames that follow let the
// triggers report what was entered or left.
void MoveTo(InteractionWorld& w, float x) {
    Vector3 p = w.character->transform().position();
    w.character->transform().SetPosition({x, p.y, p.z});
    w.Step(3);
}

}  // namespace

TEST(Hiding, CupboardTakesThePlayerInAndLetsThemOutWhereTheyStood) {
    InteractionWorld w;
    auto* ear = w.world->CreateGameObject("Enemies")->AddComponent<MonsterEar>();
    auto* cupboard = PlaceBefore<Cupboard>(w, "Prefabs/Cupboard");
    w.Step(2);
    // Must hold before going on: the icon shows that the scanner has found the cupboard, and
    // Interact below needs that target.
    ASSERT_EQ(w.ButtonIcon(), cupboard->_firstActionIcon);
    const Vector3 stood = w.character->transform().position();

    w.character->Interact();
    EXPECT_EQ(w.character->SavePlaceType(), SavePlaceType::Cupboard);
    EXPECT_EQ(w.character->SavePlace(), cupboard);
    EXPECT_EQ(ear->hides, 1);
    EXPECT_TRUE(w.character->isOneShot());
    const Vector3 hide = cupboard->PositionToHide->position();
    const Vector3 inside = w.character->transform().position();
    // The player's position is 0.9 below the hide point.
    EXPECT_NEAR(glm::length(inside - Vector3{hide.x, hide.y - 0.9f, hide.z}), 0, 1e-4f);
    EXPECT_NEAR(w.character->transform().eulerAngles().y, 180, 0.01f);
    // The camera's own tilt is reset too, so the player looks straight out of the cupboard.
    EXPECT_NEAR(
        engine::math::Angle(w.character->camera()->transform().localRotation(), engine::math::Identity()), 0,
        0.01f);
    EXPECT_EQ(w.ButtonIcon(), cupboard->_secondActionIcon);
    EXPECT_FALSE(w.character->scanner()->isEnable());

    // Inside, the stick moves nothing, makes no steps, and the button keeps the leave icon.
    w.joystick->gameObject().SetActive(false);
    auto stick = std::make_shared<InputSpace::VirtualAxis>("Vertical");
    InputSpace::InputSystem::Instance().RegisterAxis(stick);
    stick->Update(1);
    w.Step(60);
    EXPECT_NEAR(glm::length(w.character->transform().position() - inside), 0, 1e-4f);
    EXPECT_EQ(ear->noises, 0);
    EXPECT_EQ(w.ButtonIcon(), cupboard->_secondActionIcon);
    stick->Update(0);

    // The same call that led in now leads out, and puts the player back on the spot remembered on
    // entering, not merely in front of the doors.
    w.character->Interact();
    EXPECT_NEAR(glm::length(w.character->transform().position() - stood), 0, 1e-4f);
    EXPECT_EQ(w.character->SavePlaceType(), SavePlaceType::NotSavePlace);
    EXPECT_EQ(w.character->SavePlace(), nullptr);
    EXPECT_FALSE(w.character->isOneShot());
    EXPECT_TRUE(w.character->scanner()->isEnable());
    EXPECT_EQ(w.ButtonIcon(), cupboard->_firstActionIcon);
    stick->Update(1);
    // Just over half a second of walking, long enough for one step noise and too short for a
    // second.
    w.Step(31);
    EXPECT_EQ(ear->noises, 1);  // walking again, with steps
}

TEST(Hiding, SearchOpensCupboardLeavesToPlusMinus120AndPlaysTheBedClip) {
    InteractionWorld w;
    auto* cupboard = PlaceBefore<Cupboard>(w, "Prefabs/Cupboard");
    // Moved 4 units aside so that the bed does not stand inside the cupboard.
    auto* bed = PlaceBefore<Bed>(w, "Prefabs/Bed", {4, 0, 0});
    w.Step();
    cupboard->Open();
    bed->Open();
    w.Step(12);  // 0.2 s
    // Compares the angle between the rotations, not the Euler values, since -120 and 240 degrees
    // describe the same turn.
    EXPECT_NEAR(engine::math::Angle(cupboard->_leftDoor->localRotation(), engine::math::Euler(0, -120, 0)), 0,
                0.05f);
    EXPECT_NEAR(engine::math::Angle(cupboard->_rightDoor->localRotation(), engine::math::Euler(0, 120, 0)), 0,
                0.05f);
    EXPECT_TRUE(bed->GetComponent<engine::Animation>()->isPlaying());
}

TEST(Hiding, LeavingABedInsideAShadowLeavesThePlayerInTheOpenUntilTheyWalkInAgain) {
    InteractionWorld w;
    auto* bed = PlaceBefore<Bed>(w, "Prefabs/Bed");
    const Vector3 feet = w.character->transform().position();
    // Reaches 1.5 units to either side and from 1 behind the player to 3 ahead, so it covers both
    // the standing place and the bed at 1.6.
    Shadow(w, {feet.x, 1, feet.z + 1}, {3, 2, 4});
    w.Step(3);
    ASSERT_EQ(w.character->SavePlaceType(), SavePlaceType::Shadow);

    bed->Interact();
    // The bed replaces the shadow as the reported place, although the player is still within the
    // zone's bounds.
    EXPECT_EQ(w.character->SavePlaceType(), SavePlaceType::Bed);
    w.Step(10);
    bed->CancelInteract();
    w.Step(30);  // the collider comes back inside the shadow: that is no walking in
    EXPECT_EQ(w.character->SavePlaceType(), SavePlaceType::NotSavePlace);

    // 5 units is well outside the zone's 1.5. Leaving first is what makes the return below count
    // as walking in.
    MoveTo(w, feet.x + 5);
    EXPECT_EQ(w.character->SavePlaceType(), SavePlaceType::NotSavePlace);
    MoveTo(w, feet.x);
    EXPECT_EQ(w.character->SavePlaceType(), SavePlaceType::Shadow);
    MoveTo(w, feet.x + 5);
    EXPECT_EQ(w.character->SavePlaceType(), SavePlaceType::NotSavePlace);
}

TEST(Hiding, OverlappingShadowsHideUntilTheLastIsLeft) {
    InteractionWorld w;
    auto* ear = w.world->CreateGameObject("Enemies")->AddComponent<MonsterEar>();
    const Vector3 feet = w.character->transform().position();
    Shadow(w, {feet.x + 1, 1, feet.z}, {3, 2, 2});  // x from -0.5 to 2.5 of the start
    Shadow(w, {feet.x + 3, 1, feet.z}, {3, 2, 2});  // x from 1.5 to 4.5
    struct Case {
        float x;
        SavePlaceType type;
    };
    // At 2 the player is in both zones. Going on to 4 leaves the first while the second still
    // hides them, so leaving one zone must not clear the state while another holds.
    const Case walk[] = {{0.5f, SavePlaceType::Shadow}, {2.f, SavePlaceType::Shadow},
                         {4.f, SavePlaceType::Shadow},  {7.f, SavePlaceType::NotSavePlace},
                         {4.f, SavePlaceType::Shadow},  {2.f, SavePlaceType::Shadow},
                         {0.5f, SavePlaceType::Shadow}, {-3.f, SavePlaceType::NotSavePlace}};
    for (const Case& c : walk) {
        SCOPED_TRACE(c.x);
        MoveTo(w, feet.x + c.x);
        EXPECT_EQ(w.character->SavePlaceType(), c.type);
    }
    // Two entries on the way out, at 0.5 and 2, and two on the way back, at 4 and 2. The steps
    // that only leave a zone add none.
    EXPECT_EQ(ear->hides, 4);  // each zone walked into tells the monsters
    EXPECT_EQ(w.character->healthPoint(), 2);
}

TEST(Hiding, PlaceWithoutAPointIsLoggedOnceAndStaysShut) {
    struct Case {
        bool hidePoint, enemyPoint;
        const char* missing;
    };
    for (Case c : {Case{false, true, "PositionToHide"}, Case{true, false, "PositionToEnemy"}}) {
        SCOPED_TRACE(c.missing);
        InteractionWorld w;
        // The sink is opened before the place is created, so a message logged at any point of its
        // start-up is counted.
        engine::log::CaptureSink log;
        auto* cupboard = PlaceBefore<Cupboard>(w, "Prefabs/Cupboard");
        if (!c.hidePoint) {
            cupboard->PositionToHide.reset();
        }
        if (!c.enemyPoint) {
            cupboard->PositionToEnemy.reset();
        }
        w.Step(5);
        // Five frames have run, so a count of 1 also shows that the message is not repeated each
        // frame.
        EXPECT_EQ(log.Count(std::string("has no ") + c.missing), 1);
        w.character->Interact();
        // Calls the cupboard directly as well, since the player's Interact might simply have found
        // no target. Both ways must leave the player outside.
        cupboard->Interact();
        EXPECT_EQ(w.character->SavePlaceType(), SavePlaceType::NotSavePlace);
        EXPECT_EQ(w.ButtonIcon(), nullptr);
    }
}

TEST(Hiding, BedWithoutClipIsLoggedAndItsSearchSkipped) {
    InteractionWorld w;
    engine::log::CaptureSink log;
    auto* bed = PlaceBefore<Bed>(w, "Prefabs/Bed");
    // Removed before the first step, so the missing clip is noticed at start-up, and not first
    // when a search calls Open.
    bed->GetComponent<engine::Animation>()->clip.reset();
    w.Step(2);
    EXPECT_EQ(log.Count("has no search clip"), 1);
    bed->Open();
    EXPECT_FALSE(bed->GetComponent<engine::Animation>()->isPlaying());
    bed->Interact();  // still a bed to hide in
    EXPECT_EQ(w.character->SavePlaceType(), SavePlaceType::Bed);
}
