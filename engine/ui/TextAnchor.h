/*
 * Lists the nine text placements and pairs them with their names as strings.
 */
#pragma once

#include <array>
#include <string_view>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<TextAnchor> {
    // Follows the enumerator order, so index 4 is MiddleCenter; a new or moved enumerator needs
    // the same change here.
    static constexpr std::array<std::string_view, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
};

}  // namespace engine
