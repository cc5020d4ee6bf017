/*
 * Drives the player character and checks health, hiding, locks, walking, camera look, footsteps
 * and room detection. Tests that need a character build a fresh PlayerWorld, call the character
 * directly or push input into the world, then use w.Step(n) to run n frames of 1/60 s so that
 * timers, physics and triggers take effect. MonsterEar sits in the same world as an
 * EnemyController and records what the player's actions tell the monsters. Hiding goes through
 * MakePlace, whose place hands the character a hide point on Interact. Ghost mode and the input
 * axes are reached through PlayerData and the InputSystem instance, not through the world object.
 */
#include <gtest/gtest.h>
#include <functional>

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/serial/Resources.h"
#include "game/enemies/EnemyController.h"
#include "game/input/InputSystem.h"
#include "game/level/PlayerData.h"
#include "game/player/Footsteps.h"
#include "support/PlayerWorld.h"

using engine::TouchPhase;
using engine::Vector3;

namespace {

// Passes itself to Hide, after which the character is expected to report this object's type. The
// leading :: is needed because inside the class the plain name finds the method and not the enum.
struct Cupboard : SavePlace {
    ::SavePlaceType SavePlaceType() const override { return ::SavePlaceType::Cupboard; }
    void Interact() override {
        // Must come before Hide, which moves the player: the saved position is the one
        // CancelInteract is expected to return to.
        SaveLastPosition();
        Character::Instance->Hide(PositionToHide->position(), PositionToHide->eulerAngles(), this);
        SwitchCurrentIcon();
    }
};
// Inherits Interact unchanged, so a death that differs from the cupboard's can only come from the
// reported type.
struct Bed : Cupboard {
    ::SavePlaceType SavePlaceType() const override { return ::SavePlaceType::Bed; }
};

/// Records what the player tells the monsters.
struct MonsterEar : EnemyController {
    // Power of each noise in order of arrival, so the size is also the number of steps heard.
    std::vector<float> noises;
    // Counters rather than flags, so a test can tell one notification from a repeated one.
    int hides = 0, deaths = 0;
    // The two expectations run on every noise, so a test that makes the player walk also checks
    // that footsteps are local and labelled.
    void OnSomeNoize(const Vector3&, float power, bool global, bool showLable) override {
        EXPECT_FALSE(global);
        EXPECT_TRUE(showLable);
        noises.push_back(power);
    }
    void OnPlayerHide() override { ++hides; }
    void OnPlayerDeath() override { ++deaths; }
};

// Place must derive from SavePlace. The object stands at (3, 0, 3) with its hide point as a child
// one unit higher, so the hide point's world height is 1. PositionToHide is set before Initialize,
// and both objects belong to the world passed in.
template <class Place>
Place* MakePlace(PlayerWorld& w) {
    engine::GameObject* go = w.world->CreateGameObject("Place");
    go->transform().SetPosition({3, 0, 3});
    engine::GameObject* spot = w.world->CreateGameObject("HideSpot", &go->transform());
    spot->transform().SetLocalPosition({0, 1, 0});
    // Gives the hide point a heading unlike the place's own, so a test can see that the player
    // takes the heading of the hide point.
    spot->transform().SetRotation(engine::math::Euler(0, 90, 0));
    auto* place = go->AddComponent<Place>();
    place->PositionToHide = &spot->transform();
    place->Initialize();
    return place;
}

// Also false when there is no main camera or the camera has no Animation, so a false result alone
// doesn't show that the component exists.
bool CameraAnimationPlays() {
    engine::Camera* cam = engine::Camera::main();
    auto* anim = cam ? cam->GetComponent<engine::Animation>() : nullptr;
    return anim && anim->isPlaying();
}

}  // namespace

// The pointers use ASSERT because the following lines dereference them. The starting health of 2
// is what the damage tests below count down from.
TEST(Character, TemplateIsFoundOrMadeOnFirstFrame) {
    PlayerWorld w;
    ASSERT_NE(w.character, nullptr);
    EXPECT_EQ(w.character->healthPoint(), 2);
    EXPECT_TRUE(w.character->gameObject().CompareTag("Player"));
    ASSERT_NE(w.character->camera(), nullptr);
    EXPECT_EQ(engine::Camera::main(), w.character->camera());
}

