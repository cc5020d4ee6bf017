#pragma once
// The bakes of the loaded scenes (engine/render/BakedLighting) on the GPU and bound to their
// scenes' objects: each baked mesh knows its room and material, each lamp channel its lights,
// and the renderers of the boxes a mesh stands for are marked `baked` so they are not drawn
// twice. A scene is bound the first frame it is seen loaded, and let go once it is unloaded.
// Needs the GL context it was used in for its whole life.

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class World;
class Light;
class Material;
class RenderRoom;
class RenderScene;
struct BakedLighting;
}  // namespace engine

namespace engine::gl {

/// Vertex attribute of the lightmap coordinates (the others are the mesh program's).
inline constexpr GLuint kLightUvAttribute = 10;

class BakedRooms {
  public:
    BakedRooms() = default;
    ~BakedRooms();
    BakedRooms(const BakedRooms&) = delete;
    BakedRooms& operator=(const BakedRooms&) = delete;

    struct Channel {
        std::vector<Ref<Light>> lights;
    };
    struct Room {
        Ref<RenderRoom> room;
        std::vector<Channel> channels;
    };
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        std::shared_ptr<const Material> material;
        size_t room = 0;  ///< into Bound::rooms
        Vector3 centre{0};
        float radius = 0;
    };
    struct Bound {
        int sceneHandle = 0;
        GLuint lightmap = 0;
        std::vector<Room> rooms;
        std::vector<Mesh> meshes;
    };

    /// Binds the bake of each newly loaded scene that has one and lets go of unloaded ones.
    /// Allocates only in a frame in which a scene comes or goes. True when a scene came.
    bool Sync(World& world);
    /// Deletes the GL objects; call while the context is current.
    void Release();

    const std::vector<Bound>& bound() const { return _bound; }
    /// True when `light` is one of a bound bake's lamps (it lights the baked meshes through the
    /// lightmap, not per pixel).
    bool IsBaked(const Light* light) const;
    /// The colour of a channel as its lights shine now: the sum of colour × intensity of those
    /// active and enabled.
    static Vector3 ChannelColour(const Channel& channel);

  private:
    void Bind(World& world, int handle, std::shared_ptr<const BakedLighting> bake);
    static void Drop(Bound& b);

    std::vector<Bound> _bound;
    std::vector<int> _seen;  // scene handles already looked at (bound or without a bake)
};

}  // namespace engine::gl
