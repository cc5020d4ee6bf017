/*
 * Warps a motionless monster ever closer to the player and checks that the heartbeat's pulses grow
 * stronger and no rarer on the way. The controller's beats reach the haptics service, which passes
 * them to a fake motor that writes strengths into a vector owned by the test. Each stop's pulses
 * are copied out as one list, and the assertions compare those lists from far to near. A second
 * test calls the service directly, without a monster.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HuntWorld.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Image.h"
#include "game/enemies/HeartbeatController.h"
#include "game/level/PlayerOptions.h"

namespace {

using hunt::HuntWorld;

// Stands in for a phone's motor: remembers every pulse it was asked for.
class CountingMotor final : public engine::HapticDevice {
  public:
    // The service takes ownership of the motor, so strengths go through a reference to the test's
    // vector, which the test can still read afterwards.
    explicit CountingMotor(std::vector<float>& strengths, bool vibrates = true)
        : _strengths(strengths), _vibrates(vibrates) {}
    bool CanVibrate() const override { return _vibrates; }
    void Pulse(float strength, float seconds) override {
        // A pulse of zero length that got through to the device would fail here.
        EXPECT_GT(seconds, 0);
        _strengths.push_back(strength);
    }

  private:
    std::vector<float>& _strengths;
    bool _vibrates;
};

struct Approach {
    bool vibrates;
    bool switchedOn;
};

class HeartbeatHaptics : public ::testing::TestWithParam<Approach> {};

// The monster is carried from room B to the player in room A, two seconds a stop.
std::vector<std::vector<float>> PulsesPerStop(HuntWorld& w, std::vector<float>& pulses) {
    // With zero speeds, vision and hearing the monster stays where it is put, so only Warp changes
    // its distance.
    Enemy* monster = w.AddMonster({5, 0, -2}, {0, 0, 1}, [](EnemyData& d) {
        d.WalkSpeed = d.FastWalkSpeed = d.RunSpeed = d.LimpSpeed = 0;
        d.VisionDistanse = 0;
        d.HearingSensitivity = 0;
    });
    engine::GameObject* go = w.world->CreateGameObject("Heart", &w.character->transform());
    // Inactive while it is assembled, so the controller starts with its sources and distances
    // already set.
    go->SetActive(false);
    auto* heart = go->AddComponent<HeartbeatController>();
    heart->Link(go->AddComponent<engine::AudioSource>(), hunt::SilentClip("lub", 0.05f),
                hunt::SilentClip("dub", 0.05f), go->AddComponent<engine::Image>());
    heart->ClosestDistance = 1;
    heart->FarestDistance = 14;
    go->SetActive(true);

    engine::GameObject* mark = w.world->CreateGameObject("Stop");
    std::vector<std::vector<float>> perStop;
    for (const engine::Vector3& stop : {engine::Vector3{5, 0, -2}, engine::Vector3{2.5f, 0, 1.6f},
                                        engine::Vector3{-1, 0, 1}, engine::Vector3{-3.2f, 0, -1.4f}}) {
        mark->transform().SetPosition(stop);
        monster->Warp(mark->transform());
        w.Step(2);
        // Cleared after the two settling steps, so pulses from the previous stop or the move
        // itself are not counted.
        pulses.clear();
        w.Run(2);
        perStop.push_back(pulses);
    }
    return perStop;
}

TEST_P(HeartbeatHaptics, EachBeatPulsesStrongerAsTheMonsterComesCloser) {
    const Approach a = GetParam();
    HuntWorld w;
    PlayerOptions::SetHaptics(a.switchedOn);
    std::vector<float> pulses;
    w.world->Get<engine::Haptics>().SetDevice(std::make_unique<CountingMotor>(pulses, a.vibrates));
    const auto perStop = PulsesPerStop(w, pulses);

    if (!a.vibrates || !a.switchedOn) {
        for (const auto& stop : perStop) EXPECT_TRUE(stop.empty());
        return;
    }
    // Carried across stops: the first pulse at a nearer stop must be no weaker than the last one
    // at the farther stop.
    float last = 0;
    size_t lastCount = 0;
    for (const auto& stop : perStop) {
        ASSERT_FALSE(stop.empty()) << "every stop is within the heartbeat's reach";
        // One pulse a beat: closer beats come faster, so two seconds hold more of them.
        EXPECT_GE(stop.size(), lastCount);
        for (float s : stop) {
            EXPECT_GE(s, last - 1e-4f);
            EXPECT_LE(s, 1.0f);
            last = s;
        }
        lastCount = stop.size();
    }
    EXPECT_LT(perStop.front().front(), 0.45f) << "a far monster is barely felt";
    EXPECT_GT(perStop.back().back(), 0.85f) << "a close one thumps";
    // Two seconds of 0.4 s beats hold five pulses, so five is the least.
    EXPECT_GE(perStop.back().size(), 5u) << "0.3-0.4 s beats";
}

INSTANTIATE_TEST_SUITE_P(Devices, HeartbeatHaptics,
                         ::testing::Values(Approach{true, true}, Approach{true, false},
                                           Approach{false, true}));

TEST(HapticsService, WithoutADeviceAPulseDoesNothing) {
    HuntWorld w;
    auto& haptics = w.world->Get<engine::Haptics>();
    EXPECT_FALSE(haptics.CanVibrate());
    haptics.Pulse(1, 0.1f);  // no device: nothing to call, nothing to crash
    std::vector<float> pulses;
    haptics.SetDevice(std::make_unique<CountingMotor>(pulses));
    // Strength 3 arrives as 1, the top of the range.
    haptics.Pulse(3, 0.1f);
    haptics.Pulse(0.5f, 0);  // no time, no pulse
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_EQ(pulses[0], 1.0f);
}

}  // namespace
