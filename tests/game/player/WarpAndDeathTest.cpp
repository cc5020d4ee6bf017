/*
 * Checks two results that show only over many frames: a warped heading must survive the look's
 * smoothing, and a second blow must open the death panel after its delay.
 */
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/level/DeathPanel.h"
#include "support/PlayerWorld.h"

namespace math = engine::math;

TEST(Character, AWarpedHeadingHoldsWhileTheLookRuns) {
    PlayerWorld w;
    engine::GameObject* spot = w.world->CreateGameObject("Start");
    spot->transform().SetPosition({4, 1, -2});
    spot->transform().SetLocalRotation(math::Euler(0, 90, 0));
    w.character->Warp(spot->transform());
    w.Step(30);  // the look's smoothing runs every frame after the updates
    EXPECT_NEAR(math::EulerAngles(w.character->transform().rotation()).y, 90.f, 0.5f);
}

// The delay is 2.5 s. After 144 frames (2.4 s) the panel is still closed and time runs; 12 more
// make 2.6 s, when it is open and the time scale is 0.
TEST(Character, DeathOpensTheDeathPanelAfterItsDelay) {
    PlayerWorld w;
    engine::GameObject* panelObject = w.world->CreateGameObject("Death Panel");
    panelObject->AddComponent<engine::CanvasGroup>();
    auto* panel = panelObject->AddComponent<DeathPanel>();
    w.Step();  // the panel's first frame hides it
    ASSERT_FALSE(panelObject->activeSelf());

    w.character->ApplyDamage(1);
    w.character->ApplyDamage(1);
    w.Step(static_cast<int>(2.4 * 60));
    EXPECT_FALSE(panel->isShown());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    w.Step(12);
    EXPECT_TRUE(panel->isShown());
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0);
}
