#pragma once
// Makes clips from small recipes, so the game's sounds live in content as a few numbers:
//
//   {"rate": 22050, "duration": 0.5, "seed": 3, "gain": 0.8, "normalize": false,
//    "layers": [
//      {"source": "noise", "color": "white|pink|brown", ...},
//      {"source": "tone", "wave": "sine|square|saw|triangle", "frequency": 220, "frequencyEnd": 110,
//       "sweep": "linear|exponential", ...}]}
//
// Every layer also takes "gain", "start" and "duration" (seconds, default: the whole clip),
// "envelope": {"attack", "decay", "sustain" (level), "release"} (seconds), and one-pole
// "lowpass" / "highpass" cutoffs in Hz. Layers are summed, scaled by "gain" (or normalized to
// it) and clamped to [-1, 1]. The same recipe and seed give the same samples.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

struct SynthLayer {
    enum class Source { Noise, Tone };
    enum class Noise { White, Pink, Brown };
    enum class Wave { Sine, Square, Saw, Triangle };
    Source source = Source::Tone;
    Noise noise = Noise::White;
    Wave wave = Wave::Sine;
    float frequency = 440;    ///< Hz at the layer's start
    float frequencyEnd = -1;  ///< Hz at its end; < 0 = no sweep
    bool exponentialSweep = true;
    float gain = 1;
    float start = 0;                                        ///< seconds
    float duration = -1;                                    ///< seconds; < 0 = to the clip's end
    float attack = 0, decay = 0, sustain = 1, release = 0;  ///< seconds, sustain as a level
    float lowpass = 0;                                      ///< Hz; 0 = off
    float highpass = 0;                                     ///< Hz; 0 = off
};

struct SynthRecipe {
    int rate = 22050;
    float duration = 1;  ///< seconds, at most 60
    std::uint64_t seed = 1;
    float gain = 1;
    bool normalize = false;
    std::vector<SynthLayer> layers;

    /// Samples all layers together may render (each layer counted over its own length): a
    /// clip is made while a scene loads.
    static constexpr long MaxTotalSamples = 16'000'000;

    /// Parses a recipe; false with `error` naming the key at fault.
    static bool FromJson(const nlohmann::json& doc, SynthRecipe& out, std::string& error);
};

/// Renders a recipe into a mono clip.
std::shared_ptr<AudioClip> Synthesize(const SynthRecipe& recipe, std::string name);

}  // namespace engine
