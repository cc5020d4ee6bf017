/*
 * Plays a real level from the menu, sends the game to the background so that a snapshot is
 * written, and checks when that snapshot is kept and what continuing from it restores. The
 * snapshot is a file named by ResumeKeeper, so the tests look both at the disk and at the menu's
 * continue button. Each trip through the menu replaces the level's objects, so after it everything
 * is fetched again through the Instance handles and not through earlier pointers.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/PauseRequest.h"
#include "engine/time/Time.h"
#include "game/hud/PausePanel.h"
#include "game/interaction/SavePlace.h"
#include "game/level/LevelController.h"
#include "game/level/MainMenu.h"
#include "game/level/PlayerOptions.h"
#include "game/level/ResumeKeeper.h"
#include "game/player/Character.h"
#include "tests/game/level/LevelPlayer.h"

namespace {

struct Resume : ::testing::Test, test::LevelPlayer {
    Resume() : LevelPlayer(0) {}
    std::filesystem::path File() { return world->Get<ResumeKeeper>().file(); }
    // The request only takes effect in the following step, so the snapshot can be looked for only
    // after this returns.
    void SendToBackground() {
        world->Get<engine::PauseRequest>().Request(engine::PauseReason::Background);
        Step();
    }
    // Really loads the menu, which ends the level in progress. A missing button is reported as a
    // test failure and also returned as false.
    bool MenuOffersContinue() {
        EXPECT_TRUE(scenes().LoadScene("Menu"));
        Step(2);
        auto* button = MainMenu::Instance ? MainMenu::Instance->ContinueButton.get() : nullptr;
        EXPECT_NE(button, nullptr);
        return button && button->gameObject().activeSelf();
    }
};

// How a level ends decides whether the snapshot survives it.
TEST_F(Resume, FinishingOrDyingRemovesTheSnapshotLeavingForTheMenuKeepsIt) {
    struct Case {
        const char* name;
        void (*end)(Resume&);
        bool kept;
    };
    const Case cases[] = {
        {"finished", [](Resume&) { LevelController::Instance->CompleteLevel(); }, false},
        {"killed", [](Resume& r) { r.character->ApplyDamage(2); }, false},
        {"back to the menu", [](Resume&) { PausePanel::Instance->ToMainMenu(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFromMenu(0);
        EXPECT_FALSE(std::filesystem::exists(File())) << "a fresh start keeps no old snapshot";
        Wait(1);
        SendToBackground();
        ASSERT_TRUE(std::filesystem::exists(File()));
        // Going to the background leaves the game paused, so it is resumed first and each ending
        // happens in a running level.
        PausePanel::Instance->Resume();
        Step();
        c.end(*this);
        Wait(0.5);
        EXPECT_EQ(std::filesystem::exists(File()), c.kept);
        EXPECT_EQ(MenuOffersContinue(), c.kept);
    }
}

TEST_F(Resume, TheMenusContinueBringsTheLevelBackPausedUnlessSwitchedOff) {
    StartFromMenu(0);
    Wait(2);
    // Half a unit from where the level put the player. A level that merely started afresh would
    // miss this spot by ten times the 0.05 tolerance used below.
    const engine::Vector3 at = character->transform().position() + engine::Vector3{0.5f, 0, 0};
    engine::GameObject* mark = world->CreateGameObject("Spot");
    mark->transform().SetPosition(at);
    character->Warp(mark->transform());
    Step();
    SendToBackground();

    // Switching the option off hides the button but leaves the snapshot alone: switching it on
    // again brings the button back without a new save.
    PlayerOptions::SetResume(false);
    EXPECT_FALSE(MenuOffersContinue());
    PlayerOptions::SetResume(true);
    ASSERT_TRUE(MenuOffersContinue());
    Wait(3.2);  // the menu fades in
    Tap(MainMenu::Instance->ContinueButton.get());
    Wait(1);
    ASSERT_NE(Character::Instance.get(), nullptr);
    EXPECT_NEAR(glm::distance(Character::Instance->transform().position(), at), 0, 0.05f);
    ASSERT_NE(PausePanel::Instance.get(), nullptr);
    EXPECT_TRUE(PausePanel::Instance->isShown());
    EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(Resume, APlayerHiddenWhenTheGameWasKilledIsHiddenThereAgainWithTheWayBackOut) {
    StartFromMenu(0);
    Wait(1);
    SavePlace* nearest = nullptr;
    for (SavePlace* place : world->FindObjectsOfType<SavePlace>()) {
        if (!nearest ||
            glm::distance(place->transform().position(), character->transform().position()) <
                glm::distance(nearest->transform().position(), character->transform().position())) {
            nearest = place;
        }
    }
    ASSERT_NE(nearest, nullptr);
    // Both the position and the name are copied before hiding, since the place itself belongs to a
    // scene that is about to be replaced. The name is what identifies its counterpart after the
    // reload.
    const engine::Vector3 stood = character->transform().position();
    const std::string placeName = nearest->gameObject().name();
    nearest->Interact();
    Step();
    ASSERT_NE(character->SavePlace(), nullptr);
    SendToBackground();

    ASSERT_TRUE(MenuOffersContinue());
    Wait(3.2);
    Tap(MainMenu::Instance->ContinueButton.get());
    Wait(1);
    Character* back = Character::Instance.get();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->SavePlace(), nullptr);
    EXPECT_EQ(back->SavePlace()->gameObject().name(), placeName);
    EXPECT_TRUE(back->isOneShot());
    // The level comes back paused, so it must be resumed before the player can leave the hiding
    // place.
    PausePanel::Instance->Resume();
    back->SavePlace()->CancelInteract();
    Step();
    EXPECT_NEAR(glm::distance(back->transform().position(), stood), 0, 0.05f) << "out where they went in";
}

}  // namespace
