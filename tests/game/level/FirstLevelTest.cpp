// The shipped first level, headless: the tutorial, the room door, a trap and the heartbeat as a
// player meets them walking from the start into the monster's wing.

#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "engine/input/Input.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "game/enemies/Door.h"
#include "game/enemies/HeartbeatController.h"
#include "game/hazards/Trap.h"
#include "game/input/InputSystem.h"
#include "game/level/PlayerData.h"
#include "game/player/Character.h"
#include "game/tutorial/TutorialPanel.h"

namespace {

using Assets::Scripts::Enviroment::Door;

struct FirstLevel : test::FlowWorld {
    FirstLevel() {
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::LevelToStartKey, 0);
        world->Get<InputSpace::InputSystem>().SetForcedInputType(InputSpace::InputType::Standalone);
        EXPECT_TRUE(scenes().LoadScene("Development_scene"));
        Step(5);
        character = Character::Instance.get();
    }
    // Carries the player along the floor, a step a frame, as walking would.
    void WalkTo(engine::Vector3 to, float speed = 4) {
        engine::Vector3 at = character->transform().position();
        to.y = at.y;
        const int frames = static_cast<int>(glm::distance(at, to) / speed * 60) + 1;
        for (int i = 1; i <= frames; ++i) {
            character->transform().SetPosition(at + (to - at) * (static_cast<float>(i) / frames));
            Step();
        }
    }
    bool Shown(TutorialType type) {
        for (const TutorialStep& step : world->FindObjectOfType<TutorialPanel>(true)->TutorialSteps) {
            if (step.Type == type) {
                return step.Panel && step.Panel->activeSelf();
            }
        }
        return false;
    }
    Character* character = nullptr;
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

    // A trap on the first level's floor catches a player who walks onto it.
    std::vector<Trap*> traps = w.world->FindObjectsOfType<Trap>();
    ASSERT_EQ(traps.size(), 2u);
    w.WalkTo(traps[0]->transform().position());
    w.Step(3);
    EXPECT_TRUE(traps[0]->isTrapped());
    w.Wait(2.3);
    EXPECT_FALSE(traps[0]->gameObject().activeInHierarchy()) << "freed; the trap is gone";

    // The room door opens for the player walking through it.
    Door* door = w.world->FindObjectOfType<Door>();
    ASSERT_NE(door, nullptr);
    w.WalkTo({-8, 0, 0});
    w.WalkTo({-6, 0, 0});
    EXPECT_TRUE(door->isOpen());

    // Into the far wing: the heart starts beating as the monster comes within reach.
    HeartbeatController* heart = w.world->FindObjectOfType<HeartbeatController>();
    ASSERT_NE(heart, nullptr);
    w.WalkTo({-3, 0, 0});
    w.WalkTo({4, 0, 0});
    w.Step(5);
    EXPECT_TRUE(heart->isBeating()) << "walking distance " << heart->RealDistance;
    EXPECT_TRUE(w.Shown(TutorialType::Heart));
}

}  // namespace
