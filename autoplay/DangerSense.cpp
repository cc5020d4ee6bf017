#include "autoplay/DangerSense.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/enemies/ArrowToEnemy.h"
#include "game/enemies/HeartbeatController.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/SoundManager.h"

namespace autoplay {

namespace {
// The beat's shortest and longest periods, seconds.
constexpr float kFastest = HeartbeatController::FastestHeartbeatRate;
constexpr float kSlowest = 1.0f;
}  // namespace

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
    _period = _beating ? _heart->beatPeriod() : kSlowest;
    if (_beating) {
        // The beat quickens linearly from the heart's far distance to its near one.
        const float n = std::clamp((_period - kFastest) / (kSlowest - kFastest), 0.0f, 1.0f);
        _distance = _heart->ClosestDistance + n * (_heart->FarestDistance - _heart->ClosestDistance);
    } else {
        _distance = std::numeric_limits<float>::infinity();
    }
    _arrow = _arrowView && _arrowView->isVisible();
    SoundManager* sound = SoundManager::Instance.get();
    _chased = sound && sound->isAggro();

    const float earAlpha = _ear ? _ear->color.a : 0;
    _noiseNow = earAlpha > 0.05f && _earAlpha <= 0.05f;
    _earAlpha = earAlpha;

    _sinceSample += dt;
    if (_sinceSample >= 0.25f) {
        for (int i = 0; i + 1 < kSamples; ++i) {
            _samples[i] = _samples[i + 1];
        }
        _samples[kSamples - 1] = std::min(_distance, 1e9f);
        _sinceSample = 0;
    }
    if (_chased || _arrow || _distance < CalmDistance) {
        _calmFor = 0;
    } else {
        _calmFor += dt;
    }
}

float DangerSense::closing() const {
    const float then = _samples[0], now = std::min(_distance, 1e9f);
    if (then >= 1e8f || now >= 1e8f) {
        return 0;
    }
    return (then - now) / 0.5f;
}

}  // namespace autoplay
