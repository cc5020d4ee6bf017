/*
 * Pulses are checked and clamped here before they reach the installed device; a web build installs
 * one at construction.
 */
#include "engine/platform/Haptics.h"

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
// The browser has no amplitude: a stronger pulse is a longer one.
class WebHapticDevice final : public HapticDevice {
  public:
    bool CanVibrate() const override {
        return EM_ASM_INT({ return (typeof navigator != = 'undefined' && navigator.vibrate) ? 1 : 0; }) != 0;
    }
    void Pulse(float strength, float seconds) override {
        // Strength scales the length from 40% to 100%: 0.1 s at 0.5 gives 70 ms.
        const int ms = static_cast<int>(std::lround(seconds * 1000 * (0.4f + 0.6f * strength)));
        EM_ASM({ navigator.vibrate($0); }, ms);
    }
};
#endif

}  // namespace

Haptics::Haptics(World&) {
#ifdef __EMSCRIPTEN__
    _device = std::make_unique<WebHapticDevice>();
#endif
}

void Haptics::Pulse(float strength, float seconds) {
    // Written as a negated test so a NaN duration is refused too; clamp would let a NaN strength
    // through.
    if (!CanVibrate() || !std::isfinite(strength) || !(seconds > 0)) {
        return;
    }
    _device->Pulse(std::clamp(strength, 0.0f, 1.0f), seconds);
}

}  // namespace engine
