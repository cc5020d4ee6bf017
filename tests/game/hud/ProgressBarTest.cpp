/*
 * Runs a progress bar through a stepped world and checks the length it shows, the alpha of its
 * group and whether its completion action ran. The fixture puts a canvas group, a filled image and
 * the bar on one object, and adds two plain objects that stand for competing users of the bar. A
 * test registers an action for a user, starts a fill for a user, then advances time in frames of
 * 1/60 s and reads the state in between. Waits end slightly past a deadline, so one frame of delay
 * does not decide the result.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/hud/ProgressBar.h"

namespace {

class Bar : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::GameObject* go = world.CreateGameObject("ProgressBar");
        group = go->AddComponent<engine::CanvasGroup>();
        group->alpha = 0;
        image = go->AddComponent<engine::Image>();
        image->type = engine::ImageType::Filled;
        bar = go->AddComponent<ProgressBar>();
        // Set before the first Step, so the bar already has its image when the first frame runs.
        bar->ProgressBarImage = image;
        quest = world.CreateGameObject("Quest");
        trap = world.CreateGameObject("Trap");
        Step(1);
    }
    /// Steps `seconds` of wall time at 60 frames a second.
    void Step(float seconds) {
        // Adding a half before the cast rounds to the nearest frame: 0.52 s gives 31.2 and so 31
        // frames, and 1/60 s still gives one frame if the float product falls just under 1.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) world.Step(1.f / 60.f);
    }
    // The action keeps a reference to the caller's counter, so the counter must outlive the last
    // Step. It is registered for `quest`, the user for whom the counting tests also fill.
    void Count(int& n) {
        bar->SetOnComplete([&n] { ++n; }, quest);
    }

    engine::World world;
    engine::CanvasGroup* group = nullptr;
    engine::Image* image = nullptr;
    ProgressBar* bar = nullptr;
    engine::GameObject* quest = nullptr;
    engine::GameObject* trap = nullptr;
};

}  // namespace

TEST_F(Bar, CompletedFillRunsItsActionThenFadesOutAndEmpties) {
    int done = 0;
    Count(done);
    bar->FillBar(1.f, quest);
    Step(0.5f);
    EXPECT_NEAR(bar->Value(), 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(image->fillAmount(), bar->Value());
    EXPECT_FLOAT_EQ(group->alpha, 1.f);  // faded in over 0.3 s
    EXPECT_EQ(done, 0);
    // 30 frames and now 31 make 61, one more than the 1 s fill needs, so the fade-out has only
    // just begun.
    Step(0.52f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(bar->Value(), 1.f);  // reads full while it fades
    EXPECT_LT(group->alpha, 1.f);
    Step(0.3f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(bar->Value(), 0.f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.f);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
}

TEST_F(Bar, OwnersFadeOutCancelsKeepingThePartialLengthWhileItFades) {
    int done = 0;
    Count(done);
    bar->FillBar(2.f, quest);
    Step(1.f);
    const float reached = bar->Value();
    EXPECT_NEAR(reached, 0.5f, 0.03f);
    bar->FadeOut(quest);
    Step(0.15f);
    EXPECT_FLOAT_EQ(bar->Value(), reached);
    EXPECT_GT(group->alpha, 0.f);
    // 9 frames and now 12 make 0.35 s, just past the 0.3 s fade; only then does the length drop to
    // zero.
    Step(0.2f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.f);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    Step(2.f);
    EXPECT_EQ(done, 0);
}

TEST_F(Bar, RestartedFillBeginsAtZeroAndTheEarlierNeverCompletes) {
    int done = 0;
    Count(done);
    bar->FillBar(1.f, quest);
    Step(0.8f);
    bar->FillBar(1.f, quest);
    Step(1.f / 60.f);
    EXPECT_LT(bar->Value(), 0.05f);
    // 79 frames have passed since the first fill began but only 31 since the second, so a count
    // here could only come from the first.
    Step(0.5f);
    EXPECT_EQ(done, 0);  // the first fill would have ended by now
    Step(0.55f);
    EXPECT_EQ(done, 1);
}

TEST_F(Bar, ActionStaysRegisteredForTheNextFill) {
    int done = 0;
    Count(done);
    bar->FillBar(0.5f, quest);
    Step(1.f);
    bar->FillBar(0.5f, quest);
    Step(1.f);
    EXPECT_EQ(done, 2);
}

TEST_F(Bar, FillShorterThanTheFadeInFadesOutFromWhereTheFadeGot) {
    bar->FillBar(0.1f, quest);
    Step(0.1f);
    // Six frames cover only part of the 0.3 s fade-in, so alpha is caught between its ends.
    const float reached = group->alpha;
    EXPECT_GT(reached, 0.f);
    EXPECT_LT(reached, 1.f);
    Step(1.f / 60.f);
    EXPECT_LT(group->alpha, reached);  // fading out now, never reached 1
    Step(0.4f);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
}

TEST_F(Bar, SetValueClampsToTheBar) {
    // The inputs cover both ends, a point between them and a value beyond each end: -0.5 shows 0
    // and 1.7 shows 1.
    const struct {
        float in, shown;
    } cases[] = {{-0.5f, 0.f}, {0.f, 0.f}, {0.25f, 0.25f}, {1.f, 1.f}, {1.7f, 1.f}};
    for (const auto& c : cases) {
        bar->SetValue(c.in);
        EXPECT_FLOAT_EQ(bar->Value(), c.shown) << c.in;
        EXPECT_FLOAT_EQ(image->fillAmount(), c.shown) << c.in;
    }
}

TEST_F(Bar, StandsStillWhileGameTimeIsStopped) {
    int done = 0;
    Count(done);
    bar->FillBar(1.f, quest);
    Step(0.5f);
    engine::Time::SetTimeScale(0);
    const float value = bar->Value(), alpha = group->alpha;
    // 180 frames pass at time scale 0, three times what the fill needs, yet neither the length nor
    // the alpha may move.
    Step(3.f);
    EXPECT_FLOAT_EQ(bar->Value(), value);
    EXPECT_FLOAT_EQ(group->alpha, alpha);
    EXPECT_EQ(done, 0);
    engine::Time::SetTimeScale(1);
    // 30 frames before the stop and 31 after it make 61 at normal speed, so the fill resumes where
    // it stood.
    Step(0.52f);
    EXPECT_EQ(done, 1);
}

TEST_F(Bar, AnotherUsersFadeOutLeavesTheOwnersFillRunning) {
    int done = 0;
    Count(done);
    bar->FillBar(1.f, quest);
    Step(0.5f);
    bar->FadeOut(trap);     // a trap losing focus knows nothing of the quest's fill
    bar->FadeOut(nullptr);  // nor does an anonymous caller
    Step(0.52f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(bar->IsFilling());
    bar->FadeOut(trap);  // nothing runs: anyone may fade the idle bar
    Step(0.4f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.f);
}

TEST_F(Bar, ExclusiveFillRefusesOtherUsersUntilItEnds) {
    int struggled = 0, quested = 0;
    bar->SetOnComplete([&] { ++struggled; }, trap);
    // The third argument makes the fill exclusive. Until it ends, CanFill answers true for its
    // owner and false for the other user.
    bar->FillBar(1.f, trap, true);
    EXPECT_FALSE(bar->CanFill(quest));
    EXPECT_TRUE(bar->CanFill(trap));
    Step(0.3f);
    // A refused registration returns false and does not replace the owner's action, which is why
    // `struggled` still reaches 1 and `quested` stays 0.
    EXPECT_FALSE(bar->SetOnComplete([&] { ++quested; }, quest));
    bar->FillBar(1.f, quest);  // refused: the struggle goes on
    EXPECT_EQ(bar->owner(), trap);
    bar->FadeOut(quest);
    Step(0.72f);
    EXPECT_EQ(struggled, 1);
    EXPECT_EQ(quested, 0);
    EXPECT_TRUE(bar->CanFill(quest));  // over: the bar is free again
    EXPECT_TRUE(bar->SetOnComplete([&] { ++quested; }, quest));
    bar->FillBar(0.5f, quest);
    Step(0.6f);
    EXPECT_EQ(quested, 1);
}

TEST_F(Bar, FillOfADestroyedOwnerCompletesWithoutItsAction) {
    int done = 0;
    Count(done);
    bar->FillBar(1.f, quest);
    Step(0.2f);
    // The owner goes 12 frames into the fill. The bar still runs to its end and becomes idle, but
    // the action registered for the destroyed object is not called.
    world.Destroy(quest);
    Step(1.f);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(bar->IsFilling());
}
