/*
 * Builds a world over the given content and store, loads the menu, then lets the driver and the
 * world take turns, one fixed step at a time, until the driver has a result or the frames run out.
 * The outcome is read back afterwards from the driver's records and the log's lines. A setup that
 * fails returns early, with the reason in `ending` and the result still at its default, Failed.
 */
#include "autoplay/LevelTrial.h"

#include "engine/boot/ContentSetup.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/time/TimeSpan.h"
#include "game/GameSetup.h"
#include "game/input/InputSystem.h"
#include "game/level/PlayerData.h"

namespace autoplay {

TrialResult PlayLevelOnce(const std::string& contentDir, const std::string& dataDir, int index,
                          std::uint64_t seed, double timeout) {
    TrialResult trial;
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    engine::World world({seed, contentDir, dataDir});
    world.MakeCurrent();
    std::string error;
    if (!engine::PrepareWorld(world, error)) {
        trial.ending = error;
        return trial;
    }
    // A player who has given consent and finished the level before this one.
    engine::EncryptedPlayerPrefs::SetInt(PlayerData::GdprKey, 1);
    // Level 0 has no level before it; index - 1 would be -1.
    if (index > 0) {
        PlayerData::SetTimeForLevel(index - 1, engine::TimeSpan::FromSeconds(100));
    }
    world.Get<InputSpace::InputSystem>().SetForcedInputType(InputSpace::InputType::Mobile);
    if (!world.sceneManager().LoadScene("Menu")) {
        trial.ending = "the scene Menu could not be loaded";
        return trial;
    }
    AutoplayOptions options;
    options.levels = {index};
    options.ghostMode = false;
    options.timeoutGameSeconds = timeout;
    options.seed = seed;
    AutoplayLog log;
    AutoplayDriver driver(world, options, log);
    constexpr float kStep = 1.f / 60.f;
    // A little past the bot's own allowance, in case it never says it is done.
    const long frames = static_cast<long>((timeout + 30) * 60);
    // With the default timeout of 1200 this is at most (1200 + 30) * 60 = 73800 steps.
    for (long i = 0; i < frames && driver.result() == AutoplayResult::Running; ++i) {
        driver.BeforeStep(kStep);
        world.Step(kStep);
    }
    driver.WriteSummary();
    // Still running here means the frames ran out, which counts as a timeout.
    trial.result = driver.result() == AutoplayResult::Running ? AutoplayResult::TimedOut : driver.result();
    if (!driver.records().empty()) {
        trial.gameSeconds = driver.records().back().gameSeconds;
    }
    // Hides are counted by the wording of the log line: if that text changes where it is logged,
    // this count drops to 0 without any error.
    for (const std::string& line : log.lines()) {
        if (line.find("] hide: in ") != std::string::npos) {
            ++trial.hides;
        }
    }
    trial.ending = log.lines().empty() ? std::string() : log.lines().back();
    return trial;
}

}  // namespace autoplay
