#pragma once
// The world's vibration service: pulses go to the device the platform front installed, and to
// nothing where there is none. On a web build it uses the browser's navigator.vibrate.

#include <memory>

#include "engine/core/WorldSystem.h"
#include "engine/platform/HapticDevice.h"

namespace engine {

class World;

class Haptics : public WorldSystem {
  public:
    explicit Haptics(World& world);

    /// Replaces the device (platform fronts, tests); null leaves the world without vibration.
    void SetDevice(std::unique_ptr<HapticDevice> device) { _device = std::move(device); }
    HapticDevice* device() const { return _device.get(); }

    /// True where a pulse would be felt.
    bool CanVibrate() const { return _device && _device->CanVibrate(); }
    /// `strength` is clamped to 0..1; nothing happens without a device that can vibrate.
    void Pulse(float strength, float seconds);

  private:
    std::unique_ptr<HapticDevice> _device;
};

}  // namespace engine
