// stillhouse: the game. Headless runs step a fixed delta and print what happens.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "HeadlessRunner.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    CLI::App cli{"Still House"};
    app::RunOptions run;
    run.contentDir = STILLHOUSE_DEFAULT_CONTENT_DIR;
    bool headless = false;
    std::string logLevel = "info";
    cli.add_flag("--headless", headless, "Run without a window, stepping a fixed delta of 1/60 s");
    cli.add_option("--frames", run.frames, "Frames to run (headless)")->check(CLI::Range(0, 100'000'000));
    cli.add_option("--scene", run.scene, "First scene to load (default: Menu)");
    cli.add_option("--content-dir", run.contentDir, "Content root")->check(CLI::ExistingDirectory);
    cli.add_option("--data-dir", run.dataDir, "Where progress is stored");
    cli.add_option("--seed", run.seed, "Random seed; a run is reproducible from it");
    cli.add_option("--log-level", logLevel, "debug, info, warn, error or off")
        ->check(CLI::IsMember({"debug", "info", "warn", "error", "off"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help is a "success"; every bad option exits with 2.
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }

    if (std::string why = app::CheckSceneOption(run); !why.empty()) {
        std::fprintf(stderr, "--scene: %s\nRun with --help for more information.\n", why.c_str());
        return 2;
    }

    engine::log::Level level = engine::log::Level::Info;
    engine::log::ParseLevel(logLevel, level);
    engine::log::Init(level);
    if (!headless) {
        // The window front plugs in here; without it the game runs headless.
    }
    return app::RunHeadless(run);
}
