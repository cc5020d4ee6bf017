// The bot's fingers reach the game only as platform touches: the joystick walks the player,
// the look pad turns the view, both stop when the finger lifts.

#include <gtest/gtest.h>

#include <cmath>

#include "app/LevelNumbers.h"
#include "autoplay/AutoplayDriver.h"
#include "autoplay/TouchFingers.h"
#include "engine/input/InputState.h"
#include "engine/ui/RectTransform.h"
#include "game/input/InputSystem.h"
#include "game/input/Joystick.h"
#include "game/input/TouchPad.h"
#include "game/player/Character.h"
#include "tests/support/ContentWorld.h"

namespace {

struct Fingers : test::ContentWorld {
    Fingers() {
        // The type is forced before the scene loads, so its objects start under mobile input; the
        // destructor clears it with nullopt.
        world->Get<InputSpace::InputSystem>().SetForcedInputType(InputSpace::InputType::Mobile);
        // EXPECT_ because gtest's ASSERT_ macros return from a void function and do not compile in
        // a constructor.
        EXPECT_TRUE(scenes().LoadScene("MonsterFixture"));
        Step(5);
        stick = world->FindObjectOfType<InputSpace::Joystick>()->GetComponent<engine::RectTransform>();
        pad = world->FindObjectOfType<InputSpace::TouchPad>()->GetComponent<engine::RectTransform>();
    }
    ~Fingers() { world->Get<InputSpace::InputSystem>().SetForcedInputType(std::nullopt); }
    // Flushes before stepping, so the touches a test has just asked for are there when the game
    // runs its frame.
    void Frame() {
        fingers.Flush();
        Step();
    }
    float Axis(const char* name) const { return world->Get<InputSpace::InputSystem>().GetAxis(name); }
    // Heading in degrees, 0 along +Z and 90 along +X. atan2 jumps from 180 to -180, so a
    // difference of two headings has to be wrapped.
    float Yaw() const {
        const engine::Vector3 f = Character::Instance->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    // The base class is built before this initialiser runs, so world already exists here, and it
    // outlives the fingers.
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
    // {1, 1} has length sqrt(2), but the stick gives no more than unit strength: 1 / sqrt(2) =
    // 0.707 on each axis.
    EXPECT_NEAR(w.Axis("Vertical"), std::sqrt(0.5f), 1e-3);
    EXPECT_NEAR(w.Axis("Horizontal"), std::sqrt(0.5f), 1e-3);
    const engine::Vector3 moved = Character::Instance->transform().position() - start;
    // The walk goes diagonally, so only its part along the starting forward counts; sliding
    // sideways alone would give 0.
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
        // 40 frames of 3 degrees ask for 120; the test takes 60 to 150, as it is after the
        // direction and rough size, not an exact angle.
        w.fingers.Look(3, 0, *w.pad, 0.3f, 0.1f);  // 3 degrees a frame
        w.Frame();
    }
    // Wraps the difference into -180 to 180: from 170 to -70 the raw -240 becomes a right turn of
    // 120.
    const float turned = std::remainder(w.Yaw() - before, 360.f);
    EXPECT_GT(turned, 60);
    EXPECT_LT(turned, 150);
    // No Look call comes before these two frames, so the finger stays down without moving.
    w.Frame();
    w.Frame();
    EXPECT_EQ(w.Axis("Mouse X"), 0) << "a resting finger turns nothing";
}

TEST(LevelNumbers, CountFromOneAndStayInRange) {
    struct Case {
        const char* text;
        bool ok;
        bool all;
        std::vector<int> indices;  // 0-based, as the game keeps them
    };
    // A game of seven levels.
    const Case cases[] = {
        {"all", true, true, {}},   {"1", true, false, {0}},    {"1,3,7", true, false, {0, 2, 6}},
        {"0", false, false, {}},   {"8", false, false, {}},    {"3,8", false, false, {}},
        {"", false, false, {}},    {"1,", false, false, {}},   {"-1", false, false, {}},
        {"one", false, false, {}}, {"2 ,3", false, false, {}}, {"ALL", false, false, {}},
    };
    for (const Case& c : cases) {
        // Fresh outputs for each case, so no result can pass on what an earlier one left behind.
        std::vector<int> indices;
        bool all = false;
        std::string error;
        EXPECT_EQ(app::ParseLevelList(c.text, 7, indices, all, error), c.ok) << c.text;
        // On a refusal only the error text is checked; indices and all are left open.
        if (c.ok) {
            EXPECT_EQ(all, c.all) << c.text;
            EXPECT_EQ(indices, c.indices) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
    // A single --level: the same numbers, and a refusal names the range.
    int index = -1;
    std::string error;
    EXPECT_TRUE(app::ParseLevelNumber("7", 7, index, error));
    EXPECT_EQ(index, 6);
    EXPECT_FALSE(app::ParseLevelNumber("0", 7, index, error));
    EXPECT_EQ(error, "no level 0: the game has levels 1 to 7");
    EXPECT_FALSE(app::ParseLevelNumber("8", 7, index, error));
    EXPECT_EQ(error, "no level 8: the game has levels 1 to 7");
    // The shipped content's list is where the range comes from.
    EXPECT_GT(app::LevelCount(STILLHOUSE_CONTENT_DIR), 0);
    EXPECT_EQ(app::LevelCount("/nonexistent"), 0);
}

}  // namespace
