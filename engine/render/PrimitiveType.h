#pragma once

#include <array>
#include <string_view>

namespace engine {

/// Built-in shapes a MeshRenderer draws without a mesh asset (unit size, centred).
enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Quad, Plane };

template <class E>
struct EnumNames;
template <>
struct EnumNames<PrimitiveType> {
    static constexpr std::array<std::string_view, 7> names{"None",     "Box",  "Sphere", "Capsule",
                                                           "Cylinder", "Quad", "Plane"};
};

}  // namespace engine
