#pragma once
// The HUD's heartbeat: starts when the closest monster's walking distance falls below
// `FarestDistance`, and beats, pulses and reddens faster the closer it comes. It lasts at least
// `MinBeatingDuration` seconds once started.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/time/Subscription.h"
#include "engine/ui/Image.h"

class HeartbeatController : public engine::Component {
  public:
    static constexpr const char* TypeName = "HeartbeatController";
    static constexpr float MinBeatingDuration = 5;
    static constexpr float FastestHeartbeatRate = 0.3f;
    static void Describe(engine::Fields<HeartbeatController>& f);

    void Update() override;

    bool isBeating() const { return _isBeating; }
    /// Beats begun since the level started; a change tells that a beat has just begun.
    int beats() const { return _beats; }
    /// The beat's sound and icon, as the HUD template links them.
    void Link(engine::AudioSource* source, std::shared_ptr<const engine::AudioClip> first,
              std::shared_ptr<const engine::AudioClip> second, engine::Image* icon) {
        _audioSource = source;
        _beatFirstPhase = std::move(first);
        _beatSecondPhase = std::move(second);
        _heartIcon = icon;
    }
    const engine::Image* heartIcon() const { return _heartIcon.get(); }
    /// Seconds of one beat now (0.3 close, 1 far).
    float beatPeriod() const { return _afterFirstPhaseScale; }

    /// 0 at `ClosestDistance` or nearer, 1 at `FarestDistance` or farther.
    float DistanceToEnemyNormalized = 1;
    /// Metres of walking path.
    float ClosestDistance = 10;
    float FarestDistance = 100;
    /// The closest monster's walking distance read this frame, metres.
    float RealDistance = 110;

  private:
    /// Closeness of distance `d` mapped to 0..1: 0 at ClosestDistance or nearer, 1 at FarestDistance.
    float Normalized(float d) const;
    void StartBeating();
    void StopBeating();
    void Beat();
    void FirstPhase();
    void SecondPhase();
    void NextBeat();
    void Pulse();

    engine::Ref<engine::AudioSource> _audioSource;
    std::shared_ptr<const engine::AudioClip> _beatFirstPhase;
    std::shared_ptr<const engine::AudioClip> _beatSecondPhase;
    engine::Ref<engine::Image> _heartIcon;
    engine::Ref<engine::Image> _heartBackground;
    float _afterFirstPhaseScale = 1;
    float _afterSecondPhaseScale = 1;
    bool _isBeating = false;
    float _beatingDuration = 0;
    float _beatDelay = 0;  // the pulse's lead of the beat now under way
    int _beats = 0;
    /// The beat sequence: the step waiting now; cancelling it ends every beat that would follow.
    engine::Subscription _soundCoroutine;
};
