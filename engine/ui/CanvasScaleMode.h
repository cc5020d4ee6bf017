/*
 * Names the two ways a canvas can be scaled and gives each its text form.
 */
#pragma once

#include <array>
#include <string_view>

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <class E>
struct EnumNames;
template <>
struct EnumNames<CanvasScaleMode> {
    // Same order as the enumerators, so ConstantPixelSize, value 0, is names[0]; keep both in
    // step.
    static constexpr std::array<std::string_view, 2> names{"ConstantPixelSize", "ScaleWithScreenSize"};
};

}  // namespace engine
