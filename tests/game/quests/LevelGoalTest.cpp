/*
 * Checks the order in which a level goal hands out its quests: main sequence, then generator
 * parts, then the generator, whose completion opens the exit through the callback given to
 * StartGoal. BuildGoal creates the quests and StartGoal sets them going, after which tests call
 * Complete on single steps and follow currentQuest, the sequence index, step states and the
 * description. Parts and secrets progress beside the sequence, but only parts hold the generator
 * back.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/GoalBuilder.h"

using test::BuildGoal;
using test::GoalParts;
using test::QuestWorld;
using test::StartGoal;

TEST(LevelGoal, StartsWithTheFirstStepWhileTheGeneratorWaits) {
    QuestWorld w;
    GoalParts g = BuildGoal(w, "level");
    int opened = 0;
    StartGoal(g, [&] { ++opened; });
    EXPECT_EQ(g.goal->currentQuest(), g.main[0]);
    EXPECT_EQ(g.main[0]->State(), QuestObjectState::Progress);
    EXPECT_EQ(g.main[1]->State(), QuestObjectState::Disabled);
    EXPECT_EQ(g.generator->State(), QuestObjectState::Disabled);
    EXPECT_EQ(g.partSteps[0]->State(), QuestObjectState::Progress);  // parts count from the start
    EXPECT_EQ(g.secretSteps[0]->State(), QuestObjectState::Progress);
    EXPECT_EQ(g.goal->GetCurrentQuestDescription(), g.main[0]->GetDescription());
    EXPECT_EQ(opened, 0);
}

// Two conditions gate the generator, and both orders must reach the same end. With parts first,
// the last sequence step leads straight to the generator; with the sequence first, the parts group
// becomes current in between and shows "0/2".
TEST(LevelGoal, GeneratorIsEnabledByWhicheverOfSequenceAndPartsEndsLast) {
    for (bool partsFirst : {false, true}) {
        SCOPED_TRACE(partsFirst ? "parts first" : "sequence first");
        QuestWorld w;
        GoalParts g = BuildGoal(w, "level");
        int opened = 0;
        StartGoal(g, [&] { ++opened; });
        auto collectParts = [&] {
            for (QuestObject* p : g.partSteps) p->Complete();
        };
        if (partsFirst) {
            collectParts();
            EXPECT_EQ(g.goal->currentQuest(), g.main[0]);  // the sequence step stays current
        }
        for (int i = 0; i < 3; ++i) {
            // The index is read before each completion, so it has to advance by exactly one per
            // step: 0, 1, 2.
            EXPECT_EQ(g.goal->currentSequenceIndex(), i);
            g.main[static_cast<size_t>(i)]->Complete();
        }
        if (!partsFirst) {
            EXPECT_EQ(g.goal->currentQuest(), g.parts);
            EXPECT_EQ(g.goal->GetCurrentQuestDescription(), Terms::Get("#generator_parts") + "0/2");
            EXPECT_EQ(g.generator->State(), QuestObjectState::Disabled);
            collectParts();
        }
        EXPECT_EQ(g.goal->currentQuest(), g.generator);
        EXPECT_EQ(g.generator->State(), QuestObjectState::Progress);
        // Enabling the generator is not enough to open the exit; the callback runs on its
        // completion.
        EXPECT_EQ(opened, 0);

        g.generator->Complete();
        EXPECT_TRUE(g.goal->isCompleted());
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(g.goal->GetCurrentQuestDescription(), Terms::Get("#door_open"));
    }
}

TEST(LevelGoal, SecretsAreOnlyCounted) {
    QuestWorld w;
    GoalParts g = BuildGoal(w, "level");
    StartGoal(g);
    g.secretSteps[3]->Complete();
    EXPECT_EQ(g.secrets->GetCompleteAmount(), 1);
    EXPECT_EQ(g.goal->currentQuest(), g.main[0]);
    // This completes step 3 a second time. The total must still be 5, so a repeated completion may
    // not be counted twice.
    for (QuestObject* s : g.secretSteps) s->Complete();
    EXPECT_TRUE(g.secrets->IsComplete());
    EXPECT_EQ(g.secrets->GetCompleteAmount(), 5);
    EXPECT_EQ(g.secrets->GetQuestsAmount(), 5);
    EXPECT_EQ(g.goal->currentQuest(), g.main[0]);
    EXPECT_EQ(g.goal->GetCurrentQuestDescription(), g.main[0]->GetDescription());
}

// The second step is a group of two tasks, made by the last BuildGoal argument, which is also what
// makes the cast below valid.
TEST(LevelGoal, AnAggregatorStepEnablesItsTasksTogetherWhenItsTurnComes) {
    QuestWorld w;
    GoalParts g = BuildGoal(w, "level", 3, 1, true);
    StartGoal(g);
    auto* group = static_cast<QuestAggregator*>(g.main[1]);
    const auto& tasks = group->quests();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]->State(), QuestObjectState::Disabled);
    EXPECT_EQ(tasks[1]->State(), QuestObjectState::Disabled);
    // The group reports Progress even before its turn, so the states of its tasks, not its own,
    // show whether the turn has come.
    EXPECT_EQ(group->State(), QuestObjectState::Progress);

    g.main[0]->Complete();
    EXPECT_EQ(g.goal->currentQuest(), group);
    EXPECT_EQ(tasks[0]->State(), QuestObjectState::Progress);
    EXPECT_EQ(tasks[1]->State(), QuestObjectState::Progress);
    EXPECT_EQ(g.goal->GetCurrentQuestDescription(), Terms::Get("#goal_1_2") + "0/2");
    // Finished in reverse order, and the group stays current until both tasks are done.
    tasks[1]->Complete();
    EXPECT_EQ(g.goal->currentQuest(), group);
    tasks[0]->Complete();
    EXPECT_EQ(g.goal->currentQuest(), g.main[2]);
    EXPECT_EQ(g.goal->currentSequenceIndex(), 2);
}

// Three completions are reported although step 0 is still open. Counting each one would carry the
// index to 3, beyond the last of three steps, so it stays at 2 and a message is logged. The goal
// then falls back to the unfinished step instead of moving on to the parts.
TEST(LevelGoal, AStepDoneOutOfTurnKeepsTheIndexOnTheLastStep) {
    QuestWorld w;
    GoalParts g = BuildGoal(w, "level");
    StartGoal(g);
    engine::log::CaptureSink log;
    g.main[2]->Complete();  // out of turn: the first step is still current
    g.main[1]->Complete();
    g.main[2]->Complete();  // re-enabled when its turn came, done again
    EXPECT_EQ(g.goal->currentSequenceIndex(), 2);
    EXPECT_TRUE(log.Contains("past its last quest"));
    // The chain goes on with the step still to do, which finishes the sequence.
    EXPECT_EQ(g.goal->currentQuest(), g.main[0]);
    EXPECT_EQ(g.main[0]->State(), QuestObjectState::Progress);
    g.main[0]->Complete();
    EXPECT_EQ(g.goal->currentQuest(), g.parts);
}

TEST(LevelGoal, WithoutMainSequenceTheGeneratorWaitsOnlyForItsParts) {
    QuestWorld w;
    GoalParts g = BuildGoal(w, "level", 0, 0);
    // Captures from before StartGoal, because the message about the empty sequence is logged while
    // the goal starts.
    engine::log::CaptureSink log;
    StartGoal(g);
    EXPECT_TRUE(log.Contains("no main-sequence quests"));
    EXPECT_TRUE(g.secrets->IsComplete());  // no secrets: nothing to count
    // With zero main steps there is no sequence to wait for, so the parts group is current from
    // the start.
    EXPECT_EQ(g.goal->currentQuest(), g.parts);
    for (QuestObject* p : g.partSteps) p->Complete();
    EXPECT_EQ(g.goal->currentQuest(), g.generator);
}
