// The room-and-portal walk, without GL: which rooms a camera sees, and what in them survives.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/World.h"
#include "engine/gl/RoomVisibility.h"
#include "engine/render/RenderPortal.h"
#include "engine/render/RenderRoom.h"
#include "engine/render/RenderScene.h"

using namespace engine;
using engine::gl::RoomVisibility;

namespace {

// Rooms 4 m square, 3 m high, in a row along +x: A (x -2..2), B (2..6), C (6..10); D beside A
// (z 2..6) and E beside B, both off the row. Doorways 1.2 m wide: in the middle of the walls
// along the row, near a corner for D and E.
struct House {
    World world;
    // These point at components held by objects of `world`, so they are usable only while the
    // House lives.
    RenderRoom *a, *b, *c, *d, *e;
    RenderPortal *ab, *bc, *ad, *be;

    House() {
        world.MakeCurrent();
        a = Room("A", {0, 1.5f, 0});
        b = Room("B", {4, 1.5f, 0});
        c = Room("C", {8, 1.5f, 0});
        d = Room("D", {0, 1.5f, 4});
        e = Room("E", {4, 1.5f, 4});
        // Each doorway is centred on the wall plane its two rooms share, with the 0.2 side running
        // through the wall. This one spans x 1.9..2.1, y 0..2 and z -0.6..0.6, which puts the test
        // eye at (1.95, 1.6, 0) inside the doorway itself.
        ab = Portal({2, 1, 0}, {0.2f, 2, 1.2f}, a, b);
        bc = Portal({6, 1, 0}, {0.2f, 2, 1.2f}, b, c);
        ad = Portal({-1.2f, 1, 2}, {1.2f, 2, 0.2f}, a, d);
        be = Portal({5.2f, 1, 2}, {1.2f, 2, 0.2f}, b, e);
    }
    RenderRoom* Room(const char* name, const Vector3& at) {
        GameObject* go = world.CreateGameObject(name);
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<RenderRoom>();
        r->size = {4, 3, 4};
        return r;
    }
    RenderPortal* Portal(const Vector3& at, const Vector3& size, RenderRoom* x, RenderRoom* y) {
        GameObject* go = world.CreateGameObject("doorway");
        go->transform().SetPosition(at);
        auto* p = go->AddComponent<RenderPortal>();
        p->size = size;
        p->rooms = {Ref<RenderRoom>(x), Ref<RenderRoom>(y)};
        return p;
    }
    const RenderScene& scene() { return world.Get<RenderScene>(); }
    // The index follows the scene's own room list, not the letters. A room missing from that list
    // gives the list's size, not -1.
    int Index(const RenderRoom* r) {
        const auto& rooms = scene().rooms();
        return static_cast<int>(std::find(rooms.begin(), rooms.end(), r) - rooms.begin());
    }
};

// `look` is a direction, not a point, and must not be parallel to +y. The 60 degrees are vertical;
// sideways the view reaches tan(30) * 16/9, about 1.03 m per metre ahead, or some 45.7 degrees to
// each side.
Matrix4 ViewProjection(const Vector3& eye, const Vector3& look) {
    return glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 100.0f) *
           glm::lookAtLH(eye, eye + look, Vector3(0, 1, 0));
}

// In the first case lines through A's doorway climb sideways by at most 0.6 / 1.9, about 0.32 per
// metre, while E's doorway starts at 1.9 / 5.8, about 0.33. E is therefore missed by a narrow
// margin, and moving or widening a doorway can change the expected rooms.
TEST(RoomVisibility, ARoomShowsOnlyThroughAChainOfOpenPortalsInView) {
    struct Case {
        const char* name;
        Vector3 eye, look;
        bool abOpen;
        const char* seen;  // the rooms seen, in order A..E; "" when rooms play no part
    } cases[] = {
        // E's doorway is in the frustum here, but not inside A's doorway.
        {"straight down the row", {0, 1.6f, 0}, {1, 0, 0}, true, "ABC"},
        {"a closed door stops the chain", {0, 1.6f, 0}, {1, 0, 0}, false, "A"},
        {"portals behind the camera", {0, 1.6f, 0}, {-1, 0, 0}, true, "A"},
        {"a side door in view", {0, 1.6f, 0}, {0.3f, 0, 1}, true, "AD"},
        {"from B, E's door in view and A's behind", {3, 1.6f, 0}, {1, 0, 0.8f}, true, "BCE"},
        {"at a doorway, looking along the wall", {1.95f, 1.6f, 0}, {0, 0, 1}, true, "AB"},
        {"the camera in no room", {0, 10, 0}, {1, 0, 0}, true, ""},
    };
    House h;
    RoomVisibility v;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The house and `v` are shared by the cases, so the door is set each time, and rooms left
        // over from an earlier Update would show up as a wrong string.
        h.ab->open = c.abOpen;
        v.Update(h.scene(), ViewProjection(c.eye, c.look), c.eye);
        std::string seen;
        for (RenderRoom* r : {h.a, h.b, h.c, h.d, h.e}) {
            if (v.RoomVisible(h.Index(r))) seen += r->gameObject().name();
        }
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(v.active(), *c.seen != '\0');
        // Room names are one letter long, so the length of the string is the number of rooms seen.
        // An empty string goes with an inactive walk and a count of 0.
        EXPECT_EQ(v.visibleRooms(), static_cast<int>(seen.size()));
    }
}

