// Synthetic SDL events through the mapper into a world's input state; no display needed.
#include <gtest/gtest.h>

#include "app/window/SdlInputMapper.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/PauseRequest.h"

using namespace engine;
using namespace app;

namespace {

// Events are built by the static helpers, handed to a mapper together with `input`, and read back
// only after Frame, because presses, releases and motion are judged per frame.
struct Mapping : ::testing::Test {
    World world;
    // Bound to the world's own input state, so it must stay declared after `world`: members
    // initialise in declaration order.
    InputState& input = world.Get<InputState>();

    void SetUp() override { world.MakeCurrent(); }

    static SDL_Event Key(SDL_Scancode sc, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event Button(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        // Zeroing leaves `which` at 0, which differs from SDL_TOUCH_MOUSEID, so the event counts
        // as a real mouse until a test overwrites that field.
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Motion(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        return e;
    }
    // SDL gives finger positions as fractions of the window, so x and y run from 0 to 1 here,
    // unlike the whole window points the mouse helpers take.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    void Frame() { world.Step(1.0f / 60.0f); }
};

TEST_F(Mapping, KeysArriveByLowerCaseNameAndDriveTheMoveAxes) {
    SdlInputMapper m(InputMode::Keyboard);
    m.Handle(Key(SDL_SCANCODE_D, true), input);
    // An arrow key feeds the vertical axis while a letter feeds the horizontal one, so both sorts
    // of binding are covered in one frame.
    m.Handle(Key(SDL_SCANCODE_UP, true), input);
    Frame();
    EXPECT_TRUE(input.GetKeyDown("d"));
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1);
    // SDL resends a held key as further key-down events with `repeat` set. The key must stay held
    // without a second down edge.
    m.Handle(Key(SDL_SCANCODE_D, true, /*repeat=*/true), input);
    Frame();
    EXPECT_TRUE(input.GetKey("d"));
    EXPECT_FALSE(input.GetKeyDown("d")) << "auto-repeat is not a new press";
    m.Handle(Key(SDL_SCANCODE_D, false), input);
    // D goes up and E goes down before the same frame, so both edges must survive side by side,
    // and the axis falls back to 0 once D is released.
    m.Handle(Key(SDL_SCANCODE_E, true), input);
    Frame();
    EXPECT_TRUE(input.GetKeyUp("d"));
    EXPECT_TRUE(input.GetKeyDown("e"));
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0);
    EXPECT_EQ(SdlInputMapper::KeyName(SDL_SCANCODE_LSHIFT), "left shift");
}

TEST_F(Mapping, PlatformKeysAndWindowEventsBecomeActions) {
    SdlInputMapper m(InputMode::Keyboard);
    // One row holds an event and the whole action expected from it. The flags that stay false
    // matter as much as the true one: the release of Escape must not ask for a second pause.
    struct Case {
        SDL_Event event;
        bool quit, pause, fullscreen, screenshot;
        PauseReason reason;
    } cases[] = {
        {Key(SDL_SCANCODE_ESCAPE, true), false, true, false, false, PauseReason::Escape},
        {Key(SDL_SCANCODE_ESCAPE, false), false, false, false, false, PauseReason::Escape},
        {Key(SDL_SCANCODE_F11, true), false, false, true, false, PauseReason::Escape},
        {Key(SDL_SCANCODE_F12, true), false, false, false, true, PauseReason::Escape},
        {Window(SDL_WINDOWEVENT_FOCUS_LOST), false, true, false, false, PauseReason::FocusLost},
        {Window(SDL_WINDOWEVENT_MINIMIZED), false, true, false, false, PauseReason::Background},
        {Window(SDL_WINDOWEVENT_CLOSE), true, false, false, false, PauseReason::Escape},
    };
    for (const Case& c : cases) {
        // The action comes straight back from Handle, so no frame has to run before it is checked.
        const PlatformAction a = m.Handle(c.event, input);
        EXPECT_EQ(a.quit, c.quit);
        EXPECT_EQ(a.pause, c.pause);
        // The reason means something only when a pause is asked for; in the other rows Escape
        // merely fills the column.
        if (c.pause) {
            EXPECT_EQ(a.pauseReason, c.reason);
        }
        EXPECT_EQ(a.toggleFullscreen, c.fullscreen);
        EXPECT_EQ(a.screenshot, c.screenshot);
    }
    // SDL_QUIT is an event type of its own, not a window event, so it is built by hand and must
    // lead to the same quit as closing the window.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(m.Handle(quit, input).quit);
}

TEST_F(Mapping, InTouchModeTheMouseIsOneFingerWithBottomLeftPixels) {
    SdlInputMapper m(InputMode::Touch);
    m.SetSizes(400, 300, 800, 600);  // a high-DPI window: two pixels per point
    m.Handle(Button(true, 100, 50), input);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // Points become pixels and y is flipped: x is 100 * 2 = 200, and y is 600 - 50 * 2 = 500.
    EXPECT_EQ(input.GetTouch(0).position, Vector2(200, 500));
    m.Handle(Motion(110, 50, 10, 0), input);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The delta is scaled like the position: 10 points are 20 pixels.
    EXPECT_EQ(input.GetTouch(0).delta, Vector2(20, 0));
    EXPECT_FALSE(input.GetMouseButton(0)) << "the mouse is not also a mouse pointer";
    m.Handle(Button(false, 110, 50), input);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is still listed in the frame that reports its end, and is gone one frame
    // later.
    Frame();
    EXPECT_EQ(input.touchCount(), 0);

    // Losing focus mid-drag cancels the finger instead of leaving it held for ever.
    m.Handle(Button(true, 10, 10), input);
    // No button release follows, so only the focus event can end this touch. Two frames are run
    // because a finished touch may still be listed in the first.
    m.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST), input);
    Frame();
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(Mapping, RealFingersGetSmallStableIdsAndTheirMouseCopiesAreIgnored) {
    SdlInputMapper m(InputMode::Touch);
    m.SetSizes(100, 100, 100, 100);
    m.SetTouchScreen(true);
    m.Handle(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f), input);
    m.Handle(Finger(SDL_FINGERDOWN, 9002, 0.75f, 0.75f), input);
    // SDL can also report a finger as a mouse press marked with SDL_TOUCH_MOUSEID. Counting this
    // copy would make three touches out of two fingers.
    SDL_Event copy = Button(true, 25, 25);
    copy.button.which = SDL_TOUCH_MOUSEID;
    m.Handle(copy, input);
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    // 0.25 of 100 pixels is 25 across; down the window it is 25 from the top, so 100 - 25 = 75
    // from the bottom.
    EXPECT_EQ(input.GetTouch(0).position, Vector2(25, 75));
    EXPECT_FALSE(input.GetMouseButton(0));
    m.Handle(Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f), input);
    // The first frame reports the lift and the second drops the touch, which frees id 0 before the
    // next finger lands.
    Frame();
    Frame();
    m.Handle(Finger(SDL_FINGERDOWN, 9003, 0.5f, 0.5f), input);
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    // Finger 9002 keeps id 1 and moves up to index 0, so the new finger is at index 1 with id 0.
    // An index is not an id: follow a finger by its fingerId.
    EXPECT_EQ(input.GetTouch(1).fingerId, 0) << "the lifted finger's id is reused";
}

