#pragma once
// The world's sound service: owns the output backend (null unless the app asks for OpenAL),
// advances it by wall time at the start of each frame, and after LateUpdate moves positional
// sources and the listener to where their objects stand.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class AudioListener;
class AudioSource;
class World;

class AudioSystem final : public WorldSystem {
  public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    AudioBackend& backend() { return *_backend; }
    /// The null backend when it is the one in use (tests read its state and calls), else null.
    NullAudioBackend* nullBackend() { return _null; }

    /// Switches to OpenAL on `device` ("" = default). When no device opens, stays on (or goes
    /// back to) the null output with one warning per world, and returns false.
    bool UseOpenAL(const std::string& device = "");
    void UseNull();

    float masterVolume() const { return _master; }
    void SetMasterVolume(float volume);  ///< [0, 1], over every source
    /// [0, 1] over the sources marked as music, and over all the others; applied at once,
    /// also to what plays now.
    void SetGroupVolumes(float music, float effects);
    float groupVolume(bool music) const { return music ? _music : _effects; }

    void OnPhase(FramePhase phase) override;

    // For the audio components.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);

  private:
    void SwitchTo(std::unique_ptr<AudioBackend> backend);

    World& _world;
    std::unique_ptr<AudioBackend> _backend;
    NullAudioBackend* _null = nullptr;
    std::vector<AudioSource*> _sources;
    std::vector<AudioListener*> _listeners;
    float _master = 1;
    float _music = 1, _effects = 1;
    bool _warnedNoDevice = false;
};

}  // namespace engine