TEST(RoomVisibility, ObjectsInARoomSeenThroughADoorwayAreCulledAgainstTheDoorway) {
    House h;
    RoomVisibility v;
    const Vector3 eye(0, 1.6f, 0);
    const Matrix4 vp = ViewProjection(eye, {1, 0, 0});
    const Frustum frustum = Frustum::FromViewProjection(vp);
    v.Update(h.scene(), vp, eye);
    struct Case {
        const char* name;
        // The room is handed in with the sphere and need not contain it: the case at x -1 is
        // outside B's walls but is still tested as B's. -1 stands for no room.
        int room;
        Vector3 centre;
        bool seen;
    } cases[] = {
        {"in C, straight through both doorways", h.Index(h.c), {8, 1, 0}, true},
        {"in B's corner, beside the doorway", h.Index(h.b), {4, 1, -1.8f}, false},
        {"in B, behind the camera", h.Index(h.b), {-1, 1, 0}, false},
        {"in no room, in the frustum", -1, {4, 1, -1.8f}, true},
        {"in no room, behind the camera", -1, {-3, 1, 0}, false},
        {"in D, whose door is out of view", h.Index(h.d), {0, 1, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checks the table itself: whatever is expected to be seen must also pass the plain
        // frustum, because the doorways can only narrow the view. B's corner at (4, 1, -1.8) has a
        // sideways slope of 0.45, inside the frustum's 1.03 but outside the doorway's 0.32, so its
        // room alone hides it.
        EXPECT_TRUE(frustum.SphereVisible(c.centre, 0.2f) || !c.seen);
        EXPECT_EQ(v.SphereVisible(c.room, c.centre, 0.2f, frustum), c.seen);
    }
    // With the camera outside every room, the frustum alone decides.
    v.Update(h.scene(), vp, {0, 10, 0});
    // The matrix is the same as before and only the eye has moved, yet the sphere that B's doorway
    // hid now passes.
    EXPECT_TRUE(v.SphereVisible(h.Index(h.b), {4, 1, -1.8f}, 0.2f, frustum));
}

TEST(RoomVisibility, AnObjectBelongsToTheNearestRoomAboveItAndADoorLeafToNone) {
    House h;
    const RenderScene& scene = h.scene();
    GameObject* table = h.world.CreateGameObject("table", &h.b->transform());
    GameObject* leg = h.world.CreateGameObject("leg", &table->transform());
    // The leaf hangs under the doorway object, which has no room above it, so it belongs to
    // neither of the rooms it joins.
    GameObject* leaf = h.world.CreateGameObject("leaf", &h.ab->transform());
    GameObject* loose = h.world.CreateGameObject("loose");
    EXPECT_EQ(RoomVisibility::RoomOf(leg->transform(), scene), h.Index(h.b));
    EXPECT_EQ(RoomVisibility::RoomOf(leaf->transform(), scene), -1);
    EXPECT_EQ(RoomVisibility::RoomOf(loose->transform(), scene), -1);
    EXPECT_EQ(RoomVisibility::RoomOf(h.c->transform(), scene), h.Index(h.c));

    // The cached form follows a move to another room and a room that goes away.
    RoomSlot slot;
    EXPECT_EQ(RoomVisibility::RoomOf(leg->transform(), scene, slot), h.Index(h.b));
    table->transform().SetParent(&h.c->transform());
    // The table moved, not the leg, so the slot has to notice a change further up the chain and
    // not just a new parent of the object it was filled for.
    EXPECT_EQ(RoomVisibility::RoomOf(leg->transform(), scene, slot), h.Index(h.c));
    h.c->gameObject().GetComponent<RenderRoom>()->SetEnabled(false);
    EXPECT_EQ(RoomVisibility::RoomOf(leg->transform(), scene, slot), -1);
}

TEST(RoomVisibility, RoomsSharingAPortalAreNeighboursWhetherItIsOpenOrShut) {
    House h;
    h.ab->open = false;
    RoomVisibility v;
    // Neighbours are worked out from the portals alone, without a camera; the Update below then
    // settles which rooms are seen.
    v.UpdateNeighbours(h.scene());
    const Vector3 eye(0, 1.6f, 0);
    v.Update(h.scene(), ViewProjection(eye, {1, 0, 0}), eye);
    const int a = h.Index(h.a), b = h.Index(h.b), c = h.Index(h.c), e = h.Index(h.e);
    EXPECT_TRUE(v.Neighbours(a, b));
    EXPECT_TRUE(v.Neighbours(b, a));
    EXPECT_TRUE(v.Neighbours(b, e));
    // A and C both touch B but share no portal, so being neighbours does not carry over from one
    // room to the next.
    EXPECT_FALSE(v.Neighbours(a, c));
    EXPECT_FALSE(v.Neighbours(a, e));
    EXPECT_TRUE(v.Neighbours(c, c));
    EXPECT_TRUE(v.NeighbourVisible(b)) << "A is seen";
    EXPECT_FALSE(v.NeighbourVisible(c)) << "only B is next to C, and B is behind a shut door";
}

}  // namespace
