#pragma once
// Real sound output through OpenAL Soft: one device and context, a buffer per clip (made on
// its first play), a source per voice and a small pool of sources for one-shots. Our frame is
// left-handed (+Z forward), OpenAL's right-handed, so z flips on the way in.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceTable.h"

namespace engine {

class OpenALBackend final : public AudioBackend {
  public:
    /// Opens `device` ("" = the default output); null with `error` set when it cannot.
    static std::unique_ptr<OpenALBackend> Open(const std::string& device, std::string& error);
    ~OpenALBackend() override;

    std::string_view name() const override { return "openal"; }
    int CreateVoice() override;
    void ReleaseVoice(int voice) override;
    void SetParams(int voice, const VoiceParams& params) override;
    void SetPosition(int voice, const Vector3& position) override;
    void Play(int voice, std::shared_ptr<const AudioClip> clip) override;
    void Stop(int voice) override;
    void PlayOneShot(int voice, std::shared_ptr<const AudioClip> clip, float volumeScale) override;
    bool IsPlaying(int voice) const override;
    float Time(int voice) const override;
    void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) override;
    void SetMasterVolume(float volume) override;
    void Advance(float unscaledDelta) override;

    static constexpr int kOneShotSources = 16;
    /// The OpenAL source name behind a voice (0 for none), for tests and debugging.
    unsigned alSource(int voice) const;

  private:
    OpenALBackend() = default;
    struct Voice {
        unsigned source = 0;
        VoiceParams params;
        Vector3 position{0};
        std::shared_ptr<const AudioClip> clip;
    };
    struct OneShot {
        unsigned source = 0;
        int voice = -1;  // owner; -1 = free
        float volumeScale = 1;
        std::shared_ptr<const AudioClip> clip;
    };
    struct Buffer {
        unsigned id = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the address from being reused while the buffer lives
    };
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void Apply(unsigned source, const VoiceParams& p, const Vector3& position, float volumeScale) const;
    Voice* Find(int voice) { return _voices.Find(voice); }
    const Voice* Find(int voice) const { return _voices.Find(voice); }

    // Held opaquely so that the OpenAL headers stay inside the backend.
    void* _device = nullptr;
    void* _context = nullptr;
    VoiceTable<Voice> _voices;
    std::vector<OneShot> _oneShots;
    std::unordered_map<const AudioClip*, Buffer> _buffers;
};

}  // namespace engine
