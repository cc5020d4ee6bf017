// The first level teaches hiding: a new player's monster waits out its first pause (40 s while
// the tutorial is ahead) on the landing and then makes its rounds on the floor the player works
// on, coming down soon after it wakes. The scripted player walks straight to each goal at 2 m/s,
// unseen; a new player, learning the controls, takes longer.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/time/Time.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/PatrolEnemyState.h"
#include "tests/game/level/LevelPlayer.h"

TEST(FirstLevelMonster, ANewPlayersMonsterWakesAt40SecondsAndComesDownOnItsRounds) {
    test::LevelPlayer p(0);
    ASSERT_FALSE(PlayerData::IsTutorialCompleted()) << "a new player has the tutorial ahead";
    ASSERT_NO_FATAL_FAILURE(p.StartFromMenu(0));
    LevelGoal* goal = LevelController::Instance->GetCurrentLevelGoal();
    ASSERT_NE(goal, nullptr);
    Enemy* monster = nullptr;
    for (const auto& e : EnemyController::Instance->Enemies) {
        if (e && e->gameObject().activeInHierarchy() && e->IsActiveMonster()) {
            monster = e.get();
            break;
        }
    }
    ASSERT_NE(monster, nullptr);
    const double start = engine::Time::time();
    double patrolling = -1, downstairs = -1;
    const float ground = 1.0f;  // the ground floor's rooms stand below this height
    auto watch = [&] {
        const double now = engine::Time::time() - start;
        const auto* state = monster->CurrentState();
        if (patrolling < 0 && state && typeid(*state) == typeid(Assets::Scripts::Enemies::PatrolEnemyState)) {
            patrolling = now;
        }
        if (patrolling >= 0 && downstairs < 0 && monster->transform().position().y < ground) {
            downstairs = now;
        }
    };

    // The first goal done, then up to the second.
    QuestObject* first = p.HintedQuest();
    ASSERT_NE(first, nullptr);
    p.everyFrame = watch;
    ASSERT_NO_FATAL_FAILURE(p.Complete(*first));
    QuestObject* second = p.HintedQuest();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    ASSERT_TRUE(p.Approach(second->gameObject()));
    const double reached = engine::Time::time() - start;
    // Waiting there is how a player takes longer: the monster's way down is the one that counts.
    for (int i = 0; i < 60 * 60 && downstairs < 0; ++i) {
        p.Frame();
    }
    std::printf(
        "level 1: the second goal reached after %.0f s; the monster patrols from %.0f s and is "
        "downstairs at %.0f s\n",
        reached, patrolling, downstairs);
    ASSERT_GE(patrolling, 0) << "the monster never set out";
    EXPECT_LE(patrolling, 40.1) << "the first pause outlasted its 40 s";
    EXPECT_GE(downstairs, 0) << "the monster's rounds never came down to the player";
    EXPECT_LE(downstairs, patrolling + 20) << "its rounds come down too late to teach hiding on the way";
}
