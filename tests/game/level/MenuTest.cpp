/*
 * Checks the main menu and its level selection, first the plain rules for unlocking a slot and
 * writing its time, then the loaded Menu scene worked by taps and keys. MenuWorld loads that scene
 * and hands out the menu and its slots. Progress has to be stored before the scene opens, and each
 * wait has to outlast the fade before it, or the buttons do not respond yet. Tests that start a
 * level register an empty game scene, so the path ends at the scene change.
 */
#include <gtest/gtest.h>

#include "engine/ui/LayoutElement.h"
#include "game/host/Terms.h"

#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/store/Preferences.h"
#include "engine/time/Time.h"
#include "game/input/KeyNavigation.h"
#include "game/level/LevelSelector.h"
#include "game/level/LevelSlotUI.h"
#include "game/level/MainMenu.h"
#include "game/level/PlayerData.h"
#include "game/level/SceneLoader.h"
#include "tests/support/ContentWorld.h"
#include "tests/support/FolderLoadContext.h"

using engine::TimeSpan;
using test::ContentWorld;

namespace {
struct MenuWorld : ContentWorld {
    // Uses EXPECT, so a failed load does not stop the caller and `menu` may be null afterwards;
    // some tests assert on it before going on.
    void Open() {
        EXPECT_TRUE(scenes().LoadScene("Menu"));
        Step(3);
        menu = MainMenu::Instance.get();
    }
    // Needs Open first. The list follows the order of the container's children and holds null for
    // a child without a LevelSlotUI; tests pick slots by position, which
    // FreshProgressAndAfterLevelTwo checks against each slot's index.
    std::vector<LevelSlotUI*> Slots() {
        std::vector<LevelSlotUI*> out;
        for (engine::Transform* child : menu->SelectorMenu->Container->children())
            out.push_back(child->gameObject().GetComponent<LevelSlotUI>());
        return out;
    }
    // Null until Open, and no longer valid once the Menu scene has been unloaded.
    MainMenu* menu = nullptr;
};
}  // namespace

