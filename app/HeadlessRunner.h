#pragma once
// The headless run: a World over the content, the first scene, N frames at a fixed delta, and a
// one-line summary. Reproducible from the seed.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

struct RunOptions {
    int frames = 600;
    std::string scene;  ///< empty: "Menu" when the content has it, else the fixture scene
    std::string contentDir;
    std::string dataDir;
    std::uint64_t seed = 1;
    float frameDelta = 1.f / 60.f;  ///< seconds of wall clock per frame
    std::string language;           ///< --lang; empty: the system locale, else English
    std::string input;              ///< --input "touch" or "keyboard"; empty: the scene's own choice
    int level = -1;                 ///< --level: the 0-based index of the level to start (-1: none)
    bool stats = false;             ///< --stats: measure every frame and print the figures at exit
    bool debug = false;             ///< --debug: the debug overlay shows in a level
    std::string debugAt;            ///< --debug-at: where the player is put once the level is up
    std::string debugDo;            ///< --debug-do: "hide", "chase" or "end" after that
    bool autoplay = false;          ///< --autoplay: the bot plays from the menu (touch input)
    std::vector<int> levels;        ///< --levels: 0-based indices; empty: --level or the default
    bool allLevels = false;         ///< --levels all
    double timeoutGameSeconds = 1200;  ///< --timeout-game-seconds: the bot's allowance per level
    bool ghost = false;                ///< --ghost: the bot turns the menu's ghost mode on (else off)
    bool continueGame = false;         ///< --continue: the menu's Continue is pressed once it is up
};

/// Applies the settings a run shares in both modes (language, input mode) to a new world.
void ApplyRunSettings(engine::World& world, const RunOptions& options);

/// The scene asked for, else "Menu" when content/scenes/Menu.json exists, else "Fixture".
std::string FirstScene(const RunOptions& options);

/// Empty when the scene asked for exists in the content, else why not (a bad --scene).
std::string CheckSceneOption(const RunOptions& options);

/// Prepares the world and loads the first scene, or with --level starts that level through the
/// loading panel. False with a message.
bool LoadFirstScene(engine::World& world, const RunOptions& options, std::string& error);

/// The bot's own run: from the menu through the levels asked for, its timeline on stdout; exit
/// 0 when every level was completed, 1 on death, timeout or a level that cannot be had.
int RunAutoplayHeadless(const RunOptions& options);

/// Runs and prints the summary on stdout; returns the exit code (0, or 1 when the content fails to load).
int RunHeadless(const RunOptions& options);

}  // namespace app
