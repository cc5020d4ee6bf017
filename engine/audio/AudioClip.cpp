/*
 * Turns 16-bit samples or the bytes of a WAV file into interleaved float samples. FromWav works in
 * three stages: it walks the chunks and notes the format and where the sample data lies, checks
 * that the combination is supported, then converts sample by sample. Since decoding waits until
 * the walk is over, the format and data chunks may come in either order.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>

namespace engine {

namespace {
std::uint32_t U32(const std::uint8_t* p) {
    // Built byte by byte as little-endian, so neither the host's byte order nor the pointer's
    // alignment matters. The casts come before the shifts because a byte shifted by 24 could
    // overflow a signed int.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, const std::int16_t* data, size_t count,
                                                int channels, int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = channels;
    clip->frequency = frequency;
    clip->samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // Maps -32768 to exactly -1 and 32767 to just under 1. The count covers the samples of all
        // channels, not frames.
        clip->samples[i] = static_cast<float>(data[i]) / 32768.f;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, const std::vector<std::uint8_t>& bytes,
                                              std::string& error) {
    const size_t n = bytes.size();
    const std::uint8_t* b = bytes.data();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    size_t dataSize = 0;
    // Chunks are walked with every length checked against the file: a short or lying file
    // stops here rather than reading past its end.
    size_t pos = 12;
    while (pos + 8 <= n) {
        const std::uint8_t* chunk = b + pos;
        const std::uint32_t size = U32(chunk + 4);
        // The loop condition guarantees pos + 8 <= n, so this unsigned subtraction cannot wrap.
        if (size > n - pos - 8) {
            error = "a chunk runs past the end of the file";
            return nullptr;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) {
                error = "the format chunk is too short";
                return nullptr;
            }
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            bits = U16(chunk + 22);
            // The sub-format's first two bytes hold the real format code. A shorter chunk keeps
            // 0xFFFE and is refused below as unsupported.
            if (format == 0xFFFE && size >= 40) {
                format = U16(chunk + 8 + 24);  // extensible: the sub-format
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size;
        }
        // Chunks are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1u);
    }
    if (!format) {
        error = "no format chunk";
        return nullptr;
    }
    if (!data) {
        error = "no data chunk";
        return nullptr;
    }
    if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000) {
        error = "unsupported channel count or rate (mono or stereo, 1000 to 192000 Hz)";
        return nullptr;
    }
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) {
        error = "unsupported sample format (PCM 8/16/24/32-bit or 32-bit float)";
        return nullptr;
    }
    const size_t width = static_cast<size_t>(bits / 8);
    // Drops a trailing partial frame. For 11 bytes of 16-bit stereo, 11 / 2 = 5 samples, 5 / 2 = 2
    // frames, so 4 samples are kept. The checks above rule out a zero divisor.
    const size_t count = dataSize / width / static_cast<size_t>(channels) * static_cast<size_t>(channels);
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = channels;
    clip->frequency = static_cast<int>(rate);
    clip->samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = data + i * width;
        float v = 0;
        if (flt) {
            std::uint32_t u = U32(s);
            std::memcpy(&v, &u, 4);
            if (!(v >= -1.f)) {
                v = -1.f;  // also catches NaN
            }
            if (v > 1.f) {
                v = 1.f;
            }
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1 and 255 becomes
            // 127/128.
            v = (static_cast<float>(s[0]) - 128.f) / 128.f;
        } else if (bits == 16) {
            v = static_cast<float>(static_cast<std::int16_t>(U16(s))) / 32768.f;
        } else if (bits == 24) {
            // The three bytes go into the top of the word so that their sign bit lands in bit 31;
            // the shift back by 8 then extends the sign. Bytes FF FF FF become 0xFFFFFF00, then
            // -1.
            std::int32_t x = static_cast<std::int32_t>(static_cast<std::uint32_t>(s[0]) << 8 |
                                                       static_cast<std::uint32_t>(s[1]) << 16 |
                                                       static_cast<std::uint32_t>(s[2]) << 24);
            v = static_cast<float>(x >> 8) / 8388608.f;
        } else {
            v = static_cast<float>(static_cast<std::int32_t>(U32(s))) / 2147483648.f;
        }
        clip->samples[i] = v;
    }
    return clip;
}

}  // namespace engine
