// Every shipped level played from the menu to its end panel, the way a player does it (see
// LevelPlayer.h), then the best time stored and the next slot open in the selection.
//
// The player plays in ghost mode (footsteps silent, unseen), so the run does not depend on
// where the monster happens to be; the bot's runs cover playing against it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/enemies/Enemy.h"
#include "tests/game/level/LevelPlayer.h"

namespace {

// Levels in the order of the selection's data (the extra level last).
constexpr int kShippedLevels = 7;
// Goal lines of each level: its main steps, then the generator ("#goal_1_1" .. "#goal_7_4").
constexpr int kGoalLines[kShippedLevels] = {4, 4, 5, 4, 7, 4, 4};

class EveryLevel : public testing::TestWithParam<int> {};

TEST_P(EveryLevel, PlayedFromTheMenuThroughEveryQuestToTheEndPanel) {
    const int level = GetParam();
    test::LevelPlayer p(level);
    ASSERT_NO_FATAL_FAILURE(p.StartFromMenu(level));
    ASSERT_EQ(LevelController::Instance->CurrentLevel(), level);
    const int levels = static_cast<int>(LevelController::Instance->Levels.size());
    ASSERT_EQ(levels, kShippedLevels);

    // Only the level's own monsters are in the house; another level's would stand still.
    LevelGoal* goal = LevelController::Instance->GetCurrentLevelGoal();
    int own = 0;
    for (Enemy* enemy : p.world->FindObjectsOfType<Enemy>()) {
        bool mine = false;
        for (const engine::Transform* t = &enemy->transform(); t && !mine; t = t->parent()) {
            mine = t == &goal->transform();
        }
        EXPECT_TRUE(mine) << enemy->gameObject().name() << " at " << enemy->transform().position().x << ", "
                          << enemy->transform().position().z;
        own += mine ? 1 : 0;
    }
    EXPECT_GE(own, 1);

    // The goal line walks the level's own lines in order.
    std::vector<std::string> lines, expected;
    for (const auto& step : goal->mainQuestSequence()) {
        lines.push_back(step->Description);
    }
    lines.push_back(goal->Generator->Description);
    for (int i = 1; i <= kGoalLines[level]; ++i) {
        expected.push_back("#goal_" + std::to_string(level + 1) + "_" + std::to_string(i));
    }
    EXPECT_EQ(lines, expected);

    const double start = engine::Time::time();
    ASSERT_NO_FATAL_FAILURE(p.PlayToTheDoor());
    // The lower bound of the level's time, for the level notes.
    const double played = engine::Time::time() - start;
    RecordProperty("walked_m", std::to_string(std::lround(p.walked)));
    RecordProperty("game_s", std::to_string(std::lround(played)));
    std::printf("level %d: walked %.0f m, %.0f s of game time (%.1f min)\n", level + 1, p.walked, played,
                played / 60);
    EndLevelPanel* end = EndLevelPanel::Instance.get();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    p.Wait(2.1);
    EXPECT_TRUE(end->TimeRecord->gameObject().activeSelf());
    const int secrets = goal->Secrets->GetQuestsAmount();
    EXPECT_EQ(end->SecretsText->text, std::to_string(secrets) + "/" + std::to_string(secrets));
    const engine::TimeSpan best = PlayerData::GetTimeForLevel(level);
    EXPECT_GT(best.TotalSeconds(), 10);
    EXPECT_EQ(end->TimeText->text, FormatMinutesSeconds(best));

    // On to the next level, or to the menu after the last main level and the extra one.
    const bool last = LevelController::Instance->IsLastLevel();
    p.Tap(end->OkButton.get());
    if (!last) {
        ASSERT_NO_FATAL_FAILURE(p.PassLoadingPanel());
        EXPECT_EQ(LevelController::Instance->CurrentLevel(), level + 1);
        LevelController::Instance->ToMainMenu();
    }
    p.Step(2);
    ASSERT_EQ(p.ActiveScene(), "Menu");
    p.OpenSelection();
    EXPECT_EQ(p.Slot(level)->TimeText->text, FormatMinutesSeconds(best));
    if (level + 1 < levels) {
        EXPECT_TRUE(p.Slot(level + 1)->isUnlocked());
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, EveryLevel, testing::Range(0, kShippedLevels),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param + 1);
                         });

}  // namespace
