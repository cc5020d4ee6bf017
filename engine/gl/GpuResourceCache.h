#pragma once
// The GPU copies of what the renderer draws: the built-in primitives, mesh assets and sprite
// textures, uploaded on first use and kept while their asset lives. A freed asset's slot is
// reused for the next new one (its address may come back for another asset). Needs the GL
// context it was initialised in for its whole life.

#include "engine/gl/GlApi.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/render/PrimitiveType.h"

namespace engine {
class Mesh;
class Sprite;
}  // namespace engine

namespace engine::gl {

struct MeshData;

/// Floats per drawn instance in the shared instance buffer: model matrix, normal matrix.
inline constexpr int kInstanceFloats = 16 + 9;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    float radius = 0;  ///< bounding sphere around the origin, model units
    bool cull = true;  ///< primitives have a known winding; mesh assets may not
};

/// Makes a 2D texture from `rgba` (or one coverage byte per pixel), clamped at the edges.
GLuint MakeTexture(int w, int h, const std::uint8_t* rgba, bool coverage, bool smooth);

class GpuResourceCache {
  public:
    GpuResourceCache() = default;
    GpuResourceCache(const GpuResourceCache&) = delete;
    GpuResourceCache& operator=(const GpuResourceCache&) = delete;

    /// Uploads the primitives and the built-in textures. Meshes read their per-instance
    /// matrices from `instanceVbo` (kInstanceFloats per instance).
    void Init(GLuint instanceVbo);
    /// Deletes every GL object made here; call while the context is current.
    void Release();

    /// The GPU mesh of an asset, or of the primitive when `mesh` is null; null for none. The
    /// pointer stays valid while the asset lives (until `Release`).
    const GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh, PrimitiveType primitive);
    /// The GL texture of a sprite (uploaded or rasterised on first use); white for none.
    GLuint TextureOf(const std::shared_ptr<const Sprite>& sprite);

    GLuint white() const { return _white; }
    /// A soft round dot for particles.
    GLuint particle() const { return _particle; }

  private:
    struct CachedMesh {
        std::weak_ptr<const Mesh> owner;
        const Mesh* key;
        GpuMesh gpu;
    };
    struct CachedTexture {
        std::weak_ptr<const Sprite> owner;
        const Sprite* key;
        GLuint texture;
    };

    GpuMesh Upload(const MeshData& data, bool cull);
    static void Drop(GpuMesh& m);

    GLuint _instanceVbo = 0;
    std::array<GpuMesh, 7> _primitives{};
    // A deque: the draw list holds the returned pointers for the frame, and a mesh first seen
    // later in the same frame must not move the ones before it.
    std::deque<CachedMesh> _meshes;
    std::vector<CachedTexture> _textures;
    GLuint _white = 0, _particle = 0;
    std::vector<std::uint8_t> _scratchPixels;
};

}  // namespace engine::gl
