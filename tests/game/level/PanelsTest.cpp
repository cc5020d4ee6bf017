/*
 * Drives the end-of-level panel, the death panel and the medal component through a small scene
 * built in code. Each test makes its own PanelWorld, whose constructor wires the widgets, fills
 * the controller's levels and steps until both panels have hidden themselves. The tests then show
 * a panel or complete quests, tap or invoke its buttons, and read the result from texts, alphas,
 * the time scale, the stored level and two counters. A scene change takes effect only in later
 * frames, so a test steps the world before it checks which scene is up.
 */
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/input/InputSystem.h"
#include "game/level/DeathPanel.h"
#include "game/level/EndLevelPanel.h"
#include "game/level/LevelController.h"
#include "game/level/Medals.h"
#include "game/level/PlayerData.h"
#include "tests/support/ContentWorld.h"
#include "tests/support/GoalBuilder.h"
#include "tests/support/QuestMaking.h"

using engine::TimeSpan;

namespace {
// A game scene in code: four one-step levels under a controller, a full-screen button of the
// level beneath, and the two panels over it.
struct PanelWorld : test::ContentWorld {
    // The order matters. The scene is loaded first so that what follows is built inside it, and
    // the two panels are added to the canvas after the widget they must cover. The controller
    // comes last because it needs the finished goals.
    PanelWorld() {
        // Counts every load of the game scene, including the one just below. A finished
        // constructor therefore leaves gameLoads at 1, and a test that expects 2 is asking for
        // exactly one reload.
        scenes().RegisterScene(GameScene, [this](engine::World&, engine::Scene&, std::string&) {
            ++gameLoads;
            return true;
        });
        EXPECT_TRUE(scenes().LoadScene(GameScene));
        engine::GameObject* canvasObject = Object("Canvas");
        Fill(canvasObject);
        canvasObject->AddComponent<engine::Canvas>()->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        canvas = canvasObject;

        // As large as the panels and added before them, so it gets a tap only while no panel is
        // active over it. That makes beneathClicks a measure of whether a panel lets touches
        // through.
        engine::GameObject* beneathObject = Widget("Beneath", canvas, {1280, 720}, true);
        beneathObject->AddComponent<engine::Button>()->onClick.AddListener([this] { ++beneathClicks; });

        engine::GameObject* endObject = Widget("End Panel", canvas, {1280, 720}, true);
        endObject->SetActive(false);  // its fields are set before it is created
        end = endObject->AddComponent<EndLevelPanel>();
        engine::GameObject* content = Widget("Content", endObject, {1280, 720}, false);
        end->ContentPanel = content->AddComponent<engine::CanvasGroup>();
        end->ContentPanel->alpha = 0;
        end->TimeText = Widget("Time", content, {200, 50}, false)->AddComponent<engine::Text>();
        end->TimeRecord = Widget("Record", content, {200, 50}, false)->AddComponent<engine::Text>();
        end->SecretsText = Widget("Secrets", content, {200, 50}, false)->AddComponent<engine::Text>();
        engine::GameObject* ok = Widget("Ok", content, {200, 100}, true);
        end->OkButton = ok->AddComponent<engine::Button>();
        endObject->SetActive(true);

        engine::GameObject* deathObject = Widget("Death Panel", canvas, {1280, 720}, true);
        deathObject->SetActive(false);
        deathObject->AddComponent<engine::CanvasGroup>();
        death = deathObject->AddComponent<DeathPanel>();
        death->RestartButton =
            Widget("Restart", deathObject, {200, 100}, true)->AddComponent<engine::Button>();
        death->MainMenuButton = Widget("Menu", deathObject, {200, 100}, true)->AddComponent<engine::Button>();
        // Both buttons are centred and 100 units high. Moving this one down by 200 leaves Restart
        // at -50 to 50 and Menu at -250 to -150; without the move they would overlap and a tap on
        // Restart would land on Menu.
        death->MainMenuButton->GetComponent<engine::RectTransform>()->anchoredPosition = {0, -200};
        deathObject->SetActive(true);

        for (int i = 0; i < 4; ++i)
            goals.push_back(test::BuildGoal(*this, "level" + std::to_string(i), 1, 2));
        engine::GameObject* host = Object("Controller");
        // Kept inactive while the levels are filled in, for the same reason as the panels: the
        // controller must find its whole list when it is created.
        host->SetActive(false);
        controller = host->AddComponent<LevelController>();
        for (auto& g : goals) controller->Levels.emplace_back(g.goal);
        host->SetActive(true);
        Step();  // first frames: the controller starts level 0, the death panel hides
    }

    engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr) {
        return test::MakeObject(*world, name, parent);
    }
    template <class T = QuestObject>
    T* Quest(const std::string& name, engine::GameObject* parent = nullptr,
             QuestObjectType type = QuestObjectType::Sequence) {
        return test::MakeQuest<T>(*world, name, parent, type);
    }
    // Anchors on opposite corners with no extra size make the rectangle match its parent exactly,
    // whatever the parent's size is.
    static void Fill(engine::GameObject* go) {
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
    }
    /// A centred widget of `size` units; with an image that takes touches when `touchable`.
    engine::GameObject* Widget(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                               bool touchable) {
        engine::GameObject* go = Object(name, parent);
        go->AddComponent<engine::RectTransform>()->sizeDelta = size;
        if (touchable) go->AddComponent<engine::Image>();
        return go;
    }

    static constexpr const char* GameScene = "Game";
    engine::GameObject* canvas = nullptr;
    EndLevelPanel* end = nullptr;
    DeathPanel* death = nullptr;
    LevelController* controller = nullptr;
    std::vector<test::GoalParts> goals;
    int beneathClicks = 0;
    int gameLoads = 0;
};
}  // namespace

// The cases pin down how the time is cut to minutes and seconds. Fractions are dropped and not
// rounded, so 187.9 s reads 03:07 and 59.99 s stays 00:59. One hour and five seconds reads 00:05,
// because hours are left out of the text.
TEST(EndLevelPanel, ShowsMinutesSecondsRecordAndSecrets) {
    struct Case {
        TimeSpan time;
        bool record;
        int found, total;
        const char *timeText, *secretsText;
    };
    for (const Case& c : {Case{TimeSpan::FromSeconds(187.9), true, 2, 5, "03:07", "2/5"},
                          Case{TimeSpan::FromParts(0, 1, 0, 5, 0), false, 0, 0, "00:05", "0/0"},
                          Case{TimeSpan::FromSeconds(59.99), false, 3, 3, "00:59", "3/3"}}) {
        SCOPED_TRACE(c.timeText);
        PanelWorld w;
        // The constructor switched this object on, so finding it inactive shows that the panel
        // hides itself in its first frames.
        EXPECT_FALSE(w.end->gameObject().activeSelf());
        w.end->ShowPanel(c.time, c.record, c.found, c.total);
        EXPECT_TRUE(w.end->gameObject().activeSelf());
        EXPECT_EQ(w.end->TimeText->text, c.timeText);
        EXPECT_EQ(w.end->TimeRecord->gameObject().activeSelf(), c.record);
        EXPECT_EQ(w.end->SecretsText->text, c.secretsText);
    }
}

TEST(EndLevelPanel, FadesInOnTheWallClockWithTheGameStopped) {
    PanelWorld w;
    w.end->ShowPanel(TimeSpan::FromSeconds(10), false, 0, 0);
    engine::Time::SetTimeScale(0);  // as the controller does right after
    auto* back = w.end->GetComponent<engine::Image>();
    // The panel appears in two stages. After 0.5 s only the backdrop has begun to show, after 1.5
    // s it is opaque and the content is part of the way, and after 2.1 s the content is full too.
    w.Wait(0.5);
    EXPECT_GT(back->color.a, 0.3f);
    EXPECT_LT(back->color.a, 1.f);
    EXPECT_EQ(w.end->ContentPanel->alpha, 0);
    w.Wait(1);
    EXPECT_FLOAT_EQ(back->color.a, 1);
    EXPECT_GT(w.end->ContentPanel->alpha, 0.f);
    EXPECT_LT(w.end->ContentPanel->alpha, 1.f);
    w.Wait(0.6);
    EXPECT_FLOAT_EQ(w.end->ContentPanel->alpha, 1);
}

