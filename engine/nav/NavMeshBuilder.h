#pragma once
// Builds a Detour navigation mesh (one tile) from a triangle soup with Recast.

#include <array>
#include <memory>
#include <span>
#include <string>

#include "engine/math/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"

class dtNavMesh;

namespace engine {

struct DetourNavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
/// Owns a built Detour mesh.
using DetourNavMeshPtr = std::unique_ptr<dtNavMesh, DetourNavMeshDeleter>;

struct NavMeshBuildInfo {
    int inputTriangles = 0;
    int polygons = 0;
    Vector3 boundsMin{0};  ///< world space, of the built mesh
    Vector3 boundsMax{0};
    double milliseconds = 0;  ///< wall time of the build
};

/// A stretch of floor built as polygons of its own (an obstacle's box), so that it can later be
/// taken out of the mesh without taking the floor around it too.
struct NavMeshSeparateArea {
    std::array<Vector3, 4> corners{};  ///< world space, round the outline
    float minY = 0;
    float maxY = 0;

    bool operator==(const NavMeshSeparateArea&) const = default;
};

class NavMeshBuilder {
  public:
    /// `vertices` in world space; `indices` three per triangle, front faces wound so that
    /// cross(b - a, c - a) points out of the surface (up for a floor). Returns null with `error`
    /// set when the input or the settings are unusable or nothing is walkable.
    /// The floor inside each of `separate` becomes polygons of its own.
    static DetourNavMeshPtr Build(const NavMeshBuildSettings& settings, std::span<const Vector3> vertices,
                                  std::span<const int> indices, NavMeshBuildInfo& info, std::string& error,
                                  std::span<const NavMeshSeparateArea> separate = {});
};

}  // namespace engine
