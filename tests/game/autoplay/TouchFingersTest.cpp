// The bot's fingers reach the game only as platform touches: the joystick walks the player,
// the look pad turns the view, both stop when the finger lifts.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/InputState.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/autoplay/TouchFingers.h"
#include "game/input/InputSystem.h"
#include "game/input/Joystick.h"
#include "game/input/TouchPad.h"
#include "game/player/Character.h"
#include "tests/game/level/FlowWorld.h"

namespace {

// Runs MonsterFixture with touch input forced on. The constructor loads the scene, steps it, then
// looks up the two touch areas. A test checks them with ASSERT itself, because ASSERT cannot be
// used in a constructor.
struct Fingers : test::FlowWorld {
    Fingers() {
        world->Get<InputSpace::InputSystem>().SetForcedInputType(InputSpace::InputType::Mobile);
        EXPECT_TRUE(scenes().LoadScene("MonsterFixture"));
        Step(5);
        stick = world->FindObjectOfType<InputSpace::Joystick>()->GetComponent<engine::RectTransform>();
        pad = world->FindObjectOfType<InputSpace::TouchPad>()->GetComponent<engine::RectTransform>();
    }
    // Undoes the forced input type set in the constructor.
    ~Fingers() { world->Get<InputSpace::InputSystem>().SetForcedInputType(std::nullopt); }
    // Flush comes before Step, so what the test asked of the fingers is sent ahead of the game
    // frame that should react to it.
    void Frame() {
        fingers.Flush();
        Step();
    }
    float Axis(const char* name) const { return world->Get<InputSpace::InputSystem>().GetAxis(name); }
    // Heading in degrees around the vertical axis: facing +z gives 0, facing +x gives 90. The
    // result wraps at 180.
    float Yaw() const {
        const engine::Vector3 f = Character::Instance->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    autoplay::TouchFingers fingers{world->Get<engine::InputState>()};
    engine::RectTransform* stick = nullptr;
    engine::RectTransform* pad = nullptr;
};

TEST(TouchFingers, TheStickWalksThePlayerAndStopsWhenTheFingerLifts) {
    Fingers w;
    ASSERT_NE(w.stick, nullptr);
    ASSERT_NE(Character::Instance.get(), nullptr);
    const engine::Vector3 start = Character::Instance->transform().position();
    const engine::Vector3 forward = Character::Instance->transform().forward();
    for (int i = 0; i < 60; ++i) {         // a second at walking pace
        w.fingers.Move({1, 1}, *w.stick);  // forward and to the right: full strength both ways
        w.Frame();
    }
    // A full diagonal push is held to length 1, so each axis reads about 0.707 and not 1.
    EXPECT_NEAR(w.Axis("Vertical"), std::sqrt(0.5f), 1e-3);
    EXPECT_NEAR(w.Axis("Horizontal"), std::sqrt(0.5f), 1e-3);
    const engine::Vector3 moved = Character::Instance->transform().position() - start;
    // Projects the movement on the starting heading, so the sideways part of the diagonal walk
    // does not count.
    EXPECT_GT(glm::dot(moved, forward), 0.3f);

    w.fingers.StopMoving();
    w.Frame();
    w.Frame();
    EXPECT_EQ(w.Axis("Vertical"), 0);
    EXPECT_EQ(w.Axis("Horizontal"), 0);
}

TEST(TouchFingers, ThePadTurnsTheViewRightAndTheTurnEndsWithTheDrag) {
    Fingers w;
    ASSERT_NE(w.pad, nullptr);
    const float before = w.Yaw();
    for (int i = 0; i < 40; ++i) {
        w.fingers.Look(3, 0, *w.pad, 0.3f, 0.1f);  // 3 degrees a frame
        w.Frame();
    }
    // The remainder brings the difference back into -180 to 180. From 170 to -70 the plain
    // difference is -240, which becomes 120, the real turn.
    const float turned = std::remainder(w.Yaw() - before, 360.f);
    // 40 frames of 3 degrees ask for 120, and the bounds leave room for a view that lags or
    // overshoots.
    EXPECT_GT(turned, 60);
    EXPECT_LT(turned, 150);
    w.Frame();
    w.Frame();
    EXPECT_EQ(w.Axis("Mouse X"), 0) << "a resting finger turns nothing";
}

TEST(AutoplayOptions, LevelsFromTheCommandLine) {
    struct Case {
        const char* text;
        bool ok;
        bool all;
        std::vector<int> levels;
    };
    // Spaces, a trailing comma, a negative number and capital letters are all refused.
    const Case cases[] = {
        {"all", true, true, {}},   {"0", true, false, {0}},    {"0,1,6", true, false, {0, 1, 6}},
        {"", false, false, {}},    {"1,", false, false, {}},   {"-1", false, false, {}},
        {"one", false, false, {}}, {"2 ,3", false, false, {}}, {"ALL", false, false, {}},
    };
    for (const Case& c : cases) {
        autoplay::AutoplayOptions options;
        std::string error;
        EXPECT_EQ(autoplay::ParseLevels(c.text, options, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(options.allLevels, c.all) << c.text;
            EXPECT_EQ(options.levels, c.levels) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

}  // namespace
