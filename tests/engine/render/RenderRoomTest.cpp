// Culling rooms and portals as content writes them: fields, links, the scene's lists.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPortal.h"
#include "engine/render/RenderRoom.h"
#include "engine/render/RenderScene.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/ContentScenes.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

TEST(RenderRooms, LoadFromASceneAndJoinThroughTheirPortals) {
    test::TempDir content;
    // An output stream creates the file but not its folder.
    std::filesystem::create_directories(content.path() / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the world reads it.
    std::ofstream(content.path() / "scenes/Rooms.json") << R"({"objects": [
      {"id": "hall", "name": "Hall", "transform": {"position": [0, 1.5, 0], "rotation": [0, 90, 0]},
       "components": [{"type": "RenderRoom", "fields": {"size": [6, 3, 4]}}]},
      {"id": "kitchen", "name": "Kitchen", "transform": {"position": [5, 1.5, 0]},
       "components": [{"type": "RenderRoom", "fields": {"size": [4, 3, 4]}}]},
      {"id": "door", "name": "Doorway", "transform": {"position": [2.5, 1, 0]},
       "components": [{"type": "RenderPortal",
                       "fields": {"size": [0.2, 2, 1.2], "rooms": ["hall", "kitchen"], "open": false}}]}
    ]})";
    // The loader looks component types up by name, so RenderRoom and RenderPortal have to be
    // registered before the scene is loaded.
    RegisterRenderComponents(ComponentRegistry::Instance());
    World world(WorldOptions{1, content.path().string(), {}});
    world.MakeCurrent();
    UseContentScenes(world);
    ASSERT_TRUE(world.sceneManager().LoadScene("Rooms"));

    const RenderScene& scene = world.Get<RenderScene>();
    ASSERT_EQ(scene.rooms().size(), 2u);
    ASSERT_EQ(scene.portals().size(), 1u);
    // The rooms are listed in the order of the file, hall first.
    RenderRoom* hall = scene.rooms()[0];
    RenderRoom* kitchen = scene.rooms()[1];
    const RenderPortal& door = *scene.portals()[0];
    EXPECT_EQ(kitchen->size, Vector3(4, 3, 4));
    EXPECT_FALSE(door.open);
    EXPECT_TRUE(door.Joins(hall));
    EXPECT_TRUE(door.Joins(kitchen));
    EXPECT_FALSE(door.Joins(nullptr));

    // The hall is turned a quarter: its 6 m run along z, its 4 m along x.
    EXPECT_TRUE(hall->Contains({1.9f, 0.1f, 2.9f}));
    // Centred on (0, 1.5, 0) and turned, the hall reaches 2 m either way in x and 3 m in z, and
    // from 0 to 3 in height. Without the turn, x = 2.1 would still be inside.
    EXPECT_FALSE(hall->Contains({2.1f, 1.5f, 0}));
    EXPECT_FALSE(hall->Contains({0, 3.1f, 0}));
    // The door is centred on (2.5, 1, 0) with size (0.2, 2, 1.2), so it spans x 2.4 to 2.6, y 0 to
    // 2 and z -0.6 to 0.6. Corner 0 lies at the low end of x, corner 7 at the high end of y and z.
    const auto corners = door.Corners();
    EXPECT_NEAR(corners[0].x, 2.4f, 1e-5f);
    EXPECT_NEAR(corners[7].y, 2.0f, 1e-5f);
    EXPECT_NEAR(corners[7].z, 0.6f, 1e-5f);

    const unsigned version = scene.roomsVersion();
    kitchen->gameObject().SetActive(false);
    EXPECT_EQ(scene.rooms().size(), 1u);
    EXPECT_NE(scene.roomsVersion(), version) << "indices into the rooms changed";
    // The step gives the destruction time to be carried out. From then on kitchen may serve only
    // as an address to compare, not to reach the room through.
    world.Destroy(&kitchen->gameObject());
    world.Step(1.0f / 60);
    EXPECT_FALSE(door.Joins(kitchen)) << "a destroyed room drops out";
}

}  // namespace
