/*
 * Runs the level controller over small scenes built in code and checks which goal it starts, how a
 * finished goal opens the exit door, and how using the door ends the level and keeps the best
 * time. LevelScene stores the level to start, wires goals, door and controller together and steps
 * one frame; the tests then complete quests, let time pass and press the door. The stored level
 * has to be written before that first frame, because the controller chooses its goal there. The
 * restart test loads a registered scene through the scene manager instead, since a restart
 * replaces the controller itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerData.h"
#include "tests/support/GoalBuilder.h"

using test::BuildGoal;
using test::GoalParts;
using test::QuestWorld;

namespace {
// A game scene with `levels` one-step goals (all inactive) and the exit door.
struct LevelScene {
    explicit LevelScene(int levels = 8, std::optional<int> levelToStart = std::nullopt) {
        // Without a value the key stays unwritten, so a fresh player differs from one with a
        // stored 0.
        if (levelToStart) {
            engine::EncryptedPlayerPrefs::SetInt(PlayerData::LevelToStartKey, *levelToStart);
        }
        for (int i = 0; i < levels; ++i) goals.push_back(BuildGoal(w, "level" + std::to_string(i), 1, 2));
        engine::GameObject* door = w.Object("door");
        red = w.Object("red", door);
        green = w.Object("green", door);
        // Red light and blocker on, green light off is the locked look; unlocking has to flip all
        // three.
        green->SetActive(false);
        blocker = w.Object("blocker", door);
        mainDoor = door->AddComponent<MainDoorObject>();
        mainDoor->RedLight = red;
        mainDoor->GreenLight = green;
        mainDoor->Blocker = blocker;
        engine::GameObject* host = w.Object("controller");
        // The host stays inactive until Levels and MainDoorObject are filled, so the controller
        // does not wake with an empty list or no door.
        host->SetActive(false);
        controller = host->AddComponent<LevelController>();
        for (auto& g : goals) controller->Levels.emplace_back(g.goal);
        controller->MainDoorObject = mainDoor;
        host->SetActive(true);
        w.Step();  // the controller's first frame starts the level
    }
    // Works because Levels is filled in the order of `goals`, so the controller's index fits both
    // lists.
    GoalParts& Current() { return goals[static_cast<size_t>(controller->CurrentLevel())]; }
    // Completes the main steps, then the part steps, then the generator. It runs no frame, so the
    // level clock gains nothing here.
    void FinishGoal() {
        GoalParts& g = Current();
        for (QuestObject* q : g.main) q->Complete();
        for (QuestObject* q : g.partSteps) q->Complete();
        g.generator->Complete();
    }
    /// Waits `seconds` of wall time in half-second frames.
    void Wait(double seconds) { w.Step(static_cast<int>(seconds * 2), 0.5f); }

    // Declared first, so the store and the world exist before the constructor body uses them and
    // outlive `goals`, which points into them.
    QuestWorld w;
    std::vector<GoalParts> goals;
    LevelController* controller = nullptr;
    MainDoorObject* mainDoor = nullptr;
    engine::GameObject *red = nullptr, *green = nullptr, *blocker = nullptr;
};

// Reads the preferences file from disk rather than through PlayerPrefs, so a value that was set
// but not yet saved does not show. A file that cannot be opened gives an empty string.
std::string StoreFile(const QuestWorld& w) {
    std::ifstream in(w.data.path() / "prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

TEST(LevelController, StartsTheStoredLevelOrLevelZeroWhenItIsNotInTheList) {
    struct Case {
        std::optional<int> stored;
        int started;
        bool warned;
    };
    // With eight goals the valid indices are 0 to 7. 7 is the last one accepted; 8 is one past the
    // end and -2 lies below the start, so both fall back to level 0 with a warning. A fresh store
    // also starts level 0, but without the warning.
    for (const Case& c : {Case{std::nullopt, 0, false}, Case{3, 3, false}, Case{7, 7, false},
                          Case{8, 0, true}, Case{-2, 0, true}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "fresh");
        // Must exist before the scene, whose constructor already runs the frame that logs the
        // start.
        engine::log::CaptureSink log;
        LevelScene s(8, c.stored);
        EXPECT_EQ(s.controller->GetCurrentLevelGoal(), s.goals[static_cast<size_t>(c.started)].goal);
        EXPECT_TRUE(s.goals[static_cast<size_t>(c.started)].goal->gameObject().activeSelf());
        EXPECT_EQ(s.controller->CurrentLevel(), c.started);
        EXPECT_TRUE(log.Contains("Level started: " + std::to_string(c.started)));
        EXPECT_EQ(log.Contains("starting level 0"), c.warned);
        EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    }
}

TEST(LevelController, GoalCompletionUnlocksTheDoorWhichCompletesTheLevelOnce) {
    LevelScene s(8, 2);
    s.mainDoor->Interact();  // locked: nothing
    EXPECT_FALSE(s.controller->isLevelCompleted());
    s.FinishGoal();
    EXPECT_TRUE(s.mainDoor->isUnlocked());
    EXPECT_FALSE(s.red->activeSelf());
    EXPECT_FALSE(s.blocker->activeSelf());
    EXPECT_TRUE(s.green->activeSelf());
    EXPECT_EQ(s.controller->GetCurrentQuestTransform(), &s.mainDoor->transform());

    // Opened after the goal is finished, so the count covers the door presses alone.
    engine::log::CaptureSink log;
    s.mainDoor->Interact();
    s.mainDoor->CancelInteract();
    s.mainDoor->Interact();  // the door alternates presses: the third press uses it again
    EXPECT_TRUE(s.controller->isLevelCompleted());
    EXPECT_EQ(log.Count("Уровень пройден!"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST(LevelController, BestTimeRule) {
    struct Case {
        const char* name;
        std::optional<double> stored;  // seconds
        double taken;
        bool record;
        double kept;
    };
    const Case cases[] = {
        {"first completion", std::nullopt, 10, true, 10},
        {"slower", 5, 10, false, 5},
        {"equal", 10, 10, false, 10},
        {"faster", 20, 10, true, 10},
        {"stored under a second", 0.5, 10, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<LevelScene> s;
        s.emplace(8, 4);
        // Stored after the level has started: the "slower" and "equal" cases pass only if the
        // controller looks up the best time at the end, not at its start.
        if (c.stored) PlayerData::SetTimeForLevel(4, engine::TimeSpan::FromSeconds(*c.stored));
        // Ten seconds are 20 frames of 0.5 s. Halves add up exactly in floating point, which lets
        // the taken time be compared without a tolerance.
        s->Wait(c.taken);
        s->FinishGoal();
        s->mainDoor->Interact();
        EXPECT_EQ(s->controller->isRecord(), c.record);
        EXPECT_DOUBLE_EQ(PlayerData::GetTimeForLevel(4).TotalSeconds(), c.kept);
        EXPECT_DOUBLE_EQ(s->controller->ElapsedTime().TotalSeconds(), c.taken);
        if (c.record) {
            // Saved at once: a phone may kill the app on the end panel.
            EXPECT_NE(StoreFile(s->w).find(engine::TimeSpan::FromSeconds(c.taken).ToString()),
                      std::string::npos);
        }
    }
}

TEST(LevelController, LevelTimeIncludesThePause) {
    LevelScene s(8, 0);
    s.Wait(3);
    // Scale 0 stops game time while the frames still last half a second of wall time, so the
    // expected 10 s is 3 s played plus 7 s paused.
    engine::Time::SetTimeScale(0);
    s.Wait(7);
    engine::Time::SetTimeScale(1);
    EXPECT_DOUBLE_EQ(s.controller->ElapsedTime().TotalSeconds(), 10);
}

TEST(LevelController, EightGoalsAdvanceToTheSeventhAndNeverToTheEighth) {
    struct Case {
        int level;
        bool last;
    };
    // Level 5 moves on to 6. Levels 6 and 7 both count as last, and there NextLevel leaves the
    // current and the stored level as they were.
    for (const Case& c : {Case{0, false}, Case{5, false}, Case{6, true}, Case{7, true}}) {
        SCOPED_TRACE(c.level);
        LevelScene s(8, c.level);
        EXPECT_EQ(s.controller->IsLastLevel(), c.last);
        s.controller->NextLevel();
        EXPECT_EQ(s.controller->CurrentLevel(), c.last ? c.level : c.level + 1);
        EXPECT_EQ(PlayerData::GetLevelToStart(), c.last ? c.level : c.level + 1);
    }
}

namespace {
// A game scene built in code: two one-step goals under their controller, as a load makes them.
bool BuildLevelScene(engine::World& w, engine::Scene& s, std::string&) {
    auto make = [&](const std::string& name, engine::GameObject* parent) {
        engine::GameObject* go = w.CreateGameObjectIn(s, name, true);
        if (parent) {
            go->transform().SetParent(&parent->transform(), false);
        }
        return go;
    };
    engine::GameObject* host = make("Controller", nullptr);
    auto* controller = host->AddComponent<LevelController>();
    for (int level = 0; level < 2; ++level) {
        const std::string n = "level" + std::to_string(level);
        engine::GameObject* root = make(n, nullptr);
        // Each goal begins inactive; the controller switches on the one it starts.
        root->SetActive(false);
        engine::GameObject* main = make(n + " main", root);
        make(n + " step0", main)->AddComponent<QuestObject>();
        make(n + " step1", main)->AddComponent<QuestObject>();
        auto* generator = make(n + " generator", root)->AddComponent<QuestObject>();
        generator->Type = QuestObjectType::Generator;
        auto* goal = root->AddComponent<LevelGoal>();
        goal->MainSequence = main;
        goal->Generator = generator;
        controller->Levels.emplace_back(goal);
    }
    return true;
}
}  // namespace

TEST(LevelController, RestartStartsTheSameLevelAfreshWithANewClock) {
    QuestWorld w;
    w.world->sceneManager().RegisterScene("Level", BuildLevelScene);
    // Level 1 rather than 0, so that a restart falling back to the first level would be noticed.
    engine::EncryptedPlayerPrefs::SetInt(PlayerData::LevelToStartKey, 1);
    ASSERT_TRUE(w.world->sceneManager().LoadScene("Level"));
    w.Step();
    // A Ref, not a raw pointer, because the restart destroys this controller and the test then
    // asks whether it is gone.
    engine::Ref<LevelController> first = LevelController::Instance;
    ASSERT_TRUE(first);
    LevelGoal* goal = first->GetCurrentLevelGoal();
    ASSERT_EQ(goal->gameObject().name(), "level1");
    goal->mainQuestSequence()[0]->Complete();
    EXPECT_EQ(goal->currentSequenceIndex(), 1);
    // Puts five seconds on the old clock, so a reading under 0.1 s later can only come from a new
    // one.
    w.Step(10, 0.5f);

    first->Restart();
    // Gives the reload frames to happen; `goal` belongs to the old scene and must not be used
    // after this.
    w.Step(3);
    EXPECT_FALSE(first);
    LevelController* second = LevelController::Instance.get();
    ASSERT_NE(second, nullptr);
    LevelGoal* fresh = second->GetCurrentLevelGoal();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject().name(), "level1");
    EXPECT_EQ(second->CurrentLevel(), 1);
    EXPECT_EQ(fresh->currentSequenceIndex(), 0);
    EXPECT_EQ(fresh->mainQuestSequence()[0]->State(), QuestObjectState::Progress);
    EXPECT_LT(second->ElapsedTime().TotalSeconds(), 0.1);
}

TEST(LevelController, ALevelInformationListShorterThanTheLevelsIsSkipped) {
    LevelScene s(8, 3);
    auto data = std::make_shared<LevelDataUI>();
    // Two entries cover levels 0 and 1, while the controller goes from level 3 to 4, so the index
    // must be checked against this list and not just against Levels.
    data->LevelInfo.resize(2);
    s.controller->LevelData = data;
    s.controller->NextLevel();  // level 4 has no information: loads without a header
    s.controller->Restart();
    s.w.Step(2);
    EXPECT_EQ(PlayerData::GetLevelToStart(), 4);
}
