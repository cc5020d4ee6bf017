/*
 * Maps linear progress to eased progress. Evaluate picks the formula by curve and hands the
 * bounce, elastic and flash curves to the helpers above it, which also serve the in-out curves by
 * running on rescaled halves. Names, Name and Parse read one constant table, so text and enum
 * values convert both ways from the same data. Nothing here keeps mutable state, so calls need no
 * order.
 */
#include "engine/time/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine::ease {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Penner's elastic with amplitude a and period p over a unit change: an amplitude below 1
// would not reach the end value, so it is raised to 1 (as the original formula does).
struct Elastic {
    // The phase shift s makes a * sin(s * 2π / p) equal 1, which lets the curves meet their end
    // values. Amplitude 1.70158 with period 0.3 gives s of about 0.03. The asin needs 1/a to be at
    // most 1, hence the branch on amplitude.
    float a, p, s;
    Elastic(float amplitude, float period) {
        p = period > 0 ? period : DefaultElasticPeriod;
        if (amplitude < 1) {
            a = 1;
            s = p / 4;
        } else {
            a = amplitude;
            s = p / (2 * Pi) * std::asin(1 / a);
        }
    }
};

float InElastic(float t, float amplitude, float period) {
    // The ends are returned exactly: at t = 0 the decaying wave would still leave up to a/1024.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const Elastic e(amplitude, period);
    t -= 1;
    return -(e.a * std::exp2(10 * t) * std::sin((t - e.s) * (2 * Pi) / e.p));
}

// The decay runs forwards here, so the swing is widest at the start and settles around 1.
float OutElastic(float t, float amplitude, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const Elastic e(amplitude, period);
    return e.a * std::exp2(-10 * t) * std::sin((t - e.s) * (2 * Pi) / e.p) + 1;
}

// Flash: n blinks, each a rise from start to end and (but the last) a fall back, at even pace.
float Flash(float t, float blinks) {
    const int n = std::max(1, static_cast<int>(std::lround(blinks)));
    // Two blinks make three segments: rise, fall, rise. At t = 0.4, x is 1.2, so k is 1 and local
    // 0.2; an odd segment falls, giving 0.8.
    const int segments = 2 * n - 1;
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float x = t * static_cast<float>(segments);
    // The cap keeps x in the last, rising segment should the product round up to the segment
    // count.
    const int k = std::min(segments - 1, static_cast<int>(x));
    const float local = x - static_cast<float>(k);
    return (k % 2 == 0) ? local : 1 - local;
}

// A curve left out of this table cannot be parsed, and Name would report it as Linear. The array
// size must grow with the entries.
constexpr std::array<Named, 23> kNames{{
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
    {"Flash", Ease::Flash},
}};

}  // namespace

// k is read only by the Back, Elastic and Flash curves, and period only by Elastic. Most
// polynomial curves do not clamp t, so callers keep it in [0, 1].
float Evaluate(Ease e, float t, float k, float period) {
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return t >= 1 ? 1 : 1 - std::cos(t * Pi / 2);
        case Ease::OutSine:
            return std::sin(t * Pi / 2);
        case Ease::InOutSine:
            return -0.5f * (std::cos(Pi * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 + 4 * (t - 1) * (t - 1) * (t - 1);
        case Ease::InExpo:
            // Without the test, t = 0 would give 2^-10, a visible offset from the start value.
            return t <= 0 ? 0 : std::exp2(10 * (t - 1));
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? 0.5f * std::exp2(20 * t - 10) : 0.5f * (2 - std::exp2(-20 * t + 10));
        case Ease::InBack:
            return t * t * ((k + 1) * t - k);
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((k + 1) * u + k) + 1;
        }
        case Ease::InOutBack: {
            // Each half covers only half the change, so the overshoot factor is enlarged. With k =
            // 1.70158 the curve dips to about -0.1 at t = 0.25.
            const float s = k * 1.525f;
            float u = t * 2;
            if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::InElastic:
            return InElastic(t, k, period);
        case Ease::OutElastic:
            return OutElastic(t, k, period);
        case Ease::InOutElastic:
            // Both halves meet at 0.5, since OutElastic returns exactly 0 for its start. The
            // period is a fraction of each half, not of the whole.
            return t < 0.5f ? 0.5f * InElastic(2 * t, k, period)
                            : 0.5f + 0.5f * OutElastic(2 * t - 1, k, period);
        case Ease::InBounce:
            // The bounce is mirrored in both time and value, so the small hops come first.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
        case Ease::Flash:
            return Flash(t, k);
    }
    // Reached only by a value outside the enumerators, which is treated as linear.
    return t;
}

std::span<const Named> Names() {
    return kNames;
}

std::string_view Name(Ease e) {
    for (const auto& n : kNames) {
        if (n.value == e) return n.name;
    }
    return "Linear";
}

// The comparison is case-sensitive: "outquad" finds nothing.
std::optional<Ease> Parse(std::string_view name) {
    for (const auto& n : kNames) {
        if (n.name == name) return n.value;
    }
    return std::nullopt;
}

}  // namespace engine::ease