TEST(EndLevelPanel, TakesTouchesAndKeysBeneathAndItsButtonActsOnce) {
    PanelWorld w;
    w.TapAt({100, 100});
    EXPECT_EQ(w.beneathClicks, 1);  // the level's own widget, before the panel

    // Completes all the level's listed steps but only one of its two secrets, which is where the
    // 1/2 below comes from.
    w.goals[0].main[0]->Complete();
    w.goals[0].partSteps[0]->Complete();
    w.goals[0].partSteps[1]->Complete();
    w.goals[0].generator->Complete();
    w.goals[0].secretSteps[1]->Complete();
    w.controller->CompleteLevel();
    ASSERT_TRUE(w.end->isShown());
    EXPECT_EQ(w.end->SecretsText->text, "1/2");
    EXPECT_TRUE(InputSpace::InputSystem::Instance().blocked());
    // The point is well away from the centred Ok button, so it is the panel's own image that has
    // to stop the touch.
    w.TapAt({100, 100});
    EXPECT_EQ(w.beneathClicks, 1);

    // A double click stores the next level once.
    w.end->OkButton->onClick.Invoke();
    w.end->OkButton->onClick.Invoke();
    // Read before the world steps, because the reload destroys the scene that the controller
    // belongs to. A second click that counted would have stored level 2.
    EXPECT_EQ(PlayerData::GetLevelToStart(), 1);
    EXPECT_EQ(w.controller->CurrentLevel(), 1);
    w.Step(2);
    EXPECT_EQ(w.gameLoads, 2);
}

TEST(DeathPanel, StopsTheGameAndEitherButtonActsOnce) {
    PanelWorld w;
    EXPECT_FALSE(w.death->gameObject().activeSelf());
    w.death->Show();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    auto* group = w.death->GetComponent<engine::CanvasGroup>();
    EXPECT_TRUE(group->blocksRaycasts);
    w.Wait(1.05);
    EXPECT_FLOAT_EQ(group->alpha, 1);

    // This reference turns false once the panel is destroyed, which is how the reload is observed.
    // The plain pointer w.death must not be used after the steps below.
    engine::Ref<DeathPanel> death(w.death);
    w.Tap(w.death->RestartButton.get());
    // Before the scene goes: a second click, and the other button.
    w.death->RestartButton->onClick.Invoke();
    w.death->MainMenuButton->onClick.Invoke();
    w.Step(2);
    EXPECT_FALSE(death);        // the scene was reloaded
    EXPECT_EQ(w.gameLoads, 2);  // the first load and one restart
    EXPECT_EQ(w.ActiveScene(), PanelWorld::GameScene);
    EXPECT_EQ(PlayerData::GetLevelToStart(), 0);  // the same level again
}

TEST(DeathPanel, MainMenuLoadsTheMenuWhichRestartsGameTime) {
    PanelWorld w;
    w.death->Show();
    w.Wait(1);
    w.Tap(w.death->MainMenuButton.get());
    w.Step(3);
    EXPECT_EQ(w.ActiveScene(), "Menu");
    // Show left the time scale at 0, so a 1 here proves that going to the menu sets it back.
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(Medals, TheMedalShowsOnceItsQuestCompletes) {
    PanelWorld w;
    QuestObject* quest = w.goals[0].main[0];
    engine::GameObject* medal = w.Object("Medal");
    engine::GameObject* owner = &quest->gameObject();
    auto* medals = owner->AddComponent<Medals>();
    medals->MedalsObject = medal;
    // Gives the component its first frame, in which it hides the medal. After that, Complete
    // reveals it within the call, with no further step.
    w.Step();
    EXPECT_FALSE(medal->activeSelf());
    quest->Complete();
    EXPECT_TRUE(medal->activeSelf());
}
