// stillhouse: the game. Headless runs step a fixed delta and print what happens.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"

int main(int argc, char** argv) {
    CLI::App app{"Still House"};
    bool headless = false;
    int frames = 600;
    std::string scene = "Menu";
    std::string contentDir = STILLHOUSE_DEFAULT_CONTENT_DIR;
    std::string dataDir;
    std::uint64_t seed = 1;
    std::string logLevel = "info";
    app.add_flag("--headless", headless, "Run without a window, stepping a fixed delta");
    app.add_option("--frames", frames, "Frames to run (headless)")->check(CLI::NonNegativeNumber);
    app.add_option("--scene", scene, "First scene to load");
    app.add_option("--content-dir", contentDir, "Content root")->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", dataDir, "Where progress is stored");
    app.add_option("--seed", seed, "Random seed");
    app.add_option("--log-level", logLevel, "debug, info, warn, error or off");
    CLI11_PARSE(app, argc, argv);

    engine::log::Level level;
    if (!engine::log::ParseLevel(logLevel, level)) {
        std::fprintf(stderr, "--log-level: unknown level '%s'\n", logLevel.c_str());
        return 2;
    }
    engine::log::Init(level);
    engine::World world({seed, contentDir, dataDir});
    for (int i = 0; i < frames; ++i) world.Step(1.f / 60.f);
    std::printf("stillhouse: ran %d frames, game time %.2f s\n", frames, world.clock().time);
    return 0;
}