// Health goes 2, 1, 0. The first blow must leave no trace but the lost point; the second reports
// death once, plays the camera animation, locks movement and look, and puts the hand item away.
TEST(Character, FirstHitWoundsSecondKills) {
    PlayerWorld w;
    auto* ear = w.world->CreateGameObject("Enemies")->AddComponent<MonsterEar>();
    w.character->ApplyDamage(1);
    EXPECT_EQ(w.character->healthPoint(), 1);
    EXPECT_EQ(ear->deaths, 0);
    EXPECT_FALSE(CameraAnimationPlays());
    w.character->ApplyDamage(1);
    EXPECT_EQ(ear->deaths, 1);
    EXPECT_TRUE(CameraAnimationPlays());
    EXPECT_TRUE(w.character->characterMove()->isLockMovement());
    EXPECT_TRUE(w.character->characterLook()->isLockCamera());
    EXPECT_FLOAT_EQ(w.character->deathPanelDelay(), 2.5f);
    EXPECT_FALSE(w.character->handItem()->activeSelf());
}

// The blow's short lock after a killing blow, or a second monster's blow, must not undo death.
TEST(Character, DeadPlayerIgnoresLaterLocksAndBlows) {
    PlayerWorld w;
    auto* ear = w.world->CreateGameObject("Enemies")->AddComponent<MonsterEar>();
    w.character->ApplyDamage(1);
    w.character->ApplyDamage(1);
    ASSERT_TRUE(w.character->isDead());
    // The argument is in milliseconds: 700 ms is 42 frames, well inside the 90 stepped next.
    w.character->Lock(700);
    w.Step(90);  // 1.5 s: a lock replacing the death lock would have ended
    EXPECT_TRUE(w.character->characterMove()->isLockMovement());
    EXPECT_TRUE(w.character->characterLook()->isLockCamera());
    // This blow lands on health 0, so it must neither take health to -1 nor report a second death.
    w.character->ApplyDamage(1);
    EXPECT_EQ(ear->deaths, 1);
    EXPECT_EQ(w.character->healthPoint(), 0);
    EXPECT_FALSE(w.character->CanMove());
}

// Hiding in a cupboard makes the player one-shot: a blow of 1 takes health from 2 straight to 0.
// The player goes in, comes out and goes in again, which also checks that leaving restores
// position and type.
TEST(Character, HiddenInCupboardDiesFromOneHit) {
    PlayerWorld w;
    auto* ear = w.world->CreateGameObject("Enemies")->AddComponent<MonsterEar>();
    Vector3 before = w.character->transform().position();
    auto* cupboard = MakePlace<Cupboard>(w);
    cupboard->Interact();
    EXPECT_EQ(ear->hides, 1);
    EXPECT_EQ(w.character->SavePlaceType(), SavePlaceType::Cupboard);
    EXPECT_TRUE(w.character->isOneShot());
    // Hide point minus half the capsule height, facing the hide point's heading, camera level.
    Vector3 at = w.character->transform().position();
    // The hide point is at height 1 and half the capsule is 0.9, so the player's origin belongs at
    // 0.1.
    EXPECT_NEAR(at.y, 1.f - 0.9f, 1e-4f);
    EXPECT_NEAR(w.character->transform().eulerAngles().y, 90.f, 0.01f);
    // Compares whole rotations by angle, since an Euler angle near zero may read as almost 360.
    EXPECT_NEAR(
        engine::math::Angle(w.character->camera()->transform().localRotation(), engine::math::Identity()), 0,
        0.01f);
    // Inside, walking does nothing.
    w.character->Move({0, 0, 1});
    cupboard->CancelInteract();
    EXPECT_NEAR(glm::length(w.character->transform().position() - before), 0.f, 1e-4f);
    EXPECT_EQ(w.character->SavePlaceType(), SavePlaceType::NotSavePlace);
    // Goes back in with health still 2, so the blow below meets a hidden and unhurt player.
    cupboard->Interact();
    w.character->ApplyDamage(1);
    EXPECT_EQ(w.character->healthPoint(), 0);
    EXPECT_EQ(ear->deaths, 1);
}

