// Debug staging of a level for pictures: the spot and moment texts, and each moment on the
// shipped game scene.
#include <gtest/gtest.h>

#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "engine/time/Time.h"
#include "game/enemies/ChaseEnemyState.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/hud/MainGamePanel.h"
#include "game/level/DebugStage.h"
#include "game/level/DirectStart.h"
#include "game/level/EndLevelPanel.h"
#include "game/level/SceneLoader.h"
#include "game/player/Character.h"
#include "game/tutorial/TutorialPanel.h"
#include "tests/support/ContentWorld.h"

TEST(DebugStage, ReadsSpotsAndMomentsAndSaysWhatIsWrong) {
    // The defaults are what the parser must leave for parts the text omits: the middle of the room
    // and no turn.
    struct Case {
        const char* text;
        bool ok;
        const char* room = "";
        engine::Vector3 position{0};
        engine::Vector2 uv{0.5f};
        float yaw = 0, pitch = 0;
    };
    // A spot is either a room name, optionally with two fractions from 0 to 1, or three
    // coordinates; yaw and pitch may follow the numbers. The refused rows break one rule each,
    // such as a fraction of 1.5, an empty name, a missing number or one too many.
    for (const Case& c : {
             Case{"Kitchen", true, "Kitchen", {0, 0, 0}, {0.5f, 0.5f}, 0, 0},
             Case{"Dining Room:0.2,0.8", true, "Dining Room", {0, 0, 0}, {0.2f, 0.8f}, 0, 0},
             Case{"Hall:0,1,-90,15", true, "Hall", {0, 0, 0}, {0, 1}, -90, 15},
             Case{"1.5,0,-3", true, "", {1.5f, 0, -3}, {0.5f, 0.5f}, 0, 0},
             Case{"-2,3.1,4,180,-10", true, "", {-2, 3.1f, 4}, {0.5f, 0.5f}, 180, -10},
             Case{"Hall:1.5,0.5", false},
             Case{"Hall:0.5", false},
             Case{"Hall:0.5,x", false},
             Case{":0.5,0.5", false},
             Case{"1,2", false},
             Case{"1,2,3,4,5,6", false},
             Case{"1,nan,3", false},
             Case{"1,,3", false},
         }) {
        SCOPED_TRACE(c.text);
        // Fresh for each row, so a value left from the row before can't pass for a default.
        DebugSpot spot;
        // The parser returns the reason for a refusal, and an empty string means success.
        const std::string why = ParseDebugSpot(c.text, spot);
        EXPECT_EQ(why.empty(), c.ok) << why;
        if (!c.ok) {
            continue;
        }
        EXPECT_EQ(spot.room, c.room);
        EXPECT_EQ(spot.position, c.position);
        EXPECT_EQ(spot.uv, c.uv);
        EXPECT_EQ(spot.yaw, c.yaw);
        EXPECT_EQ(spot.pitch, c.pitch);
    }
    DebugAction action = DebugAction::None;
    EXPECT_TRUE(ParseDebugAction("chase", action).empty());
    EXPECT_EQ(action, DebugAction::Chase);
    EXPECT_TRUE(ParseDebugAction("door", action).empty());
    EXPECT_EQ(action, DebugAction::Door);
    EXPECT_TRUE(ParseDebugAction("background", action).empty());
    EXPECT_EQ(action, DebugAction::Background);
    // Words are matched by case, and the refusal lists the accepted ones.
    EXPECT_NE(ParseDebugAction("Chase", action).find("hide, chase, end, look, door, background or debrief"),
              std::string::npos);
}

