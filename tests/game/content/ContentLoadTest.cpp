// Every scene and template under content/, found on disk when the test runs, loads through
// the real registry and lives through a frame without an error: a misspelt type or field
// fails here, not in a player's run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/boot/ContentSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "game/GameSetup.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

/// Paths of the .json files below `dir`, relative to it and without the extension, sorted.
std::vector<std::string> JsonNamesUnder(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            names.push_back(fs::relative(entry.path(), dir).replace_extension().generic_string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ErrorsIn(const engine::log::CaptureSink& sink) {
    std::string errors;
    for (const auto& line : sink.lines()) {
        if (line.level == engine::log::Level::Error) {
            errors += line.text + "\n";
        }
    }
    return errors;
}

struct Content : ::testing::Test {
    void SetUp() override { RegisterGameComponents(engine::ComponentRegistry::Instance()); }

    engine::WorldOptions Options() const { return {1, STILLHOUSE_CONTENT_DIR, data.path().string()}; }

    test::TempDir data;
};

TEST_F(Content, EverySceneLoadsAndRunsAFrame) {
    const auto scenes = JsonNamesUnder(fs::path(STILLHOUSE_CONTENT_DIR) / "scenes");
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        SCOPED_TRACE("scene " + scene);
        engine::log::CaptureSink sink;
        engine::World world(Options());
        std::string error;
        if (!engine::PrepareWorldAndLoad(world, scene, error)) {
            ADD_FAILURE() << error;
            continue;  // the other scenes still get checked
        }
        world.Step(1.f / 60.f);
        world.Step(1.f / 60.f);  // components made by the first frame start in the second
        EXPECT_EQ(ErrorsIn(sink), "");
    }
}

TEST_F(Content, EveryTemplateLoadsAndItsCopyRunsAFrame) {
    const auto templates = JsonNamesUnder(fs::path(STILLHOUSE_CONTENT_DIR) / "Resources");
    ASSERT_FALSE(templates.empty());
    for (const std::string& path : templates) {
        SCOPED_TRACE("template " + path);
        engine::log::CaptureSink sink;
        engine::World world(Options());
        std::string error;
        ASSERT_TRUE(engine::PrepareWorld(world, error)) << error;
        auto t = engine::Resources::Load(world, path);
        if (!t) {
            ADD_FAILURE() << ErrorsIn(sink);
            continue;
        }
        EXPECT_NE(engine::Instantiate(t), nullptr);
        world.Step(1.f / 60.f);
        world.Step(1.f / 60.f);
        EXPECT_EQ(ErrorsIn(sink), "");
    }
}

}  // namespace
