/*
 * Works out which rooms can be seen from the eye through open portals, and how much of the screen
 * each one gets. Update starts from the rooms holding the eye and spreads screen rectangles from
 * room to room, then turns each rectangle into a narrower frustum for SphereVisible.
 * UpdateNeighbours separately records which rooms share a portal, open or not, for Neighbours and
 * NeighbourVisible. Both number rooms by their place in the scene's list, so they have to be run
 * again when that list changes.
 */
#include "engine/gl/RoomVisibility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderPortal.h"
#include "engine/render/RenderRoom.h"
#include "engine/render/RenderScene.h"

namespace engine::gl {

namespace {
constexpr float kInFront = 1e-5f;  // clip w below this counts as at or behind the eye
}  // namespace

// Walks from the object up through its parents and stops at the nearest room or portal. Anything
// at or under a portal belongs to no room, even if the portal itself sits inside one. A nearest
// room missing from the scene's list also gives -1; the search does not go on to an outer room.
int RoomVisibility::RoomOf(const Transform& transform, const RenderScene& scene) {
    for (const Transform* t = &transform; t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (go.GetComponent<RenderPortal>()) {
            return -1;
        }
        if (RenderRoom* room = go.GetComponent<RenderRoom>()) {
            const auto& rooms = scene.rooms();
            const auto it = std::find(rooms.begin(), rooms.end(), room);
            return it == rooms.end() ? -1 : static_cast<int>(it - rooms.begin());
        }
    }
    return -1;
}

int RoomVisibility::RoomOf(const Transform& transform, const RenderScene& scene, RoomSlot& slot) {
    // The walk is repeated only when the scene's rooms or this transform report a new version. The
    // slot must stay with one transform, as it does not record which one it was filled for.
    if (slot.roomsVersion != scene.roomsVersion() || slot.transformVersion != transform.changeVersion()) {
        slot.room = RoomOf(transform, scene);
        slot.roomsVersion = scene.roomsVersion();
        slot.transformVersion = transform.changeVersion();
    }
    return slot.room;
}

int RoomVisibility::IndexOf(const RenderRoom* room) const {
    // Needs _index sorted by pointer, as both update methods leave it. The comparison ignores the
    // 0 in the search pair; a room that is not listed gives -1.
    const auto it = std::lower_bound(_index.begin(), _index.end(), std::make_pair(room, 0),
                                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return it != _index.end() && it->first == room ? it->second : -1;
}

// Gives the screen rectangle around the box's visible part, cut to -1..1, or Empty when the box is
// behind the eye or off screen.
RoomVisibility::Rect RoomVisibility::Project(const Vector3* corners) const {
    Vector4 clip[8];
    for (int i = 0; i < 8; ++i) {
        clip[i] = _viewProj * Vector4(corners[i], 1.0f);
    }
    Rect r = Empty();
    bool any = false;
    const auto add = [&](const Vector4& c) {
        const float x = c.x / c.w, y = c.y / c.w;
        r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x), std::max(r.y1, y)};
        any = true;
    };
    for (int i = 0; i < 8; ++i) {
        if (clip[i].w > kInFront) {
            add(clip[i]);
        }
    }
    // Where an edge crosses the eye's plane, its crossing bounds the visible part too.
    for (int i = 0; i < 8; ++i) {
        // Two corners whose numbers differ in one bit share an edge, so the corner order matters.
        // Skipping set bits visits each of the 12 edges once: corner 1 leads to 3 and 5, not back
        // to 0.
        for (int bit = 1; bit < 8; bit <<= 1) {
            if (i & bit) {
                continue;
            }
            const Vector4& a = clip[i];
            const Vector4& b = clip[i | bit];
            if ((a.w > kInFront) == (b.w > kInFront)) {
                continue;
            }
            const float t = (kInFront - a.w) / (b.w - a.w);
            Vector4 c = a + (b - a) * t;
            // Set exactly, because rounding could leave w at zero or below and flip the sign in
            // the division. The tiny w throws the point far out, and the clamp below brings it
            // back to the screen edge.
            c.w = kInFront;
            add(c);
        }
    }
    if (!any) {
        return Empty();
    }
    r = {std::max(r.x0, -1.0f), std::max(r.y0, -1.0f), std::min(r.x1, 1.0f), std::min(r.y1, 1.0f)};
    return r.empty() ? Empty() : r;
}

