// Rooms and portals in the real renderer: what stands behind a shut door is not drawn, and a
// lamp lights its own room (and, when asked, the rooms next door).
#include "GlFixture.h"
#include "engine/render/RenderPortal.h"
#include "engine/render/RenderRoom.h"

namespace engine::testing {
namespace {

struct RoomCulling : GlFixture {
    RenderRoom *near = nullptr, *far = nullptr;
    RenderPortal* door = nullptr;

    // The camera's room A (z -4..0) and room B behind a doorway at z = 0.
    void Build() {
        MakeCamera({0, 0, -3});
        near = MakeRoom("A", {0, 0, -2});
        far = MakeRoom("B", {0, 0, 2});
        GameObject* go = world.CreateGameObject("Doorway");
        door = go->AddComponent<RenderPortal>();
        door->size = {2, 2, 0.2f};
        door->rooms = {Ref<RenderRoom>(near), Ref<RenderRoom>(far)};
    }
    RenderRoom* MakeRoom(const char* name, Vector3 at) {
        GameObject* go = world.CreateGameObject(name);
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<RenderRoom>();
        r->size = {4, 4, 4};
        return r;
    }
    Light* MakeLamp(Vector3 at, RenderRoom* room) {
        GameObject* go = world.CreateGameObject("Lamp", room ? &room->transform() : nullptr);
        go->transform().SetPosition(at);
        auto* l = go->AddComponent<Light>();
        l->range = 3;
        return l;
    }
};

TEST_F(RoomCulling, WhatStandsBehindAShutDoorIsNotDrawnUnlessTheCameraIsInNoRoom) {
    Build();
    MeshRenderer* box = MakeBox({0, 0, 1.5f}, MakeMaterial({1, 1, 1, 1}));
    box->transform().SetParent(&far->transform());
    MakeLamp({0, 0, 0.5f}, far);

    Draw();
    EXPECT_GT(Centre().sum(), 300) << "seen and lit through the open doorway";
    EXPECT_EQ(renderer->lastFrame().rooms, 2);
    EXPECT_EQ(renderer->lastFrame().lights, 1);

    door->open = false;
    Draw();
    EXPECT_LT(Centre().sum(), 30);
    EXPECT_EQ(renderer->lastFrame().meshInstances, 0);
    EXPECT_EQ(renderer->lastFrame().lights, 0) << "the lamp behind the door is dropped too";
    renderer->settings.roomLights = gl::RenderSettings::RoomLights::NextDoor;
    Draw();
    EXPECT_EQ(renderer->lastFrame().lights, 1) << "a lamp lighting next door stays: a door changes no light";
    renderer->settings.roomLights = gl::RenderSettings::RoomLights::Own;

    world.FindObjectOfType<Camera>()->transform().SetPosition({0, 0, -5});  // outside every room
    Draw();
    EXPECT_GT(Centre().sum(), 300);
    EXPECT_EQ(renderer->lastFrame().rooms, 0);
}

TEST_F(RoomCulling, ALampLightsItsRoomWhatIsInNoRoomAndWhenAskedTheRoomsNextDoorButNothingFurther) {
    Build();
    RenderRoom* beyond = MakeRoom("C", {0, 0, 6});  // behind B, two doors from A
    GameObject* go = world.CreateGameObject("Doorway BC");
    go->transform().SetPosition({0, 0, 4});
    auto* bc = go->AddComponent<RenderPortal>();
    bc->size = {2, 2, 0.2f};
    bc->rooms = {Ref<RenderRoom>(far), Ref<RenderRoom>(beyond)};
    // The lamp stands where it reaches a box in A and a box in no room alike; which room it
    // belongs to decides what it lights.
    MeshRenderer* inA = MakeBox({-0.45f, 0, -1}, MakeMaterial({1, 1, 1, 1}), Vector3(0.5f));
    inA->transform().SetParent(&near->transform());
    MakeBox({0.45f, 0, -1}, MakeMaterial({1, 1, 1, 1}), Vector3(0.5f));
    Light* lamp = MakeLamp({0, 0, -2}, beyond);
    const auto left = [&] { return At(W / 2 - 14, H / 2).sum(); };
    const auto right = [&] { return At(W / 2 + 14, H / 2).sum(); };

    lamp->transform().SetParent(&far->transform());
    Draw();
    EXPECT_LT(left(), 60) << "a lamp of B does not shine into A";
    EXPECT_GT(right(), 150);
    renderer->settings.roomLights = gl::RenderSettings::RoomLights::NextDoor;
    Draw();
    EXPECT_GT(left(), 150) << "lighting next door, it does";
    lamp->transform().SetParent(&beyond->transform());
    Draw();
    EXPECT_LT(left(), 60) << "a lamp two doors away does not";
    EXPECT_GT(right(), 150);
    renderer->settings.roomLights = gl::RenderSettings::RoomLights::Every;
    lamp->transform().SetParent(&beyond->transform());
    Draw();
    EXPECT_GT(left(), 150);
}

}  // namespace
}  // namespace engine::testing
