/*
 * Tests three ways of changing scene: the loading panel with its tap to continue, a timer, and a
 * trigger volume. The loader's tests start in the menu, which brings up the loader's own scene
 * beside it, so the loader outlives the scenes it swaps. StartLoadScene freezes the game and shows
 * the panel, later frames do the load, and a tap on the panel lets time run again. The other two
 * components are tested in simpler worlds, with a counter in the scene's registered callback to
 * prove that it loads once.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/time/Time.h"
#include "game/level/ChangeSceneOnTimer.h"
#include "game/level/OnTriggerLoadLevel.h"
#include "game/level/SceneLoader.h"
#include "tests/support/ContentWorld.h"
#include "tests/support/PlayerWorld.h"

using test::ContentWorld;

namespace {
// The menu (from content) with its loading scene up, and a small game scene to load.
struct LoaderWorld : ContentWorld {
    LoaderWorld() {
        scenes().RegisterScene("Game", [this](engine::World& w, engine::Scene& s, std::string&) {
            ++gameLoads;
            // Belongs to the loaded scene and dies with it, so a test can tell one load of the
            // same scene from the next by its marker.
            w.CreateGameObjectIn(s, "Marker", true);
            return true;
        });
        EXPECT_TRUE(scenes().LoadScene("Menu"));
        Step(3);  // the menu's first frame asks for "LoadingScene", the loader starts on the next
        loader = SceneLoader::Instance.get();
        // These are localization keys, not display text. The panel looks them up, which is why the
        // first test expects a header of plain words.
        info.LevelName = "#level_name_1";
        info.Description = "#level_description_1";
    }
    std::string Term(const char* key) { return engine::Localization::Term(key); }

    SceneLoader* loader = nullptr;
    LevelInformation info;
    int gameLoads = 0;
};
}  // namespace

TEST(SceneLoader, LoadsBehindThePanelAndTheTapRestartsGameTime) {
    LoaderWorld w;
    ASSERT_NE(w.loader, nullptr);
    EXPECT_FALSE(w.loader->Group->gameObject().activeSelf());  // hidden until a load

    // Installed before the load starts so that it sees every line the loader writes during it.
    engine::log::CaptureSink log;
    w.loader->StartLoadScene("Menu", "Game", &w.info);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(w.loader->Group->gameObject().activeInHierarchy());
    EXPECT_EQ(w.loader->LoadingText->text, w.Term("#loading"));
    EXPECT_EQ(w.loader->Header->text, "The Visit");
    EXPECT_EQ(w.loader->Description->text, "");
    EXPECT_FALSE(w.loader->TapToContinue->gameObject().activeSelf());
    EXPECT_FALSE(w.loader->ContinueButton->interactable);
    // If this second call were taken up, the game scene would be loaded twice and the count of 1
    // below would fail.
    w.loader->StartLoadScene("Menu", "Game", &w.info);  // ignored while loading

    w.Step(2);
    EXPECT_EQ(w.gameLoads, 1);
    EXPECT_EQ(w.scenes().GetSceneByName("Menu"), nullptr);
    EXPECT_EQ(w.ActiveScene(), "Game");
    EXPECT_TRUE(log.Contains("loaded"));
    EXPECT_EQ(w.loader->LoadingText->text, w.Term("#complete"));
    EXPECT_TRUE(w.loader->TapToContinue->gameObject().activeSelf());
    EXPECT_TRUE(w.loader->ContinueButton->interactable);
    EXPECT_FALSE(w.loader->isLoading());

    // The description types on while the panel waits; the game stays frozen without a tap.
    w.Wait(1);
    // Typing runs although the time scale is 0. After 1 s part of the text is there, and by 4.5 s
    // all of it is.
    const std::string full = w.Term("#level_description_1");
    EXPECT_GT(w.loader->Description->text.size(), 0u);
    EXPECT_LT(w.loader->Description->text.size(), full.size());
    w.Wait(3.5);
    EXPECT_EQ(w.loader->Description->text, full);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_LT(w.loader->TapToContinue->color.a, 1.f);  // pulsing

    w.Tap(w.loader->ContinueButton.get());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // The panel stops taking input at once, while it is still fading, so the new scene gets
    // touches before the picture is gone.
    EXPECT_FALSE(w.loader->Group->interactable);
    EXPECT_FALSE(w.loader->Group->blocksRaycasts);
    w.Wait(0.6);
    EXPECT_FLOAT_EQ(w.loader->Group->alpha, 0);
}

TEST(SceneLoader, ReloadingTheSameSceneActivatesTheNewOneAndANewLoadOutlivesTheOldIconFade) {
    LoaderWorld w;
    ASSERT_NE(w.loader, nullptr);
    w.loader->StartLoadScene("Menu", "Game", &w.info);
    w.Step(2);
    // A reference that turns false when the first load's marker is destroyed, as checked after the
    // second load.
    engine::Ref<engine::GameObject> first(w.world->Find("Marker"));
    ASSERT_TRUE(first);
    w.Tap(w.loader->ContinueButton.get());

    // The first load's icon fade (1.5 s after completion) is still pending.
    w.loader->StartLoadScene("Game", "Game", nullptr);
    EXPECT_EQ(w.loader->Header->text, "");
    w.Step(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(w.gameLoads, 2);
    engine::GameObject* second = w.world->Find("Marker");
    ASSERT_NE(second, nullptr);
    // Both scenes are called Game, so a name proves nothing here. Comparing with the scene that
    // holds the surviving marker shows that the new one is active.
    EXPECT_EQ(w.scenes().GetActiveScene(), &second->scene());
    // Runs well past the 1.5 s after which the first load's fade was due, then checks that the
    // second panel still shows its text and still answers a tap.
    w.Wait(3);
    EXPECT_EQ(w.loader->LoadingText->text, w.Term("#complete"));
    w.Tap(w.loader->ContinueButton.get());
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(SceneLoader, AMissingSceneLogsOneErrorAndReturnsToTheMenu) {
    LoaderWorld w;
    ASSERT_NE(w.loader, nullptr);
    engine::log::CaptureSink log;
    // No scene is registered under this name, so the load fails and the loader has to fall back.
    w.loader->StartLoadScene("Menu", "Attic", &w.info);
    w.Step(4);
    int errors = 0;
    for (const auto& line : log.lines()) errors += line.level == engine::log::Level::Error ? 1 : 0;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(log.Count("Attic"), 2);  // the error and where the loader goes instead
    EXPECT_EQ(w.ActiveScene(), "Menu");
    EXPECT_FALSE(w.loader->isLoading());
    EXPECT_FALSE(w.loader->Group->gameObject().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);  // the menu restarts game time
}

TEST(SceneLoader, OnlyTheFirstLoaderLives) {
    LoaderWorld w;
    ASSERT_NE(w.loader, nullptr);
    // Brings in a second loader beside the first. The search below includes inactive objects, so
    // the extra one must be gone and not just switched off.
    w.scenes().LoadSceneAsync("LoadingScene", engine::LoadSceneMode::Additive);
    w.Step(3);
    EXPECT_EQ(SceneLoader::Instance.get(), w.loader);
    EXPECT_EQ(w.world->FindObjectsOfType<SceneLoader>(true).size(), 1u);
}

TEST(ChangeSceneOnTimer, StandsStillWhileTheGameIsStoppedAndLoadsOnce) {
    ContentWorld w;
    int loads = 0;
    w.scenes().RegisterScene("Target", [&](engine::World&, engine::Scene&, std::string&) {
        ++loads;
        return true;
    });
    auto* timer = w.world->CreateGameObject("Timer")->AddComponent<ChangeSceneOnTimer>();
    timer->sceneName = "Target";
    engine::Time::SetTimeScale(0);
    w.Wait(5);
    // The timer counts game time: five seconds of waiting at scale 0 add nothing to it.
    EXPECT_EQ(timer->_timer, 0);
    EXPECT_EQ(loads, 0);

    engine::Time::SetTimeScale(1);
    // Brackets the delay: nothing at 2.9 s, loaded by 3.1 s. The extra second at the end would
    // expose a repeated load.
    w.Wait(2.9);
    EXPECT_EQ(loads, 0);
    w.Wait(0.2);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(w.ActiveScene(), "Target");
    w.Wait(1);
    EXPECT_EQ(loads, 1);
}

TEST(OnTriggerLoadLevel, ThePlayerEnteringLoadsTheScareSceneOnceAtTheFramesEnd) {
    PlayerWorld w;
    int loads = 0;
    w.world->sceneManager().RegisterScene("JumpscareScene",
                                          [&](engine::World&, engine::Scene&, std::string&) {
                                              ++loads;
                                              return true;
                                          });
    engine::GameObject* volume = w.world->CreateGameObject("Scare Trigger");
    // The box is centred on the player and three units wide, so the player is inside it from the
    // start and no movement is needed to set it off.
    volume->transform().SetPosition(w.character->transform().position());
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetSize({3, 3, 3});
    box->SetIsTrigger(true);
    volume->AddComponent<OnTriggerLoadLevel>();
    w.Step(3);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(w.world->sceneManager().GetActiveScene()->name(), "JumpscareScene");
}
