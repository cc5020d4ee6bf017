#pragma once
// A device that can vibrate: a phone's motor, a gamepad's rumble, a browser's vibration call.
// A platform front supplies one; without it the game feels nothing and does nothing.

namespace engine {

class HapticDevice {
  public:
    virtual ~HapticDevice() = default;
    /// False when the device is gone or cannot vibrate now (a gamepad unplugged).
    virtual bool CanVibrate() const = 0;
    /// One pulse: `strength` 0..1 (the motor's amplitude), `seconds` of wall time.
    virtual void Pulse(float strength, float seconds) = 0;
};

}  // namespace engine
