// The shipped scenes around the game scene: the scare, the menu, the loading panel.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/DesktopAdService.h"
#include "engine/platform/LinkOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/enemies/ArrowToEnemy.h"
#include "game/enemies/HeartbeatController.h"
#include "game/host/DebugPanel.h"
#include "game/host/DebugSettings.h"
#include "game/host/Run.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/PausePanel.h"
#include "game/hud/ProgressBar.h"
#include "game/input/AcionButton.h"
#include "game/input/ControlView.h"
#include "game/input/Joystick.h"
#include "game/input/TouchPad.h"
#include "game/interaction/InventoryUI.h"
#include "game/level/DeathPanel.h"
#include "game/level/EndLevelPanel.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSelector.h"
#include "game/level/MainMenu.h"
#include "game/level/PlayerData.h"
#include "game/player/Character.h"
#include "game/quests/PlaceUiElementAtWorldPosition.h"
#include "game/quests/QuestHint.h"
#include "game/services/GhostToggle.h"
#include "game/tutorial/TutorialPanel.h"
#include "tests/support/ContentWorld.h"

using test::ContentWorld;

// Plays the whole scare on the clock. The distance from the monster's head to the camera stands
// for the lunge, falling from over 5 units to under 1, and the total wait of 1.5 + 1.6 = 3.1 s
// ends just after the change to the menu.
TEST(JumpscareScene, TheMonsterLungesWithAScreamAndTheMenuFollowsAfterThreeSeconds) {
    ContentWorld w;
    ASSERT_TRUE(w.scenes().LoadScene("JumpscareScene"));
    w.Step();
    engine::GameObject* monster = w.world->Find("Monster");
    ASSERT_NE(monster, nullptr);
    engine::Camera* camera = engine::Camera::Main(*w.world);
    ASSERT_NE(camera, nullptr);
    engine::Transform* head = monster->transform().Find("Body/Spine/Head");
    ASSERT_NE(head, nullptr);
    // Measured anew at each call, because the head moves with the animation.
    auto distance = [&] { return glm::length(head->position() - camera->transform().position()); };
    const float far = distance();
    EXPECT_GT(far, 5.f);
    auto* scream = w.world->Find("Scream")->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(scream->isPlaying());

    w.Wait(1.5);  // past the lunge: the face fills the view
    EXPECT_LT(distance(), 1.f);
    EXPECT_EQ(w.ActiveScene(), "JumpscareScene");

    w.Wait(1.6);
    EXPECT_EQ(w.ActiveScene(), "Menu");
    // The scene is already active here, but the menu's objects need a few frames before its
    // Instance can be relied on.
    w.Step(2);
    EXPECT_NE(MainMenu::Instance.get(), nullptr);
    EXPECT_EQ(w.world->Find("Monster"), nullptr);
}

namespace {
// The game scene as shipped, started at level 0 and stepped until its objects have had their first
// frames. The debug setting and the stored level are written before the load, since the scene's
// objects read them as they start.
struct GameScene : ContentWorld {
    explicit GameScene(bool debug = false) {
        world->Get<DebugSettings>().panelShown = debug;
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::LevelToStartKey, 0);
        EXPECT_TRUE(scenes().LoadScene("Development_scene"));
        Step(5);
    }
    // Inactive objects count too. Much of the HUD starts hidden, and a search for active ones
    // alone would miss those panels.
    template <class T>
    int Count() {
        return static_cast<int>(world->FindObjectsOfType<T>(true).size());
    }
    template <class T>
    T* One() {
        return world->FindObjectOfType<T>(true);
    }
};
}  // namespace

