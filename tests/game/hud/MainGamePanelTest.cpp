/*
 * Runs the in-game HUD and the pause panel from their real templates and checks how their fades
 * behave over time. A test calls a panel method or presses a button, steps the world by a number
 * of frames and reads the alpha of the text or image. HUD fades follow the game's time scale,
 * while the pause panel's own fade goes on when that scale is zero. Later tests connect the panels
 * to player damage, level goals, settings and the action button, and some build a world of their
 * own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/boot/ContentSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/PauseRequest.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "engine/text/Localization.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameSetup.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/PausePanel.h"
#include "game/input/ControlView.h"
#include "game/input/InputSystem.h"
#include "game/level/LevelController.h"
#include "game/settings/SettingsPanel.h"
#include "support/PlayerWorld.h"
#include "support/TempDir.h"
#include "tests/support/GoalBuilder.h"

using engine::PauseReason;
using engine::Time;

namespace {
// Fades land on their end values; frames of 1/60 s leave a rounding step at the edges.
constexpr float Eps = 1e-3f;
}  // namespace

namespace {

/// The HUD and the pause panel as the scenes place them, from their templates.
class Hud : public ::testing::Test {
  protected:
    // The order matters: component types are registered before the world is prepared and the
    // templates are instantiated, and the input type is chosen before the panels exist.
    void SetUp() override {
        RegisterGameComponents(engine::ComponentRegistry::Instance());
        std::string error;
        ASSERT_TRUE(engine::PrepareWorld(world, error)) << error;
        InputSpace::InputSystem::Instance().SetInputType(InputSpace::InputType::Mobile);
        // Catches what the templates log while being built; a single line, such as a warning,
        // fails the setup.
        engine::log::CaptureSink log;
        for (const char* path : {"UI/MainGamePanel", "UI/PausePanel"}) {
            ASSERT_NE(engine::Instantiate(engine::Resources::Load(world, path)), nullptr) << path;
            // The message calls front() on the lines, which is valid because it is evaluated only
            // when the check fails and a line therefore exists.
            EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
        }
        // The singletons are fetched after one frame. The raw pointers stay usable for the whole
        // test because the world is a member of the fixture.
        Step(1.f / 60.f);
        panel = MainGamePanel::Instance.get();
        pause = PausePanel::Instance.get();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(pause, nullptr);
        group = pause->GetComponent<engine::CanvasGroup>();
    }
    /// Steps `seconds` of wall time at 60 frames a second.
    void Step(float seconds) {
        // Rounds to the nearest frame: 0.25 s gives 15 frames, and 0.12 s, or 7.2 frames, gives 7.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) world.Step(1.f / 60.f);
    }
    float Goal() const { return panel->GoalText->color.a; }
    float Blood() const { return panel->BloodImage->color.a; }
    float Ear() const { return panel->EarImage->color.a; }
    bool PauseActive() const { return pause->gameObject().activeSelf(); }

    // Its own store: the panel writes preferences (the long interaction's hint), and an empty
    // data dir would mean the player's real one.
    test::TempDir dataDir;
    // Stands after dataDir because it takes that path when constructed, and is destroyed before
    // the directory goes.
    engine::World world{{3, STILLHOUSE_CONTENT_DIR, dataDir.path().string()}};
    MainGamePanel* panel = nullptr;
    PausePanel* pause = nullptr;
    engine::CanvasGroup* group = nullptr;
};

}  // namespace

TEST_F(Hud, GoalLineHoldsTwoSecondsAndANewMessageRestartsTheTiming) {
    panel->ShowGoalText("Find the key");
    Step(0.5f);
    EXPECT_NEAR(Goal(), 1.f, Eps);
    Step(0.5f);
    panel->ShowGoalText("Repair the generator");  // 1 s after the first
    EXPECT_EQ(panel->GoalText->text, "Repair the generator");
    // Now 2.5 s after the second call and 3.5 s after the first. A timer left over from the first
    // message would have ended the line at 3 s.
    Step(2.5f);
    EXPECT_NEAR(Goal(), 1.f, Eps);  // the first would be fading by now
    Step(0.3f);
    EXPECT_GT(Goal(), 0.f);
    EXPECT_LT(Goal(), 1.f);
    Step(0.2f);
    EXPECT_NEAR(Goal(), 0.f, Eps);  // gone 3 s after the second call
}

TEST_F(Hud, GoalLineCaughtFadingOutFadesBackInFromWhereItWas) {
    panel->ShowGoalText("one");
    // The fade-out runs from 2.5 s to 3 s after the call, so 2.75 s lands near its middle. The two
    // asserts below make sure the alpha really is partway.
    Step(2.75f);
    const float reached = Goal();
    ASSERT_GT(reached, 0.05f);
    ASSERT_LT(reached, 0.95f);
    panel->ShowGoalText("two");
    Step(1.f / 60.f);
    // One frame later the line may not be dimmer than before: the new fade starts from the reached
    // alpha and does not jump to 0 or to 1.
    EXPECT_GE(Goal(), reached);
    EXPECT_LT(Goal(), 1.f);
    Step(0.5f);
    EXPECT_NEAR(Goal(), 1.f, Eps);
}

TEST_F(Hud, BloodFlashesInHoldsItsDurationAndFadesOverOnePointSevenSeconds) {
    // Runs the same checks for the default and for a longer hold. Each round ends at alpha 0, so
    // the next starts from a clean overlay.
    for (float hold : {MainGamePanel::_bloodDuration, 2.5f}) {
        panel->ShowBlood(hold);
        Step(0.1f);
        EXPECT_NEAR(Blood(), 1.f, Eps) << hold;
        Step(hold - 0.02f);
        EXPECT_NEAR(Blood(), 1.f, Eps) << hold;
        Step(0.12f);
        EXPECT_LT(Blood(), 1.f) << hold;
        // For a hold of 2.5 the steps make 6 + 149 + 7 + 96 = 258 frames, or 4.3 s: 0.1 s in, 2.5
        // s held and 1.7 s out.
        Step(1.6f);
        EXPECT_NEAR(Blood(), 0.f, Eps) << hold;  // gone 1.8 s after the hold began... plus the hold
    }
}

TEST_F(Hud, EarBlinksForTwoPointSevenSecondsAndOverlappingBlinksShareTheIcon) {
    panel->ShowEar();
    Step(0.7f);
    EXPECT_NEAR(Ear(), 1.f, Eps);
    float lowest = 1.f;
    for (int i = 0; i < 90; ++i) {  // the five legs between 1 and 0.2
        Step(1.f / 60.f);
        lowest = std::min(lowest, Ear());
    }
    // Five legs starting at 1 finish on the low side, so the lowest alpha and the last one are
    // both 0.2. The final fade to 0 takes the remaining half second.
    EXPECT_NEAR(lowest, 0.2f, 0.01f);
    EXPECT_NEAR(Ear(), 0.2f, 0.01f);
    Step(0.5f);
    EXPECT_NEAR(Ear(), 0.f, Eps);

    panel->ShowEar();
    Step(1.f);
    // The second blink starts 1 s into the first, so the icon has to stay until 3.7 s: 1 + 1.8 +
    // 0.9. If the end of the first blink cleared the icon, the check at 2.8 s would fail.
    panel->ShowEar();
    Step(1.8f);  // the first blink is over, the second still runs
    EXPECT_GT(Ear(), 0.f);
    Step(0.9f);
    EXPECT_NEAR(Ear(), 0.f, Eps);
}

TEST_F(Hud, DoorTextStartsHiddenAndIsGoneSixSecondsAfterTheCall) {
    engine::Text* door = panel->DoorIsOpen.get();
    EXPECT_FALSE(door->gameObject().activeSelf());
    EXPECT_NEAR(door->color.a, 0.f, Eps);
    EXPECT_EQ(door->text, "The door is open. Get out!");
    // The call switches the object on as well as fading it. After 0.5 s in, 5 s held and 0.5 s out
    // the object is switched off again.
    panel->ShowDoorOpenText();
    EXPECT_TRUE(door->gameObject().activeSelf());
    Step(0.5f);
    EXPECT_NEAR(door->color.a, 1.f, Eps);
    Step(5.f);
    EXPECT_NEAR(door->color.a, 1.f, Eps);
    Step(0.5f);
    EXPECT_NEAR(door->color.a, 0.f, Eps);
    EXPECT_FALSE(door->gameObject().activeSelf());
}

TEST_F(Hud, PauseFreezesTheHudFadesWhileItsOwnFadeRuns) {
    EXPECT_FALSE(PauseActive());
    panel->ShowGoalText("Find the key");
    panel->ShowBlood(0.7f);
    // Stops with the goal line halfway through its half-second fade-in and the blood already in
    // its hold, so two different phases are frozen.
    Step(0.25f);
    const float goal = Goal(), blood = Blood();
    panel->PauseButton->onClick.Invoke();
    EXPECT_TRUE(PauseActive());
    EXPECT_EQ(Time::timeScale(), 0.f);
    // Running normally, 3 s would finish both effects. They stay exactly where they were, while
    // the pause panel still reaches full alpha.
    Step(3.f);
    EXPECT_FLOAT_EQ(Goal(), goal);
    EXPECT_FLOAT_EQ(Blood(), blood);
    EXPECT_NEAR(group->alpha, 1.f, Eps);
    EXPECT_TRUE(group->blocksRaycasts);
    pause->ResumeButton->onClick.Invoke();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(group->blocksRaycasts);  // touches pass at once
    // The goal fade takes up its remaining 0.25 s where it stopped.
    Step(0.25f);
    EXPECT_NEAR(Goal(), 1.f, Eps);
    // The panel object is switched off when its fade ends, not at the press; by now 0.6 s have
    // passed since Resume.
    Step(0.35f);
    EXPECT_FALSE(PauseActive());
    EXPECT_NEAR(group->alpha, 0.f, Eps);
}

TEST_F(Hud, PausingAgainWhileTheResumeFadeRunsKeepsThePanel) {
    pause->Show();
    Step(1.f);
    pause->Resume();
    Step(0.3f);
    // Show has to cancel the running fade-out. Left alone, that fade would finish during the next
    // second and switch off a panel that should be open.
    pause->Show();
    Step(1.f);
    EXPECT_TRUE(PauseActive());
    EXPECT_NEAR(group->alpha, 1.f, Eps);
    EXPECT_TRUE(group->interactable);
    EXPECT_EQ(Time::timeScale(), 0.f);

    // And the other way round: resuming while it fades in hides it for good.
    pause->Resume();
    Step(0.2f);
    pause->Show();
    Step(0.1f);
    pause->Resume();
    // A full second lets any leftover fade-in run out, so the panel would be back if Resume had
    // not stopped it.
    Step(1.f);
    EXPECT_FALSE(PauseActive());
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(Hud, WindowPauseRequestsOpenThePanelOnlyWhileTheLevelRuns) {
    // Escape toggles the panel, while losing focus or going to the background can open it but not
    // close it. In the last row time already stands still without this panel, so the request must
    // not open it over whatever stopped the game.
    const struct {
        const char* name;
        PauseReason reason;
        bool shownBefore;
        float timeScaleBefore;
        bool shownAfter;
        float timeScaleAfter;
    } cases[] = {
        {"escape in play", PauseReason::Escape, false, 1, true, 0},
        {"focus lost in play", PauseReason::FocusLost, false, 1, true, 0},
        {"background in play", PauseReason::Background, false, 1, true, 0},
        {"escape while paused resumes", PauseReason::Escape, true, 0, false, 1},
        {"focus lost while paused stays", PauseReason::FocusLost, true, 0, true, 0},
        {"another panel stopped the game", PauseReason::Escape, false, 0, false, 0},
    };
    for (const auto& c : cases) {
        if (c.shownBefore) {
            pause->Show();
        }
        // Set after Show, so the row's value is the one in force when the request arrives.
        Time::SetTimeScale(c.timeScaleBefore);
        Step(1.f);
        world.Get<engine::PauseRequest>().Request(c.reason);
        Step(1.f);
        EXPECT_EQ(pause->isShown(), c.shownAfter) << c.name;
        EXPECT_EQ(PauseActive(), c.shownAfter) << c.name;
        EXPECT_EQ(Time::timeScale(), c.timeScaleAfter) << c.name;
        // Puts the panel and the time scale back and waits a second, so that no fade reaches into
        // the next row.
        pause->Hide();
        Time::SetTimeScale(1);
        Step(1.f);
    }
}

TEST_F(Hud, KeyboardModeGivesTheMouseBackWhilePaused) {
    auto& input = world.Get<engine::InputState>();
    InputSpace::InputSystem::Instance().SetInputType(InputSpace::InputType::Standalone);
    input.SetCursorVisible(false);  // captured for looking
    pause->Show();
    EXPECT_TRUE(input.cursorVisible());
    pause->Resume();
    EXPECT_FALSE(input.cursorVisible());
    // The hint button resumes in the same press, and takes the mouse back too.
    pause->Show();
    Step(1.f);
    // Checked through the button's own event because the press has to do everything Resume does:
    // hide the cursor, restart time and close the panel.
    pause->HintButton->onClick.Invoke();
    EXPECT_FALSE(input.cursorVisible());
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(pause->isShown());

    // The cursor is still hidden from the steps above, so a Show that revealed it in this mode
    // would be noticed.
    InputSpace::InputSystem::Instance().SetInputType(InputSpace::InputType::Mobile);
    pause->Show();
    EXPECT_FALSE(input.cursorVisible());  // touch play never touches the cursor
    pause->Resume();
}

TEST(HudConnections, WoundsAndDeathShowTheBlood) {
    PlayerWorld w;
    ASSERT_NE(engine::Instantiate(engine::Resources::Load(*w.world, "UI/MainGamePanel")), nullptr);
    w.Step(1);
    engine::Image* blood = MainGamePanel::Instance->BloodImage.get();
    w.character->ApplyDamage(1);
    w.Step(6);
    EXPECT_NEAR(blood->color.a, 1.f, Eps);
    // Step counts frames here: 6 + 108 = 114, or 1.9 s after the blow, is still inside the fade.
    // The next 48 bring it to 2.7 s, past the end at 2.5 s.
    w.Step(60 + 48);  // 0.7 s held, then 1.7 s fading: gone 2.5 s after the blow
    EXPECT_GT(blood->color.a, 0.f);
    w.Step(48);
    EXPECT_NEAR(blood->color.a, 0.f, Eps);
    w.character->ApplyDamage(1);  // the second blow kills: the overlay holds until the death panel
    // 154 frames are about 2.57 s. A normal wound would have faded out by then, so full alpha
    // shows that death uses a longer hold.
    w.Step(6 + 148);
    EXPECT_NEAR(blood->color.a, 1.f, Eps);
    w.Step(12 + 102);
    EXPECT_NEAR(blood->color.a, 0.f, Eps);
}

TEST(HudConnections, PausePanelShowsTheCurrentGoal) {
    test::QuestWorld w;
    w.world->Get<engine::Localization>().SetLanguage("en");
    test::GoalParts goal = test::BuildGoal(w, "level", 1, 1);
    engine::GameObject* host = w.Object("controller");
    // Kept off until Levels has its goal, so the controller does not start with an empty list.
    host->SetActive(false);
    host->AddComponent<LevelController>()->Levels.emplace_back(goal.goal);
    host->SetActive(true);
    ASSERT_NE(engine::Instantiate(engine::Resources::Load(*w.world, "UI/PausePanel")), nullptr);
    w.Step(2);
    PausePanel::Instance->Show();
    const std::string& shown = PausePanel::Instance->GoalText->text;
    EXPECT_FALSE(shown.empty());
    // Compared with the looked-up term and not with a fixed sentence, so rewording the table does
    // not break the test.
    EXPECT_EQ(shown, Terms::Get("#goal_1_1"));
}

// The first long interaction of the install says how it works (in the words of the input in
// use); later ones leave the goal line alone. The pause panel and the settings hide the HUD.
TEST(HudOfItsOwnStore, FirstLongInteractionIsExplainedOnceAndPanelsHideTheHud) {
    test::TempDir dir;
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    engine::World world{{3, STILLHOUSE_CONTENT_DIR, dir.path().string()}};
    world.MakeCurrent();
    std::string error;
    ASSERT_TRUE(engine::PrepareWorld(world, error)) << error;
    world.Get<engine::Localization>().SetLanguage("en");
    InputSpace::InputSystem::Instance().SetInputType(InputSpace::InputType::Mobile);
    for (const char* path : {"UI/MainGamePanel", "UI/PausePanel"}) {
        ASSERT_NE(engine::Instantiate(engine::Resources::Load(world, path)), nullptr) << path;
    }
    const auto step = [&] {
        for (int i = 0; i < 6; ++i) world.Step(1.f / 60.f);
    };
    step();
    MainGamePanel* panel = MainGamePanel::Instance.get();
    PausePanel* pause = PausePanel::Instance.get();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(pause, nullptr);
    panel->ShowGoalText("Repair the generator");
    // Replaces the goal line on the first use. The wording begins with "Tap" because the input
    // type above is Mobile.
    panel->ExplainLongInteraction();
    EXPECT_EQ(panel->GoalText->text, "Tap, then keep looking at it until the bar fills");
    panel->ShowGoalText("Repair the generator");
    // The second call has to leave the line as it is. That the hint was given is kept in the data
    // directory, which is why this test starts from a fresh one.
    panel->ExplainLongInteraction();
    EXPECT_EQ(panel->GoalText->text, "Repair the generator");

    // The HUD is hidden by disabling its Canvas; its GameObject is not what the checks look at.
    auto* canvas = panel->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    pause->Show();
    step();
    EXPECT_FALSE(canvas->enabled());
    pause->Resume();
    step();
    EXPECT_TRUE(canvas->enabled());
    SettingsPanel::Open();
    step();
    EXPECT_FALSE(canvas->enabled());
    SettingsPanel::Instance->Close();
    step();
    EXPECT_TRUE(canvas->enabled());
}

// The action button draws the target's icon and nothing else, also while it fades out.
TEST(GameHud, TheActionButtonDrawsOnlyTheTargetsIcon) {
    test::TempDir dir;
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    engine::World world{{3, STILLHOUSE_CONTENT_DIR, dir.path().string()}};
    world.MakeCurrent();
    std::string error;
    ASSERT_TRUE(engine::PrepareWorld(world, error)) << error;
    InputSpace::InputSystem::Instance().SetInputType(InputSpace::InputType::Mobile);
    ASSERT_NE(engine::Instantiate(engine::Resources::Load(world, "UI/GameHud")), nullptr);
    const auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) world.Step(1.f / 60.f);
    };
    step(1);
    ControlView* view = ControlView::Instance.get();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->buttonAction(), nullptr);
    // Collects what the player would see on the button and its children: images that are enabled
    // and not fully transparent, whatever their sprite, including an empty one.
    const auto drawn = [&] {
        std::vector<std::shared_ptr<const engine::Sprite>> sprites;
        for (engine::Image* image :
             view->buttonAction()->gameObject().GetComponentsInChildren<engine::Image>()) {
            if (image->enabled() && image->color.a > 0) sprites.push_back(image->sprite);
        }
        return sprites;
    };
    const auto eye = engine::Sprite::Procedural("eye");
    view->UpdateButtonAction(eye);
    step(30);
    // Compares shared pointers, so this very sprite must be drawn, exactly once, with no frame or
    // background image beside it.
    EXPECT_EQ(drawn(), std::vector<std::shared_ptr<const engine::Sprite>>{eye});
    view->UpdateButtonAction(nullptr);
    step(5);  // fading out
    // During the fade any image still visible must keep the eye. Clearing the sprite as soon as
    // null is passed would leave an empty image on screen and fail here.
    for (const auto& sprite : drawn()) EXPECT_EQ(sprite, eye);
}
