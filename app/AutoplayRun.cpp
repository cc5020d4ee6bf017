/*
 * Turns the run's options into bot options, builds a world with the menu loaded, then alternates
 * the driver's BeforeStep with a world step until the driver reports a result, which sets the exit
 * code.
 */
#include "app/AutoplayRun.h"

#include <cstdio>

#include "engine/boot/ContentSetup.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/store/Preferences.h"
#include "game/GameSetup.h"

namespace app {

int RunAutoplayHeadless(const RunOptions& options) {
    autoplay::AutoplayOptions bot;
    std::string error;
    // Checked before the world is built, so a bad level list costs nothing and gets its own exit
    // code, 2; a failed load returns 1.
    if (!AutoplayOptionsFor(options, bot, error)) {
        std::fprintf(stderr, "stillhouse: --levels: %s\n", error.c_str());
        return 2;
    }
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    engine::World world({options.seed, options.contentDir, options.dataDir});
    world.MakeCurrent();
    // A copy, because the options are const; whatever --input said is overridden.
    RunOptions touch = options;
    touch.input = "touch";  // the bot's fingers are touches
    ApplyRunSettings(world, touch);
    if (!engine::PrepareWorldAndLoad(world, "Menu", error)) {
        std::fprintf(stderr, "stillhouse: %s\n", error.c_str());
        return 1;
    }
    autoplay::AutoplayLog log(stdout);
    autoplay::AutoplayDriver driver(world, bot, log);
    // As fast as it goes: fixed steps, no sleeping.
    while (driver.result() == autoplay::AutoplayResult::Running) {
        driver.BeforeStep(options.frameDelta);
        world.Step(options.frameDelta);
    }
    driver.WriteSummary();
    world.Get<engine::Preferences>().Save();
    return driver.ExitCode();
}

}  // namespace app
