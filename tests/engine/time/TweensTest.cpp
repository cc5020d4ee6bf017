/*
 * Drives tweens and sequences frame by frame and compares the values they write into panels,
 * transforms and plain variables. A test makes a tween, lets Run step the world, and reads the
 * target at a moment where the easing gives a known number, mostly with linear easing so that half
 * the time means half the way. Counters and recorded clock times show when callbacks ran. Handles
 * are also used after a kill, after the target's destruction and after the end of the world, where
 * they must do nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StandIns.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/time/DisposableSet.h"
#include "engine/time/Tweens.h"

using namespace engine;
using timetest::Driver;
using timetest::kFrame;
using timetest::Panel;

namespace {

class TweensTest : public ::testing::Test {
  protected:
    /// Steps whole frames of 1/60 s until `seconds` have passed (rounded to frames).
    void Run(double seconds) {
        // Rounding, not truncating, matters: 0.3 divided by a float frame length may come out just
        // under 18 and would lose a frame.
        const int n = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Gives each panel its own game object, so tests can kill or destroy one target without
    // touching another.
    Panel* NewPanel(const char* name = "panel") {
        return world.CreateGameObject(name)->AddComponent<Panel>();
    }

    // Must stay ahead of the two members below, since their initializers use the world.
    World world;
    Tweens& tweens = world.Get<Tweens>();
    Panel* panel = NewPanel();
    std::vector<std::string> events;
};

TEST_F(TweensTest, FadeEasesFromItsStartToTheExactEndAndCompletesOnce) {
    int done = 0;
    panel->alpha = 0.9f;
    Tweens::DOFade(panel, 0.1f, 0.5f).OnComplete([&] { ++done; });
    Run(0.25);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, so alpha has gone 0.6 of its 0.8 and stands
    // near 0.3.
    EXPECT_NEAR(panel->alpha, 0.9f - 0.8f * 0.75f, 1e-4f);  // default easing OutQuad
    Run(0.25);
    // Compared exactly on purpose: the last update has to land on the end value itself, not on a
    // rounded sum near it.
    EXPECT_EQ(panel->alpha, 0.1f);
    EXPECT_EQ(done, 1);
    Run(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweensTest, EveryValueKindLandsOnItsEndValue) {
    GameObject* go = world.CreateGameObject("thing");
    Transform& t = go->transform();
    float value = 2;
    Tweens::DOColor(panel, {0.2f, 0.4f, 0.6f, 0.8f}, 0.3f);
    Tweens::DOFillAmount(panel, 1.f, 0.3f);
    Tweens::DOFieldOfView(panel, 35.f, 0.3f);
    Tweens::DOVolume(panel, 0.f, 0.3f);
    Tweens::DOMove(&t, {1, 2, 3}, 0.3f);
    Tweens::DOScale(&t, 1.2f, 0.3f);
    // The general form takes a getter and a setter, so it can drive a local variable; both lambdas
    // refer to locals that must outlive the tween.
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, -4.f, 0.3f);
    Run(0.15);
    // Half way the value is only required to lie strictly between its ends, which rules out a jump
    // in the first or the last frame.
    EXPECT_GT(panel->fill, 0.f);
    EXPECT_LT(panel->fill, 1.f);
    Run(0.15);
    EXPECT_EQ(panel->color, (Color{0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_EQ(panel->fill, 1.f);
    EXPECT_EQ(panel->fov, 35.f);
    EXPECT_EQ(panel->volume, 0.f);
    EXPECT_EQ(t.position(), Vector3(1, 2, 3));
    EXPECT_EQ(t.localScale(), Vector3(1.2f));
    EXPECT_EQ(value, -4.f);
}

TEST_F(TweensTest, FirstUpdateIsInTheFirstTweenPhaseAfterItIsMade) {
    auto* d = world.CreateGameObject("driver")->AddComponent<Driver>();
    // Lets the driver start first, so the hook set below runs in the very next step.
    world.Step(kFrame);
    // Made in Update: moves in the same frame by that frame's delta.
    d->onUpdate = [&] {
        Tweens::DOFade(panel, 0.f, 10 * kFrame).SetEase(Ease::Linear);
        d->onUpdate = nullptr;
    };
    world.Step(kFrame);
    // One of ten linear frames has passed, which takes 0.1 off the alpha of 1.
    EXPECT_NEAR(panel->alpha, 0.9f, 1e-5f);
    // A zero-length tween made in LateUpdate lands on its end value in the next frame, not at once.
    Panel* other = NewPanel("other");
    d->onLateUpdate = [&] {
        Tweens::DOFade(other, 0.f, 0.f);
        d->onLateUpdate = nullptr;
    };
    world.Step(kFrame);
    // LateUpdate comes after this frame's tween phase, so nothing has written the alpha yet.
    EXPECT_EQ(other->alpha, 1.f);
    world.Step(kFrame);
    EXPECT_EQ(other->alpha, 0.f);
}

// One row of the table below: how the fade loops, when to look, and the alpha expected then.
struct LoopCase {
    // A count of -1 loops without end.
    int loops;
    LoopType type;
    double at;       // seconds after the start (delay 0.2 s included)
    float expected;  // alpha, linear from 1 to 0.2 over 0.3 s per leg
};

TEST_F(TweensTest, DelayLoopsAndYoyoEndWhereTheLegsSay) {
    // The delay counts once, not per leg. At 0.35 s, 0.15 s of the first 0.3 s leg is done, so
    // alpha is 1 - 0.8 / 2 = 0.6. At 3.65 s, 3.45 / 0.3 gives 11.5 legs; counting from 0, leg 11
    // is odd and runs backwards.
    const LoopCase cases[] = {
        {5, LoopType::Yoyo, 0.1, 1.f},       // still in its delay
        {5, LoopType::Yoyo, 0.35, 0.6f},     // half way out
        {5, LoopType::Yoyo, 0.65, 0.6f},     // half way back
        {5, LoopType::Yoyo, 1.7, 0.2f},      // odd count ends at the end value
        {4, LoopType::Yoyo, 1.4, 1.f},       // even count ends where it began
        {3, LoopType::Restart, 0.65, 0.6f},  // second leg starts over
        {3, LoopType::Restart, 1.1, 0.2f},
        {-1, LoopType::Yoyo, 3.5 + 0.15, 0.6f},  // endless: leg 11 (back), half way
    };
    for (const auto& c : cases) {
        // A fresh world per row keeps the clock and the tweens of one case out of the next.
        World w;
        Panel* p = w.CreateGameObject("p")->AddComponent<Panel>();
        int done = 0;
        Tweens::DOFade(p, 0.2f, 0.3f)
            .SetEase(Ease::Linear)
            .SetDelay(0.2f)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++done; });
        const int frames = static_cast<int>(std::lround(c.at / kFrame));
        for (int i = 0; i < frames; ++i) w.Step(kFrame);
        EXPECT_NEAR(p->alpha, c.expected, 2e-3f) << c.loops << " loops at " << c.at;
        // Completion is reported once after the last loop, not after each one. The test for a
        // positive count is needed because -1 would give an end time of -0.1 s, which has long
        // passed.
        const bool finished = c.loops > 0 && c.at >= 0.2 + 0.3 * c.loops;
        EXPECT_EQ(done, finished ? 1 : 0) << c.loops << " loops at " << c.at;
    }
}

TEST_F(TweensTest, KillLeavesTheValueCompleteJumpsToTheEnd) {
    Panel* other = NewPanel("other");
    int killedDone = 0, completedDone = 0;
    Tween killed = Tweens::DOFade(panel, 0.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++killedDone; });
    // Three yoyo legs end at the end value, so completing has to leave alpha at 0 even though the
    // tween is still in its first leg.
    Tween completed =
        Tweens::DOFade(other, 0.f, 1.f).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++completedDone; });
    Run(0.5);
    killed.Kill();
    // Takes effect inside the call: the value and the callback are checked before the world steps
    // again.
    completed.Complete();
    EXPECT_NEAR(panel->alpha, 0.5f, 1e-3f);
    EXPECT_EQ(other->alpha, 0.f);
    EXPECT_EQ(completedDone, 1);
    Run(1);
    EXPECT_NEAR(panel->alpha, 0.5f, 1e-3f);
    EXPECT_EQ(killedDone, 0);
    EXPECT_FALSE(killed.IsActive());
    // A handle to an ended tween is inert.
    killed.SetEase(Ease::InBack).SetDelay(1).OnComplete([&] { ++killedDone; }).Kill(true);
    EXPECT_EQ(killedDone, 0);
    EXPECT_EQ(killed.Duration(), 0.f);
}

TEST_F(TweensTest, TweenMadeRightAfterAKillRunsOncePerFrame) {
    // Killing between frames and starting over at once is how panels restart their fades.
    for (bool byTarget : {false, true}) {
        panel->alpha = 1;
        Tween first = Tweens::DOFade(panel, 0.f, 1.f);
        Run(0.5);
        if (byTarget) {
            Tweens::Kill(panel);
        } else {
            first.Kill();
        }
        panel->alpha = 1;
        Tweens::DOFade(panel, 0.f, 0.6f).SetEase(Ease::Linear);
        Run(0.3);
        // 0.3 s of a 0.6 s linear fade is half way. If the new tween were updated twice a frame,
        // alpha would already be 0.
        EXPECT_NEAR(panel->alpha, 0.5f, 1e-3f) << byTarget;
        EXPECT_EQ(tweens.activeCount(), 1u) << byTarget;
        // Finishes the second fade, so the next pass again starts with no active tween and the
        // count of 1 holds.
        Run(0.3);
    }
}

TEST_F(TweensTest, CompletingAnEndlessTweenLandsOnItsEndValue) {
    Tween pulse = Tweens::DOFade(panel, 0.2f, 0.3f).SetLoops(-1, LoopType::Restart);
    Run(0.4);
    // At 0.4 s the second loop is a third done. There is no last loop to jump to, so the end value
    // of a leg is taken.
    pulse.Complete();
    EXPECT_EQ(panel->alpha, 0.2f);
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweensTest, KillByTargetEndsOnlyThatTargetsTweens) {
    Panel* other = NewPanel("other");
    int done = 0;
    Tweens::DOFade(panel, 0.f, 1.f);
    Tweens::DOText(panel, "abc", 1.f);
    Tweens::DOFade(other, 0.f, 1.f).SetEase(Ease::Linear);
    float v = 0;
    // A tween on a getter and a setter has no panel of its own; SetTarget ties it to one so that
    // the kill by target finds it.
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f).SetTarget(panel).OnComplete([&] {
        ++done;
    });
    Run(0.5);
    // The fade, the text and the custom tween make 3. Passing true completes them, so their end
    // values and the callback are there without another step.
    EXPECT_EQ(Tweens::Kill(panel, true), 3);
    EXPECT_EQ(panel->alpha, 0.f);
    EXPECT_EQ(panel->text, "abc");
    EXPECT_EQ(v, 1.f);
    EXPECT_EQ(done, 1);
    // The ended tweens are no longer found, even before the next frame.
    EXPECT_EQ(Tweens::Kill(panel), 0);
    Run(0.5);
    EXPECT_EQ(other->alpha, 0.f);
}

TEST_F(TweensTest, SequenceRunsStepsInOrderWithJoinsIntervalsInsertsAndCallbacks) {
    Panel* b = NewPanel("b");
    Panel* c = NewPanel("c");
    Panel* d = NewPanel("d");
    double callbackAt = -1, doneAt = -1, aDoneAt = -1;
    // The resulting timeline: the first fade runs from 0 to 1 s with b joined from 0 to 0.5, the
    // interval lasts until 2, the callback sits at 2 and c fades from 2 to 3. Insert uses absolute
    // time, so d fades from 0.25 to 0.75 and does not lengthen the whole.
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::DOFade(panel, 0.f, 1.f).SetEase(Ease::Linear).OnComplete([&] {
           aDoneAt = world.clock().time;
       }))
        .Join(Tweens::DOFade(b, 0.f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(1.f)
        .AppendCallback([&] { callbackAt = world.clock().time; })
        .Append(Tweens::DOFade(c, 0.f, 1.f).SetEase(Ease::Linear))
        .Insert(0.25f, Tweens::DOFade(d, 0.f, 0.5f).SetEase(Ease::Linear))
        .OnComplete([&] { doneAt = world.clock().time; });
    EXPECT_FLOAT_EQ(seq.Duration(), 3.f);
    Run(0.5);
    EXPECT_NEAR(panel->alpha, 0.5f, 1e-3f);
    EXPECT_EQ(b->alpha, 0.f);
    // At 0.5 s this fade is 0.25 s into its 0.5 s.
    EXPECT_NEAR(d->alpha, 0.5f, 1e-3f);
    Run(1);  // 1.5 s: the interval
    EXPECT_EQ(panel->alpha, 0.f);
    // Callbacks run in the frame that crosses their time, so the recorded clock may be off by up
    // to a frame.
    EXPECT_NEAR(aDoneAt, 1.0, kFrame);
    // A step whose turn has not come leaves its target alone.
    EXPECT_EQ(c->alpha, 1.f);
    EXPECT_LT(callbackAt, 0);
    Run(1);  // 2.5 s
    EXPECT_NEAR(callbackAt, 2.0, kFrame);
    EXPECT_NEAR(c->alpha, 0.5f, 1e-3f);
    EXPECT_LT(doneAt, 0);
    Run(0.5);
    EXPECT_EQ(c->alpha, 0.f);
    EXPECT_NEAR(doneAt, 3.0, kFrame);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweensTest, LoopingSequenceRestartsItsStepsFromTheirStartValues) {
    Transform& icon = world.CreateGameObject("icon")->transform();
    int callbacks = 0;
    // One pass takes 0.6 s. The second step must read its start value when its turn comes: read at
    // creation it would be 1, and the scale would jump instead of shrinking from 1.2.
    Sequence pulse = Tweens::NewSequence();
    pulse.Append(Tweens::DOScale(&icon, 1.2f, 0.3f).SetEase(Ease::Linear))
        .Append(Tweens::DOScale(&icon, 1.f, 0.3f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(3);
    Run(0.15);
    EXPECT_NEAR(icon.localScale().x, 1.1f, 1e-3f);
    Run(0.3);
    EXPECT_NEAR(icon.localScale().x, 1.1f, 1e-3f);  // on its way back
    Run(0.3);                                       // 0.75 s: second pass, rising again
    EXPECT_NEAR(icon.localScale().x, 1.1f, 1e-3f);
    EXPECT_EQ(callbacks, 1);
    // 1.95 s in total is past the three passes of 0.6 s, so the callback has run once in each.
    Run(1.2);
    EXPECT_EQ(icon.localScale(), Vector3(1.f));
    EXPECT_EQ(callbacks, 3);
}

TEST_F(TweensTest, YoyoSequenceWithANestedSequencePlaysBackAndEndsWhereItBegan) {
    Panel* b = NewPanel("b");
    std::vector<double> callbacks;
    Sequence inner = Tweens::NewSequence();
    inner.Append(Tweens::DOFade(b, 0.f, 0.5f).SetEase(Ease::Linear));
    // Prepending shifts all the other steps by 0.25 s, the inserted callback too. One leg is then
    // a wait until 0.25, the panel's fade until 0.75 and the nested fade until 1.25, with the
    // callback at 1.0.
    Sequence outer = Tweens::NewSequence();
    outer.Append(Tweens::DOFade(panel, 0.f, 0.5f).SetEase(Ease::Linear))
        .Append(inner)
        .InsertCallback(0.75f, [&] { callbacks.push_back(world.clock().time); })
        .PrependInterval(0.25f)
        .SetLoops(2, LoopType::Yoyo);
    // The duration counts both legs: 2 * 1.25 s.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    Run(0.5);  // 0.25 s into the first fade
    EXPECT_NEAR(panel->alpha, 0.5f, 1e-3f);
    Run(0.75);  // end of the forward leg
    EXPECT_EQ(panel->alpha, 0.f);
    EXPECT_NEAR(b->alpha, 0.f, 1e-5f);
    Run(0.4);  // 0.4 s back: the nested fade unwinds, the first fade waits its turn
    // 0.4 s back from 1.25 is 0.85 on the leg, which is 0.1 s into the nested fade: 1 - 0.1 / 0.5
    // = 0.8. The first fade ends at 0.75 and has not been reached yet.
    EXPECT_NEAR(b->alpha, 0.8f, 1e-3f);
    EXPECT_EQ(panel->alpha, 0.f);
    Run(0.85);
    EXPECT_EQ(panel->alpha, 1.f);
    EXPECT_EQ(b->alpha, 1.f);
    ASSERT_EQ(callbacks.size(), 2u);  // crossed once each way
    EXPECT_NEAR(callbacks[0], 1.0, kFrame);
    // On the way back the mark at 1.0 is met 0.25 s after the turn at 1.25, so at 1.5 s.
    EXPECT_NEAR(callbacks[1], 1.5, kFrame);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweensTest, RunningTweensAndStartedSequencesTakeNoPartInNewSequences) {
    // Collects the log, because a refused step shows itself as a message and not as a return
    // value.
    log::CaptureSink sink;
    Tween running = Tweens::DOFade(panel, 0.f, 1.f).SetEase(Ease::Linear);
    Sequence seq = Tweens::NewSequence();
    seq.AppendInterval(1.f);
    // This one frame makes the difference: afterwards the fade is running by itself and the
    // sequence has started.
    world.Step(kFrame);
    Tweens::NewSequence().Append(running);
    seq.Append(Tweens::DOFade(NewPanel("late"), 0.f, 1.f));
    EXPECT_EQ(sink.Count("cannot be added"), 1);
    EXPECT_EQ(sink.Count("takes no more steps"), 1);
    Run(1);
    EXPECT_EQ(panel->alpha, 0.f);  // it went on on its own
}

TEST_F(TweensTest, IgnoreTimeScaleRunsWhilePausedGameTweensWait) {
    Panel* game = NewPanel("game");
    // Passing true puts the tween on unscaled time.
    Tweens::DOFade(panel, 0.f, 0.6f).SetUpdate(true);
    Tweens::DOFade(game, 0.f, 0.6f);
    world.clock().timeScale = 0;
    Run(0.6);
    EXPECT_EQ(panel->alpha, 0.f);
    EXPECT_EQ(game->alpha, 1.f);
    world.clock().timeScale = 1;
    // The paused time was not counted, so the game fade needs its full 0.6 s from here.
    Run(0.6);
    EXPECT_EQ(game->alpha, 0.f);
}

TEST_F(TweensTest, DestroyedTargetStopsQuietlyAndASequenceGoesOn) {
    GameObject* doomed = world.CreateGameObject("doomed");
    Panel* dp = doomed->AddComponent<Panel>();
    int done = 0;
    Tween t = Tweens::DOLocalMove(&doomed->transform(), {5, 0, 0}, 1.f).OnComplete([&] { ++done; });
    Tweens::DOFade(dp, 0.f, 1.f).OnComplete([&] { ++done; });
    Sequence seq = Tweens::NewSequence();
    // The first step belongs to the doomed panel and the second to one that survives, so the
    // sequence has to get past a step without a target.
    seq.Append(Tweens::DOFade(dp, 0.5f, 0.5f)).Append(Tweens::DOFade(panel, 0.f, 0.5f)).OnComplete([&] {
        events.push_back("sequence done");
    });
    Run(0.25);
    world.Destroy(doomed);
    EXPECT_FALSE(t.IsActive());
    Run(1.5);
    // Losing the target is not completion, so neither callback runs.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(panel->alpha, 0.f);
    EXPECT_EQ(events, std::vector<std::string>{"sequence done"});
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweensTest, CallbacksMayKillAndMakeTweensSafely) {
    Panel* other = NewPanel("other");
    Tween victim = Tweens::DOFade(other, 0.f, 1.f);
    // Declared first because the callback captures it by reference and reads it once the fade has
    // ended.
    Tween self;
    self = Tweens::DOFade(panel, 0.f, 0.5f).OnComplete([&] {
        self.Kill();  // already ended: no-op
        victim.Kill();
        // Comes before the new tween is made, which therefore is not among those killed.
        Tweens::KillAll();
        // Made in a tween callback: first update in the next tween phase.
        Tweens::DOFade(panel, 1.f, 0.f).OnComplete([&] { events.push_back("again"); });
        events.push_back("first");
    });
    Run(0.5);
    EXPECT_EQ(events, std::vector<std::string>{"first"});
    EXPECT_EQ(panel->alpha, 0.f);
    world.Step(kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "again"}));
    EXPECT_EQ(panel->alpha, 1.f);
    EXPECT_FALSE(victim.IsActive());
    // A setter that kills its own sequence while the sequence is being completed.
    Sequence seq = Tweens::NewSequence();
    float v = 0;
    seq.Append(Tweens::To([&] { return v; },
                          [&](float x) {
                              v = x;
                              // The sequence ends in the middle of its own Complete call, which
                              // must cope with that and still keep the value just written.
                              seq.Kill();
                          },
                          1.f, 1.f));
    seq.Complete();
    EXPECT_EQ(v, 1.f);
    EXPECT_FALSE(seq.IsActive());
    // A set of tweens is cancelled like a set of timers.
    DisposableSet set;
    set.Add(Tweens::DOFade(other, 1.f, 1.f));
    set.Clear();
    Run(1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweensTest, LocalRotationTakesTheShortestWay) {
    Transform& t = world.CreateGameObject("door")->transform();
    t.SetLocalEulerAngles({0, 350, 0});
    Tweens::DOLocalRotate(&t, {0, 10, 0}, 1.f).SetEase(Ease::Linear);
    // The short way from 350 to 10 degrees is 20 degrees through 0, so half way is 0; the long way
    // would be at 180.
    Run(0.5);
    const float yaw = t.localEulerAngles().y;
    // The angle may read as just above 0 or just below 360; taking the smaller distance accepts
    // both.
    EXPECT_NEAR(std::min(yaw, 360 - yaw), 0.f, 0.1f);
    Run(0.5);
    EXPECT_NEAR(t.localEulerAngles().y, 10.f, 1e-3f);
}

TEST_F(TweensTest, SingleAxisMovesComposeOnOneTransform) {
    Transform& t = world.CreateGameObject("part")->transform();
    t.SetLocalPosition({1, 2, 3});
    Tweens::DOLocalMoveZ(&t, -3.f, 1.f).SetEase(Ease::Linear);
    Tweens::DOLocalMoveY(&t, 2.5f, 0.5f).SetEase(Ease::Linear);
    // Each tween may write just its own axis, or the two would undo each other. After 0.5 s z is
    // half way from 3 to -3, y is done and x is untouched.
    Run(0.5);
    EXPECT_NEAR(t.localPosition().x, 1.f, 1e-5f);
    EXPECT_NEAR(t.localPosition().y, 2.5f, 1e-5f);
    EXPECT_NEAR(t.localPosition().z, 0.f, 1e-3f);
}

TEST_F(TweensTest, TypewriterRevealsCodePointsOverTheStartText) {
    panel->text = "";
    Tweens::DOText(panel, "Привет", 0.6f).SetEase(Ease::Linear);
    Run(0.3);
    // Six letters in 0.6 s make one every 0.1 s, so three are out.
    EXPECT_EQ(panel->text, "При");
    const int writes = panel->textWrites;
    Run(0.3);
    EXPECT_EQ(panel->text, "Привет");
    // 18 frames pass but three letters are left to appear; the bound of 4 leaves room for one
    // extra write.
    EXPECT_LE(panel->textWrites - writes, 4);  // only when a character appears
    panel->text = "xxxx";
    Tweens::DOText(panel, "ab", 0.4f).SetEase(Ease::Linear);
    Run(0.2);
    // The new text replaces the old from the left, and the uncovered rest stays until the end,
    // when it is dropped.
    EXPECT_EQ(panel->text, "axxx");
    Run(0.2);
    EXPECT_EQ(panel->text, "ab");
}

TEST_F(TweensTest, ShakeStaysWithinItsStrengthAndReturnsHome) {
    // Plays the same shake in a new world with the given seed and returns the position after each
    // frame.
    auto path = [](std::uint64_t seed, bool snapping) {
        WorldOptions options;
        options.seed = seed;
        World w(options);
        Transform& t = w.CreateGameObject("layer")->transform();
        t.SetLocalPosition({1, 1, 1});
        Tweens::DOShakePosition(&t, 1.4f, 0.1f, 10, 90, snapping, true).SetDelay(0.1f);
        std::vector<Vector3> seen;
        // Delay and shake take 1.5 s, or 90 frames; the six more show the layer at rest.
        for (int i = 0; i < 96; ++i) {
            w.Step(kFrame);
            seen.push_back(t.localPosition());
        }
        return seen;
    };
    const auto a = path(7, false);
    EXPECT_EQ(a, path(7, false));  // the world's seeded random source drives it
    float widest = 0;
    for (const auto& p : a) widest = std::max(widest, glm::length(p - Vector3(1)));
    EXPECT_GT(widest, 0.02f);
    // The strength limits each axis by itself, so the farthest corner is 0.1 * sqrt(3), about
    // 0.173 away.
    EXPECT_LE(widest, 0.1f * std::sqrt(3.f) + 1e-4f);
    EXPECT_EQ(a.back(), Vector3(1));
    for (const auto& p : path(3, true)) EXPECT_EQ(p, glm::round(p));
}

TEST(TweensLifetime, HandlesOutlivingTheirWorldAreInert) {
    Tween t;
    Sequence s;
    {
        World w;
        Panel* p = w.CreateGameObject("p")->AddComponent<Panel>();
        t = Tweens::DOFade(p, 0.f, 1.f);
        s = Tweens::NewSequence();
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
    // Chained calls on a dead handle must still return something that can be called on.
    t.SetEase(Ease::OutBounce).Kill(true);
    s.Append(t).AppendInterval(1).Kill();
    EXPECT_EQ(s.Duration(), 0.f);
}

}  // namespace
