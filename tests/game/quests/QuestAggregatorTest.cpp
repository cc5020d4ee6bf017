/*
 * Checks a quest that stands for a group of child quests: it counts finished children, points at
 * the next open one and reports to its observer when none is left. Children sit under the
 * aggregator's object, and nested groups are counted along with their own steps. Tests build the
 * tree, pass an observer to Initialize, complete children in varied orders and compare the count
 * text, the transform and the notifications received.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/quests/QuestAggregator.h"
#include "tests/support/QuestWorld.h"

using test::QuestWorld;
using test::RecordingObserver;

namespace {
// An aggregator over `count` steps, made after its children as a scene load does.
QuestAggregator* Group(QuestWorld& w, const std::string& name, int count, std::vector<QuestObject*>& children,
                       engine::GameObject* parent = nullptr) {
    // Children are appended to the caller's vector in creation order, so c[i] is the step named
    // with suffix i.
    engine::GameObject* root = w.Object(name, parent);
    for (int i = 0; i < count; ++i) {
        children.push_back(w.Quest(name + std::to_string(i), root));
    }
    auto* group = root->AddComponent<QuestAggregator>();
    group->Description = "#secrets_found";
    return group;
}
}  // namespace

// Completing 1, 0, 2 separates list order from completion order: the target moves from c[0] to
// c[2], and with nothing open it falls back to the group's own transform.
TEST(QuestAggregator, CountsChildrenInAnyOrderAndCompletesWithTheLast) {
    QuestWorld w;
    std::vector<QuestObject*> c;
    QuestAggregator* group = Group(w, "secrets", 3, c);
    for (QuestObject* child : c) EXPECT_EQ(child->State(), QuestObjectState::Progress);
    auto* observer = w.Object("goal")->AddComponent<RecordingObserver>();
    group->Initialize(observer);
    engine::log::CaptureSink log;

    const std::string text = Terms::Get("#secrets_found");
    EXPECT_EQ(group->GetDescription(), text + "0/3");
    c[1]->Complete();
    EXPECT_EQ(group->GetDescription(), text + "1/3");
    EXPECT_EQ(group->GetTransform(), &c[0]->transform());  // the first unfinished, in list order
    c[0]->Complete();
    EXPECT_EQ(group->GetDescription(), text + "2/3");
    EXPECT_EQ(group->GetTransform(), &c[2]->transform());
    EXPECT_TRUE(observer->completed.empty());
    EXPECT_FALSE(log.Contains("Цепочка квестов завершена"));

    c[2]->Complete();
    EXPECT_TRUE(group->IsComplete());
    ASSERT_EQ(observer->completed.size(), 1u);
    EXPECT_EQ(observer->completed[0], group);
    // The logged Russian text means "quest chain completed"; it must appear once, with the last
    // child, and not for each step.
    EXPECT_EQ(log.Count("Цепочка квестов завершена"), 1);
    EXPECT_EQ(group->GetTransform(), &group->transform());
}

// The group's own state stays Progress throughout. Disabling or enabling it is passed down, so
// callers must look at the children to see the effect.
TEST(QuestAggregator, EnableAndDisableActOnTheChildrenOnly) {
    QuestWorld w;
    std::vector<QuestObject*> c;
    QuestAggregator* group = Group(w, "tasks", 2, c);
    group->Initialize(w.Object("goal")->AddComponent<RecordingObserver>());
    group->SetDisabled();
    EXPECT_EQ(group->State(), QuestObjectState::Progress);
    EXPECT_EQ(c[0]->State(), QuestObjectState::Disabled);
    EXPECT_EQ(c[1]->State(), QuestObjectState::Disabled);
    group->SetEnable();
    EXPECT_EQ(c[0]->State(), QuestObjectState::Progress);
    EXPECT_EQ(group->State(), QuestObjectState::Progress);
}

// Whether the outer or the inner aggregator is added first must not change the counts, so the same
// tree is built both ways.
TEST(QuestAggregator, NestedGroupsCountEveryStepWhicheverIsCreatedFirst) {
    for (bool outerFirst : {true, false}) {
        SCOPED_TRACE(outerFirst ? "outer first" : "inner first");
        QuestWorld w;
        engine::GameObject* outerRoot = w.Object("outer");
        QuestObject* a = w.Quest("a", outerRoot);
        engine::GameObject* innerRoot = w.Object("inner", outerRoot);
        QuestObject* d = w.Quest("d", innerRoot);
        QuestObject* e = w.Quest("e", innerRoot);
        QuestAggregator* outer = nullptr;
        QuestAggregator* inner = nullptr;
        if (outerFirst) {
            outer = outerRoot->AddComponent<QuestAggregator>();
            inner = innerRoot->AddComponent<QuestAggregator>();
        } else {
            inner = innerRoot->AddComponent<QuestAggregator>();
            outer = outerRoot->AddComponent<QuestAggregator>();
        }
        auto* observer = w.Object("goal")->AddComponent<RecordingObserver>();
        outer->Initialize(observer);

        // The inner group counts as a quest besides its two steps, giving 4 rather than 3.
        EXPECT_EQ(outer->GetQuestsAmount(), 4);  // a, the inner group, d, e
        EXPECT_EQ(inner->GetQuestsAmount(), 2);
        d->Complete();
        a->Complete();
        EXPECT_FALSE(inner->IsComplete());
        // One completion cascades: e finishes the inner group, which was the last thing the outer
        // group waited for. The observer is attached to the outer group alone and hears of it
        // once.
        e->Complete();
        EXPECT_TRUE(inner->IsComplete());
        EXPECT_TRUE(outer->IsComplete());
        EXPECT_EQ(observer->completed.size(), 1u);
    }
}

// One observer serves both groups, so its count runs on: 1 after the empty group, 2 when the
// second group's children finish, 3 after that group is enabled again.
TEST(QuestAggregator, NothingLeftToDoCompletesWhenInitializedOrEnabled) {
    QuestWorld w;
    auto* observer = w.Object("goal")->AddComponent<RecordingObserver>();

    // No children: complete as soon as its observer sets it up.
    auto* empty = w.Object("empty")->AddComponent<QuestAggregator>();
    // With no child to trigger completion, Initialize itself has to report it.
    empty->Initialize(observer);
    EXPECT_TRUE(empty->IsComplete());
    ASSERT_EQ(observer->completed.size(), 1u);

    // Children all done while the group waited its turn: enabling it completes it (and tells
    // the observer, which asked for it only now).
    std::vector<QuestObject*> c;
    QuestAggregator* group = Group(w, "later", 2, c);
    group->Initialize(observer);
    for (QuestObject* child : c) child->Complete();
    EXPECT_TRUE(group->IsComplete());
    EXPECT_EQ(observer->completed.size(), 2u);
    group->SetDisabled();
    // Enabling a finished group notifies again, so an observer can receive the same group more
    // than once.
    group->SetEnable();
    EXPECT_TRUE(c[0]->IsComplete());  // finished steps are not handed back
    EXPECT_EQ(observer->completed.size(), 3u);
}