TEST_F(Mapping, KeyboardModeLooksWithCapturedMotionOrTheFreeCursor) {
    SdlInputMapper m(InputMode::Keyboard);
    m.SetSizes(200, 100, 200, 100);
    m.SetCaptured(true);
    // The position stays at 0, 0, so only the relative motion can move the view. SDL's y grows
    // downwards, hence -4 comes out as +4 on the axis.
    m.Handle(Motion(0, 0, 10, -4), input);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse X"), 10 * input.mouseSensitivity);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse Y"), 4 * input.mouseSensitivity) << "moving up looks up";
    Frame();
    // Motion belongs to the frame it arrived in; a frame without events must read 0, or the view
    // would keep turning.
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse X"), 0);

    m.SetCaptured(false);  // the game showed the cursor: buttons click UI
    m.Handle(Button(true, 20, 10), input);
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // With equal point and pixel sizes only the flip remains: 100 - 10 = 90.
    EXPECT_EQ(input.mousePosition(), Vector2(20, 90));
}

TEST(PauseRequests, ReachListenersInsideTheNextFrame) {
    World world;
    world.MakeCurrent();
    auto& pause = world.Get<PauseRequest>();
    std::vector<PauseReason> heard;
    const int handle = pause.Subscribe([&](PauseReason r) { heard.push_back(r); });
    pause.Request(PauseReason::FocusLost);
    // Request only queues. Listeners are called from inside the next Step, not from within the
    // caller's code.
    EXPECT_TRUE(heard.empty());
    world.Step(1.0f / 60);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], PauseReason::FocusLost);
    pause.Unsubscribe(handle);
    pause.Request(PauseReason::Escape);
    world.Step(1.0f / 60);
    EXPECT_EQ(heard.size(), 1u);
    // The second request counts as delivered although nobody was subscribed any more, so this
    // counts requests handled and not listeners called.
    EXPECT_EQ(pause.delivered(), 2);
}

}  // namespace
