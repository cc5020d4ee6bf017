// The shipped first level, headless: the tutorial, a room door, a trap and the heartbeat as a
// player meets them walking from the start through the house. Where things stand comes from the
// level (its first goal, the traps laid, its monster), not from positions written here.

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "game/enemies/Door.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/HeartbeatController.h"
#include "game/hazards/Trap.h"
#include "game/hud/MainGamePanel.h"
#include "game/level/PlayerData.h"
#include "game/tutorial/TutorialPanel.h"
#include "tests/game/level/LevelPlayer.h"

namespace {

using Assets::Scripts::Enviroment::Door;

struct FirstLevel : test::LevelPlayer {
    FirstLevel() : LevelPlayer(0, /*ghost=*/false) {
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::LevelToStartKey, 0);
        EXPECT_TRUE(scenes().LoadScene("Development_scene"));
        Step(5);
        character = Character::Instance.get();
    }
    bool Shown(TutorialType type) {
        for (const TutorialStep& step : world->FindObjectOfType<TutorialPanel>(true)->TutorialSteps) {
            if (step.Type == type) {
                return step.Panel && step.Panel->activeSelf();
            }
        }
        return false;
    }
    /// Shown at some moment (the walk taps each panel away a moment later).
    bool WasShown(TutorialType type) {
        for (const TutorialStep& step : world->FindObjectOfType<TutorialPanel>(true)->TutorialSteps) {
            if (step.Type == type) {
                return step.WasShown;
            }
        }
        return false;
    }
};

TEST(FirstLevelOfTheShippedScene, TutorialDoorTrapAndHeartbeatAsThePlayerMeetsThem) {
    FirstLevel w;
    ASSERT_NE(w.character, nullptr);
    ASSERT_NE(TutorialHelper::Instance, nullptr);
    EXPECT_TRUE(w.Shown(TutorialType::Rotate));

    // Keyboard play teaches itself: look with the mouse, then walk.
    auto& input = w.world->Get<engine::InputState>();
    engine::Cursor::SetVisible(false);
    input.InjectMouseMotion({30, 0});
    w.Step(3);
    EXPECT_TRUE(w.Shown(TutorialType::Movement));
    input.InjectKey("w", true);
    w.Step(20);
    input.InjectKey("w", false);
    w.Wait(3.5);
    EXPECT_TRUE(w.Shown(TutorialType::MainTarget));

    // The nearest room door opens for the player walking up to it.
    std::vector<Door*> doors = w.world->FindObjectsOfType<Door>();
    ASSERT_FALSE(doors.empty());
    Door* door = doors.front();
    for (Door* d : doors) {
        if (glm::distance(d->transform().position(), w.character->transform().position()) <
            glm::distance(door->transform().position(), w.character->transform().position())) {
            door = d;
        }
    }
    EXPECT_FALSE(w.WalkTo(door->transform().position(), [&] { return door->isOpen(); }));
    EXPECT_TRUE(door->isOpen());

    // A trap on the floor catches a player who walks onto it, and lets go.
    std::vector<Trap*> traps = w.world->FindObjectsOfType<Trap>();
    ASSERT_FALSE(traps.empty());
    Trap* trap = traps.front();
    EXPECT_FALSE(w.WalkTo(trap->transform().position(), [&] { return trap->isTrapped(); }));
    ASSERT_TRUE(trap->isTrapped());
    EXPECT_FALSE(w.character->CanMove());
    w.Wait(2.3);
    EXPECT_TRUE(w.character->CanMove());
    EXPECT_FALSE(trap->gameObject().activeInHierarchy()) << "freed; the trap is gone";

    // Toward the monster: the heart starts beating as it comes within reach.
    Enemy* monster = w.world->FindObjectOfType<Enemy>();
    ASSERT_NE(monster, nullptr);
    HeartbeatController* heart = w.world->FindObjectOfType<HeartbeatController>();
    ASSERT_NE(heart, nullptr);
    EXPECT_FALSE(w.WalkTo(monster->transform().position(), [&] { return heart->isBeating(); }))
        << "walking distance " << heart->RealDistance;
    EXPECT_TRUE(heart->isBeating());
    w.Step(5);
    EXPECT_TRUE(w.WasShown(TutorialType::Heart));
}

}  // namespace

// The goal panel points at the goal line: the line stays up while the panel is, long after a
// message of its own would have faded, and goes its usual time after the panel is closed.
TEST(FirstLevelOfTheShippedScene, TheGoalLineStaysWhileItsTutorialPanelPointsAtIt) {
    FirstLevel w;
    auto& input = w.world->Get<engine::InputState>();
    engine::Cursor::SetVisible(false);
    input.InjectMouseMotion({30, 0});
    w.Step(3);
    input.InjectKey("w", true);
    w.Step(20);
    input.InjectKey("w", false);
    w.Wait(3.5);
    ASSERT_TRUE(w.Shown(TutorialType::MainTarget));
    ASSERT_NE(MainGamePanel::Instance, nullptr);
    const engine::Text* goal = MainGamePanel::Instance->GoalText.get();
    ASSERT_NE(goal, nullptr);
    w.Wait(6);
    EXPECT_FLOAT_EQ(goal->color.a, 1);
    input.InjectKey("return", true);
    w.Step();
    input.InjectKey("return", false);
    w.Wait(3.5);
    EXPECT_FALSE(w.Shown(TutorialType::MainTarget));
    EXPECT_LT(goal->color.a, 0.05f);
}
