/*
 * Opens one vibrating device through SDL, a game controller with rumble or else a haptic device,
 * and plays pulses on it. Refresh closes what is held before it searches, so at most one of the
 * two handles is set, and Pulse picks its call by which one that is. If the subsystems did not
 * start in the constructor, Refresh returns at once and Pulse does nothing.
 */
#include "SdlHapticDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace app {

SdlHapticDevice::SdlHapticDevice() {
    _subsystems = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) == 0;
    if (!_subsystems) {
        engine::log::Info("haptics: none ({})", SDL_GetError());
        return;
    }
    Refresh();
}

SdlHapticDevice::~SdlHapticDevice() {
    // The device must be closed while its subsystem still runs, so this comes before the quit.
    Close();
    if (_subsystems) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
    }
}

void SdlHapticDevice::Close() {
    if (_pad) {
        SDL_GameControllerClose(_pad);
    }
    if (_haptic) {
        SDL_HapticClose(_haptic);
    }
    _pad = nullptr;
    _haptic = nullptr;
}

void SdlHapticDevice::Refresh() {
    if (!_subsystems) {
        return;
    }
    Close();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        if (pad && SDL_GameControllerHasRumble(pad)) {
            _pad = pad;
            engine::log::Info("haptics: gamepad rumble ({})", SDL_GameControllerName(pad));
            return;
        }
        if (pad) {
            SDL_GameControllerClose(pad);
        }
    }
    // A phone's vibrator is SDL's first haptic device that is not a joystick.
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        // SDL plays a simple rumble only after this init succeeds, so a device that fails it is
        // closed and the search goes on.
        if (haptic && SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            _haptic = haptic;
            engine::log::Info("haptics: {}", SDL_HapticName(i) ? SDL_HapticName(i) : "rumble");
            return;
        }
        if (haptic) {
            SDL_HapticClose(haptic);
        }
    }
}

void SdlHapticDevice::Pulse(float strength, float seconds) {
    // At least 1 ms, so a very short pulse is not rounded away: 0.0004 s rounds to 0 and becomes
    // 1.
    const auto ms = static_cast<Uint32>(std::max(1L, std::lround(seconds * 1000)));
    if (_pad) {
        // The heavy motor carries the thump; the light one adds the edge of a close beat.
        const auto low = static_cast<Uint16>(std::lround(0xFFFF * strength));
        // Squaring holds the light motor back at low strength: 0.5 gives low 32768 but high 16384.
        // Both fit 16 bits for strengths from 0 to 1.
        const auto high = static_cast<Uint16>(std::lround(0xFFFF * strength * strength));
        SDL_GameControllerRumble(_pad, low, high, ms);
    } else if (_haptic) {
        SDL_HapticRumblePlay(_haptic, strength, ms);
    }
}

}  // namespace app
