#pragma once
// CPU geometry the GL renderer uploads: the built-in primitives and converted mesh assets.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

class Mesh;

namespace gl {

struct MeshVertex {
    Vector3 position{0};  ///< model space
    Vector3 normal{0};    ///< unit, model space
    Vector2 uv{0};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  ///< three per triangle, front faces counter-clockwise on screen
};

/// A built-in shape centred on the origin: Box 1×1×1, Sphere of diameter 1, Capsule and Cylinder
/// of radius 0.5 and height 2 along Y, Quad 1×1 in the XY plane facing −Z (towards a camera in
/// front of it), Plane 10×10 in the XZ plane facing +Y. None gives no geometry.
MeshData MakePrimitive(PrimitiveType type);

/// A mesh asset in the renderer's layout; missing normals are computed from the faces.
MeshData FromMesh(const Mesh& mesh);

}  // namespace gl
}  // namespace engine
