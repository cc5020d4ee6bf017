/*
 * Feeds raw key, mouse, touch and axis events to a world's InputState and checks what game code
 * reads back through the static Input calls. Injected events wait until World::Step starts a
 * frame, so the tests alternate between injecting and stepping. Presses, releases, mouse motion
 * and pointer changes last one frame, while held keys, resting fingers and injected axes carry
 * over. The last test covers FingerIds by itself, without a world.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/FingerIds.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

struct InputTest : ::testing::Test {
    World world;
    // Bound from `world`, so it has to be declared after it. SetUp makes the same world current so
    // that the static calls read this state.
    InputState& in = world.Get<InputState>();
    void SetUp() override { world.MakeCurrent(); }
    // The 0.1 s step is part of the expected numbers: an axis that ramps at 3 per second moves 0.3
    // in one Frame.
    void Frame() { world.Step(0.1f); }
};

TEST_F(InputTest, KeyDownAndUpLastOneFrameHeldLastsUntilRelease) {
    in.InjectKey("e", true);
    EXPECT_FALSE(Input::GetKeyDown("e")) << "queued until the next frame";
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("e"));
    EXPECT_TRUE(Input::GetKey("E")) << "names ignore case";
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("e"));
    EXPECT_TRUE(Input::GetKey("e"));
    in.InjectKey("e", true);  // key repeat while held is not a new press
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("e"));
    in.InjectKey("e", false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("e"));
    EXPECT_FALSE(Input::GetKey("e"));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp("e"));

    // A tap inside one frame is still seen going down.
    in.InjectKey("escape", true);
    in.InjectKey("escape", false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKeyUp("escape"));
    EXPECT_FALSE(Input::GetKey("escape"));
    // A name that was never injected reads as not pressed and is no error.
    EXPECT_FALSE(Input::GetKeyDown("never pressed"));
}

TEST_F(InputTest, KeyAxesFromWasdAndArrows) {
    struct Case {
        // The second slot is nullptr when a case needs one key. Opposite keys cancel to 0, and a
        // diagonal gives 1 on both axes without being scaled to unit length.
        const char* keys[2];
        float h, v;
    } cases[] = {
        {{"d", nullptr}, 1, 0},     {{"left", nullptr}, -1, 0}, {{"w", nullptr}, 0, 1},
        {{"down", nullptr}, 0, -1}, {{"a", "d"}, 0, 0},         {{"w", "right"}, 1, 1},
    };
    for (const Case& c : cases) {
        for (const char* k : c.keys) {
            if (k) in.InjectKey(k, true);
        }
        Frame();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.h) << c.keys[0];
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.v) << c.keys[0];
        for (const char* k : c.keys) {
            if (k) in.InjectKey(k, false);
        }
        // One second without keys lets the smoothed axis get back to exactly 0, so the next case
        // does not start from this one's value.
        for (int i = 0; i < 10; ++i) Frame();
        EXPECT_EQ(Input::GetAxis("Horizontal"), 0) << "falls back to rest";
    }
}

TEST_F(InputTest, SmoothedAxisRampsAndSnapsThroughZeroOnReversal) {
    in.InjectKey("d", true);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);  // 3 per second over 0.1 s
    // Six frames in all: 0.3, 0.6, 0.9, then held at 1 instead of going on to 1.8.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    in.InjectKey("d", false);
    in.InjectKey("a", true);
    Frame();
    // Release and opposite press arrive in the same frame. The value drops from 1 to 0 and takes
    // one step from there, giving -0.3; ramping down from 1 would have given 0.7.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
    EXPECT_EQ(Input::GetAxis("horizontal"), 0) << "axis names are exact";
}

TEST_F(InputTest, MouseAxesAreThisFramesMotionTimesSensitivity) {
    in.InjectMouse({100, 100}, 0);
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0) << "the first position is no motion";
    in.InjectMouse({130, 90}, 0);
    in.InjectMouseMotion({10, 0});
    Frame();
    // Position change and raw motion add up before scaling: (30 + 10) * 0.1 = 4 across, and (90 -
    // 100) * 0.1 = -1 for Y.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 4.0f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.0f, 1e-5f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_TRUE(Input::mousePresent());

    // An injected axis keeps its value over frames until ReleaseAxis, unlike mouse motion, which
    // is gone after one. The name need not be a known axis, as "Custom" shows below.
    in.InjectAxis("Mouse X", 2.5f);  // the bot turns steadily
    Frame();
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 2.5f);
    in.ReleaseAxis("Mouse X");
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    in.InjectAxis("Custom", -1);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Custom"), -1);
}

TEST_F(InputTest, TouchesCarryPhasesDeltasAndLeaveAfterLifting) {
    in.InjectTouch(0, TouchPhase::Began, {10, 20});
    in.InjectTouch(1, TouchPhase::Began, {300, 40});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    in.InjectTouch(0, TouchPhase::Moved, {15, 20});
    // The delta runs from the last frame's (10, 20) to (25, 26), so it is (5, 0) + (10, 6) = (15,
    // 6).
    in.InjectTouch(0, TouchPhase::Moved, {25, 26});
    Frame();
    const Touch* t0 = in.FindTouch(0);
    ASSERT_TRUE(t0);
    EXPECT_EQ(t0->phase, TouchPhase::Moved);
    EXPECT_EQ(t0->delta, Vector2(15, 6)) << "moves within a frame add up";
    EXPECT_EQ(in.FindTouch(1)->phase, TouchPhase::Stationary);

    in.InjectTouch(0, TouchPhase::Ended, {25, 26});
    Frame();
    EXPECT_EQ(in.FindTouch(0)->phase, TouchPhase::Ended);
    Frame();
    // A lifted finger stays for the one frame that reports Ended. After that finger 1 is found at
    // index 0, so an index is no lasting name for a finger; fingerId is.
    EXPECT_EQ(in.FindTouch(0), nullptr);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1) << "out of range reads as no touch";

    in.InjectTouch(7, TouchPhase::Moved, {1, 1});  // never began: ignored
    Frame();
    EXPECT_EQ(in.FindTouch(7), nullptr);
}

TEST_F(InputTest, PointerChangesKeepPlatformOrderForTheEventSystem) {
    in.InjectTouch(0, TouchPhase::Began, {5, 5});
    in.InjectTouch(0, TouchPhase::Ended, {5, 5});
    in.InjectMouse({50, 60}, MouseLeft);
    // The second argument is the set of buttons held. Still held at a new place makes a Moved, and
    // the 0 below makes the Ended.
    in.InjectMouse({55, 60}, MouseLeft);
    in.InjectMouse({55, 60}, 0);
    Frame();
    const auto& c = in.pointerChanges();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].phase, TouchPhase::Began);
    EXPECT_EQ(c[1].phase, TouchPhase::Ended);
    EXPECT_EQ(c[2].pointerId, -1);
    EXPECT_EQ(c[2].phase, TouchPhase::Began);
    EXPECT_EQ(c[3].phase, TouchPhase::Moved);
    EXPECT_EQ(c[4].phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_TRUE(in.pointerChanges().empty());
}

TEST_F(InputTest, CursorRequestsAreKeptForTheApp) {
    // No frame is stepped here: cursor requests are stored at once, not queued like injected
    // input.
    Cursor::SetVisible(false);
    Cursor::SetLockState(CursorLockMode::Locked);
    EXPECT_FALSE(in.cursorVisible());
    EXPECT_EQ(in.cursorLockState(), CursorLockMode::Locked);
}

TEST(FingerIds, HandsOutTheLowestFreeIndex) {
    FingerIds ids;
    EXPECT_EQ(ids.Acquire(9001), 0);
    EXPECT_EQ(ids.Acquire(9005), 1);
    // Asking again for an id already held returns its index. Once 9001 is released its 0 goes to
    // the next newcomer, while 9005 keeps 1.
    EXPECT_EQ(ids.Acquire(9001), 0);
    EXPECT_EQ(ids.Release(9001), 0);
    EXPECT_EQ(ids.Find(9001), -1);
    EXPECT_EQ(ids.Acquire(9010), 0);
    EXPECT_EQ(ids.Release(1234), -1);
}

}  // namespace