namespace {
// The level comes up behind its panel first, so spots can be taken from the player's start.
struct StagedLevel : test::ContentWorld {
    // A constructor can't use the ASSERT macros, which return from the function, so failures are
    // recorded with EXPECT and a missing character leaves start at zero.
    StagedLevel() {
        std::string error;
        EXPECT_TRUE(StartLevelThroughLoader(*world, 0, error)) << error;
        // Waits at most 300 steps for the continue button to become usable but doesn't press it,
        // so the level stays behind its panel.
        for (int i = 0;
             i < 300 && !(SceneLoader::Instance && SceneLoader::Instance->ContinueButton->interactable); ++i)
            Step();
        EXPECT_NE(Character::Instance.get(), nullptr);
        // The character's position is one unit above the feet, while spots are given by the feet.
        start = Character::Instance ? Character::Instance->transform().position() - engine::Vector3{0, 1, 0}
                                    : engine::Vector3{0};
    }
    // Asks for the staging and steps until it reports done, giving up after 300 steps. A failed
    // ASSERT here leaves only this helper; the calling test goes on.
    void Stage(std::optional<DebugSpot> spot, DebugAction action) {
        world->Get<DebugStage>().Ask(spot, action);
        for (int i = 0; i < 300 && !world->Get<DebugStage>().done(); ++i) Step();
        ASSERT_TRUE(world->Get<DebugStage>().done());
        Step();
    }
    engine::Vector3 start{0};  ///< the player's feet at the level's start
};
// The room stays empty, as the parser leaves it for a spot given by coordinates.
DebugSpot At(engine::Vector3 feet, float yaw) {
    DebugSpot spot;
    spot.position = feet;
    spot.yaw = yaw;
    return spot;
}
}  // namespace

TEST(DebugStage, ClosesThePanelPutsThePlayerAtTheSpotAndKeepsTheTutorialQuiet) {
    StagedLevel w;
    // Time stands still behind the panel; the scale of 1 after staging shows that the level runs.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // Half a unit on each axis is more than the 0.2 tolerance below, so a player left at the start
    // would fail.
    const engine::Vector3 feet = w.start + engine::Vector3{0.5f, 0, 0.5f};
    w.Stage(At(feet, 90), DebugAction::None);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    const engine::Vector3 at = Character::Instance->transform().position();
    EXPECT_NEAR(at.x, feet.x, 0.2f);
    EXPECT_NEAR(at.z, feet.z, 0.2f);
    // A yaw of 90 turns forward from +z to +x. The tolerance of 0.05 allows about 18 degrees.
    EXPECT_NEAR(Character::Instance->transform().forward().x, 1, 0.05f);
    for (const TutorialStep& step : w.world->FindObjectOfType<TutorialPanel>(true)->TutorialSteps) {
        EXPECT_FALSE(step.Panel->activeSelf()) << static_cast<int>(step.Type);
    }
}

TEST(DebugStage, StagesTheMonstersRunTheHidingAndTheEndPanel) {
    {
        // Each moment gets its own block and so a new level, because staging changes the player,
        // the monster and the panels.
        StagedLevel w;
        w.Stage(std::nullopt, DebugAction::Chase);
        ASSERT_NE(EnemyController::Instance.get(), nullptr);
        // at(0) throws on an empty list, where plain indexing would be undefined.
        Enemy* monster = EnemyController::Instance->Enemies.at(0).get();
        EXPECT_NE(dynamic_cast<Assets::Scripts::Enemies::ChaseEnemyState*>(monster->CurrentState()), nullptr);
        EXPECT_LT(glm::distance(monster->transform().position(), Character::Instance->transform().position()),
                  7.f);
    }
    {
        StagedLevel w;
        // Puts a cupboard within 1.5 units of the start before staging, so the hide moment has a
        // place close by.
        engine::Instantiate(engine::Resources::Load(*w.world, "Prefabs/Cupboard"),
                            w.start + engine::Vector3{1.5f, 0, 0}, engine::Quaternion{1, 0, 0, 0});
        w.Stage(std::nullopt, DebugAction::Hide);
        w.Wait(1);
        EXPECT_NE(Character::Instance->SavePlaceType(), SavePlaceType::NotSavePlace);
    }
    {
        StagedLevel w;
        w.Stage(std::nullopt, DebugAction::Look);
        ASSERT_NE(MainGamePanel::Instance.get(), nullptr);
        // Unlike the other moments, look keeps the loading panel up and the game's own panel
        // hidden.
        EXPECT_FALSE(MainGamePanel::Instance->gameObject().activeInHierarchy());
        EXPECT_TRUE(SceneLoader::Instance->gameObject().activeInHierarchy());
    }
    {
        StagedLevel w;
        w.Stage(std::nullopt, DebugAction::End);
        ASSERT_NE(EndLevelPanel::Instance.get(), nullptr);
        EXPECT_TRUE(EndLevelPanel::Instance->isShown());
    }
}
