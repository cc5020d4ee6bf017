/*
 * Checks the game-clock and unscaled timers by stepping a world by hand and looking at what the
 * callbacks left behind. Time moves only through World::Step, so each test makes its timers, sets
 * the time scale, steps, and then compares. Named callbacks append to one shared vector, which
 * shows order and count together, while plain counters follow the intervals. The last test builds
 * its own world, because it needs the handles to live longer than the world does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StandIns.h"
#include "engine/core/World.h"
#include "engine/time/DisposableSet.h"
#include "engine/time/Timers.h"

using namespace engine;
using timetest::kFrame;

namespace {

class TimersTest : public ::testing::Test {
  protected:
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    // Declared before the timers reference, whose initializer already calls into it.
    World world;
    Timers& timers = world.Get<Timers>();
    std::vector<std::string> fired;
    // The callback copies the text but holds the fixture by pointer, so it must not run after the
    // fixture is gone.
    std::function<void()> Log(std::string what) {
        return [this, what] { fired.push_back(what); };
    }
};

TEST_F(TimersTest, GameTimersStandStillAtTimeScaleZeroUnscaledOnesGoOn) {
    timers.After(0.5, Log("game"));
    timers.After(0.5, Log("wall"), TimerClock::Unscaled);
    int gameTicks = 0, wallTicks = 0;
    timers.Every(0.25, [&] { ++gameTicks; });
    timers.Every(
        0.25, [&] { ++wallTicks; }, TimerClock::Unscaled);
    world.clock().timeScale = 0;
    // 60 frames are 1 s of unscaled time: the wall interval is due at 0.25, 0.5, 0.75 and 1.0,
    // hence 4 ticks.
    Frames(60);
    EXPECT_EQ(fired, std::vector<std::string>{"wall"});
    EXPECT_EQ(gameTicks, 0);
    EXPECT_EQ(wallTicks, 4);
    world.clock().timeScale = 1;
    Frames(29);
    EXPECT_EQ(fired.size(), 1u);
    Frames(1);  // 30 frames of game time = 0.5 s
    EXPECT_EQ(fired, (std::vector<std::string>{"wall", "game"}));
    EXPECT_EQ(gameTicks, 2);
}

TEST_F(TimersTest, IntervalFirstFiresOnePeriodAfterItStartsAndNeverTwiceInAFrame) {
    int ticks = 0;
    timers.Every(0.5, [&] { ++ticks; });
    Frames(29);
    EXPECT_EQ(ticks, 0);
    Frames(1);
    EXPECT_EQ(ticks, 1);
    // A stall of 2 s fires once, then the interval goes on from there without a burst.
    world.Step(2.0f);
    // Four periods of 0.5 s went by in that single step, yet the count rises from 1 to 2.
    EXPECT_EQ(ticks, 2);
    world.Step(kFrame);
    EXPECT_EQ(ticks, 2);
    Frames(30);
    EXPECT_EQ(ticks, 3);
}

TEST_F(TimersTest, TickPeriodShorterThanAFrameFiresOncePerFrameEvenWhilePaused) {
    int ticks = 0;
    // The period passes many times within a frame, but a step gives at most one tick: 10 frames
    // make 10, and the long 0.5 s step adds just one more.
    timers.Every(
        TimeSpan::FromTicks(2), [&] { ++ticks; }, TimerClock::Unscaled);
    world.clock().timeScale = 0;
    Frames(10);
    EXPECT_EQ(ticks, 10);
    world.clock().timeScale = 1;
    world.Step(0.5f);
    EXPECT_EQ(ticks, 11);
    // On the game clock the same period stands still at time scale 0.
    int gameTicks = 0;
    timers.Every(TimeSpan::FromTicks(2), [&] { ++gameTicks; });
    world.clock().timeScale = 0;
    Frames(5);
    EXPECT_EQ(gameTicks, 0);
}

TEST_F(TimersTest, FireOrderIsDueTimeThenCreationAcrossBothClocks) {
    timers.After(0.3, Log("a@0.3"));
    timers.After(0.1, Log("b@0.1"));
    timers.After(0.1, Log("c@0.1"), TimerClock::Unscaled);
    timers.After(0.2, Log("d@0.2"), TimerClock::Unscaled);
    timers.After(0.1, Log("e@0.1"));
    // One long step makes all five due together, so the order comes from sorting alone. The three
    // at 0.1 keep their creation order although the middle one runs on the other clock.
    world.Step(0.5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"b@0.1", "c@0.1", "e@0.1", "d@0.2", "a@0.3"}));
}

TEST_F(TimersTest, TimerMadeByATimerCallbackWaitsForTheNextFrame) {
    timers.After(0.1, [&] {
        fired.push_back("outer");
        // A zero delay is due at once. If it could fire in the same pass, a callback that re-arms
        // itself this way would never let the frame end.
        timers.After(0, Log("inner"));
    });
    world.Step(0.2f);
    EXPECT_EQ(fired, std::vector<std::string>{"outer"});
    world.Step(kFrame);
    EXPECT_EQ(fired, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(TimersTest, TimersMadeDuringUpdateFireInThatFramesTimerPhase) {
    auto* d = world.CreateGameObject("driver")->AddComponent<timetest::Driver>();
    world.Step(kFrame);  // Start
    d->onUpdate = [&] {
        // Update runs before the timer phase of the same step, so the zero delay is picked up
        // without waiting a frame.
        timers.After(0, Log("now"));
        d->onUpdate = nullptr;
    };
    world.Step(kFrame);
    EXPECT_EQ(fired, std::vector<std::string>{"now"});
}

TEST_F(TimersTest, CallbacksMayDisposeAnyTimerIncludingTheirOwn) {
    // Declared ahead of the callbacks, which capture them by reference and read them when they
    // fire, after the assignments below.
    Subscription later, self;
    int selfTicks = 0;
    timers.After(0.1, [&] {
        fired.push_back("first");
        later.Dispose();  // due in this same frame, must not fire
    });
    later = timers.After(0.1, Log("later"));
    self = timers.Every(0.05, [&] {
        ++selfTicks;
        self.Dispose();
    });
    // Within this step the interval is due first at 0.05 and ends itself; then the two timers at
    // 0.1 follow in creation order, so the first can still stop the second.
    world.Step(0.2f);
    Frames(30);
    EXPECT_EQ(fired, std::vector<std::string>{"first"});
    EXPECT_EQ(selfTicks, 1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST_F(TimersTest, DisposableSetClearCancelsEverythingAndTheSetStaysUsable) {
    DisposableSet set;
    set.Add(timers.After(0.1, Log("one")));
    set.Add(timers.Every(0.1, Log("tick")));
    set.Add(timers.After(0.1, Log("wall"), TimerClock::Unscaled));
    set.Clear();
    Frames(30);
    EXPECT_TRUE(fired.empty());
    set.Add(timers.After(0.1, Log("again")));
    // Six frames are 0.1 s, just enough for the new timer.
    Frames(6);
    EXPECT_EQ(fired, std::vector<std::string>{"again"});
    {
        DisposableSet scoped;
        scoped.Add(timers.Every(0.1, Log("scoped")));
    }  // a set that dies takes its timers with it
    Frames(30);
    EXPECT_EQ(fired, std::vector<std::string>{"again"});
}

TEST_F(TimersTest, TimerOfADestroyedOwnerIsDroppedUnfired) {
    GameObject* owner = world.CreateGameObject("owner");
    Subscription once = timers.After(0.2, Log("once"), TimerClock::Game, owner);
    Subscription every = timers.Every(0.1, Log("every"), TimerClock::Game, owner);
    // Seven frames are about 0.117 s: the interval has fired once and the 0.2 s timer is still
    // waiting.
    Frames(7);
    EXPECT_EQ(fired, std::vector<std::string>{"every"});
    world.Destroy(owner);
    // Both handles go inactive on the Destroy call itself, with no step between.
    EXPECT_FALSE(once.IsActive());
    EXPECT_FALSE(every.IsActive());
    Frames(30);
    EXPECT_EQ(fired, std::vector<std::string>{"every"});
    EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST(TimersLifetime, SubscriptionOutlivingItsWorldIsHarmless) {
    Subscription s;
    DisposableSet set;
    {
        World w;
        s = w.Get<Timers>().After(1, [] {});
        set.Add(w.Get<Timers>().Every(1, [] {}));
        EXPECT_TRUE(s.IsActive());
    }
    EXPECT_FALSE(s.IsActive());
    // With the world gone these calls must find nothing to cancel rather than reach into freed
    // timers.
    s.Dispose();
    set.Clear();
}

}  // namespace
