/*
 * Polls the closest monster's walking distance each frame and turns it into a beating state, an
 * icon colour and a beat length. The beat itself runs apart from the frame update, as a chain of
 * one-shot timers in which each step schedules the next and the last one starts the following
 * beat. The two sides meet in the scale fields, which the update rewrites and the steps read, so a
 * beat under way already follows a change of distance.
 */
#include "game/enemies/HeartbeatController.h"

#include "game/host/Terms.h"
#include "game/hud/CaptionFeed.h"

#include <algorithm>

#include "engine/serial/Fields.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "engine/time/Tweens.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/HeartbeatHaptics.h"
#include "game/tutorial/TutorialHelper.h"

namespace {

const engine::Color Alarm{120 / 255.f, 25 / 255.f, 40 / 255.f, 1};

}  // namespace

void HeartbeatController::Describe(engine::Fields<HeartbeatController>& f) {
    f.Add("ClosestDistance", &HeartbeatController::ClosestDistance)
        .Add("FarestDistance", &HeartbeatController::FarestDistance)
        .Add("_audioSource", &HeartbeatController::_audioSource)
        .Add("_beatFirstPhase", &HeartbeatController::_beatFirstPhase)
        .Add("_beatSecondPhase", &HeartbeatController::_beatSecondPhase)
        .Add("_heartIcon", &HeartbeatController::_heartIcon)
        .Add("_heartBackground", &HeartbeatController::_heartBackground);
}

void HeartbeatController::Update() {
    EnemyController* enemies = EnemyController::Instance.get();
    // Leaves a running heartbeat going at its last pace, since the timers don't depend on this
    // method.
    if (!enemies) {
        return;
    }
    const float d = enemies->GetClosestEnemyDistance(transform().position()).Distance;
    // Stored before StartBeating, because the first beat reads it for its haptic strength.
    RealDistance = d;
    if (!_isBeating) {
        if (d < FarestDistance) {
            StartBeating();
        }
        return;
    }
    _beatingDuration += engine::Time::deltaTime();
    // Both conditions must hold: a monster that leaves after 2 s is still followed by slow beats
    // until 5 s have passed.
    if (_beatingDuration > MinBeatingDuration && d > FarestDistance) {
        StopBeating();
        return;
    }
    const float n = Normalized(d);
    DistanceToEnemyNormalized = n;
    if (_heartIcon) {
        const float alpha = _heartIcon->color.a;  // the fade owns the opacity
        _heartIcon->color = engine::LerpUnclamped(engine::Color::White(), Alarm, 1 - n).WithAlpha(alpha);
    }
    // Seconds per beat, from 0.3 close to 1 far: n = 0.5 gives 0.3 + 0.7 * 0.5 = 0.65.
    _afterFirstPhaseScale = _afterSecondPhaseScale = FastestHeartbeatRate + (1 - FastestHeartbeatRate) * n;
}

float HeartbeatController::Normalized(float d) const {
    // Equal distances make a step: full beat at or below, none above.
    const float range = FarestDistance - ClosestDistance;
    // With distances 10 and 100, 55 m gives 45 / 90 = 0.5.
    return range > 0 ? std::clamp((d - ClosestDistance) / range, 0.0f, 1.0f)
                     : (d <= ClosestDistance ? 0.f : 1.f);
}

void HeartbeatController::StartBeating() {
    _isBeating = true;
    _beatingDuration = 0;
    if (_heartIcon) {
        engine::Tweens::DOFade(_heartIcon.get(), 1, 1.5f);
    }
    _soundCoroutine.Dispose();
    Beat();
    if (TutorialHelper* tutorial = TutorialHelper::Instance) {
        tutorial->OnHeartShown();
    }
}

void HeartbeatController::StopBeating() {
    _isBeating = false;
    if (_heartIcon) {
        engine::Tweens::DOFade(_heartIcon.get(), 0, 1.5f);
    }
    if (_heartBackground) {
        engine::Tweens::DOFade(_heartBackground.get(), 0, 0.5f);
    }
    // Cancels the waiting step, so neither the second sound nor another beat follows.
    _soundCoroutine.Dispose();
}

void HeartbeatController::Beat() {
    ++_beats;
    Pulse();
    FeelHeartbeat(world(), 1 - Normalized(RealDistance), _afterSecondPhaseScale);
    // Kept in a field because SecondPhase subtracts the same lead, even if the scale has changed
    // since. At scale 1 the waits are 0.07 + 0.3 + 0.63 = 1 s.
    _beatDelay = _afterSecondPhaseScale * 0.7f * 0.1f;
    _soundCoroutine = engine::Timers::Current().After(
        _beatDelay, [this] { FirstPhase(); }, engine::TimerClock::Game, &gameObject());
}

void HeartbeatController::FirstPhase() {
    if (_audioSource && _beatFirstPhase) {
        _audioSource->PlayOneShot(_beatFirstPhase, 0.8f);
        // The player's own body: no arrow, as loud as the beat.
        CaptionFeed::Instance().Report(CaptionCategory::Player, Terms::CaptionHeartbeat,
                                       transform().position(), _audioSource->volume() * 0.8f, false);
    }
    // Scheduled outside the check above, so a missing source or clip silences the beat without
    // breaking the chain.
    _soundCoroutine = engine::Timers::Current().After(
        _afterFirstPhaseScale * 0.3f, [this] { SecondPhase(); }, engine::TimerClock::Game, &gameObject());
}

void HeartbeatController::SecondPhase() {
    if (_audioSource && _beatSecondPhase) {
        _audioSource->PlayOneShot(_beatSecondPhase, 1.0f);
    }
    _soundCoroutine = engine::Timers::Current().After(
        std::max(0.0f, _afterSecondPhaseScale * 0.7f - _beatDelay), [this] { NextBeat(); },
        engine::TimerClock::Game, &gameObject());
}

void HeartbeatController::NextBeat() {
    if (_isBeating) {
        Beat();
    }
}

void HeartbeatController::Pulse() {
    if (!_heartIcon) {
        return;
    }
    // Growing and shrinking take 0.3 of the beat each, so at a steady pace the icon is back at
    // normal size before the next pulse.
    const float s1 = _afterFirstPhaseScale;
    const engine::Ease ease = s1 > 0.7f ? engine::Ease::OutSine : engine::Ease::Linear;
    engine::Transform* icon = &_heartIcon->transform();
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::DOScale(icon, 1.2f, s1 * 0.3f).SetEase(ease))
        .Append(engine::Tweens::DOScale(icon, 1.0f, s1 * 0.3f).SetEase(ease));
}
