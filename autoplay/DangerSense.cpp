#include "autoplay/DangerSense.h"

#include <algorithm>

#include "autoplay/Senses.h"

namespace autoplay {

namespace {
// The beat's shortest and longest periods, seconds: as a player learns them.
constexpr float kFastest = 0.3f;
constexpr float kSlowest = 1.0f;
}  // namespace

void DangerSense::Update(const Senses& senses, float dt) {
    _beating = senses.heartShown();
    if (_beating) {
        // The heart reddens and quickens linearly from its far distance to its near one.
        const float n = 1 - senses.heartRedness();
        _period = kFastest + n * (kSlowest - kFastest);
        _distance = senses.heartNearest() + n * (senses.heartFarthest() - senses.heartNearest());
    } else {
        _period = kSlowest;
        _distance = std::numeric_limits<float>::infinity();
    }
    _arrow = senses.arrowShown();
    _chased = senses.chaseMusic();

    const float earAlpha = senses.earOpacity();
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