// In bed a blow of 1 is fatal as well, but the panel delay is 1 s instead of 2.5 s and the camera
// animation stays off.
TEST(Character, BedDeathComesSoonerWithoutCameraAnimation) {
    PlayerWorld w;
    MakePlace<Bed>(w)->Interact();
    w.character->ApplyDamage(1);
    EXPECT_FLOAT_EQ(w.character->deathPanelDelay(), 1.f);
    EXPECT_FALSE(CameraAnimationPlays());
}

// A shadow counts as hiding, so the monsters are told, yet it doesn't make the player one-shot:
// the blow takes health from 2 to 1 and nobody hears of a death.
TEST(Character, ShadowHidesButKeepsTwoHitPoints) {
    PlayerWorld w;
    auto* ear = w.world->CreateGameObject("Enemies")->AddComponent<MonsterEar>();
    engine::GameObject* shadow = w.world->CreateGameObject("Shadow");
    // No SavePlace component is added: the tag and the trigger collider are all that mark this
    // object as a shadow.
    shadow->SetTag("SavePlace");
    shadow->transform().SetPosition(w.character->transform().position());
    auto* box = shadow->AddComponent<engine::BoxCollider>();
    box->SetSize({3, 3, 3});
    box->SetIsTrigger(true);
    // The overlap is only noticed as frames run, so the type can't be checked right after the box
    // is placed.
    w.Step(3);
    EXPECT_EQ(w.character->SavePlaceType(), SavePlaceType::Shadow);
    EXPECT_EQ(ear->hides, 1);
    w.character->ApplyDamage(1);
    EXPECT_EQ(w.character->healthPoint(), 1);
    EXPECT_EQ(ear->deaths, 0);
    // Moves the shadow off the player instead of the player out of it. Leaving must clear the type
    // without telling the monsters again.
    shadow->transform().SetPosition({30, 0, 30});
    w.Step(3);
    EXPECT_EQ(w.character->SavePlaceType(), SavePlaceType::NotSavePlace);
    EXPECT_EQ(ear->hides, 1);
}

TEST(Character, ImmobilizeStopsWalkingAndMobilizeResumes) {
    PlayerWorld w;
    auto* body = w.character->GetComponent<engine::Rigidbody>();
    w.character->Immobilize();
    // Starts from rest, so any speed read below comes from Move, which changes the velocity at
    // once without a frame being stepped.
    body->SetVelocity({0, 0, 0});
    w.character->Move({0, 0, 1});
    EXPECT_FLOAT_EQ(glm::length(body->velocity()), 0.f);
    w.character->Mobilize();
    w.character->Move({0, 0, 1});
    EXPECT_GT(glm::length(body->velocity()), 0.f);
}

