#pragma once
// Sound data: interleaved PCM samples in [-1, 1], a channel count and a rate. Loaded from
// content as a synthesiser recipe ("audio/NAME.json") or a WAV file ("audio/NAME.wav");
// shared read-only by every source that plays it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    std::string name;
    int channels = 1;
    int frequency = 44100;       ///< sample frames per second
    std::vector<float> samples;  ///< interleaved by channel, in [-1, 1]

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    /// Seconds at pitch 1.
    float length() const {
        return frequency > 0 ? static_cast<float>(frames()) / static_cast<float>(frequency) : 0.f;
    }

    /// A clip from 16-bit samples (interleaved).
    static std::shared_ptr<AudioClip> FromInt16(std::string name, const std::int16_t* data, size_t count,
                                                int channels, int frequency);
    /// Decodes a RIFF WAVE file (PCM 8/16/24/32-bit or 32-bit float); null with `error` set otherwise.
    static std::shared_ptr<AudioClip> FromWav(std::string name, const std::vector<std::uint8_t>& bytes,
                                              std::string& error);
};

}  // namespace engine
