/*
 * Asks the spawner for more quest objects than there are points, for four quest types, and checks
 * where the copies land. The spawner takes the point list by reference and empties it as it goes,
 * so five requested with three points gives three objects and an empty list.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "game/quests/QuestObjectSpawner.h"
#include "tests/support/QuestWorld.h"

using test::QuestWorld;

TEST(QuestObjectSpawner, UsesEachPointOnceAndStopsWhenTheyRunOut) {
    QuestWorld w;
    engine::GameObject* parent = w.Object("quests");
    parent->transform().SetPosition({0, 0, 5});
    engine::GameObject* holder = w.Object("points");
    // The holder's 90 degrees separate local from world rotation: a point turned by 30 faces 120
    // in the world, yet the copy must read 30.
    holder->transform().SetEulerAngles({0, 90, 0});
    std::vector<engine::Ref<engine::Transform>> points;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* p = w.Object("point" + std::to_string(i), holder);
        p->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
        p->transform().SetLocalEulerAngles({0, 30, 0});
        points.emplace_back(&p->transform());
    }
    const std::vector<engine::Ref<engine::Transform>> all = points;

    for (QuestObjectType type : {QuestObjectType::Secret, QuestObjectType::Sequence,
                                 QuestObjectType::Generator, QuestObjectType::GeneratorParts}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Refilled for each type, because the previous spawner used the points up.
        points = all;
        QuestObjectSpawner spawner(type, points, &parent->transform());
        std::vector<QuestObject*> made = spawner.GenerateQuestObjects(5);
        ASSERT_EQ(made.size(), 3u);
        EXPECT_TRUE(points.empty());
        for (QuestObject* quest : made) {
            EXPECT_EQ(quest->Type, type);
            EXPECT_EQ(quest->transform().parent(), &parent->transform());
            // The point's local rotation becomes the copy's world rotation.
            EXPECT_NEAR(engine::math::EulerAngles(quest->transform().rotation()).y, 30, 1e-3);
            bool onAPoint = false;
            for (const auto& p : all) {
                onAPoint |= glm::distance(p->position(), quest->transform().position()) < 1e-4f;
            }
            EXPECT_TRUE(onAPoint);
        }
    }
}
