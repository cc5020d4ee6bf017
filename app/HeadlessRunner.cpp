/*
 * Steps a world without a window for a given number of frames and prints a one-line summary.
 * RunHeadless passes bot runs on; otherwise it registers the components, builds the world, applies
 * the command line's settings, loads the first scene and steps it. The settings go in before the
 * load, in the bot's run too. A scene name can be checked beforehand with CheckSceneOption, since
 * FirstScene returns a given name unchecked.
 */
#include "HeadlessRunner.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "RunStats.h"
#include "engine/boot/ContentSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/text/Localization.h"
#include "game/GameSetup.h"
#include "game/host/DebugSettings.h"
#include "game/input/InputSystem.h"
#include "game/level/DebugStage.h"
#include "game/level/DirectStart.h"
#include "game/settings/GameSettings.h"
#include "game/level/ResumeKeeper.h"

namespace app {

std::string FirstScene(const RunOptions& options) {
    if (!options.scene.empty()) {
        return options.scene;
    }
    // "Menu" is the game's first scene; until content has it, the fixture stands in.
    bool hasMenu =
        std::filesystem::is_regular_file(std::filesystem::path(options.contentDir) / "scenes" / "Menu.json");
    return hasMenu ? "Menu" : "Fixture";
}

std::string CheckSceneOption(const RunOptions& options) {
    if (options.scene.empty()) {
        return {};
    }
    const auto file = std::filesystem::path(options.contentDir) / "scenes" / (options.scene + ".json");
    // The name must be a bare one: with a slash or backslash it could lead out of the scenes
    // directory and still hit an existing file.
    bool plain = options.scene.find('/') == std::string::npos &&
                 options.scene.find('\\') == std::string::npos && options.scene != "." &&
                 options.scene != "..";
    if (plain && std::filesystem::is_regular_file(file)) {
        return {};
    }
    return "no scene '" + options.scene + "' in " +
           (std::filesystem::path(options.contentDir) / "scenes").string();
}

void ApplyRunSettings(engine::World& world, const RunOptions& options) {
    if (!options.language.empty()) world.Get<engine::Localization>().SetLanguage(options.language);
    world.Get<DebugSettings>().panelShown = options.debug;
    if (!options.debugAt.empty() || !options.debugDo.empty()) {
        // main checked both texts; a failed parse here leaves that part out.
        std::optional<DebugSpot> spot;
        // ParseDebugSpot returns an error text, so an empty string means success. The spot stays
        // unset when no place was asked for, and the action can then be staged alone.
        if (DebugSpot s; !options.debugAt.empty() && ParseDebugSpot(options.debugAt, s).empty()) spot = s;
        DebugAction action = DebugAction::None;
        if (!options.debugDo.empty()) ParseDebugAction(options.debugDo, action);
        world.Get<DebugStage>().Ask(spot, action);
    }
    if (options.continueGame) world.Get<ResumeKeeper>().ContinueFromMenu();
    auto& input = world.Get<InputSpace::InputSystem>();
    if (options.input == "keyboard") {
        input.SetForcedInputType(InputSpace::InputType::Standalone);
    } else if (options.input == "touch") {
        input.SetForcedInputType(InputSpace::InputType::Mobile);
    } else {
        // No forced type: the choice is left to the scene.
        input.SetForcedInputType(std::nullopt);
    }
    // The stored settings, save what the command line chose for this run.
    auto& settings = world.Get<GameSettings>();
    // True marks the language as chosen on the command line. Both marks are set before Apply, so
    // that the stored settings do not replace the choices made above.
    settings.FixLanguageForRun(!options.language.empty());
    settings.FixInputForRun(!options.input.empty());
    settings.Apply();
}

bool LoadFirstScene(engine::World& world, const RunOptions& options, std::string& error) {
    if (options.level < 0) {
        return engine::PrepareWorldAndLoad(world, FirstScene(options), error);
    }
    // The level is started only if the world could be prepared; whichever step fails leaves its
    // message in error.
    return engine::PrepareWorld(world, error) && StartLevelThroughLoader(world, options.level, error);
}

int RunHeadless(const RunOptions& options) {
    if (options.autoplay) return RunAutoplayHeadless(options);
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    engine::World world({options.seed, options.contentDir, options.dataDir});
    ApplyRunSettings(world, options);
    std::optional<RunStats> stats;
    // Built before the scene is loaded, because its constructor turns on the profile that times
    // the load.
    if (options.stats) stats.emplace(world, options.frames);
    std::string error;
    if (!LoadFirstScene(world, options, error)) {
        std::fprintf(stderr, "stillhouse: %s\n", error.c_str());
        return 1;
    }
    // As fast as it goes: a headless run is a test or a measurement, never paced.
    for (int i = 0; i < options.frames; ++i) {
        if (stats) stats->BeginFrame();
        world.Step(options.frameDelta);
        if (stats) stats->EndFrame();
    }

    size_t objects = 0, components = 0;
    for (engine::Scene* s : world.loadedScenes()) {
        for (auto& go : s->objects()) {
            // Destroyed objects can still be in the scene's list after the last step; they are
            // left out of both counts.
            if (go->IsDestroyed()) {
                continue;
            }
            ++objects;
            // An object with a transform and two more components adds 2.
            components += go->components().size() - 1;  // the transform is not counted
        }
    }
    // There may be no active scene; the summary then shows "-" as its name.
    const engine::Scene* active = world.sceneManager().GetActiveScene();
    std::printf(
        "stillhouse: headless, scene %s, %d frames, game time %.2f s, %zu objects, %zu components, seed "
        "%llu\n",
        active ? active->name().c_str() : "-", options.frames, world.clock().time, objects, components,
        static_cast<unsigned long long>(options.seed));
    if (stats) stats->Print(stdout);
    return 0;
}

}  // namespace app
