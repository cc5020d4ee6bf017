/*
 * Plays the game with the bot and no window. The driver acts before each fixed step, the world
 * then advances, and the loop ends once the driver's result is no longer Running; the driver also
 * supplies the exit code.
 */
#include "app/AutoplayRun.h"

#include <cstdio>
#include <optional>

#include "app/RunStats.h"
#include "engine/boot/ContentSetup.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/store/Preferences.h"
#include "game/GameSetup.h"

namespace app {

int RunAutoplayHeadless(const RunOptions& options) {
    const autoplay::AutoplayOptions bot = AutoplayOptionsFor(options);
    std::string error;
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    engine::World world({options.seed, options.contentDir, options.dataDir});
    world.MakeCurrent();
    RunOptions touch = options;
    touch.input = "touch";  // the bot's fingers are touches
    ApplyRunSettings(world, touch);
    std::optional<RunStats> stats;
    // Room for 3600 frames, one minute at the default 1/60 s; longer runs are still recorded. It
    // is built before the load so that the load is timed.
    if (options.stats) stats.emplace(world, 60 * 60);
    if (!engine::PrepareWorldAndLoad(world, "Menu", error)) {
        std::fprintf(stderr, "stillhouse: %s\n", error.c_str());
        return 1;
    }
    autoplay::AutoplayLog log(stdout);
    autoplay::AutoplayDriver driver(world, bot, log);
    // As fast as it goes: fixed steps, no sleeping.
    while (driver.result() == autoplay::AutoplayResult::Running) {
        if (stats) stats->BeginFrame();
        driver.BeforeStep(options.frameDelta);
        world.Step(options.frameDelta);
        if (stats) stats->EndFrame();
    }
    driver.WriteSummary();
    if (stats) stats->Print(stdout);
    world.Get<engine::Preferences>().Save();
    return driver.ExitCode();
}

}  // namespace app
