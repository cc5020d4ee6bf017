/*
 * Runs one continuous session on a fresh profile: the menu, level 0 to its exit, the end panel,
 * level 1, a death and restart, a second death and the menu again. GameFlow drives the scenes with
 * taps and waits and leaves the walking to LevelPlayer. The stages share one world and one stored
 * progress, so their order matters: the best time copied after level 0 is what the menu must show
 * at the end.
 */
#include <gtest/gtest.h>

#include "engine/text/Localization.h"
#include "engine/time/Time.h"
#include "game/interaction/IInteractable.h"
#include "game/level/DeathPanel.h"
#include "game/level/EndLevelPanel.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSelector.h"
#include "game/level/LevelSlotUI.h"
#include "game/level/MainMenu.h"
#include "game/level/PlayerData.h"
#include "game/level/SceneLoader.h"
#include "game/level/TimeFormat.h"
#include "game/player/Character.h"
#include "game/quests/QuestLongInteractionObject.h"
#include "game/quests/QuestPickUpObject.h"
#include "tests/game/level/LevelPlayer.h"

namespace {
// LevelPlayer(0) stores no earlier times, so slot 1 begins locked. Helpers here hide the base's
// versions of the same name.
struct GameFlow : test::LevelPlayer {
    GameFlow() : LevelPlayer(0) {}

    // Looks up by level index, not by position, because the selection puts the extra level among
    // the others. Null when no slot carries the index.
    LevelSlotUI* Slot(int index) {
        for (engine::Transform* child : MainMenu::Instance->SelectorMenu->Container->children()) {
            auto* slot = child->gameObject().GetComponent<LevelSlotUI>();
            if (slot && slot->index() == index) return slot;
        }
        return nullptr;
    }
    void OpenSelection() {
        Wait(3.2);  // the menu fades in
        ASSERT_NE(MainMenu::Instance.get(), nullptr);
        Tap(MainMenu::Instance->PlayButton.get());
        Wait(1.1);
    }
    /// Waits for the loading panel to complete and taps it.
    void PassLoadingPanel() {
        Step(3);
        SceneLoader* loader = SceneLoader::Instance.get();
        ASSERT_NE(loader, nullptr);
        ASSERT_EQ(loader->LoadingText->text, engine::Localization::Term("#complete"));
        // The level scene is already active behind the panel, but the clock stays at 0 until the
        // tap sets it to 1.
        EXPECT_EQ(engine::Time::timeScale(), 0);
        EXPECT_EQ(ActiveScene(), "Development_scene");
        Tap(loader->ContinueButton.get());
        EXPECT_EQ(engine::Time::timeScale(), 1);
    }
    /// Uses an object as the player's action does (a press, then the next frames).
    void Use(engine::Component* object, double holdSeconds = 0) {
        auto* interactable = dynamic_cast<IInteractable*>(object);
        ASSERT_NE(interactable, nullptr) << object->gameObject().name();
        interactable->Interact();
        Step();
        if (holdSeconds > 0) Wait(holdSeconds);
    }
    /// Plays the current level to its exit as a player: every step in order, the parts, the
    /// generator, the secrets, the door.
    void PlayLevelToTheDoor() {
        // This struct's PassLoadingPanel does not set `character` as the base's does, and
        // PlayToTheDoor walks with it, so it is fetched here, once the level has loaded.
        character = Character::Instance.get();
        ASSERT_NE(character, nullptr);
        PlayToTheDoor();
    }
};
}  // namespace

TEST(GameFlow, MenuLevelEndPanelNextLevelDeathRestartAndBackToTheMenu) {
    GameFlow w;
    ASSERT_TRUE(w.scenes().LoadScene("Menu"));
    w.OpenSelection();
    ASSERT_NE(w.Slot(0), nullptr);
    EXPECT_FALSE(w.Slot(1)->isUnlocked());
    w.Tap(w.Slot(0));
    w.PassLoadingPanel();

    // Level 1, played through the door.
    ASSERT_NE(LevelController::Instance.get(), nullptr);
    EXPECT_EQ(LevelController::Instance->CurrentLevel(), 0);
    // A fatal assertion returns just from the helper it stands in; the macro ends the test as
    // well, before it reads a panel that did not open.
    ASSERT_NO_FATAL_FAILURE(w.PlayLevelToTheDoor());
    EndLevelPanel* end = EndLevelPanel::Instance.get();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(end->isShown());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // Game time stands at 0, so the panel's fade has to finish without it.
    w.Wait(2.1);
    EXPECT_FLOAT_EQ(end->ContentPanel->alpha, 1);
    EXPECT_TRUE(end->TimeRecord->gameObject().activeSelf());
    const int secrets = LevelController::Instance->GetCurrentLevelGoal()->Secrets->GetQuestsAmount();
    EXPECT_EQ(end->SecretsText->text, std::to_string(secrets) + "/" + std::to_string(secrets));
    const engine::TimeSpan best = PlayerData::GetTimeForLevel(0);
    EXPECT_GT(best.TotalSeconds(), 10);  // walking the level, the wait for the tap included
    EXPECT_EQ(end->TimeText->text, FormatMinutesSeconds(best));

    // Next level, behind the loading panel.
    w.Tap(end->OkButton.get());
    w.PassLoadingPanel();
    EXPECT_EQ(LevelController::Instance->CurrentLevel(), 1);
    EXPECT_EQ(LevelController::Instance->GetCurrentLevelGoal()->gameObject().name(), "Level 2");
    w.Use(LevelController::Instance->GetCurrentLevelGoal()->mainQuestSequence().front().get());  // some
                                                                                                 // progress

    // Death, the death panel, restart from scratch.
    ASSERT_NE(Character::Instance.get(), nullptr);
    // Health starts at 2, so two hits of 1 kill.
    Character::Instance->ApplyDamage(1);
    Character::Instance->ApplyDamage(1);
    w.Wait(2.6);
    ASSERT_NE(DeathPanel::Instance.get(), nullptr);
    ASSERT_TRUE(DeathPanel::Instance->isShown());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    w.Wait(1);
    w.Tap(DeathPanel::Instance->RestartButton.get());
    w.PassLoadingPanel();
    EXPECT_EQ(LevelController::Instance->CurrentLevel(), 1);
    // The step used before the death is open again: a restart keeps the level number but not its
    // progress.
    EXPECT_FALSE(LevelController::Instance->GetCurrentLevelGoal()->mainQuestSequence().front()->IsComplete());
    EXPECT_EQ(Character::Instance->healthPoint(), 2);

    // Death again, and the menu.
    Character::Instance->ApplyDamage(1);
    Character::Instance->ApplyDamage(1);
    // The same 3.6 s as the 2.6 + 1 of the first death, in one wait.
    w.Wait(3.6);
    ASSERT_TRUE(DeathPanel::Instance->isShown());
    w.Tap(DeathPanel::Instance->MainMenuButton.get());
    w.Step(2);
    EXPECT_EQ(w.ActiveScene(), "Menu");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    w.OpenSelection();
    ASSERT_NE(w.Slot(1), nullptr);
    EXPECT_TRUE(w.Slot(1)->isUnlocked());
    // Level 0's time opened this slot, while two deaths in level 1 left it no time of its own.
    EXPECT_EQ(w.Slot(1)->TimeText->text, "--:--");
    EXPECT_EQ(w.Slot(0)->TimeText->text, FormatMinutesSeconds(best));
    EXPECT_EQ(PlayerData::GetTimeForLevel(0), best);
}
