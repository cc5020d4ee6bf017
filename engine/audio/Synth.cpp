/*
 * Turns a JSON recipe into a mono clip in two steps. SynthRecipe::FromJson checks the document and
 * fills a recipe, stopping at the first error with a message that says where it is. Synthesize
 * then renders the layers one after another, adding each into the same sample buffer: a noise or
 * wave generator, optional lowpass and highpass filters, then gain and envelope. A last pass
 * scales the sum and clamps it to [-1, 1]. The same recipe draws the same noise each time, because
 * the generator is seeded from the recipe alone.
 */
#include "engine/audio/Synth.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Our own generator rather than the world's: a clip is an asset, the same in every run and
// every world, whatever else has drawn random numbers.
struct SplitMix {
    std::uint64_t s;
    std::uint64_t Next() {
        // The sum wraps at 64 bits, which is well defined for unsigned numbers. The step is odd,
        // so the state goes through all 2^64 values before it repeats.
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 24 bits, which a float holds exactly, and maps them to [-1, 1): 0 gives -1,
    // 2^23 gives 0, and the largest value stays just below 1.
    float Signed() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 23) - 1.f; }
};

// A missing key counts as success and leaves `out` at its default, so a required key needs its own
// test in the caller. The value is compared as a double, before it is narrowed to float. NaN would
// slip past both comparisons, hence the isfinite test.
bool Number(const nlohmann::json& obj, const char* key, float& out, float lo, float hi,
            const std::string& where, std::string& error) {
    if (!obj.contains(key)) {
        return true;
    }
    const auto& v = obj[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi) {
        error = where + ": \"" + key + "\" must be a number from " + std::to_string(lo) + " to " +
                std::to_string(hi);
        return false;
    }
    out = v.get<float>();
    return true;
}

template <class E, size_t N>
bool Choice(const nlohmann::json& obj, const char* key, E& out, const std::pair<const char*, E> (&names)[N],
            const std::string& where, std::string& error) {
    if (!obj.contains(key)) {
        return true;
    }
    // A value that is not a string falls through to the same message as an unknown name, which
    // lists the choices, such as "noise, tone". Names must match exactly, case included.
    if (obj[key].is_string()) {
        for (auto& [n, e] : names) {
            if (obj[key].get<std::string>() == n) {
                out = e;
                return true;
            }
        }
    }
    std::string list;
    for (auto& [n, e] : names) {
        list += (list.empty() ? "" : ", ") + std::string(n);
    }
    error = where + ": \"" + key + "\" must be one of " + list;
    return false;
}

// Reports a misspelt key such as "lowpas" instead of silently ignoring it. `obj` must already be
// known to be an object, since other JSON values have no keys to iterate.
bool OnlyKeys(const nlohmann::json& obj, std::initializer_list<const char*> allowed, const std::string& where,
              std::string& error) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; })) {
            error = where + ": unknown key '" + it.key() + "'";
            return false;
        }
    }
    return true;
}

// A layer's envelope, its stages squeezed once into a layer shorter than they are.
struct Envelope {
    Envelope(const SynthLayer& l, float length)
        : a(l.attack), d(l.decay), r(l.release), sustain(l.sustain), length(length) {
        const float total = a + d + r;
        // Scales all three stages by one factor so that they just fit. Attack 0.2, decay 0.2 and
        // release 0.6 in a layer of 0.5 s give k = 0.5, so 0.1, 0.1 and 0.3 with no time left for
        // the sustain.
        if (total > length && total > 0) {
            const float k = length / total;
            a *= k, d *= k, r *= k;
        }
    }
    // Rises from 0 to 1, falls to the sustain level, holds it, then fades to 0 at `length`. A
    // stage of zero length fails its own test, so the divisions by a and d never see 0; r is
    // tested where it is used.
    float At(float t) const {
        if (t < a) {
            return t / a;
        }
        if (t < a + d) {
            return 1.f + (sustain - 1.f) * (t - a) / d;
        }
        if (t < length - r) {
            return sustain;
        }
        return r > 0 ? sustain * std::max(0.f, (length - t) / r) : 0.f;
    }
    float a, d, r, sustain, length;
};