Frustum RoomVisibility::Narrowed(const Rect& r) const {
    // Clip space squeezed so that the rectangle fills -1..1: x' = (2x - (x0 + x1) w) / (x1 - x0),
    // likewise y; the usual six planes of the product then bound the rectangle.
    Matrix4 squeeze(1.0f);
    // The first index is the column, so [3][0] is the factor of w in x'. For x from 0 to 1 the
    // scale is 2 and the shift -1, which takes 0 to -1 and 1 to 1. The rectangle must have width
    // and height, as both are divisors.
    squeeze[0][0] = 2.0f / (r.x1 - r.x0);
    squeeze[3][0] = -(r.x0 + r.x1) / (r.x1 - r.x0);
    squeeze[1][1] = 2.0f / (r.y1 - r.y0);
    squeeze[3][1] = -(r.y0 + r.y1) / (r.y1 - r.y0);
    return Frustum::FromViewProjection(squeeze * _viewProj);
}

void RoomVisibility::UpdateNeighbours(const RenderScene& scene) {
    const auto& rooms = scene.rooms();
    const size_t n = rooms.size();
    // A room's neighbours are the bits of one 64-bit word. With more rooms the masks stay zero and
    // the queries give broader answers instead of hiding something.
    _manyRooms = n > 64;
    _neighbours.assign(n, 0);
    if (_manyRooms) {
        return;
    }
    _index.clear();
    for (size_t i = 0; i < n; ++i) {
        _index.emplace_back(rooms[i], static_cast<int>(i));
    }
    std::sort(_index.begin(), _index.end());
    for (const RenderPortal* portal : scene.portals()) {
        std::uint64_t joined = 0;
        for (const Ref<RenderRoom>& r : portal->rooms) {
            const int i = IndexOf(r.get());
            if (i >= 0) {
                joined |= std::uint64_t{1} << i;
            }
        }
        for (size_t i = 0; i < n; ++i) {
            if (joined & (std::uint64_t{1} << i)) {
                // A portal between rooms 0 and 2 makes joined binary 101, and both rooms take it
                // whole. A room with a portal thus has its own bit set too.
                _neighbours[i] |= joined;
            }
        }
    }
}

bool RoomVisibility::Neighbours(int a, int b) const {
    if (a == b) {
        return true;
    }
    if (_manyRooms) {
        return true;
    }
    // b is held below 64 because a longer shift is undefined; an index between the room count and
    // 63 just finds a zero bit.
    if (a < 0 || b < 0 || a >= static_cast<int>(_neighbours.size()) || b >= 64) {
        return false;
    }
    return (_neighbours[static_cast<size_t>(a)] >> b) & 1u;
}

bool RoomVisibility::NeighbourVisible(int room) const {
    if (!_active) {
        return true;
    }
    if (_manyRooms) {
        return _visibleCount > 0;
    }
    if (room < 0 || room >= static_cast<int>(_neighbours.size())) {
        return false;
    }
    // True when a room sharing a portal with this one is visible, or this one is, through its own
    // bit. The rectangles come from the last Update.
    const std::uint64_t next = _neighbours[static_cast<size_t>(room)];
    for (size_t j = 0; j < _rects.size() && j < 64; ++j) {
        if (((next >> j) & 1u) && !_rects[j].empty()) {
            return true;
        }
    }
    return false;
}

bool RoomVisibility::RoomVisible(int room) const {
    return room >= 0 && room < static_cast<int>(_rects.size()) && !_rects[static_cast<size_t>(room)].empty();
}

