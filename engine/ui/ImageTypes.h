#pragma once

#include <array>
#include <string_view>

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// Where filling starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
/// Radial360: 0 bottom, 1 right, 2 top, 3 left.
enum FillOrigin : int { OriginLeftOrBottom = 0, OriginRight = 1, OriginTop = 2, OriginLeft = 3 };

template <class E>
struct EnumNames;
template <>
struct EnumNames<ImageType> {
    static constexpr std::array<std::string_view, 4> names{"Simple", "Sliced", "Tiled", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 5> names{"Horizontal", "Vertical", "Radial90", "Radial180",
                                                           "Radial360"};
};

}  // namespace engine
