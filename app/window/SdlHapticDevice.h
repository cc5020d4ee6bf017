#pragma once
// Vibration through SDL: a gamepad's rumble on the desktop, the phone's motor where SDL's
// haptic layer reaches one. Reopened when gamepads come and go.

#include <SDL.h>

#include "engine/platform/HapticDevice.h"

namespace app {

class SdlHapticDevice final : public engine::HapticDevice {
  public:
    SdlHapticDevice();
    ~SdlHapticDevice() override;
    SdlHapticDevice(const SdlHapticDevice&) = delete;
    SdlHapticDevice& operator=(const SdlHapticDevice&) = delete;

    bool CanVibrate() const override { return _pad || _haptic; }
    void Pulse(float strength, float seconds) override;
    /// A gamepad was plugged in or out: take the first one that rumbles, else the haptic device.
    void Refresh();

  private:
    void Close();

    bool _subsystems = false;
    SDL_GameController* _pad = nullptr;
    SDL_Haptic* _haptic = nullptr;
};

}  // namespace app
