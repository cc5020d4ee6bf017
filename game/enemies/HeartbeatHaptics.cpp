#include "game/enemies/HeartbeatHaptics.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Haptics.h"
#include "game/level/PlayerOptions.h"

void FeelHeartbeat(engine::World& world, float closeness, float beatPeriod) {
    auto& haptics = world.Get<engine::Haptics>();
    if (!haptics.CanVibrate() || !PlayerOptions::IsHapticsOn()) {
        return;
    }
    // A far monster is barely felt; a close one thumps. The pulse stays shorter than the beat.
    const float strength = 0.2f + 0.8f * std::clamp(closeness, 0.0f, 1.0f);
    const float seconds = std::clamp(beatPeriod * 0.25f, 0.04f, 0.12f);
    haptics.Pulse(strength, seconds);
}
