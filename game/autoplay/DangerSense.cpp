/*
 * Turns HUD and sound state into one snapshot per frame, plus the short history behind
 * quickening() and calmFor().
 */
#include "game/autoplay/DangerSense.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/enemies/ArrowToEnemy.h"
#include "game/enemies/HeartbeatController.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/SoundManager.h"

namespace autoplay {

void DangerSense::Update(engine::World& world, float dt) {
    // One sense per level: its HUD pieces are looked up on the first frame.
    if (!_looked) {
        _heart = world.FindObjectOfType<HeartbeatController>();
        _arrowView = world.FindObjectOfType<ArrowToEnemy>();
        _looked = true;
    }
    if (MainGamePanel* panel = MainGamePanel::Instance.get()) {
        _ear = panel->EarImage.get();
    }
    _beating = _heart && _heart->isBeating();
    _period = _beating ? _heart->beatPeriod() : 1.0f;
    _arrow = _arrowView && _arrowView->isVisible();
    SoundManager* sound = SoundManager::Instance.get();
    _chased = sound && sound->isAggro();

    const float earAlpha = _ear ? _ear->color.a : 0;
    // True only on the frame the alpha rises past 0.05, so this must run before the old alpha is
    // overwritten.
    _noiseNow = earAlpha > 0.05f && _earAlpha <= 0.05f;
    _earAlpha = earAlpha;

    _sinceSample += dt;
    if (_sinceSample >= 0.25f) {
        for (int i = 0; i + 1 < kSamples; ++i) _samples[i] = _samples[i + 1];
        _samples[kSamples - 1] = _period;
        _sinceSample = 0;
    }
    // A beat of 0.85 s is not Near, yet still resets the calm timer.
    if (_chased || _arrow || (_beating && _period < CalmPeriod)) {
        _calmFor = 0;
    } else {
        _calmFor += dt;
    }
}

float DangerSense::quickening() const {
    // The oldest sample is roughly 0.5 to 0.75 s old; samples 1, 0.9, 0.8 with a period of 0.7
    // give 0.3.
    return _samples[0] - _period;
}

}  // namespace autoplay
