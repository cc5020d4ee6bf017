/*
 * Drives animator state machines through their parameters and checks the state, pose and clip
 * events that follow. A test writes parameters, steps the world so that transitions are taken and
 * clip time advances, then reads the result. The fixture pairs an Animator with a component that
 * counts one clip event. The last tests need no fixture: they feed broken controller JSON to the
 * parser, load the shipped files and swing the shipped door. Anim components are registered before
 * any controller is loaded, since controllers bring clips with them.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimRegistration.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "support/FolderLoadContext.h"

using namespace engine;

namespace {

// Stands in for the monster: counts the blow and notes when it came.
struct BlowCounter : Component {
    int blows = 0;
    // Game time of the latest blow, -1 until one has come.
    double at = -1;
    // The return value tells the sender whether the message was taken. Returning true for other
    // names would hide the warning for events without a receiver.
    bool OnMessage(std::string_view name) override {
        if (name != "OnEnemyAttack") return false;
        ++blows;
        at = world().clock().time;
        return true;
    }
};

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterAnimComponents(ComponentRegistry::Instance());
        test::FolderLoadContext ctx(STILLHOUSE_FIXTURES_DIR "/anim");
        auto controller = ctx.Load<AnimatorController>("monster.json");
        ASSERT_TRUE(controller) << ctx.AllErrors();
        monster = world.CreateGameObject("Monster");
        arm = world.CreateGameObject("Arm", &monster->transform());
        counter = monster->AddComponent<BlowCounter>();
        animator = monster->AddComponent<Animator>();
        // From here on the animator has its default state and parameters; no frame has to run
        // first.
        animator->SetController(controller);
    }
    // The default 0.1 s is not exact in binary, so tests that need an event on a particular frame
    // pass their own step.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }

    World world;
    GameObject* monster = nullptr;
    GameObject* arm = nullptr;
    BlowCounter* counter = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersReadBackWhatWasWrittenAndCountEveryWrite) {
    EXPECT_EQ(animator->GetFloat("Distance"), 1.f);  // the controller's default
    animator->SetBool("Run", true);
    animator->SetFloat("Speed", 2.5f);
    animator->SetFloat("Speed", 2.5f);  // unchanged is still a write
    animator->SetInteger("Level", 3);
    EXPECT_TRUE(animator->GetBool("Run"));
    EXPECT_EQ(animator->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator->GetInteger("Level"), 3);
    // One SetBool, two SetFloat and one SetInteger make four; the reads in between do not count.
    EXPECT_EQ(animator->parameterWrites(), 4);
    animator->speed = 0.5f;
    // No frame has run, so the parameters written above have not caused any transition yet.
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, AControllerAssignedToTheFieldStartsAfresh) {
    animator->SetFloat("Speed", 1);
    world.Step(0.1f);
    log::CaptureSink sink;
    // The copy has the same content but another address, and SetController is not called. The
    // animator has to notice the changed field by itself.
    animator->controller =
        animator->controller ? std::make_shared<AnimatorController>(*animator->controller) : nullptr;
    // Read without a step in between, so the change is picked up on access and not only in the
    // next frame.
    EXPECT_EQ(animator->GetFloat("Speed"), 0.f);  // back to the default
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetBool("Run", true);
    EXPECT_TRUE(animator->GetBool("Run"));
    EXPECT_TRUE(sink.lines().empty());
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterWarnsOncePerName) {
    log::CaptureSink sink;
    animator->SetFloat("Angle", 1);  // not in this controller
    animator->SetFloat("Angle", 2);
    // Reading an unknown parameter gives 0 and adds no second warning for the name.
    EXPECT_EQ(animator->GetFloat("Angle"), 0.f);
    animator->SetFloat("Run", 1);  // Run is a bool
    animator->SetFloat("Run", 1);
    EXPECT_EQ(sink.Count("parameter 'Angle' does not exist"), 1);
    EXPECT_EQ(sink.Count("parameter 'Run' is a bool, not a float"), 1);
    // The write with the wrong type was dropped, not converted to true.
    EXPECT_FALSE(animator->GetBool("Run"));
}

TEST_F(AnimatorTest, FloatConditionsMoveBetweenStates) {
    animator->SetFloat("Speed", 1);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    Frames(4);  // half a cycle of the walk: its root track lifts the monster
    EXPECT_NEAR(monster->transform().localPosition().y, 0.05f, 1e-4f);
    animator->SetFloat("Speed", 0);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerEntersItsStateAndIsUsedUp) {
    animator->SetTrigger("Attack");
    // A trigger can be read like a bool; it reads true until a transition uses it up.
    EXPECT_TRUE(animator->GetBool("Attack"));
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Attack");
    EXPECT_FALSE(animator->GetBool("Attack"));
    Frames(10);  // the clip's end is its exit time
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionUsesIt) {
    animator->SetTrigger("AttackBed");  // only the walk leads to the bed attack
    Frames(30);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(animator->GetBool("AttackBed"));
    animator->SetFloat("Speed", 1);
    // Two transitions are needed, Idle to Walk and Walk to AttackBed, and the trigger is still
    // waiting when the walk is reached.
    Frames(2);
    EXPECT_EQ(animator->currentStateName(), "AttackBed");
    EXPECT_FALSE(animator->GetBool("AttackBed"));
    // The frame that entered the state already played part of the clip, so nine frames of 0.1 s at
    // speed 2 give 1.8 s of clip time.
    Frames(8);  // at speed 2: 1.8 plays of the clip, short of its exit time of two
    EXPECT_EQ(animator->currentStateName(), "AttackBed");
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "AttackBed");  // leaves on the frame after
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    animator->SetTrigger("Attack");
    // Set and reset happen before any frame runs, so no transition gets to see the trigger.
    animator->ResetTrigger("Attack");
    Frames(1);
    EXPECT_NE(animator->currentStateName(), "Attack");
}

TEST_F(AnimatorTest, ClipEventFiresOncePerPlayAtItsTime) {
    const float dt = 0.125f;  // exact in binary, so the event lands on a frame
    // One idle frame first, so that game time and clip time differ by 0.125 s and cannot be
    // mistaken for each other below.
    world.Step(dt);
    animator->SetTrigger("Attack");
    Frames(3, dt);  // the attack starts with the next frame: 0.375 s into the clip
    EXPECT_EQ(counter->blows, 0);
    Frames(1, dt);  // 0.5 s into the clip
    EXPECT_EQ(counter->blows, 1);
    // The idle frame's 0.125 s plus 0.5 s of clip time give 0.625 s.
    EXPECT_NEAR(counter->at, 0.625, 1e-6);
    EXPECT_LT(math::Angle(arm->transform().localRotation(), math::Euler(-90, 0, 0)), 0.1f);
    // Another 2.5 s: the attack ends and the state returns to Idle, and neither may fire the event
    // again.
    Frames(20, dt);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(counter->blows, 1);
    animator->SetTrigger("Attack");
    Frames(8, dt);
    EXPECT_EQ(counter->blows, 2);  // a second play fires again
}

TEST_F(AnimatorTest, AnEventNobodyHandlesWarnsOnce) {
    log::CaptureSink sink;
    // This object has an Animator but no BlowCounter, so nothing on it takes the message.
    GameObject* dummy = world.CreateGameObject("Dummy");
    auto* other = dummy->AddComponent<Animator>();
    other->SetController(animator->controller);
    for (int play = 0; play < 2; ++play) {
        other->SetTrigger("Attack");
        // At 1.5 s each round outlasts the attack, so the second trigger starts a new play and the
        // event goes unheard twice, for a single warning.
        Frames(15);
    }
    EXPECT_EQ(
        sink.Count("animation event 'OnEnemyAttack' of clip 'attack_clip' on 'Dummy' found no receiver"), 1);
}

TEST_F(AnimatorTest, PlaybackSpeedScalesClipTimeAndZeroHoldsIt) {
    animator->speed = 2;
    animator->SetTrigger("Attack");
    Frames(3);  // 0.6 s of clip time in 0.3 s
    EXPECT_EQ(counter->blows, 1);
    animator->speed = 0;
    // Taken after the speed became 0 and compared exactly below: not even a rounding step may be
    // added, and the exit must not be taken.
    const float held = animator->currentStateTime();
    Frames(20);
    EXPECT_EQ(animator->currentStateName(), "Attack");
    EXPECT_EQ(animator->currentStateTime(), held);
}

TEST_F(AnimatorTest, TimeScaleZeroPausesTheAnimator) {
    animator->SetTrigger("Attack");
    // Set before the first frame, so no clip time has passed at all and the state time can be
    // compared with exactly 0.
    world.clock().timeScale = 0;
    Frames(20);
    EXPECT_EQ(counter->blows, 0);
    EXPECT_EQ(animator->currentStateTime(), 0.f);
}

TEST(AnimatorController, BadContentIsRejectedWithAClearMessage) {
    RegisterAnimComponents(ComponentRegistry::Instance());  // clip loaders, whatever ran before
    struct Case {
        const char* json;
        const char* message;
    };
    // Each row breaks one rule and names a part of the message expected for it. A row added here
    // should be valid apart from its one mistake, or another error may be reported in its place.
    const Case cases[] = {
        {R"({"states": []})", "needs a list of \"states\""},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "default state 'B'"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "declared twice"},
        {R"({"parameters": [{"name": "p", "type": "vector"}], "states": [{"name": "A"}]})",
         "type must be bool"},
        {R"({"parameters": [{"name": "p", "type": "bool", "default": 3}], "states": [{"name": "A"}]})",
         "does not fit"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "exitTime": 1}]})",
         "does not exist"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "needs a condition or an exit time"},
        {R"({"parameters": [{"name": "s", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "s"}]}]})",
         "needs a \"mode\""},
        {R"({"parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "t", "mode": "less"}]}]})",
         "does not fit parameter 't'"},
        {R"({"states": [{"name": "A", "clip": {"length": 1, "events": [{"time": 2, "function": "F"}]}}]})",
         "outside the clip"},
        {R"({"states": [{"name": "A", "clip": {"length": 1, "tracks": [{"rotation": [[0.5, [0,0,0]], [0.2, [0,0,0]]]}]}}]})",
         "must ascend"},
        {R"({"states": [{"name": "A", "clip": "missing.json"}]})", "cannot open"},
        {R"({"states": [{"name": "A", "spead": 2}]})", "unknown key 'spead'"},
    };
    for (const Case& c : cases) {
        // A fresh context for each row, so errors left by an earlier one cannot satisfy the search
        // below.
        test::FolderLoadContext ctx(STILLHOUSE_FIXTURES_DIR "/anim");
        auto controller = AnimatorController::FromJson(nlohmann::json::parse(c.json), "bad", ctx);
        // A rejected controller comes back as null, with the reason collected in the context.
        EXPECT_FALSE(controller) << c.json;
        EXPECT_NE(ctx.AllErrors().find(c.message), std::string::npos)
            << c.json << "\n -> " << ctx.AllErrors();
    }
}

TEST(AnimatorController, ShippedExamplesLoad) {
    RegisterAnimComponents(ComponentRegistry::Instance());
    test::FolderLoadContext ctx(STILLHOUSE_CONTENT_DIR);
    EXPECT_TRUE(ctx.Load<AnimatorController>("assets/animators/Monster.json")) << ctx.AllErrors();
    EXPECT_TRUE(ctx.Load<AnimationClip>("assets/animations/ChestLid.json")) << ctx.AllErrors();
}

TEST(AnimatorController, ShippedDoorSwingsOpenEachWayAndCloses) {
    RegisterAnimComponents(ComponentRegistry::Instance());
    test::FolderLoadContext ctx(STILLHOUSE_CONTENT_DIR);
    auto door = ctx.Load<AnimatorController>("assets/animators/Door.json");
    ASSERT_TRUE(door) << ctx.AllErrors();
    World world;
    GameObject* frame = world.CreateGameObject("Door");
    // The child must be called "Leaf" for the door's tracks to find it; the swing is then read
    // from this transform, not from the frame.
    Transform& leaf = world.CreateGameObject("Leaf", &frame->transform())->transform();
    auto* animator = frame->AddComponent<Animator>();
    animator->SetController(door);
    // Eight steps of 1/8 s make one second exactly.
    auto seconds = [&](int n) {
        for (int i = 0; i < n * 8; ++i) world.Step(0.125f);
    };
    // Each parameter shares its name with the state it opens, so `param` serves for both checks.
    // The yaw has opposite signs for the two ways.
    for (auto [param, yaw] : {std::pair{"OpenA", 95.f}, std::pair{"OpenB", -95.f}}) {
        animator->SetBool(param, true);
        seconds(1);
        EXPECT_EQ(animator->currentStateName(), param);
        EXPECT_LT(math::Angle(leaf.localRotation(), math::Euler(0, yaw, 0)), 0.01f) << param;
        // The door closes when the bool is cleared, and the second way starts from that closed
        // state on the same animator.
        animator->SetBool(param, false);
        seconds(1);
        EXPECT_EQ(animator->currentStateName(), "Closed");
        EXPECT_LT(math::Angle(leaf.localRotation(), math::Identity()), 0.01f) << param;
    }
}

}  // namespace
