/*
 * Checks two cues that warn the player of a monster: a heartbeat whose pace and icon colour follow
 * the distance, and an arrow that appears when one is close behind. The monsters used for
 * measuring cannot move, see or hear, so a test controls the situation completely. Heartbeat tests
 * first measure the real distance and then place the two thresholds around it, while arrow tests
 * turn the player instead of moving the monster. Both fixtures build their object inactive, link
 * it, and only then activate it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HuntWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/enemies/ArrowToEnemy.h"
#include "game/enemies/HeartbeatController.h"

namespace {

using hunt::HuntWorld;

// A monster that stands where it is made and never sees the player.
Enemy* StillMonster(HuntWorld& w, const engine::Vector3& at) {
    return w.AddMonster(at, {0, 0, 1}, [](EnemyData& d) {
        d.WalkSpeed = d.FastWalkSpeed = d.RunSpeed = d.LimpSpeed = 0;
        d.VisionDistanse = 0;
        d.HearingSensitivity = 0;
    });
}

struct Heartbeat : ::testing::Test {
    HuntWorld w;
    HeartbeatController* heart = nullptr;
    engine::AudioSource* beats = nullptr;
    engine::Image* icon = nullptr;

    void SetUp() override {
        StillMonster(w, {4, 0, -2});
        w.Step(2);
        engine::GameObject* go = w.world->CreateGameObject("Heart", &w.character->transform());
        go->SetActive(false);
        heart = go->AddComponent<HeartbeatController>();
        beats = go->AddComponent<engine::AudioSource>();
        icon = go->AddComponent<engine::Image>();
        heart->Link(beats, hunt::SilentClip("lub", 0.05f), hunt::SilentClip("dub", 0.05f), icon);
        // No distance is below zero, so with both thresholds negative the first measured frame
        // cannot start a beat.
        heart->ClosestDistance = -2;  // off until a test places the thresholds
        heart->FarestDistance = -1;
    }
    // Call this before setting thresholds: it activates the heart and runs one frame, which fills
    // RealDistance.
    float Distance() {
        heart->gameObject().SetActive(true);
        w.Step();
        return heart->RealDistance;
    }
    // Beat sounds started over `seconds`: rising edges of the source's playing flag.
    int SoundsOver(float seconds) {
        int starts = 0;
        // Starting from the current flag keeps a sound already in progress from being counted as a
        // new start.
        bool was = beats->isPlaying();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            w.Step();
            starts += (!was && beats->isPlaying()) ? 1 : 0;
            was = beats->isPlaying();
        }
        return starts;
    }
};

TEST_F(Heartbeat, ExactlyAtTheFarDistanceNothingStarts) {
    const float d = Distance();
    ASSERT_GT(d, 3);
    heart->ClosestDistance = d - 5;
    heart->FarestDistance = d;
    w.Step(30);
    EXPECT_FALSE(heart->isBeating());
}

TEST_F(Heartbeat, HalfwayTheBeatLasts0_65SecondsAndTheIconIsHalfRed) {
    const float d = Distance();
    // The band is 9 m wide with the monster at its middle: 4.5 / 9 = 0.5.
    heart->ClosestDistance = d - 4.5f;
    heart->FarestDistance = d + 4.5f;
    w.Step(2);
    ASSERT_TRUE(heart->isBeating());
    EXPECT_NEAR(heart->DistanceToEnemyNormalized, 0.5f, 0.02f);
    EXPECT_NEAR(heart->beatPeriod(), 0.65f, 0.01f);
    // Two sounds a beat: ten beats of 0.65 s in 6.5 s.
    EXPECT_NEAR(SoundsOver(6.5f), 20, 2);
    // Green falls from 1 towards 25/255 as the monster nears, so halfway it is about 0.55.
    EXPECT_NEAR(icon->color.g, 1 - 0.5f * (1 - 25 / 255.f), 0.02f);
}

TEST_F(Heartbeat, OnceStartedItBeatsAtLeastFiveSecondsThenStopsWhenTheMonsterIsFar) {
    const float d = Distance();
    heart->ClosestDistance = d - 4.5f;
    heart->FarestDistance = d + 1;
    w.Step(2);
    ASSERT_TRUE(heart->isBeating());
    // Moving the threshold below the measured distance stands in for the monster leaving. The
    // checks then fall at about 4.8 s and 5.2 s, either side of the five-second minimum.
    heart->FarestDistance = d - 1;  // the monster is far now
    w.Run(4.8f);
    EXPECT_TRUE(heart->isBeating());
    w.Run(0.4f);
    EXPECT_FALSE(heart->isBeating());
    const int after = SoundsOver(2);
    EXPECT_LE(after, 1) << "a stopped sequence plays no more beats";
}

TEST_F(Heartbeat, EqualThresholdsAreAStepNotANaN) {
    const float d = Distance();
    // The band has no width, so a plain ratio would divide by zero. A monster 1 m inside must
    // count as nearest, giving 0 and the fastest rate.
    heart->ClosestDistance = heart->FarestDistance = d + 1;
    w.Step(3);
    ASSERT_TRUE(heart->isBeating());
    EXPECT_EQ(heart->DistanceToEnemyNormalized, 0);
    EXPECT_FALSE(std::isnan(icon->color.r));
    EXPECT_NEAR(heart->beatPeriod(), HeartbeatController::FastestHeartbeatRate, 1e-5);
}

struct Arrow : ::testing::Test {
    HuntWorld w;
    ArrowToEnemy* arrow = nullptr;
    engine::Transform* body = nullptr;

    void SetUp() override {
        engine::GameObject* go = w.world->CreateGameObject("Arrow", &w.character->transform());
        go->SetActive(false);
        arrow = go->AddComponent<ArrowToEnemy>();
        body = &w.world->CreateGameObject("Body", &go->transform())->transform();
        auto* image = go->AddComponent<engine::SpriteRenderer>();
        arrow->Link(body, &w.character->transform(), image);
        go->SetActive(true);
    }
    // Turns the character itself, and the arrow's object with it as a child, which swaps front and
    // behind for a still monster.
    void Face(const engine::Vector3& forward) { w.character->transform().SetForward(forward); }
};

TEST_F(Arrow, ShowsOnlyForAMonsterCloseBehindAndHoldsEachStateASecond) {
    StillMonster(w, {-4, 0, 1});  // 3 m north of the player
    Face({0, 0, 1});
    // Longer than the one-second hold, so the turn that follows can show the arrow within two
    // frames.
    w.Run(1.5f);
    EXPECT_FALSE(arrow->isVisible()) << "in front";
    Face({0, 0, -1});
    w.Step(2);
    EXPECT_TRUE(arrow->isVisible());
    Face({0, 0, 1});
    w.Run(0.8f);
    EXPECT_TRUE(arrow->isVisible()) << "held at least a second";
    w.Run(0.4f);
    EXPECT_FALSE(arrow->isVisible());
}

TEST_F(Arrow, PointsFromTheMonsterOfTheLevelBeingPlayed) {
    // Another level's monster heads the list, asleep under its inactive goal, in front of the player.
    engine::GameObject* asleep = w.world->CreateGameObject("Other Level's Monster");
    asleep->SetActive(false);
    asleep->transform().SetPosition({-4, 0, -5});
    Enemy* other = asleep->AddComponent<Enemy>();
    StillMonster(w, {-4, 0, 1});  // this level's, 3 m behind
    auto& list = EnemyController::Instance->Enemies;
    // Both monsters are 3 m away, so only direction tells them apart: once the player faces south,
    // using this first entry would leave the arrow hidden.
    list.insert(list.begin(), engine::Ref<Enemy>(other));
    Face({0, 0, 1});
    w.Run(1.5f);
    Face({0, 0, -1});
    w.Step(2);
    EXPECT_TRUE(arrow->isVisible()) << "the awake monster is behind";
}

TEST_F(Arrow, StaysHiddenWithoutAMonsterOrBeyondFiveMetres) {
    Face({0, 0, -1});
    w.Run(1.5f);
    EXPECT_FALSE(arrow->isVisible());
    // From the player at (-4, 0, -2) the offset is (8, 0, 4), about 8.9 m in a straight line.
    StillMonster(w, {4, 0, 2});  // behind, but through the doorway and far
    w.Run(1.5f);
    EXPECT_FALSE(arrow->isVisible());
}

}  // namespace