TEST(GameHud, HoldsEveryPieceOfTheLevelsHudOnce) {
    GameScene w;
    EXPECT_EQ(w.Count<MainGamePanel>(), 1);
    EXPECT_EQ(w.Count<PausePanel>(), 1);
    EXPECT_EQ(w.Count<ProgressBar>(), 1);
    EXPECT_EQ(w.Count<ControlView>(), 1);
    EXPECT_EQ(w.Count<InputSpace::Joystick>(), 1);
    EXPECT_EQ(w.Count<InputSpace::TouchPad>(), 1);
    EXPECT_EQ(w.Count<AcionButton>(), 1);
    EXPECT_EQ(w.Count<InventoryUI>(), 1);
    EXPECT_EQ(w.Count<HeartbeatController>(), 1);
    EXPECT_EQ(w.Count<QuestHint>(), 1);
    EXPECT_EQ(w.Count<EndLevelPanel>(), 1);
    EXPECT_EQ(w.Count<DeathPanel>(), 1);
    EXPECT_EQ(w.Count<DebugPanel>(), 1);
    // The leading colons are needed: a test body is a member of a class derived from
    // testing::Test, which has a Run of its own that would be found first.
    EXPECT_EQ(w.Count<::Run>(), 1);
    ASSERT_EQ(w.Count<LevelController>(), 1);
    EXPECT_NE(w.One<LevelController>()->LevelData, nullptr);
    EXPECT_EQ(w.One<LevelController>()->_questHint.get(), w.One<QuestHint>())
        << "the level's hint is the HUD's";

    // The tutorial has a panel for each of its eight steps.
    std::set<TutorialType> types;
    // The list alone could name one step twice, so the types go into a set: only eight different
    // ones give a size of 8.
    for (const TutorialStep& step : w.One<TutorialPanel>()->TutorialSteps) {
        EXPECT_TRUE(step.Panel) << static_cast<int>(step.Type);
        types.insert(step.Type);
    }
    EXPECT_EQ(types.size(), 8u);

    // The danger arrow rides in the player's view, hidden until the monster comes up behind.
    ASSERT_NE(Character::Instance.get(), nullptr);
    auto* arrow = Character::Instance->gameObject().GetComponentInChildren<ArrowToEnemy>(true);
    ASSERT_NE(arrow, nullptr);
    auto* sprite = arrow->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    ASSERT_NE(sprite, nullptr);
    // The arrow is hidden by a fully transparent sprite, so its alpha is checked as well as its
    // own report.
    EXPECT_EQ(sprite->color.a, 0);
    EXPECT_FALSE(arrow->isVisible());
}

// Follows one full recharge. The ring is half filled after 15 s, which puts the whole at 30 s, and
// the second wait reaches 31 s, where the button works again, the ring is back at 0 and the marker
// has gone.
TEST(GameHud, TheHintButtonPinsTheMarkerOverTheQuestAndRechargesWithAFillingRing) {
    GameScene w;
    QuestHint* hint = w.One<QuestHint>();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->_uiMarker);
    ASSERT_TRUE(hint->_hintButton);
    ASSERT_TRUE(hint->_buttonImage);
    // The hint and the HUD must point to the same button. Otherwise the tap below would go to one
    // while the hint disables the other.
    EXPECT_EQ(hint->_hintButton.get(), MainGamePanel::Instance->HintButton.get());
    EXPECT_FALSE(hint->_uiMarker->gameObject().activeSelf());

    // The player's tap on the HUD's hint button: the level shows where its current quest is.
    w.Tap(MainGamePanel::Instance->HintButton.get());
    w.Step();
    EXPECT_TRUE(hint->_uiMarker->gameObject().activeSelf());
    EXPECT_FALSE(hint->_hintButton->interactable);
    w.Wait(15);
    EXPECT_NEAR(hint->_buttonImage->fillAmount(), 0.5f, 0.02f);
    w.Wait(16);
    EXPECT_TRUE(hint->_hintButton->interactable);
    EXPECT_EQ(hint->_buttonImage->fillAmount(), 0);
    EXPECT_FALSE(hint->_uiMarker->gameObject().activeSelf());
}