float WaveAt(SynthLayer::Wave w, double phase) {
    // Phase counts whole cycles, so only its fraction matters: 3.25 reads the wave at 0.25, where
    // the sine is at 1 and the saw at -0.5. The triangle starts at -1 and peaks at 0.5.
    const double p = phase - std::floor(phase);
    switch (w) {
        case SynthLayer::Wave::Sine:
            return static_cast<float>(std::sin(2 * std::numbers::pi * p));
        case SynthLayer::Wave::Square:
            return p < 0.5 ? 1.f : -1.f;
        case SynthLayer::Wave::Saw:
            return static_cast<float>(2 * p - 1);
        case SynthLayer::Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    }
    return 0;
}

}  // namespace

bool SynthRecipe::FromJson(const nlohmann::json& doc, SynthRecipe& out, std::string& error) {
    // Starts from the defaults, so nothing from an earlier use of `out` survives. After a false
    // return it may be half filled and must not be rendered.
    out = SynthRecipe{};
    if (!doc.is_object()) {
        error = "a recipe must be a JSON object";
        return false;
    }
    if (!OnlyKeys(doc, {"rate", "duration", "seed", "gain", "normalize", "layers"}, "recipe", error)) {
        return false;
    }
    float rate = static_cast<float>(out.rate);
    if (!Number(doc, "rate", rate, 8000, 96000, "recipe", error)) {
        return false;
    }
    // Number writes floats, so the rate goes through one; a fraction is cut off here.
    out.rate = static_cast<int>(rate);
    // Has to be read before the layers, because it is the upper bound for their "start".
    if (!Number(doc, "duration", out.duration, 0.001f, 60, "recipe", error)) {
        return false;
    }
    if (!Number(doc, "gain", out.gain, 0, 4, "recipe", error)) {
        return false;
    }
    if (doc.contains("seed")) {
        // A seed written as 3.0 is a floating-point number in JSON and is refused.
        if (!doc["seed"].is_number_integer() || doc["seed"].get<long long>() < 0) {
            error = "recipe: \"seed\" must be a whole number, 0 or more";
            return false;
        }
        out.seed = doc["seed"].get<std::uint64_t>();
    }
    if (doc.contains("normalize")) {
        if (!doc["normalize"].is_boolean()) {
            error = "recipe: \"normalize\" must be true or false";
            return false;
        }
        out.normalize = doc["normalize"].get<bool>();
    }
    // The order matters: on a const document, operator[] needs the key to exist, so contains comes
    // first.
    if (!doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty()) {
        error = "recipe: needs a list of \"layers\"";
        return false;
    }
    static const std::pair<const char*, SynthLayer::Source> kSources[] = {
        {"noise", SynthLayer::Source::Noise}, {"tone", SynthLayer::Source::Tone}};
    static const std::pair<const char*, SynthLayer::Noise> kNoises[] = {{"white", SynthLayer::Noise::White},
                                                                        {"pink", SynthLayer::Noise::Pink},
                                                                        {"brown", SynthLayer::Noise::Brown}};
    static const std::pair<const char*, SynthLayer::Wave> kWaves[] = {
        {"sine", SynthLayer::Wave::Sine},
        {"square", SynthLayer::Wave::Square},
        {"saw", SynthLayer::Wave::Saw},
        {"triangle", SynthLayer::Wave::Triangle}};
    static const std::pair<const char*, bool> kSweeps[] = {{"linear", false}, {"exponential", true}};
    int index = 0;
    for (auto& j : doc["layers"]) {
        // Layers count from 0 in messages, so the first one is "layer 0".
        const std::string where = "layer " + std::to_string(index++);
        if (!j.is_object()) {
            error = where + ": expected an object";
            return false;
        }
        if (!OnlyKeys(j,
                      {"source", "color", "wave", "frequency", "frequencyEnd", "sweep", "gain", "start",
                       "duration", "envelope", "lowpass", "highpass"},
                      where, error)) {
            return false;
        }
        SynthLayer l;
        // Choice accepts a missing key, so the one required key is tested here.
        if (!j.contains("source")) {
            error = where + ": needs a \"source\" (noise or tone)";
            return false;
        }
        // The chain stops at the first failure and keeps that message. Keys that the chosen source
        // does not use, such as "frequency" on noise, are still range-checked.
        if (!Choice(j, "source", l.source, kSources, where, error) ||
            !Choice(j, "color", l.noise, kNoises, where, error) ||
            !Choice(j, "wave", l.wave, kWaves, where, error) ||
            !Choice(j, "sweep", l.exponentialSweep, kSweeps, where, error) ||
            !Number(j, "frequency", l.frequency, 1, 20000, where, error) ||
            !Number(j, "frequencyEnd", l.frequencyEnd, 1, 20000, where, error) ||
            !Number(j, "gain", l.gain, 0, 4, where, error) ||
            !Number(j, "start", l.start, 0, out.duration, where, error) ||
            !Number(j, "duration", l.duration, 0.001f, 60, where, error) ||
            !Number(j, "lowpass", l.lowpass, 0, 48000, where, error) ||
            !Number(j, "highpass", l.highpass, 0, 48000, where, error)) {
            return false;
        }
        if (j.contains("envelope")) {
            const auto& e = j["envelope"];
            const std::string ew = where + " envelope";
            if (!e.is_object() || !OnlyKeys(e, {"attack", "decay", "sustain", "release"}, ew, error)) {
                // OnlyKeys has written its own message when it fails, so only the wrong-type case
                // sets one here.
                if (!e.is_object()) {
                    error = ew + ": expected an object";
                }
                return false;
            }
            if (!Number(e, "attack", l.attack, 0, 60, ew, error) ||
                !Number(e, "decay", l.decay, 0, 60, ew, error) ||
                !Number(e, "sustain", l.sustain, 0, 1, ew, error) ||
                !Number(e, "release", l.release, 0, 60, ew, error)) {
                return false;
            }
        }
        out.layers.push_back(l);
    }
    // Each layer is within bounds, but thousands of them would still take minutes to render.
    double total = 0;
    for (const SynthLayer& l : out.layers) {
        const float length =
            l.duration > 0 ? std::min(l.duration, out.duration - l.start) : out.duration - l.start;
        // Counts just the part of a layer that fits in the recipe, as Synthesize renders it. In a
        // 2 s recipe at 44100, a layer starting at 0.5 without a duration adds 1.5 × 44100 = 66150
        // samples.
        total += std::max(0.0, static_cast<double>(length)) * out.rate;
    }
    if (total > static_cast<double>(SynthRecipe::MaxTotalSamples)) {
        error = fmt::format(
            "recipe: its {} layers come to {:.0f} samples, more than the {} a recipe may render; use fewer "
            "or "
            "shorter layers",
            out.layers.size(), total, SynthRecipe::MaxTotalSamples);
        return false;
    }
    return true;
}

