/*
 * Plays the tutorial panel and its helper in a PlayerWorld, with the step panels built in code.
 * Make sets up the world, then any stored progress, then the panels, and has to run before the
 * other fixture methods. Tests then report game events through the helper, or inject mouse and key
 * input, step the fixed-rate frames and check which step panels are active. The longer waits are
 * pinned from both sides, with one check shortly before the expected moment and one shortly after.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/host/LocalizedText.h"
#include "game/host/Terms.h"
#include "game/hud/PausePanel.h"
#include "game/level/PlayerData.h"
#include "game/quests/QuestObject.h"
#include "game/tutorial/TutorialKey.h"
#include "game/tutorial/TutorialPanel.h"
#include "support/PlayerWorld.h"

namespace {

constexpr TutorialType AllTypes[] = {
    TutorialType::Rotate, TutorialType::Movement, TutorialType::Interaction, TutorialType::Heart,
    TutorialType::Ear,    TutorialType::Hint,     TutorialType::MainTarget,  TutorialType::Hide};

struct Tutorial : ::testing::Test {
    std::unique_ptr<PlayerWorld> pw;
    // This pointer and those in panels belong to the world in pw and are valid only while their
    // objects live.
    TutorialPanel* panel = nullptr;
    std::map<TutorialType, engine::GameObject*> panels;
    engine::log::CaptureSink log;

    // Builds the level with one hidden panel for each entry in types; a type left out has no step.
    // The beforeTheLevel callback runs when the world exists but the tutorial does not, so it can
    // store progress for the tutorial to find when it starts.
    void Make(InputSpace::InputType input = InputSpace::InputType::Mobile,
              std::vector<TutorialType> types = {std::begin(AllTypes), std::end(AllTypes)},
              const std::function<void()>& beforeTheLevel = {}) {
        pw = std::make_unique<PlayerWorld>(input);
        if (beforeTheLevel) {
            beforeTheLevel();
        }
        engine::GameObject* root = pw->world->CreateGameObject("Tutorial");
        // Inactive until the steps are listed, so TutorialPanel wakes with a full TutorialSteps;
        // on an active object it would wake before the loop below had filled the list.
        root->SetActive(false);
        panel = root->AddComponent<TutorialPanel>();
        for (TutorialType type : types) {
            engine::GameObject* p = pw->world->CreateGameObject("Step", &root->transform());
            p->AddComponent<engine::CanvasGroup>();
            p->AddComponent<engine::Button>();
            p->AddComponent<engine::Image>();
            engine::GameObject* label = pw->world->CreateGameObject("Label", &p->transform());
            label->AddComponent<engine::Text>();
            // Each label begins with the same term, so a different one found later was set by the
            // tutorial.
            label->AddComponent<LocalizedText>()->Term = Terms::TutorialRotate;
            p->SetActive(false);
            TutorialStep step;
            step.Type = type;
            step.Panel = p;
            panel->TutorialSteps.push_back(step);
            panels[type] = p;
        }
        root->SetActive(true);
        pw->Step();
    }
    TutorialHelper& helper() { return *TutorialHelper::Instance; }
    // Ask only about types passed to Make: indexing the map with another one inserts a null
    // pointer, which is then dereferenced.
    bool Shown(TutorialType t) { return panels[t]->activeSelf(); }
    // The added half rounds to the nearest frame, so a float product just under a whole number
    // loses none: 2.9 s gives 174.5, cut to 174 frames.
    void Run(float seconds) { pw->Step(static_cast<int>(seconds * 60 + 0.5f)); }
};

TEST_F(Tutorial, TurnThenWalkThenTheGoalInTheOrderOfPlay) {
    Make();
    EXPECT_TRUE(Shown(TutorialType::Rotate));
    helper().OnCharacterMove();  // walking before turning does nothing
    Run(1);
    EXPECT_TRUE(Shown(TutorialType::Rotate));
    EXPECT_FALSE(Shown(TutorialType::Movement));

    helper().OnCharacterRotate();
    Run(1);
    EXPECT_FALSE(Shown(TutorialType::Rotate));
    EXPECT_TRUE(Shown(TutorialType::Movement));
    helper().OnCharacterMove();
    // These 174 frames and the 12 below put the checks at 2.9 s and 3.1 s, around a three-second
    // wait between walking and the goal.
    Run(2.9f);
    EXPECT_FALSE(Shown(TutorialType::Movement));
    EXPECT_FALSE(Shown(TutorialType::MainTarget));
    Run(0.2f);
    EXPECT_TRUE(Shown(TutorialType::MainTarget));
}

TEST_F(Tutorial, EachTopicShowsOncePerLevelAndItsButtonClosesIt) {
    Make();
    struct Case {
        TutorialType type;
        void (TutorialHelper::*call)();
    } cases[] = {{TutorialType::Interaction, &TutorialHelper::OnInteractionShown},
                 {TutorialType::Heart, &TutorialHelper::OnHeartShown},
                 {TutorialType::Ear, &TutorialHelper::OnEarShown},
                 {TutorialType::Hide, &TutorialHelper::OnHide}};
    for (const Case& c : cases) {
        (helper().*c.call)();
        auto* group = panels[c.type]->GetComponent<engine::CanvasGroup>();
        Run(0.5f);
        EXPECT_TRUE(Shown(c.type));
        // With the 30 frames above, these 36 end 1.1 s after the call, just past the panel's first
        // second.
        Run(0.6f);
        EXPECT_TRUE(group->interactable) << "takes touches after its first second";
        panels[c.type]->GetComponent<engine::Button>()->onClick.Invoke();
        Run(0.6f);
        EXPECT_FALSE(Shown(c.type));
        (helper().*c.call)();
        // The same wait was enough for the panel to appear the first time, so a hidden panel now
        // means the repeated call was ignored.
        Run(0.5f);
        EXPECT_FALSE(Shown(c.type)) << "once per level";
    }
}

TEST_F(Tutorial, TheHintComesThirtySecondsAfterTheKeyQuestAndCompletesTheTutorial) {
    Make();
    engine::GameObject* keyGo = pw->world->CreateGameObject("Key step");
    // Both components are added while the object is inactive, so neither wakes before the other is
    // in place.
    keyGo->SetActive(false);
    auto* quest = keyGo->AddComponent<QuestObject>();
    keyGo->AddComponent<TutorialKey>();
    keyGo->SetActive(true);
    pw->Step();
    quest->Initialize(nullptr);
    quest->Complete();
    keyGo->SetActive(false);  // a picked-up item hides itself; the countdown goes on
    Run(29.5f);
    EXPECT_FALSE(Shown(TutorialType::Hint));
    EXPECT_FALSE(PlayerData::IsTutorialCompleted());
    // The checks fall 29.5 s and 30.5 s after the quest is completed, on either side of the thirty
    // seconds. The stored completion flag has to change in the same interval as the hint appears.
    Run(1);
    EXPECT_TRUE(Shown(TutorialType::Hint));
    EXPECT_TRUE(PlayerData::IsTutorialCompleted());
    // The rest of this level still teaches what was not seen yet.
    helper().OnHeartShown();
    Run(0.5f);
    EXPECT_TRUE(Shown(TutorialType::Heart));
}

TEST_F(Tutorial, APlayerWithABestTimeOnTheFirstLevelNeverSeesIt) {
    // A best time of 95 s at level index 0 marks a player who has already finished the first
    // level. It is stored before the panel wakes, and the helper then has to ignore events as well
    // as show nothing at the start.
    Make(InputSpace::InputType::Mobile, {std::begin(AllTypes), std::end(AllTypes)},
         [] { PlayerData::SetTimeForLevel(0, engine::TimeSpan::FromSeconds(95)); });
    EXPECT_FALSE(helper().IsEnabled());
    EXPECT_FALSE(Shown(TutorialType::Rotate));
    helper().OnHide();
    Run(0.5f);
    EXPECT_FALSE(Shown(TutorialType::Hide));
}

TEST_F(Tutorial, ClosingAPanelRestartsTimeOnlyWhenNoOtherPanelHoldsIt) {
    Make();
    helper().OnHide();
    Run(1.2f);
    // Time is stopped by hand, so the scale of 1 checked below must come from HidePanel.
    engine::Time::SetTimeScale(0);
    panel->HidePanel(*panels[TutorialType::Hide]);
    EXPECT_EQ(engine::Time::timeScale(), 1) << "a tutorial panel alone lets the game run again";

    engine::GameObject* pauseGo = pw->world->CreateGameObject("Pause");
    pauseGo->AddComponent<engine::CanvasGroup>();
    auto* pause = pauseGo->AddComponent<PausePanel>();
    // Gives the new PausePanel a frame to start before Show is called on it.
    pw->Step();
    pause->Show();
    pw->Step();
    ASSERT_EQ(engine::Time::timeScale(), 0);
    helper().OnEarShown();
    pw->Step(70);  // shows in wall time under the pause
    EXPECT_TRUE(Shown(TutorialType::Ear));
    panel->HidePanel(*panels[TutorialType::Ear]);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the pause panel still holds the game";
}

TEST_F(Tutorial, AMissingTopicIsNamedOnceAndSkipped) {
    Make(InputSpace::InputType::Mobile, {TutorialType::Rotate, TutorialType::Hide});
    // Six of the eight topics are left out, yet one matching log entry is expected for them
    // together.
    EXPECT_EQ(log.Count("tutorial: no step for"), 1);
    helper().OnCharacterRotate();  // no movement step: nothing to go to, nothing breaks
    helper().OnHeartShown();
    helper().OnHide();
    Run(0.5f);
    EXPECT_TRUE(Shown(TutorialType::Hide));
}

TEST_F(Tutorial, KeyboardPlayTurnsAndWalksThroughItAndNamesTheKeys) {
    Make(InputSpace::InputType::Standalone);
    // The movement panel is still hidden here, so the search has to include inactive objects.
    auto* label = panels[TutorialType::Movement]->GetComponentInChildren<LocalizedText>(true);
    EXPECT_EQ(label->Term, Terms::TutorialMoveKeys);
    ASSERT_TRUE(Shown(TutorialType::Rotate));
    // No helper call is made in this test: turning and walking must be noticed from the injected
    // input itself.
    pw->input().InjectMouseMotion({40, 0});
    pw->Step(2);
    EXPECT_TRUE(Shown(TutorialType::Movement));
    pw->input().InjectKey("w", true);
    Run(0.3f);
    pw->input().InjectKey("w", false);
    // Longer than the three seconds between walking and the goal panel.
    Run(3.5f);
    EXPECT_FALSE(Shown(TutorialType::Movement));
    EXPECT_TRUE(Shown(TutorialType::MainTarget));
}

TEST_F(Tutorial, KeyboardPlayClosesAPanelWithAClickAnywhereOrAKey) {
    Make(InputSpace::InputType::Standalone);
    struct Case {
        TutorialType type;
        void (TutorialHelper::*call)();
        const char* key;  // null: a mouse click far from the panel
    } cases[] = {{TutorialType::Interaction, &TutorialHelper::OnInteractionShown, nullptr},
                 {TutorialType::Heart, &TutorialHelper::OnHeartShown, "space"},
                 {TutorialType::Ear, &TutorialHelper::OnEarShown, "return"}};
    for (const Case& c : cases) {
        (helper().*c.call)();
        // These 66 frames take the panel past its first second, after which it accepts input.
        Run(1.1f);
        ASSERT_TRUE(Shown(c.type));
        if (c.key) {
            pw->input().InjectKey(c.key, true);
            // The step between press and release lets a frame see the key down.
            pw->Step();
            pw->input().InjectKey(c.key, false);
        } else {
            pw->input().InjectMouse({3, 3}, engine::MouseLeft);
            pw->Step();
            pw->input().InjectMouse({3, 3}, 0);
        }
        Run(0.6f);
        EXPECT_FALSE(Shown(c.type)) << (c.key ? c.key : "click");
        // A closed panel must leave time running, or the next case would begin in a stopped game.
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

TEST_F(Tutorial, TheHelperGoesWithItsPanel) {
    Make();
    ASSERT_NE(TutorialHelper::Instance, nullptr);
    pw->world->Destroy(&panel->gameObject());
    // The destroyed panel gets a frame to go before the check. A leftover Instance would let
    // callers reach a helper that no longer exists.
    pw->Step();
    EXPECT_EQ(TutorialHelper::Instance, nullptr);
}

}  // namespace
