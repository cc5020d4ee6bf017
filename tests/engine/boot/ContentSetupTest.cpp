/*
 * Checks that a world can be prepared from a content folder: layer names come from layers.json,
 * then a scene is loaded by name. The first test uses the shipped content; the second writes
 * broken layer files to a temporary folder and loads only the names. In both, a failure must say
 * what is wrong and leave the world as it was before the call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/boot/ContentSetup.h"
#include "engine/core/World.h"

using namespace engine;

TEST(ContentSetup, ShippedContentNamesLayersAndLoadsAScene) {
    World world({1, STILLHOUSE_CONTENT_DIR, {}});
    std::string error;
    // Stops the test on failure, since the lines below dereference the active scene.
    ASSERT_TRUE(PrepareWorldAndLoad(world, "Fixture", error)) << error;
    Layers& layers = world.layers();
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_EQ(layers.NameToLayer("Ignore Raycast"), Layers::IgnoreRaycast);
    for (const char* name : {"Interaction", "Wall", "Room", "Slider", "Ghost", "UI"}) {
        // Asks only that the name is known, so the content may renumber these layers without
        // breaking the test.
        EXPECT_GE(layers.NameToLayer(name), 0) << name;
    }
    EXPECT_EQ(world.sceneManager().GetActiveScene()->name(), "Fixture");
    GameObject* wall = world.Find("Wall North");
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->layer(), layers.NameToLayer("Wall"));

    // Runs on the world that already holds Fixture, so a failed load can be seen to leave the
    // active scene in place.
    EXPECT_FALSE(PrepareWorldAndLoad(world, "NoSuchScene", error));
    EXPECT_NE(error.find("no scene 'NoSuchScene'"), std::string::npos) << error;
    EXPECT_EQ(world.sceneManager().GetActiveScene()->name(), "Fixture");
}

TEST(ContentSetup, BrokenLayerFileIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The newlines in each text decide the line number expected: "40" follows two of them, hence
    // layers.json:3. A repeated name is reported where it is used the second time, and text that
    // breaks off is reported at its end.
    const Case cases[] = {
        {"{\"layers\": {\n\"8\": \"Wall\",\n\"40\": \"Deep\"}}",
         "layers.json:3: \"40\" is not a layer number 0-31"},
        {"{\"layers\": {\n\"2\": \"Raycast\"}}", "layers.json:2: layer 2 is the engine's \"Ignore Raycast\""},
        {"{\"layers\": {\n\"8\": \"Wall\",\n\"9\": \"Wall\"}}",
         "layers.json:3: the layer name \"Wall\" is used twice"},
        {"{\"layers\": {\n\"8\": 8}}", "layers.json:2: layer 8 needs a non-empty name"},
        {"{\"layers\": [\n]}", "layers.json:1: expected {\"layers\""},
        {"{\"layers\": {\n\"8\": \"Wall\"\n", "layers.json:3: invalid JSON"},
    };
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("stillhouse-boot-layers-" + std::to_string(::getpid()));
    fs::create_directories(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Replaces the previous case's file. The temporary stream closes at the end of the
        // statement, so the text is on disk before it is read.
        std::ofstream(root / "layers.json") << c.text;
        World world({1, root.string(), {}});
        // Some cases hold a good entry for layer 8 ahead of the bad one. Finding "Kept" afterwards
        // shows that names are applied only once the whole file has passed.
        world.layers().SetName(8, "Kept");
        std::string error;
        EXPECT_FALSE(LoadLayerNames(world, error));
        // A search that may match only at position 0, in other words "starts with": the file and
        // line must open the message.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        EXPECT_EQ(world.layers().Name(8), "Kept");
    }
    fs::remove_all(root);
}
