/*
 * Exercises traps both ways: catching a player who walks in, and being disarmed through a progress
 * bar. The fixture builds a minimal HUD panel with that bar, since the struggle and the disarm
 * both show on it, and a log sink that lets tests tell an escape from a disarm by message. Traps
 * come from the game's own template, the player is teleported onto them, and the outcome is read
 * from the character's state, the trap's flags and the log. One more test covers how the
 * controller spreads traps over its points.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/serial/Assets.h"
#include "engine/serial/Instantiate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/hazards/Trap.h"
#include "game/hazards/TrapController.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/ProgressBar.h"
#include "support/PlayerWorld.h"

namespace {

struct Traps : ::testing::Test {
    PlayerWorld pw;
    ProgressBar* bar = nullptr;
    engine::log::CaptureSink log;

    void SetUp() override {
        ASSERT_NE(pw.character, nullptr);
        engine::GameObject* panel = pw.world->CreateGameObject("Panel");
        // The panel is kept off until the bar and its image are linked, then one step lets both
        // start before a trap uses them.
        panel->SetActive(false);
        auto* main = panel->AddComponent<MainGamePanel>();
        engine::GameObject* barGo = pw.world->CreateGameObject("Bar", &panel->transform());
        barGo->AddComponent<engine::CanvasGroup>();
        bar = barGo->AddComponent<ProgressBar>();
        bar->ProgressBarImage = barGo->AddComponent<engine::Image>();
        main->ProgressBarImage = bar;
        panel->SetActive(true);
        pw.Step();
    }

    Trap* PlaceTrap(const engine::Vector3& at) {
        auto t = pw.world->Get<engine::Assets>().LoadTemplate(TrapController::TrapTemplate);
        // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a
        // function returning void.
        EXPECT_NE(t, nullptr);
        engine::GameObject* go = engine::Instantiate(t, at, engine::Quaternion(1, 0, 0, 0));
        pw.Step();
        return go->GetComponent<Trap>();
    }
    void WalkInto(Trap* trap) {
        pw.character->transform().SetPosition(trap->transform().position());
        // Teleporting alone catches nobody; the frames let physics report the overlap to the trap.
        pw.Step(2);
    }
    void WalkAway() {
        pw.character->transform().SetPosition({-10, 1, -10});
        pw.Step(2);
    }
    // Being caught is a state of the character, so the test asks for the state's type rather than
    // trusting the trap's own flag.
    bool Held() const { return dynamic_cast<Behaviour::ImmobilizeState*>(pw.character->state()) != nullptr; }
    static constexpr int Second = 60;
};

TEST_F(Traps, TheControllerUsesEachPointOnceAndStopsWhenTheyRunOut) {
    struct Case {
        int count, points, expected;
    } cases[] = {{3, 2, 2}, {0, 3, 0}, {3, 0, 0}, {2, 5, 2}};
    for (const Case& c : cases) {
        engine::GameObject* go = pw.world->CreateGameObject("Controller");
        go->SetActive(false);
        auto* controller = go->AddComponent<TrapController>();
        controller->TrapsCount = c.count;
        for (int i = 0; i < c.points; ++i) {
            engine::GameObject* point = pw.world->CreateGameObject("Point");
            point->transform().SetPosition({5.f + 2 * i, 0, 15});
            controller->GenerationPoints.emplace_back(&point->transform());
        }
        go->SetActive(true);
        pw.Step();
        std::vector<Trap*> traps = go->GetComponentsInChildren<Trap>();
        EXPECT_EQ(static_cast<int>(traps.size()), c.expected) << c.count << " of " << c.points;
        for (size_t i = 1; i < traps.size(); ++i) {
            EXPECT_NE(traps[i]->transform().position(), traps[0]->transform().position());
        }
        // The traps are children of the controller's object, so destroying it clears them before
        // the next case counts its own.
        pw.world->Destroy(go);
        pw.Step();
    }
}

TEST_F(Traps, ACaughtPlayerIsHeldAndFreedTwoSecondsLaterWhateverElseFadesTheBar) {
    Trap* trap = PlaceTrap({0, 0, 6});
    WalkInto(trap);
    EXPECT_TRUE(trap->isTrapped());
    EXPECT_TRUE(Held());
    EXPECT_TRUE(bar->IsFilling());
    // Another user losing focus or starting its own fill must not cancel the struggle.
    engine::GameObject* other = pw.world->CreateGameObject("Quest");
    bar->FadeOut(other);
    bar->FillBar(3, other);
    trap->OnFocusLost();
    // With the 2 frames of WalkInto this is at most 112 frames after the catch, short of the 120
    // that make two seconds; 12 more go past it.
    pw.Step(Second * 2 - 10);
    EXPECT_TRUE(Held());
    pw.Step(12);
    EXPECT_FALSE(Held());
    EXPECT_FALSE(trap->gameObject().activeSelf());
    // The message says that the player got out of the trap.
    EXPECT_TRUE(log.Contains("Игрок выбрался из ловушки"));
}

TEST_F(Traps, LookingAwayCancelsADisarmAndAFullBarDisarmsForGood) {
    Trap* trap = PlaceTrap({0, 0, 6});
    trap->Interact();
    pw.Step(Second);
    trap->OnFocusLost();
    EXPECT_FALSE(trap->isDeactivating());
    EXPECT_TRUE(trap->isActive());
    // One second was already filled, so a fill that had merely gone on would have finished within
    // these two.
    pw.Step(Second * 2);
    EXPECT_TRUE(trap->isActive()) << "the cancelled fill never completes";

    trap->Interact();
    // The new attempt needs its full two seconds; the second spent earlier does not count. The
    // message checked next says that the trap was disarmed.
    pw.Step(Second * 2 + 5);
    EXPECT_FALSE(trap->isActive());
    EXPECT_TRUE(log.Contains("Ловушка обезврежена"));
    WalkInto(trap);
    EXPECT_FALSE(Held()) << "a disarmed trap never catches";
    // A disarmed trap stays in view for a while: still there a little over 4 s after the disarm,
    // gone about 5 s after it.
    pw.Step(Second * 4);
    EXPECT_TRUE(trap->gameObject().activeSelf());
    pw.Step(Second);
    EXPECT_FALSE(trap->gameObject().activeSelf());
}

TEST_F(Traps, WalkingIntoATrapBeingDisarmedCatchesThePlayer) {
    Trap* trap = PlaceTrap({0, 0, 6});
    trap->Interact();
    pw.Step(Second / 2);
    // The disarm is only a quarter done. The catch takes over the bar, so the trap ends with an
    // escape and the disarm message never appears.
    WalkInto(trap);
    EXPECT_TRUE(trap->isTrapped());
    EXPECT_TRUE(Held());
    pw.Step(Second * 2 + 5);
    EXPECT_FALSE(Held());
    EXPECT_FALSE(log.Contains("Ловушка обезврежена"));
}

TEST_F(Traps, APlayerWhoHidWhileHeldIsNotPutBackOnTheirFeetByTheTrap) {
    Trap* trap = PlaceTrap({0, 0, 6});
    WalkInto(trap);
    ASSERT_TRUE(Held());
    // Hiding replaces the held state while the trap's two seconds still run. When they end, the
    // trap must leave the newer state alone.
    pw.character->Hide({0, 1, 0}, {0, 0, 0}, nullptr);
    pw.Step(Second * 2 + 5);
    EXPECT_NE(dynamic_cast<Behaviour::HideState*>(pw.character->state()), nullptr);
}

}  // namespace