bool RoomVisibility::SphereVisible(int room, const Vector3& centre, float radius,
                                   const Frustum& frustum) const {
    // With the eye outside all rooms, or an object in none, only the whole view's frustum can
    // decide.
    if (!_active || room < 0 || room >= static_cast<int>(_rects.size())) {
        return frustum.SphereVisible(centre, radius);
    }
    // RoomVisible has to be asked first: Update leaves the frustum of an unseen room as it was,
    // possibly from an earlier view.
    return RoomVisible(room) && _frusta[static_cast<size_t>(room)].SphereVisible(centre, radius);
}

void RoomVisibility::Update(const RenderScene& scene, const Matrix4& viewProjection, const Vector3& eye) {
    _viewProj = viewProjection;
    const auto& rooms = scene.rooms();
    const size_t n = rooms.size();
    _rects.assign(n, Empty());
    _frusta.resize(n);
    _queued.assign(n, 0);
    _queue.resize(n);
    _index.clear();
    for (size_t i = 0; i < n; ++i) {
        _index.emplace_back(rooms[i], static_cast<int>(i));
    }
    std::sort(_index.begin(), _index.end());

    // A ring of rooms waiting to pass their view on; each waits at most once at a time.
    size_t head = 0, waiting = 0;
    const auto push = [&](int room) {
        if (_queued[static_cast<size_t>(room)]) {
            return;
        }
        _queued[static_cast<size_t>(room)] = 1;
        // At most n rooms wait, since each is queued once at a time, so the ring never overwrites
        // an entry.
        _queue[(head + waiting++) % n] = room;
    };
    for (size_t i = 0; i < n; ++i) {
        if (rooms[i]->Contains(eye)) {
            // Rooms may overlap; each one holding the eye starts with the full screen.
            _rects[i] = {-1, -1, 1, 1};
            push(static_cast<int>(i));
        }
    }
    _active = waiting > 0;
    // Rectangles only grow, and only to edges of portal rectangles, so this ends; the cap is a
    // guard for the pathological.
    for (size_t steps = 0; waiting > 0 && steps < 64 * n + 64; ++steps) {
        const int room = _queue[head];
        head = (head + 1) % n;
        --waiting;
        _queued[static_cast<size_t>(room)] = 0;
        const Rect seen = _rects[static_cast<size_t>(room)];
        for (const RenderPortal* portal : scene.portals()) {
            if (!portal->open || !portal->Joins(rooms[static_cast<size_t>(room)])) {
                continue;
            }
            const auto corners = portal->Corners();
            const Rect p = Project(corners.data());
            // Only the part of the portal inside what this room already shows lets the view pass:
            // with seen x from -1 to 0.2 and a portal from 0 to 0.6, x from 0 to 0.2 goes on.
            const Rect through{std::max(seen.x0, p.x0), std::max(seen.y0, p.y0), std::min(seen.x1, p.x1),
                               std::min(seen.y1, p.y1)};
            if (through.empty()) {
                continue;
            }
            for (const Ref<RenderRoom>& other : portal->rooms) {
                const int o = IndexOf(other.get());
                if (o < 0 || o == room) {
                    continue;
                }
                Rect& r = _rects[static_cast<size_t>(o)];
                // Views through several portals merge into one enclosing rectangle. It may cover
                // the gap between them, which draws a little more but hides nothing.
                const Rect grown = r.empty() ? through
                                             : Rect{std::min(r.x0, through.x0), std::min(r.y0, through.y0),
                                                    std::max(r.x1, through.x1), std::max(r.y1, through.y1)};
                // A rectangle that did not grow has nothing new to pass on; without this test two
                // joined rooms would queue each other until the step cap.
                if (!r.empty() && grown.x0 == r.x0 && grown.y0 == r.y0 && grown.x1 == r.x1 &&
                    grown.y1 == r.y1) {
                    continue;
                }
                r = grown;
                push(o);
            }
        }
    }
    _visibleCount = 0;
    for (size_t i = 0; i < n; ++i) {
        if (_rects[i].empty()) {
            continue;
        }
        ++_visibleCount;
        // Built once the rectangles are final, and only for visible rooms, since Narrowed divides
        // by the rectangle's size.
        _frusta[i] = Narrowed(_rects[i]);
    }
}

}  // namespace engine::gl
