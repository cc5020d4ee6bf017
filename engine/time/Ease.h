#pragma once
// Easing curves by their standard names (Robert Penner's set), plus Flash.

#include <optional>
#include <span>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
};

namespace ease {

/// Back curves' default overshoot; also the default amplitude of the elastic curves.
inline constexpr float DefaultOvershoot = 1.70158f;
/// Elastic curves' period when none (0) is given, as a fraction of the tween.
inline constexpr float DefaultElasticPeriod = 0.3f;

/// Eased progress for progress `t` in [0, 1] (0 → 0, 1 → 1; Back and Elastic overshoot between).
/// `overshootOrAmplitude`: Back overshoot, Elastic amplitude, Flash blink count.
/// `period`: Elastic period (0 = default).
float Evaluate(Ease e, float t, float overshootOrAmplitude = DefaultOvershoot, float period = 0);

struct Named {
    std::string_view name;
    Ease value;
};
/// Every curve with its name, in declaration order.
std::span<const Named> Names();
std::string_view Name(Ease e);
/// By exact name ("OutQuad"); empty when there is no such curve.
std::optional<Ease> Parse(std::string_view name);

}  // namespace ease
}  // namespace engine