// One Move pushes only if a component of the input passes 0.5 and the body is slower than its
// target. Input (0.4, 0, 0.4) has length 0.57 and still must not push, which shows that the
// components are tested one by one and not the length.
TEST(Movement, PushesOnlyPastEpsilonAndBelowTargetSpeed) {
    struct Case {
        Vector3 input;
        Vector3 startVelocity;
        // Whether a single Move changes the velocity by more than 1e-4.
        bool pushes;
    };
    const Case cases[] = {
        {{0.4f, 0, 0.4f}, {0, 0, 0}, false},  // both below 0.5
        {{0.6f, 0, 0}, {0, 0, 0}, true},      // sideways
        {{0, 0, 1}, {0, 0, 2.5f}, false},     // already at the target speed
        {{0, 0, -1}, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps velocity and position from carrying over to the next.
        PlayerWorld w;
        auto* body = w.character->GetComponent<engine::Rigidbody>();
        body->SetVelocity(c.startVelocity);
        w.character->Move(c.input);
        EXPECT_EQ(glm::length(body->velocity() - c.startVelocity) > 1e-4f, c.pushes)
            << engine::math::ToString(c.input);
    }
}

// The target speed is 8 until the first update. Input too small to push in Move still sets it,
// here to 2.
TEST(Movement, TargetSpeedAndSlopeCurve) {
    MovementSettings s;
    EXPECT_FLOAT_EQ(s.CurrentTargetSpeed, 8);
    s.UpdateDesiredTargetSpeed({0.4f, 0, 0.4f});
    EXPECT_FLOAT_EQ(s.CurrentTargetSpeed, 2);
    EXPECT_FLOAT_EQ(s.SlopeCurveModifier.Evaluate(0), 5);
    float at30 = s.SlopeCurveModifier.Evaluate(30);
    // Only bounds are checked at 30 degrees, so the exact interpolation is left open.
    EXPECT_GT(at30, 5);
    EXPECT_LT(at30, 30);
}

// The normal is refreshed by Move, so each change of position needs a Move before reading it. With
// no ground in reach it must return to straight up and not keep the ramp's 30 degrees.
TEST(Movement, GroundNormalFollowsASlopeAndIsUpOverNothing) {
    PlayerWorld w;
    engine::GameObject* ramp = w.world->CreateGameObject("Ramp");
    ramp->transform().SetPosition({10, 0, 10});
    ramp->transform().SetRotation(engine::math::Euler(30, 0, 0));
    ramp->AddComponent<engine::BoxCollider>()->SetSize({4, 0.2f, 4});
    w.character->transform().SetPosition({10, 1.5f, 10});
    w.character->Move({0, 0, 1});
    EXPECT_NEAR(engine::math::Angle(w.character->characterMove()->groundNormal(), engine::vec3::up), 30.f,
                0.5f);
    w.character->transform().SetPosition({100, 50, 100});
    w.character->Move({0, 0, 1});
    EXPECT_EQ(w.character->characterMove()->groundNormal(), engine::vec3::up);
}

// Locks don't add up and the longest doesn't win: the 700 ms lock set at 100 ms ends at about 800
// ms, although the first would have run to 3200 ms.
TEST(Movement, LaterShorterLockReplacesEarlierLongerOne) {
    PlayerWorld w;
    CharacterMove* move = w.character->characterMove();
    move->LockMovement(3200);
    w.Step(6);  // 100 ms
    move->LockMovement(700);
    w.Step(41);  // 683 ms after the second call
    EXPECT_TRUE(move->isLockMovement());
    // Makes 43 frames, or 717 ms, since the second call, just past its end.
    w.Step(2);
    EXPECT_FALSE(move->isLockMovement());
}

// Steps fall due every 0.5 s: none after 29 frames, one after 31. Ghost mode suppresses the noise,
// so the count must stand still over another 31 frames.
TEST(Footsteps, StepEveryHalfSecondWithNoiseExceptInGhostMode) {
    PlayerWorld w;
    auto* ear = w.world->CreateGameObject("Enemies")->AddComponent<MonsterEar>();
    w.joystick->gameObject().SetActive(false);  // its own "Vertical" would be read first
    auto stick = std::make_shared<InputSpace::VirtualAxis>("Vertical");
    InputSpace::InputSystem::Instance().RegisterAxis(stick);
    // The axis keeps this value until the next Update, so one call holds the stick forward for the
    // whole test.
    stick->Update(1);
    w.Step(29);  // 0.483 s
    EXPECT_TRUE(ear->noises.empty());
    w.Step(2);
    ASSERT_EQ(ear->noises.size(), 1u);
    EXPECT_FLOAT_EQ(ear->noises[0], 2.f);
    auto* source = w.character->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GE(source->pitch(), 0.7f);
    EXPECT_LE(source->pitch(), 0.9f);
    PlayerData::SetGhostMode(true);
    w.Step(31);
    EXPECT_EQ(ear->noises.size(), 1u);
    // The mode is set through a static call and not on this world, so it has to be switched back
    // before noise is expected again.
    PlayerData::SetGhostMode(false);
    // The noise doesn't depend on a sound being available: the count must still rise from 1 to 2.
    w.character->GetComponent<Footsteps>()->SetSteps({});
    w.Step(31);  // an empty step list plays nothing and does not fail
    EXPECT_EQ(ear->noises.size(), 2u);
}

// A player who cannot walk makes no steps and no noise, however the stick is pushed.
TEST(Footsteps, NoStepsWhileTheCharacterCannotWalk) {
    struct Case {
        const char* name;
        // Puts the player in a state that forbids walking. It runs after the stick is pushed but
        // before any frame, so no step can slip in first.
        std::function<void(PlayerWorld&)> stop;
    };
    const Case cases[] = {
        {"hidden", [](PlayerWorld& w) { MakePlace<Cupboard>(w)->Interact(); }},
        {"trapped", [](PlayerWorld& w) { w.character->Immobilize(); }},
        {"locked", [](PlayerWorld& w) { w.character->LockMovement(5000); }},
        {"dead", [](PlayerWorld& w) { w.character->Death(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld w;
        auto* ear = w.world->CreateGameObject("Enemies")->AddComponent<MonsterEar>();
        w.joystick->gameObject().SetActive(false);
        auto stick = std::make_shared<InputSpace::VirtualAxis>("Vertical");
        InputSpace::InputSystem::Instance().RegisterAxis(stick);
        stick->Update(1);
        c.stop(w);
        // 1.5 s covers three step intervals, and the 5000 ms lock outlasts it.
        w.Step(90);
        EXPECT_TRUE(ear->noises.empty());
        EXPECT_FALSE(w.character->GetComponent<engine::AudioSource>()->isPlaying());
    }
}

// Vertical deltas add up in rotationAlongY and stop at straight up or down. Euler x is read within
// 0 to 360, so 90 degrees up appears as 270. The way down uses twice as many calls because it
// crosses 180 degrees instead of 90.
TEST(Look, PitchClampsAtNinetyAndTinyDeltasLeaveTheBody) {
    PlayerWorld w;
    CharacterLook* look = w.character->characterLook();
    for (int i = 0; i < 200; ++i) look->Rotate({0, 5, 0});
    float pitch = engine::math::EulerAngles(look->rotationAlongY()).x;
    EXPECT_NEAR(pitch, 270.f, 0.05f);  // straight up
    for (int i = 0; i < 400; ++i) look->Rotate({0, -5, 0});
    EXPECT_NEAR(engine::math::EulerAngles(look->rotationAlongY()).x, 90.f, 0.05f);
    engine::Quaternion body = w.character->transform().rotation();
    // A sideways delta this small must be dropped altogether, hence the exact comparison of the
    // body's rotation.
    look->Rotate({0.05f, 0, 0});
    EXPECT_EQ(w.character->transform().rotation(), body);
}

TEST(Look, SetRotationLevelsCameraAndRotateToCompletesOnce) {
    PlayerWorld w;
    CharacterLook* look = w.character->characterLook();
    // Turns and tilts the view first, so that SetRotation has both a heading and a pitch to
    // replace.
    for (int i = 0; i < 20; ++i) look->Rotate({3, 2, 0});
    look->SetRotation({0, 45, 0});
    EXPECT_NEAR(w.character->transform().eulerAngles().y, 45.f, 0.01f);
    EXPECT_NEAR(
        engine::math::Angle(w.character->camera()->transform().localRotation(), engine::math::Identity()), 0,
        0.01f);
    int completions = 0;
    // Equal rise and forward parts give atan(2 / 2) = 45 degrees up, read as 360 - 45 = 315; no
    // sideways part means heading 0.
    Vector3 up = Vector3(0, 2, 2);  // above and ahead along +Z
    w.character->RotateTo(
        up, 1000, [&] { ++completions; }, engine::Ease::OutSine);
    w.Step(30);
    EXPECT_EQ(completions, 0);
    // Reaches 70 frames, or 1.17 s, past the 1000 ms turn. The frames left over would expose a
    // callback that fires more than once.
    w.Step(40);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(w.character->transform().eulerAngles().y, 0.f, 0.05f);
    float pitch = w.character->camera()->transform().localEulerAngles().x;
    EXPECT_NEAR(pitch, 315.f, 0.5f);  // tilted up by 45 degrees
}

// The look follows the same rule as movement: the later 700 ms lock replaces the 10 s one, so it
// holds at 683 ms and is gone at 717 ms.
TEST(Look, LaterShorterCameraLockWins) {
    PlayerWorld w;
    CharacterLook* look = w.character->characterLook();
    look->LockCamera(10000);
    look->LockCamera(700);
    w.Step(41);
    EXPECT_TRUE(look->isLockCamera());
    w.Step(2);
    EXPECT_FALSE(look->isLockCamera());
}

// Runs the whole chain from a finger dragged 100 units up the screen to forward motion, footstep
// noise and head bob, with no direct call to Move.
TEST(Walk, InjectedJoystickWalksWithFootstepsAndHeadBob) {
    PlayerWorld w;
    auto* ear = w.world->CreateGameObject("Enemies")->AddComponent<MonsterEar>();
    Vector3 start = w.character->transform().position();
    engine::Transform& cam = w.character->camera()->transform();
    const float restHeight = cam.localPosition().y;
    w.Touch(0, TouchPhase::Began, {200, 200});
    w.Touch(0, TouchPhase::Moved, {200, 300});
    // The bob rises and falls, so the peak is gathered frame by frame; the last frame alone could
    // miss it.
    float highest = restHeight;
    for (int i = 0; i < 90; ++i) {
        w.Step();
        highest = std::max(highest, cam.localPosition().y);
    }
    Vector3 moved = w.character->transform().position() - start;
    EXPECT_GT(moved.z, 1.0f);
    EXPECT_LT(std::fabs(moved.x), 0.2f);
    EXPECT_GE(ear->noises.size(), 2u);
    EXPECT_GT(highest, restHeight + 0.01f);
    w.Touch(0, TouchPhase::Ended, {200, 300});
    // Gives the camera a third of a second to settle back to its resting height after the finger
    // lifts.
    w.Step(20);
    EXPECT_NEAR(cam.localPosition().y, restHeight, 1e-3f);
}

// The rooms span x from -3 to 3 and from 7 to 13, so they don't overlap and the player's room is
// unambiguous. Leaving every room must not reset CurrentRoom to null.
TEST(RoomDetector, ReportsLastRoomEnteredAndKeepsItOnLeave) {
    PlayerWorld w;
    Room* room = nullptr;
    for (Vector3 at : {Vector3(0, 1, 0), Vector3(10, 1, 0)}) {
        engine::GameObject* go = w.world->CreateGameObject("Room");
        go->SetTag("Room");
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({6, 4, 6});
        box->SetIsTrigger(true);
        Room* r = go->AddComponent<Room>();
        // Keeps the first room made, the one around the origin, as the expected answer.
        if (!room) room = r;
    }
    w.Step(3);
    EXPECT_EQ(w.character->CurrentRoom(), room);
    EXPECT_EQ(w.character->roomDetector()->gameObject().layer(), engine::LayerMask::NameToLayer("Room"));
    w.character->transform().SetPosition({0, 1, 30});  // out of every room
    w.Step(3);
    EXPECT_EQ(w.character->CurrentRoom(), room);
}

TEST(Character, WarpAndHandItem) {
    PlayerWorld w;
    engine::GameObject* spot = w.world->CreateGameObject("Start");
    spot->transform().SetPosition({4, 1, -2});
    spot->transform().SetLocalRotation(engine::math::Euler(0, 180, 0));
    w.character->Warp(spot->transform());
    EXPECT_NEAR(glm::length(w.character->transform().position() - Vector3(4, 1, -2)), 0.f, 1e-5f);
    auto item = engine::Resources::Load(*w.world, "Prefabs/Character");
    ASSERT_NE(item, nullptr);
    engine::Transform& hand = w.character->handItem()->transform();
    // Null is a valid argument and leaves the hand without children.
    w.character->SetHandItem(nullptr);
    EXPECT_EQ(hand.childCount(), 0);
}
