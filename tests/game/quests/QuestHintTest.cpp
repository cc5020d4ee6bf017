/*
 * Puts a QuestHint into a live player world and checks what the player sees: where the marker
 * sits, how long it and the button's cooldown last, and when the camera cut starts and ends.
 * HintWorld wires canvas, marker, button, second camera and a running level around one hint, so a
 * request can come straight from a test, through the LevelController or from the HUD panel. Tests
 * move time on with Step and StepSeconds, so a check with no step before it sees what the call did
 * by itself.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/HeartbeatController.h"
#include "game/hud/PausePanel.h"
#include "game/level/LevelController.h"
#include "game/quests/QuestHint.h"
#include "game/quests/QuestPickUpObject.h"
#include "tests/game/quests/QuestPlayWorld.h"
#include "tests/support/GoalBuilder.h"

using test::GoalParts;
using test::QuestPlayWorld;

namespace {
// The HUD's hint (marker, button, hint camera) and a running one-level controller.
struct HintWorld : QuestPlayWorld {
    // The controller's host stays inactive until its level and its hint are assigned, so the
    // controller starts with both in place. Anything else the level needs must be wired before
    // that activation.
    HintWorld() {
        engine::GameObject* canvasObject = Object("HintCanvas");
        auto* canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        engine::GameObject* markerObject = Object("Marker", canvasObject);
        markerObject->AddComponent<engine::RectTransform>();
        markerImage = markerObject->AddComponent<engine::Image>();
        marker = markerObject->AddComponent<PlaceUiElementAtWorldPosition>();
        marker->Canvas = canvas;
        engine::GameObject* buttonObject = Object("HintButton", canvasObject);
        buttonObject->AddComponent<engine::RectTransform>();
        buttonImage = buttonObject->AddComponent<engine::Image>();
        buttonImage->type = engine::ImageType::Filled;
        button = buttonObject->AddComponent<engine::Button>();
        hintCamera = Object("HintCamera");
        hintCamera->SetActive(false);
        hintCamera->AddComponent<engine::Camera>();
        hint = Object("Hint")->AddComponent<QuestHint>();
        hint->_hintButton = button;
        hint->_buttonImage = buttonImage;
        hint->_uiMarker = marker;
        hint->_hintCamera = hintCamera;
        heartbeat = Object("Heartbeat")->AddComponent<HeartbeatController>();
        heartbeat->FarestDistance = -1;  // silent until a test brings a monster in range

        goal = test::BuildGoal(*this, "level", 2, 1);
        engine::GameObject* host = Object("Controller");
        host->SetActive(false);
        controller = host->AddComponent<LevelController>();
        controller->Levels.emplace_back(goal.goal);
        controller->_questHint = hint;
        host->SetActive(true);
        Step();
        // Kept now because a camera cut switches this object off and makes the hint camera the
        // main one, so Camera::main() would not lead here later.
        characterCamera = &character->camera()->gameObject();
    }
    /// A quest spot straight ahead of the player, with a collider whose centre sits above it.
    engine::Transform* Spot(engine::Vector3 at, bool collider = true) {
        engine::GameObject* spot = Object("spot");
        spot->transform().SetPosition(at);
        if (collider) {
            // The centre lies half a unit above the spot's position, which lets a test tell a
            // marker pinned to the bounds from one pinned to the transform.
            spot->AddComponent<engine::BoxCollider>()->SetCenter({0, 0.5f, 0});
        }
        return &spot->transform();
    }
    // Viewport coordinates run from 0 to 1, while the marker's local position counts from the
    // canvas centre. On a canvas 800 wide, v.x = 0.75 gives 600 - 400 = 200. The main camera is
    // looked up at each call, so the result holds only for the view of that moment.
    engine::Vector3 ExpectedMarker(const engine::Vector3& world) const {
        engine::Camera* camera = engine::Camera::main();
        const engine::Vector3 v = camera->WorldToViewportPoint(world);
        const engine::Vector2 size = marker->Canvas->size();
        return {v.x * size.x - size.x / 2, v.y * size.y - size.y / 2, 0};
    }
    engine::Vector3 MarkerAt() const {
        return marker->GetComponent<engine::RectTransform>()->localPosition();
    }
    bool Shown() const { return marker->gameObject().activeSelf(); }

    PlaceUiElementAtWorldPosition* marker = nullptr;
    engine::Image* markerImage = nullptr;
    engine::Image* buttonImage = nullptr;
    engine::Button* button = nullptr;
    engine::GameObject* hintCamera = nullptr;
    engine::GameObject* characterCamera = nullptr;
    QuestHint* hint = nullptr;
    HeartbeatController* heartbeat = nullptr;
    GoalParts goal;
    LevelController* controller = nullptr;
};
}  // namespace

TEST(QuestHint, PinsTheMarkerAboveTheBoundsCentreOrThePosition) {
    for (bool collider : {true, false}) {
        SCOPED_TRACE(collider ? "collider" : "no collider");
        HintWorld w;
        EXPECT_FALSE(w.Shown());
        const engine::Vector3 at = w.character->transform().position() + engine::Vector3{1, 0, 6};
        engine::Transform* spot = w.Spot(at, collider);
        w.hint->Show(spot, nullptr);
        // TargetPosition holds the pin point without the lift; the extra 0.2 appears only in the
        // placed marker. With a collider the marker is therefore 0.5 + 0.2 = 0.7 above the spot's
        // position, without one 0.2.
        const engine::Vector3 pinned = collider ? at + engine::Vector3{0, 0.5f, 0} : at;
        EXPECT_NEAR(glm::distance(w.marker->TargetPosition, pinned), 0, 1e-4f);
        EXPECT_TRUE(w.Shown());
        w.Step();
        // Worked out after the step, since the hint is already turning the player and the
        // projection changes with the view.
        const engine::Vector3 expected = w.ExpectedMarker(pinned + engine::Vector3{0, 0.2f, 0});
        EXPECT_NEAR(w.MarkerAt().x, expected.x, 0.5f);
        EXPECT_NEAR(w.MarkerAt().y, expected.y, 0.5f);
        EXPECT_FLOAT_EQ(w.markerImage->color.a, 1);
    }
}

TEST(QuestHint, MarkerHidesBehindTheCameraAndReturnsAsTheViewTurns) {
    HintWorld w;
    engine::Transform* behind = w.Spot(w.character->transform().position() + engine::Vector3{0, 0, -6});
    w.hint->Show(behind, nullptr);
    // No step has run yet, so the alpha must be 0 by the time Show returns.
    EXPECT_FLOAT_EQ(w.markerImage->color.a, 0);
    w.StepSeconds(1.3f);  // the hint turns the player toward it over a second
    EXPECT_FLOAT_EQ(w.markerImage->color.a, 1);

    // With no main camera at all the marker stays where it was.
    const engine::Vector3 placed = w.MarkerAt();
    w.characterCamera->SetActive(false);
    w.StepSeconds(0.5f);
    // Compared exactly, without a tolerance: half a second without a camera must not move the
    // marker at all.
    EXPECT_EQ(w.MarkerAt(), placed);
    EXPECT_TRUE(w.Shown());
}

TEST(QuestHint, ASecondHintRestartsTheTimeoutAndTheCooldown) {
    HintWorld w;
    engine::Transform* spot = w.Spot(w.character->transform().position() + engine::Vector3{0, 0, 6});
    w.hint->Show(spot, nullptr);
    EXPECT_FALSE(w.button->interactable);
    w.StepSeconds(15);
    // The fill shows the elapsed share of a 30 s cooldown: 15 / 30 = 0.5.
    EXPECT_NEAR(w.buttonImage->fillAmount(), 0.5f, 0.02f);
    w.StepSeconds(5);
    w.hint->Show(spot, nullptr);  // the pause panel asks during the cooldown
    EXPECT_NEAR(w.buttonImage->fillAmount(), 0, 0.02f);
    w.StepSeconds(10);
    EXPECT_TRUE(w.Shown());  // 30 s after the first hint
    EXPECT_FALSE(w.button->interactable);
    // This makes 10 + 15.2 = 25.2 s since the second hint: the marker has timed out, but the 30 s
    // cooldown still holds the button. Five more seconds make 30.2 s and free it, and the fill
    // drops back to 0 instead of staying full.
    w.StepSeconds(15.2f);
    EXPECT_FALSE(w.Shown());
    EXPECT_FALSE(w.button->interactable);
    w.StepSeconds(5);
    EXPECT_TRUE(w.button->interactable);
    EXPECT_FLOAT_EQ(w.buttonImage->fillAmount(), 0);
}

TEST(QuestHint, CameraCutLastsThreeSecondsAndEndsAtOnceOnDeathLevelEndOrTheFirstHeartbeat) {
    enum class End { Timer, Death, LevelEnd, Heartbeat };
    // Each ending gets a fresh world, since a death or a finished level cannot be undone for the
    // next round. The trace prints the ending as a number, from 0 for the timer to 3 for the
    // heartbeat.
    for (End end : {End::Timer, End::Death, End::LevelEnd, End::Heartbeat}) {
        SCOPED_TRACE(static_cast<int>(end));
        HintWorld w;
        engine::Transform* spot = w.Spot(w.character->transform().position() + engine::Vector3{0, 0, 6});
        engine::Transform* pose = &w.Object("pose")->transform();
        pose->SetLocalPosition({3, 2, 0});
        w.hint->Show(spot, nullptr);
        EXPECT_FALSE(w.hint->isCameraCut());  // no pose, no cut
        // Asked while the first hint is still up. The cameras must be swapped inside this call, as
        // no step runs before the checks.
        w.hint->Show(spot, pose);
        EXPECT_TRUE(w.hint->isCameraCut());
        EXPECT_TRUE(w.hintCamera->activeSelf());
        EXPECT_FALSE(w.characterCamera->activeSelf());
        EXPECT_EQ(&engine::Camera::main()->gameObject(), w.hintCamera);
        EXPECT_EQ(w.hintCamera->transform().localPosition(), pose->localPosition());
        w.StepSeconds(1);
        // The marker is placed through the hint camera meanwhile.
        const engine::Vector3 expected =
            w.ExpectedMarker(w.marker->TargetPosition + engine::Vector3{0, 0.2f, 0});
        EXPECT_NEAR(w.MarkerAt().x, expected.x, 0.5f);
        if (end == End::Death) {
            // Neither Death nor CompleteLevel is followed by a step, so both must end the cut
            // inside the call. The heartbeat gets two steps to notice the new range.
            w.character->Death();
        } else if (end == End::LevelEnd) {
            w.controller->CompleteLevel();
        } else if (end == End::Heartbeat) {
            w.heartbeat->FarestDistance = 100;  // the monster, with no walking path, counts as here
            w.Step();
            w.Step();
        } else {
            // 1 + 1.9 = 2.9 s is just inside the three seconds, and 0.2 s more makes 3.1 s, just
            // past them.
            w.StepSeconds(1.9f);
            EXPECT_TRUE(w.hintCamera->activeSelf());
            w.StepSeconds(0.2f);
        }
        EXPECT_FALSE(w.hintCamera->activeSelf());
        EXPECT_TRUE(w.characterCamera->activeSelf());
        // The tag has to go back together with the active state, or the hint camera would still be
        // marked as the main one.
        EXPECT_TRUE(w.characterCamera->CompareTag("MainCamera"));
        EXPECT_FALSE(w.hintCamera->CompareTag("MainCamera"));
    }
}

TEST(QuestHint, TheLevelPointsAtTheCurrentStepAndAMainStepDoneRemovesTheMarker) {
    HintWorld w;
    w.goal.main[0]->transform().SetPosition(w.character->transform().position() + engine::Vector3{0, 0, 4});
    // The controller chooses the step and passes it to the hint it was given in HintWorld; the
    // test names no target.
    w.controller->ShowQuestHint();
    EXPECT_TRUE(w.Shown());
    EXPECT_EQ(w.marker->Target.get(), &w.goal.main[0]->transform());
    w.goal.secretSteps[0]->Complete();
    EXPECT_TRUE(w.Shown());  // only the main sequence hides it
    w.goal.main[0]->Complete();
    EXPECT_FALSE(w.Shown());
}

TEST(QuestHint, ADisabledPickUpInTheRunningLevelRepeatsTheCurrentGoal) {
    HintWorld w;
    auto* later = w.Usable<QuestPickUpObject>("later");
    w.Step();
    // Emptied so that the text found below can only come from the press. The step was never
    // initialized, which is why it is still Disabled.
    w.goalText->text.clear();
    QuestPlayWorld::Press(later);
    EXPECT_EQ(later->State(), QuestObjectState::Disabled);
    EXPECT_EQ(w.goalText->text, w.goal.main[0]->GetDescription());
}

TEST(QuestHint, TheHudsHintButtonAndThePausePanelReachTheLevel) {
    HintWorld w;
    w.goal.main[0]->transform().SetPosition(w.character->transform().position() + engine::Vector3{0, 0, 4});
    int after = 0;
    // The marker and the callback are both checked without a step, so ShowTip has to do its work
    // before it returns.
    w.panel->ShowTip([&] { ++after; });
    EXPECT_TRUE(w.Shown());
    EXPECT_EQ(after, 1);

    engine::GameObject* pauseObject = w.Object("Pause");
    pauseObject->AddComponent<engine::CanvasGroup>();
    auto* pause = pauseObject->AddComponent<PausePanel>();
    pause->GoalText = w.Object("PauseGoal", pauseObject)->AddComponent<engine::Text>();
    w.Step();
    pause->Show();
    EXPECT_EQ(pause->GoalText->text, w.goal.main[0]->GetDescription());
    pause->Resume();
}