TEST(LevelSlotUI, UnlockRule) {
    // `none` is a zero time and stands for a level never finished.
    const TimeSpan none, best = TimeSpan::FromSeconds(75);
    struct Case {
        int index;
        TimeSpan own;
        bool extra;
        TimeSpan previous;
        bool unlocked;
    };
    // One reason is enough to open a slot: being the first, having its own best time, being the
    // extra level, or a best time on the level before. Index 2 opens by its own time though the
    // previous has none; 1 and 5 have no reason and stay locked.
    for (const Case& c : {Case{0, none, false, none, true}, Case{1, none, false, none, false},
                          Case{3, none, false, best, true}, Case{2, best, false, none, true},
                          Case{3, none, true, none, true}, Case{5, none, false, none, false}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(LevelSlotUI::IsUnlocked(c.index, c.own, c.extra, c.previous), c.unlocked);
    }
}

TEST(LevelSlotUI, TimeLabelShowsMinutesAndSecondsOrDashes) {
    struct Case {
        TimeSpan time;
        const char* text;
    };
    // Fractions are dropped, not rounded: 187.9 s is 3 min 7 s. Below one second, negative times
    // included, the label is dashes. Whole hours are left out, so 1 h 4 min 9 s reads 04:09.
    for (const Case& c :
         {Case{TimeSpan(), "--:--"}, Case{TimeSpan::FromSeconds(0.9), "--:--"},
          Case{TimeSpan::FromSeconds(1), "00:01"}, Case{TimeSpan::FromSeconds(187.9), "03:07"},
          Case{TimeSpan::FromParts(0, 1, 4, 9, 0), "04:09"}, Case{TimeSpan::FromSeconds(-30), "--:--"}}) {
        EXPECT_EQ(LevelSlotUI::TimeLabel(c.time), c.text);
    }
}

TEST(MainMenu, FreshProgressAndAfterLevelTwo) {
    // The shipped list: six levels and the extra one, set apart after them and marked; a locked
    // slot names the level that unlocks it.
    struct Case {
        // Pairs of level index and best time in seconds.
        std::vector<std::pair<int, double>> bests;
        std::vector<bool> unlocked;  // by level index
        // By level index too; the entries of locked slots are blank and not compared.
        std::vector<std::string> times;
    };
    // In the last case only level 1 has a time, 3849 s or 1:04:09. Slot 0 is open as the first,
    // slot 1 by its own time, slot 2 by the one before it, and slot 3 stays locked.
    for (const Case& c :
         {Case{{}, {true, false, false, false, false, false, true}, {"--:--", "", "", "", "", "", "--:--"}},
          Case{{{0, 95.5}},
               {true, true, false, false, false, false, true},
               {"01:35", "--:--", "", "", "", "", "--:--"}},
          Case{{{1, 3849}},
               {true, true, true, false, false, false, true},
               {"--:--", "04:09", "--:--", "", "", "", "--:--"}}}) {
        // A new world for each case starts with an empty store; the last case expects dashes on
        // slot 0, which the case before gave a time.
        MenuWorld w;
        for (auto [level, seconds] : c.bests)
            PlayerData::SetTimeForLevel(level, TimeSpan::FromSeconds(seconds));
        w.Open();
        ASSERT_NE(w.menu, nullptr);
        std::vector<LevelSlotUI*> slots = w.Slots();
        ASSERT_EQ(slots.size(), 7u);
        for (size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(slots[i]->index(), static_cast<int>(i));
            EXPECT_EQ(slots[i]->ExtraMark->gameObject().activeSelf(), i == 6);
        }
        EXPECT_NE(slots[6]->GetComponent<engine::LayoutElement>(), nullptr) << "outside the grid";
        for (LevelSlotUI* slot : slots) {
            SCOPED_TRACE(slot->index());
            const bool unlocked = c.unlocked[static_cast<size_t>(slot->index())];
            EXPECT_EQ(slot->isUnlocked(), unlocked);
            EXPECT_EQ(slot->Lock->gameObject().activeSelf(), !unlocked);
            EXPECT_EQ(slot->SelfButton->interactable, unlocked);
            EXPECT_EQ(slot->TimeText->gameObject().activeSelf(), unlocked);
            EXPECT_EQ(slot->LockText->gameObject().activeSelf(), !unlocked);
            if (!unlocked) {
                // Searched for, not compared whole, since the name may stand inside a longer
                // sentence.
                EXPECT_NE(slot->LockText->text.find(Terms::Get(Terms::LevelNameKey(slot->index()))),
                          std::string::npos)
                    << slot->LockText->text;
            }
            if (unlocked) {
                EXPECT_EQ(slot->TimeText->text, c.times[static_cast<size_t>(slot->index())]);
            }
        }
    }
}

TEST(MainMenu, FadesInAfterASecondAndRestartsGameTime) {
    MenuWorld w;
    engine::Time::SetTimeScale(0);  // left so by the death or pause panel
    w.Open();
    ASSERT_NE(w.menu, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(w.menu->Group->interactable);
    w.Wait(1);
    // Not exactly zero: the frames run by Open come on top of this second, so the fade may just
    // have begun.
    EXPECT_LT(w.menu->Group->alpha, 0.05f);
    w.Wait(2.1);
    EXPECT_FLOAT_EQ(w.menu->Group->alpha, 1);
    EXPECT_TRUE(w.menu->Group->interactable);
}

TEST(MainMenu, ClosingTheSelectionAndPlayingAgainWithinItsFadeLeavesALiveSelection) {
    MenuWorld w;
    w.Open();
    w.Wait(3.2);
    LevelSelector* selector = w.menu->SelectorMenu.get();
    w.Tap(w.menu->PlayButton.get());
    w.Wait(1.1);
    EXPECT_TRUE(selector->gameObject().activeSelf());
    EXPECT_FALSE(w.menu->Group->interactable);
    w.Tap(selector->CloseButton.get());
    w.Wait(0.3);
    // Called directly, so the test does not depend on the play button taking taps this early.
    w.menu->StartGame();  // within the selection's 1 s fade-out
    // Outlasts the 0.7 s left of the old fade-out, so if that fade still switched the selection
    // off at its end, the checks below would see it.
    w.Wait(1.5);
    EXPECT_TRUE(selector->gameObject().activeSelf());
    EXPECT_TRUE(selector->Group->interactable);
    EXPECT_FLOAT_EQ(selector->Group->alpha, 1);
}

TEST(MainMenu, ASlotStoresTheLevelAtOnceAndLoadsTheGameSceneBehindThePanel) {
    MenuWorld w;
    int gameLoads = 0;
    // Stands in for the game scene: it builds nothing, reports success and counts its loads.
    w.scenes().RegisterScene("Development_scene", [&](engine::World&, engine::Scene&, std::string&) {
        ++gameLoads;
        return true;
    });
    w.Open();
    w.Wait(3.2);
    w.Tap(w.menu->PlayButton.get());
    w.Wait(1.1);
    // The extra level is open without any progress, so no best time has to be stored first.
    LevelSlotUI* extra = w.Slots()[6];
    engine::log::CaptureSink log;
    w.Tap(extra);
    EXPECT_TRUE(log.Contains("LevelToStart: 6"));
    EXPECT_EQ(PlayerData::GetLevelToStart(), 6);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(SceneLoader::Instance->Header->text, "Still House");

    // Written to disk before the scene changes: a killed app keeps the choice.
    EXPECT_FALSE(w.world->Get<engine::Preferences>().store().dirty());
    // Lets the scene change go through. The Menu scene is unloaded by it, so `extra` and `w.menu`
    // must not be used from here on.
    w.Step(2);
    EXPECT_EQ(gameLoads, 1);
    EXPECT_EQ(w.scenes().GetSceneByName("Menu"), nullptr);
    EXPECT_EQ(w.ActiveScene(), "Development_scene");
}

TEST(LevelSlotUI, AClickBeforeTheLoaderIsUpIsIgnoredWithALogLine) {
    MenuWorld w;
    w.Open();
    // The loader is gone (as before the loading scene is up).
    w.world->Destroy(&SceneLoader::Instance->gameObject());
    w.Step();
    engine::log::CaptureSink log;
    LevelSlotUI* first = w.Slots()[0];
    // Invoked on the button itself, so the click reaches the slot whatever the state of the
    // screen.
    first->SelfButton->onClick.Invoke();
    EXPECT_TRUE(log.Contains("the loader is not ready yet"));
    // Asks for the key, not the level: a stored 0 would start the same level as no key at all. The
    // slot must therefore find the loader before it stores anything.
    EXPECT_FALSE(engine::EncryptedPlayerPrefs::HasKey(PlayerData::LevelToStartKey));
}

TEST(MainMenu, ContentCanKeepTheMenuAcrossScenes) {
    MenuWorld w;
    test::FolderLoadContext ctx(STILLHOUSE_CONTENT_DIR);
    engine::GameObject* host = w.world->CreateGameObject("Kept Menu");
    // Inactive while the field is read, so the menu wakes with the flag already set.
    host->SetActive(false);
    auto* menu = host->AddComponent<MainMenu>();
    ASSERT_TRUE(
        engine::ReadFields(engine::FieldTableOf<MainMenu>(), menu, {{"_keepAcrossScenes", true}}, ctx));
    EXPECT_TRUE(ctx.errors.empty());
    host->SetActive(true);
    w.scenes().RegisterScene("Other", [](engine::World&, engine::Scene&, std::string&) { return true; });
    ASSERT_TRUE(w.scenes().LoadScene("Other"));
    EXPECT_EQ(MainMenu::Instance.get(), menu);
}

// Keys alone: the first key lights the play button, Enter opens the selection, Escape closes it
// again, and a highlighted slot starts its level; locked slots are passed over.
TEST(MainMenu, KeysAloneOpenTheSelectionAndStartALevel) {
    MenuWorld w;
    w.scenes().RegisterScene("Development_scene",
                             [](engine::World&, engine::Scene&, std::string&) { return true; });
    w.Open();
    w.Wait(3.2);
    auto& keys = w.world->Get<engine::InputState>();
    // Holds the key for one frame and releases it for the next, so that repeated presses of one
    // key count as separate ones.
    const auto press = [&](const char* key) {
        keys.InjectKey(key, true);
        w.Step();
        keys.InjectKey(key, false);
        w.Step();
    };
    auto& nav = w.world->Get<KeyNavigation>();
    press("down");
    EXPECT_EQ(nav.focused(), w.menu->PlayButton.get())
        << (nav.focused() ? nav.focused()->gameObject().name() : "none");
    press("return");
    w.Wait(1.1);
    LevelSelector* selector = w.menu->SelectorMenu.get();
    EXPECT_TRUE(selector->Group->interactable);
    press("escape");
    // Longer than the selection's fade-out, at whose end its object is switched off and the menu
    // takes input again.
    w.Wait(1.1);
    EXPECT_FALSE(selector->gameObject().activeSelf());
    EXPECT_TRUE(w.menu->Group->interactable);

    press("return");  // the play button is still lit
    w.Wait(1.1);
    press("tab");
    ASSERT_NE(nav.focused(), nullptr);
    EXPECT_EQ(nav.focused()->GetComponent<LevelSlotUI>(), w.Slots()[0]);
    press("tab");  // levels 2-6 are locked: on to the extra level
    EXPECT_EQ(nav.focused()->GetComponent<LevelSlotUI>(), w.Slots()[6]);
    engine::log::CaptureSink log;
    press("return");
    EXPECT_TRUE(log.Contains("LevelToStart: 6"));
}
