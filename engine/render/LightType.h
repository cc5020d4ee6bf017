/*
 * Lists the light kinds and their names; names follows enumerator order, so names[1] is
 * Directional.
 */
#pragma once

#include <array>
#include <string_view>

namespace engine {

enum class LightType { Spot, Directional, Point };

template <class E>
struct EnumNames;
template <>
struct EnumNames<LightType> {
    static constexpr std::array<std::string_view, 3> names{"Spot", "Directional", "Point"};
};

}  // namespace engine