// Expects a recipe that FromJson accepted; the rate in particular must be above 0, since dt
// divides by it. The clip holds at least one frame.
std::shared_ptr<AudioClip> Synthesize(const SynthRecipe& recipe, std::string name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = 1;
    clip->frequency = recipe.rate;
    const size_t frames =
        static_cast<size_t>(std::max(1.f, std::round(recipe.duration * static_cast<float>(recipe.rate))));
    clip->samples.assign(frames, 0.f);
    const float dt = 1.f / static_cast<float>(recipe.rate);
    std::uint64_t layerIndex = 0;
    for (const SynthLayer& l : recipe.layers) {
        // Each layer has its own stream, so two noise layers in a recipe differ, and changing the
        // length of one leaves the noise of the others alone. The number depends on the layer's
        // place, so reordering layers changes their noise.
        SplitMix rng{recipe.seed * 0x2545F4914F6CDD1Dull + ++layerIndex};
        const size_t first = static_cast<size_t>(std::round(l.start * recipe.rate));
        const float length = l.duration > 0 ? l.duration : recipe.duration - l.start;
        // A layer that runs past the clip is cut here, but its envelope keeps the full length, so
        // the cut can come before the release has faded it out.
        const size_t last = std::min(frames, first + static_cast<size_t>(std::round(length * recipe.rate)));
        const float f0 = l.frequency;
        const float f1 = l.frequencyEnd > 0 ? l.frequencyEnd : l.frequency;
        // One-pole filters: enough to darken a noise or take the rumble off a hiss.
        const float lpA =
            l.lowpass > 0 ? 1.f - std::exp(-2.f * std::numbers::pi_v<float> * l.lowpass * dt) : 1.f;
        // A cutoff of 1000 Hz at a rate of 44100 makes the exponential about 0.867, which is hpA;
        // lpA is one minus it, about 0.133.
        const float hpA = l.highpass > 0 ? std::exp(-2.f * std::numbers::pi_v<float> * l.highpass * dt) : 0.f;
        // An exponential sweep multiplies the frequency by the same ratio every sample: one pow
        // per layer instead of one per sample (clips are made while a scene loads).
        const bool sweeps = f1 != f0;
        const bool stepped = sweeps && l.exponentialSweep && f0 > 0 && f1 > 0 && length > 0;
        const double ratio =
            stepped ? std::pow(static_cast<double>(f1) / f0, static_cast<double>(dt) / length) : 1;
        // Held as a double, since the rounding of thousands of multiplications adds up. From 100
        // to 400 Hz it passes 200 Hz halfway, where a linear sweep is at 250.
        double swept = f0;
        const Envelope envelope(l, length);
        // Filter memory and phase start at zero for each layer, so nothing rings over from the
        // layer before.
        float lp = 0, hpIn = 0, hpOut = 0;
        float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0, brown = 0;
        double phase = 0;
        for (size_t i = first; i < last; ++i) {
            const float t = static_cast<float>(i - first) * dt;
            const float u = length > 0 ? t / length : 0;
            float s = 0;
            if (l.source == SynthLayer::Source::Noise) {
                // One draw per sample whatever the colour, so changing the colour filters the same
                // white noise differently.
                const float w = rng.Signed();
                switch (l.noise) {
                    case SynthLayer::Noise::White:
                        s = w;
                        break;
                    case SynthLayer::Noise::Pink:  // Paul Kellet's filter
                        b0 = 0.99886f * b0 + w * 0.0555179f;
                        b1 = 0.99332f * b1 + w * 0.0750759f;
                        b2 = 0.96900f * b2 + w * 0.1538520f;
                        b3 = 0.86650f * b3 + w * 0.3104856f;
                        b4 = 0.55000f * b4 + w * 0.5329522f;
                        b5 = -0.7616f * b5 - w * 0.0168980f;
                        s = (b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362f) * 0.11f;
                        // Set after the sum, so that the next sample adds this one's share; moving
                        // it up would change the filter.
                        b6 = w * 0.115926f;
                        break;
                    case SynthLayer::Noise::Brown:
                        // A running sum that leaks towards 0: with w within [-1, 1], (1 + 0.02) /
                        // 1.02 = 1 is the most it can reach, so it cannot drift away. The factor
                        // below makes up for its low level.
                        brown = (brown + 0.02f * w) / 1.02f;
                        s = brown * 3.5f;
                        break;
                }
            } else {
                float f = f0;
                if (stepped) {
                    f = static_cast<float>(swept);
                    swept *= ratio;
                } else if (sweeps) {
                    f = l.exponentialSweep ? f0 * std::pow(f1 / f0, u) : f0 + (f1 - f0) * u;
                }
                s = WaveAt(l.wave, phase);
                // Adds up the frequency sample by sample rather than using f × t, which would bend
                // the pitch wrongly while f sweeps.
                phase += static_cast<double>(f) * dt;
            }
            if (l.lowpass > 0) {
                // Moves lp a fraction lpA of the way to the input and uses the result as the
                // sample, which smooths fast changes.
                s = lp += lpA * (s - lp);
            }
            if (l.highpass > 0) {
                // Passes changes in the input and lets a steady level decay to 0. It needs the
                // previous input, so hpIn is overwritten only afterwards.
                const float y = hpA * (hpOut + s - hpIn);
                hpIn = s;
                s = hpOut = y;
            }
            // Layers add up and may pass 1 here; the clamp waits until the whole mix is done.
            clip->samples[i] += s * l.gain * envelope.At(t);
        }
    }
    float scale = recipe.gain;
    if (recipe.normalize) {
        float peak = 0;
        for (float s : clip->samples) {
            peak = std::max(peak, std::abs(s));
        }
        // Brings the loudest sample to the recipe's gain: a peak of 2.5 with gain 0.8 gives a
        // scale of 0.32. Silence has peak 0 and keeps the plain gain, which avoids a division by
        // zero.
        if (peak > 0) {
            scale = recipe.gain / peak;
        }
    }
    for (float& s : clip->samples) {
        // A gain above 1 can still push samples past the range, even when normalized; they are cut
        // flat at ±1.
        s = std::clamp(s * scale, -1.f, 1.f);
    }
    return clip;
}

}  // namespace engine
