#pragma once
// Which rooms the camera can see: from the rooms the eye stands in, through every open portal
// whose box shows inside the part of the screen already seen, room by room. Each room seen keeps
// the screen rectangle it shows through (the union of its portals' rectangles), and a frustum
// narrowed to it, so what stands in a room seen through a doorway is culled against the doorway.
// With the eye in no room, rooms play no part and everything is culled by the frustum alone.
//
// No GL here: the renderer asks it per object. Buffers grow only when rooms or portals are added.

#include <cstdint>
#include <vector>

#include "engine/math/Frustum.h"
#include "engine/math/Math.h"

namespace engine {
class RenderScene;
class RenderRoom;
class Transform;
struct RoomSlot;
}  // namespace engine

namespace engine::gl {

class RoomVisibility {
  public:
    /// Works out this frame's rooms; `viewProjection` is projection * view (GL clip space),
    /// `eye` the camera's world position.
    void Update(const RenderScene& scene, const Matrix4& viewProjection, const Vector3& eye);
    /// Notes which rooms share a portal (open or shut), for the lights that reach next door.
    /// Called every frame the scene has rooms, before the lights are set up.
    void UpdateNeighbours(const RenderScene& scene);
    /// Whether rooms `a` and `b` (indices) share a portal; true for a == b. Past 64 rooms every
    /// pair counts as neighbours.
    bool Neighbours(int a, int b) const;
    /// Whether a room that shares a portal with `room` is seen this frame.
    bool NeighbourVisible(int room) const;

    /// Rooms play no part until the next Update.
    void Clear() {
        _active = false;
        _visibleCount = 0;
    }

    /// Whether rooms take part this frame (the eye stands in at least one room).
    bool active() const { return _active; }
    /// Rooms seen this frame.
    int visibleRooms() const { return _visibleCount; }
    /// Whether room `room` (an index into the scene's rooms()) is seen.
    bool RoomVisible(int room) const;
    /// Whether a sphere (world space) of an object in `room` (-1: in none) may be seen: its room
    /// must be seen and the sphere inside that room's narrowed frustum; an object in no room, or
    /// any object while rooms play no part, is tested against `frustum` alone.
    bool SphereVisible(int room, const Vector3& centre, float radius, const Frustum& frustum) const;

    /// The room an object belongs to: the nearest RenderRoom up its hierarchy (itself first), as
    /// an index into `scene.rooms()`; -1 when there is none, or a RenderPortal comes first (a
    /// door leaf is seen from both sides).
    static int RoomOf(const Transform& transform, const RenderScene& scene);
    /// The same, worked out again only when the transform or the scene's rooms changed.
    static int RoomOf(const Transform& transform, const RenderScene& scene, RoomSlot& slot);

  private:
    struct Rect {
        float x0, y0, x1, y1;  // normalised device coordinates; empty when x0 > x1
        bool empty() const { return !(x0 < x1 && y0 < y1); }
    };
    static Rect Empty() { return {1, 1, -1, -1}; }
    int IndexOf(const RenderRoom* room) const;
    /// The screen rectangle a world-space box (8 corners) covers, clipped at the eye.
    Rect Project(const Vector3* corners) const;
    Frustum Narrowed(const Rect& r) const;

    bool _active = false;
    int _visibleCount = 0;
    Matrix4 _viewProj{1};
    std::vector<Rect> _rects;  // per room: where it shows on screen
    std::vector<Frustum> _frusta;
    std::vector<std::uint8_t> _queued;
    std::vector<int> _queue;
    std::vector<std::pair<const RenderRoom*, int>> _index;  // sorted by address
    std::vector<std::uint64_t> _neighbours;                 // per room: bit j, room j shares a portal
    bool _manyRooms = false;                                // more than 64: all count as neighbours
};

}  // namespace engine::gl
