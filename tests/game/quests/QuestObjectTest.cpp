/*
 * Follows a single quest object from Disabled through Progress to completion, with a recording
 * observer standing where the goal would be. Initialize sets the observer and starts progress,
 * Complete notifies it and then runs the added actions, and SetEnable opens the step again.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/quests/QuestObject.h"
#include "tests/support/QuestWorld.h"

using test::QuestWorld;
using test::RecordingObserver;

TEST(QuestObject, CompletionNotifiesOnceThenRunsActionsInOrder) {
    QuestWorld w;
    std::vector<std::string> events;
    auto* observer = w.Object("goal")->AddComponent<RecordingObserver>();
    observer->events = &events;
    QuestObject* quest = w.Quest("key");
    EXPECT_EQ(quest->State(), QuestObjectState::Disabled);
    quest->AddOnComplete([&] { events.push_back("first action"); });
    quest->AddOnComplete([&] { events.push_back("second action"); });
    quest->Initialize(observer);
    EXPECT_EQ(quest->State(), QuestObjectState::Progress);

    quest->Complete();
    // The repeated call must add nothing: the list stays at one notification and two actions.
    quest->Complete();
    EXPECT_EQ(events, (std::vector<std::string>{"notified key", "first action", "second action"}));

    // Enabled again: back in progress without a word, and it may complete (and notify) again.
    quest->SetEnable();
    EXPECT_EQ(quest->State(), QuestObjectState::Progress);
    EXPECT_EQ(events.size(), 3u);
    quest->Complete();
    EXPECT_EQ(observer->completed.size(), 2u);
}

TEST(QuestObject, CompletionWithoutObserverStillRunsItsActions) {
    QuestWorld w;
    QuestObject* quest = w.Quest("loose");
    int runs = 0;
    quest->AddOnComplete([&] { ++runs; });
    quest->Complete();
    EXPECT_TRUE(quest->IsComplete());
    EXPECT_EQ(runs, 1);

    // An observer destroyed before the completion is skipped the same way.
    auto* observer = w.Object("goal")->AddComponent<RecordingObserver>();
    QuestObject* other = w.Quest("other");
    other->Initialize(observer);
    w.world->Destroy(&observer->gameObject());
    // The counter is already at 1 from the first step, so one run of this action brings it to 2.
    other->AddOnComplete([&] { ++runs; });
    other->Complete();
    EXPECT_EQ(runs, 2);
}

TEST(QuestObject, DescriptionIsTheLocalizedTermAndTheTransformItsOwn) {
    QuestWorld w;
    QuestObject* quest = w.Quest("key");
    EXPECT_EQ(quest->GetDescription(), Terms::Get("#goal_1_1"));
    // Without this check the line above would also pass if the lookup merely handed the key back.
    EXPECT_NE(quest->GetDescription(), "#goal_1_1");
    EXPECT_EQ(quest->GetTransform(), &quest->transform());
    EXPECT_EQ(quest->GetCameraTransform(), nullptr);
    quest->_cameraHintTransform = &w.Object("pose")->transform();
    EXPECT_EQ(quest->GetCameraTransform(), quest->_cameraHintTransform.get());
}
