#pragma once
// Triangle mesh asset, read from a Wavefront OBJ file in content (positions, normals, texture
// coordinates; polygons are fanned into triangles). Shared and read-only once loaded.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class LoadContext;

class Mesh {
  public:
    std::vector<Vector3> positions;      ///< model space
    std::vector<Vector3> normals;        ///< one per position (zero when the file has none)
    std::vector<Vector2> uvs;            ///< one per position
    std::vector<std::uint32_t> indices;  ///< three per triangle

    /// Parses OBJ text; on a bad line reports "line N: ..." through `error` and returns null.
    static std::shared_ptr<Mesh> ParseObj(const std::string& text, std::string& error);
};

void RegisterMeshLoader();

}  // namespace engine