TEST(GameHud, TheDebugOverlayShowsOnlyWhenTheRunAsksForIt) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        GameScene w(debug);
        DebugPanel* panel = w.One<DebugPanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->gameObject().activeInHierarchy(), debug);
        // The references are checked in both runs, so the overlay has to be fully wired even while
        // it stays hidden.
        EXPECT_TRUE(panel->MonsterCamera);
        EXPECT_TRUE(panel->MonsterCameraToggle && panel->LightToggle && panel->WindowLightToggle &&
                    panel->ImmortalToggle);
    }
}

TEST(MenuScene, EveryPieceIsThereAndEachLinkButtonOpensItsOwnLink) {
    ContentWorld w;
    const std::string record = (w.data.path() / "links").string();
    // The opener gets the address as its last argument; this one writes it down.
    w.world->Get<engine::LinkOpener>().SetOpenerCommand(
        {"/bin/sh", "-c", "printf '%s\\n' \"$1\" >> '" + record + "'", "opener"});
    ASSERT_TRUE(w.scenes().LoadScene("Menu"));
    // Lets the menu finish fading in, so that its alpha is 1 and its buttons can be tapped.
    w.Wait(3.2);
    MainMenu* menu = MainMenu::Instance.get();
    ASSERT_NE(menu, nullptr);
    EXPECT_NEAR(menu->Group->alpha, 1, 1e-3);

    auto* backdrop = w.world->Find("Backdrop")->GetComponent<engine::Image>();
    ASSERT_TRUE(backdrop->sprite);
    EXPECT_FALSE(backdrop->sprite->isProcedural()) << "a picture of the house";
    EXPECT_GT(backdrop->sprite->size.x, 256);
    // The cast is unchecked and relies on the test world running with the desktop ad service. It
    // is needed to reach the banner count.
    auto& ads = static_cast<engine::DesktopAdService&>(w.world->Get<engine::Advertising>().service());
    EXPECT_EQ(ads.liveBanners(), 1);
    EXPECT_NE(w.world->FindObjectOfType<GhostToggle>(true), nullptr);
    EXPECT_NE(menu->Gdpr.get(), nullptr);
    ASSERT_NE(menu->SelectorMenu.get(), nullptr);
    ASSERT_NE(menu->SelectorMenu->LevelData, nullptr);
    // The selector makes one entry for each level in its data, so the two counts must agree.
    EXPECT_EQ(menu->SelectorMenu->Container->children().size(),
              menu->SelectorMenu->LevelData->LevelInfo.size());

    // Real taps: nothing drawn over the buttons may swallow them.
    for (engine::Button* button :
         {menu->VkButton.get(), menu->FbButton.get(), menu->InstButton.get(), menu->RateButton.get()}) {
        ASSERT_NE(button, nullptr);
        w.Tap(button);
        // Openers run on their own: each must finish before the next, so the record keeps the order.
        w.world->Get<engine::LinkOpener>().WaitForOpeners();
    }
    // Read only after the last opener has finished, so all four lines are in the file and in the
    // order of the taps.
    std::ifstream in(record);
    std::vector<std::string> opened;
    for (std::string line; std::getline(in, line);) opened.push_back(line);
    EXPECT_EQ(opened, (std::vector<std::string>{menu->VkLink, menu->FbLink, menu->InstLink, menu->RateLink}));
    // The comparison above would also pass if two buttons shared a link. Putting the addresses in
    // a set rules that out, as duplicates would leave fewer than four.
    EXPECT_EQ(std::set<std::string>(opened.begin(), opened.end()).size(), 4u) << "four different links";

    // The play button opens the level selection over the menu.
    w.Tap(menu->PlayButton.get());
    // The selection is switched on by the tap but fades in, so its alpha is checked after a little
    // over a second.
    w.Wait(1.1);
    EXPECT_TRUE(menu->SelectorMenu->gameObject().activeSelf());
    EXPECT_NEAR(menu->SelectorMenu->Group->alpha, 1, 1e-3);
}
