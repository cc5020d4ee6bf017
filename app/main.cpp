// stillhouse: the game. Headless runs step a fixed delta and print what happens.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AutoplaySurvey.h"
#include "HeadlessRunner.h"
#include "LevelNumbers.h"
#include "PlanCommand.h"
#ifdef STILLHOUSE_HAS_GL
#include "window/WindowRunner.h"
#endif
#include "engine/core/Log.h"
#include "game/content/ContentCheck.h"
#include "game/level/DebugStage.h"

namespace {

// What the user wrote, shortened for a message.
std::string Shown(const std::string& text) {
    // Up to 40 bytes pass unchanged; a text of 41 becomes its first 40 and three dots.
    return text.size() <= 40 ? text : text.substr(0, 40) + "...";
}

// Decimal digits only: CLI11 alone reads "0x10" as 16, and its range check prints the largest
// double in 309 digits.
CLI::Validator WholeNumber(long long min, long long max) {
    // CLI11 takes an empty string from a validator as "accepted" and any other as the error
    // message; the second argument is the range shown in the help. The limits are captured by
    // value because the validator outlives this call.
    return CLI::Validator(
        [min, max](std::string& text) {
            long long v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // from_chars stops at the first character that is no digit, so the whole text must
            // have been used: "0x10" stops after the 0 and is refused. A number too large for long
            // long sets ec.
            const bool ok = !text.empty() && ec == std::errc() && end == text.data() + text.size() &&
                            v >= min && v <= max;
            return ok ? std::string()
                      : "a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                            " is wanted, not '" + Shown(text) + "'";
        },
        std::to_string(min) + "-" + std::to_string(max));
}

}  // namespace

// Declares the options, parses them, makes the checks that need the content directory, sets up the
// log and then starts exactly one mode. A bad command line ends with 2, which sets it apart from a
// run that failed with 1.
int main(int argc, char** argv) {
    CLI::App cli{"Still House"};
    app::RunOptions run;
    // Set before the parse: an option that is not given leaves its variable alone, so the values
    // assigned up to here are the defaults.
    run.contentDir = STILLHOUSE_DEFAULT_CONTENT_DIR;
    bool headless = false;
    std::string logLevel = "info";
    cli.add_flag("--headless", headless, "Run without a window, stepping a fixed delta of 1/60 s");
    bool checkContent = false;
    cli.add_flag(
        "--check-content", checkContent,
        "Load every scene and template, check terms, level goals and navigation; exit 1 on a problem");
    // The option itself is kept because run.frames is 600 by default; only its count tells a typed
    // 600 from none, and the window mode below needs to know.
    auto* framesOption =
        cli.add_option("--frames", run.frames, "Frames to run (headless; in a window: then exit)")
            ->check(WholeNumber(0, 100'000'000));
    auto* sceneOption = cli.add_option("--scene", run.scene, "First scene to load (default: Menu)");
    // Level numbers are checked against the content's list once the content dir is known.
    std::string levelText;
    // Kept as text, since the upper limit depends on a content directory that may stand later on
    // the command line. The option object is kept for the needs and excludes of others.
    auto* levelOption =
        cli.add_option("--level", levelText,
                       "Start level N (the first is 1) through the loading panel, without the menu (testing, "
                       "the bot)")
            ->excludes(sceneOption);
    // Debug-only staging for pictures and checks; a level must be asked for.
    cli.add_option("--debug-at", run.debugAt,
                   "(debug) Once the level is up, close the loading panel and put the player at "
                   "ROOM[:u,v[,yaw[,pitch]]] "
                   "or x,y,z[,yaw[,pitch]] (feet, world units, degrees); needs --level")
        ->check(CLI::Validator(
            [](std::string& text) {
                // The parse serves as a check here and the spot is dropped; ApplyRunSettings
                // parses the text again when there is a world to use it in.
                DebugSpot spot;
                return ParseDebugSpot(text, spot);
            },
            "SPOT"))
        ->needs(levelOption);
    cli.add_option(
           "--debug-do", run.debugDo,
           "(debug) Then: hide (in the nearest bed or cupboard), chase (the monster runs at the player from "
           "5 m ahead), door (it runs at the player from behind the nearest blocked door, seen from its "
           "side), "
           "end (the level is won) or look (the HUD off, for a clean picture); needs --level")
        ->check(CLI::Validator(
            [](std::string& text) {
                DebugAction action;
                return ParseDebugAction(text, action);
            },
            "ACTION"))
        ->needs(levelOption);
    cli.add_option("--content-dir", run.contentDir, "Content root")->check(CLI::ExistingDirectory);
    cli.add_option("--data-dir", run.dataDir, "Where progress is stored");
    // Checked as written: an unsigned conversion would take "-5" as a huge number.
    cli.add_option("--seed", run.seed, "Random seed (0 or more); a run is reproducible from it")
        ->check(CLI::Validator(
            [](std::string& text) {
                // WholeNumber does not fit here: it works in long long, which ends at
                // 9223372036854775807, while a seed may use all 64 bits. One more than the largest
                // seed overflows, sets ec and is refused.
                std::uint64_t v = 0;
                auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
                bool ok = !text.empty() && ec == std::errc() && end == text.data() + text.size();
                return ok ? std::string()
                          : "a whole number from 0 to 18446744073709551615 is wanted, not '" + text + "'";
            },
            "0-18446744073709551615"));
    int planLevel = 0;
    std::string planOut;
    auto* planOption = cli.add_option(
        "--plan", planLevel, "Draw a top-down plan of level N (the first is 1) of the house into --out");
    // Shared by two modes: --plan cannot do without it, while the survey has a file name of its
    // own to fall back on.
    auto* outOption = cli.add_option("--out", planOut, "PNG file that --plan writes");
    planOption->needs(outOption);
    // Its count shows later whether the user asked for a level, because "info" may be typed or
    // just the default.
    auto* logOption = cli.add_option("--log-level", logLevel, "debug, info, warn, error or off")
                          ->check(CLI::IsMember({"debug", "info", "warn", "error", "off"}));
    cli.add_flag("--stats", run.stats,
                 "Print frame times (logic, physics, navigation, rendering), heap allocations per frame, "
                 "scene load times and peak memory at exit");
    cli.add_flag("--debug", run.debug,
                 "Show the debug overlay in a level: monster camera, house and window lights, immortality");
    auto* autoplayFlag = cli.add_flag(
        "--autoplay", run.autoplay,
        "The bot plays from the menu with touches only and prints what happens (with --headless as fast "
        "as it goes); exit 0 when its levels are completed, 1 on death or timeout");
    std::string levelsText;
    auto* levelsOption =
        cli.add_option("--levels", levelsText,
                       "With --autoplay: 'all', or level numbers (the first is 1) separated by "
                       "commas (default: --level, else the first unlocked level not yet "
                       "completed)")
            ->needs(autoplayFlag);
    cli.add_flag("--ghost", run.ghost,
                 "With --autoplay: the bot switches the menu's ghost mode on first (the monster never sees "
                 "it); without it, off")
        ->needs(autoplayFlag);
    cli.add_option("--timeout-game-seconds", run.timeoutGameSeconds,
                   "With --autoplay: seconds of play allowed per level before giving up (default 1200)")
        ->needs(autoplayFlag)
        ->check(CLI::Validator(
            [](std::string& text) {
                // Written out: a range check alone lets "nan" through.
                char* end = nullptr;
                // strtod sets end to the first character it could not use: "12x" leaves the x, and
                // an empty text leaves end at the start. "1e3" is read whole and counts as 1000.
                const double v = std::strtod(text.c_str(), &end);
                bool ok =
                    end && *end == '\0' && end != text.c_str() && std::isfinite(v) && v >= 1 && v <= 1e7;
                return ok ? std::string() : "seconds from 1 to 10000000 are wanted, not '" + text + "'";
            },
            "1-10000000"));
    // The bot starts from the menu, so a first scene cannot be chosen as well; --level stays
    // allowed and names the level it plays.
    autoplayFlag->excludes(sceneOption);
    // The default range is text as well, so it goes through ParseSeedRange just like a typed one.
    std::string surveyText, seedsText = "1-100";
    int surveyJobs = 4;
    auto* surveyOption =
        cli.add_option(
               "--autoplay-survey", surveyText,
               "The bot plays each of these levels ('all' or numbers from 1, by commas) once per seed "
               "of --seeds, monster awake, from a store where the level is unlocked; prints completed, "
               "died, timed out, game times and hides per level and writes the table to --out "
               "(default autoplay-survey.txt)")
            ->excludes(autoplayFlag)
            ->excludes(sceneOption)
            ->excludes(levelOption);
    cli.add_option("--seeds", seedsText, "With --autoplay-survey: seeds A-B (default 1-100)")
        ->needs(surveyOption);
    cli.add_option("--jobs", surveyJobs, "With --autoplay-survey: worker processes at once (default 4)")
        ->check(CLI::Range(1, 64))
        ->needs(surveyOption);
    // It works through the menu's Continue, so it is barred together with the options that choose
    // another start or let the bot play from the menu.
    cli.add_flag(
           "--continue", run.continueGame,
           "Continue the level the game was in when it was stopped or killed, as the menu's Continue does")
        ->excludes(sceneOption)
        ->excludes(levelOption)
        ->excludes(autoplayFlag);
    cli.add_option("--lang", run.language,
                   "Language of the texts (en, ru); default: the system locale, else en");
    cli.add_option(
           "--input", run.input,
           "touch (the mouse as a finger) or keyboard (WASD, mouse look, e uses); default: touch where "
           "a touch screen exists, else keyboard (headless: the scene's own)")
        ->check(CLI::IsMember({"touch", "keyboard"}));
#ifdef STILLHOUSE_HAS_GL
    app::WindowOptions window;
    std::string windowSize;
    cli.add_option("--window", windowSize, "Window size WIDTHxHEIGHT (default 1280x720)");
    cli.add_flag("--fullscreen", window.fullscreen, "Start fullscreen (F11 toggles)");
    cli.add_option(
           "--render-scale", window.renderScale,
           "World resolution as a fraction of the window's, 0.1-1 (default: 0.5 on software GL, else 1)")
        ->check(CLI::Validator(
            [](std::string& text) {
                // A range check alone lets "nan" through: it compares false both ways.
                char* end = nullptr;
                // Read as a float to match the limits: "0.1" becomes exactly 0.1f and passes. As a
                // double it would be slightly less than 0.1f and the lowest allowed value would be
                // refused.
                const float v = std::strtof(text.c_str(), &end);
                bool ok =
                    end && *end == '\0' && end != text.c_str() && std::isfinite(v) && v >= 0.1f && v <= 1.0f;
                return ok ? std::string() : "a fraction from 0.1 to 1 is wanted, not '" + text + "'";
            },
            "0.1-1"));
    auto* screenshotOption = cli.add_option("--screenshot", window.screenshot,
                                            "Render --frames frames (default 60), write this PNG, exit");
#endif
    try {
        // The needs and excludes rules and the validators are applied in here, so the code below
        // can count on them.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help is a "success"; every bad option exits with 2.
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }

    // CheckSceneOption takes an empty name as "no scene asked for", so a typed empty one has to be
    // caught here by the option's count.
    if (sceneOption->count() > 0 && run.scene.empty()) {
        std::fprintf(stderr, "--scene: the scene name is empty\nRun with --help for more information.\n");
        return 2;
    }
    if (std::string why = app::CheckSceneOption(run); !why.empty()) {
        std::fprintf(stderr, "--scene: %s\nRun with --help for more information.\n", why.c_str());
        return 2;
    }

#ifdef STILLHOUSE_HAS_GL
    // The count is used so that even an empty file name is reported instead of being ignored.
    if (headless && screenshotOption->count() > 0) {
        std::fprintf(
            stderr,
            "--screenshot: a picture needs the window; run without --headless (under Xvfb where there "
            "is no display)\nRun with --help for more information.\n");
        return 2;
    }
    // Checked in every mode: a typo must not wait for the first windowed run to show.
    if (!windowSize.empty()) {
        // A good size is stored in window.width and window.height; the returned text is empty
        // then.
        if (std::string why = app::ParseWindowSize(windowSize, window.width, window.height); !why.empty()) {
            std::fprintf(stderr, "--window: %s\nRun with --help for more information.\n", why.c_str());
            return 2;
        }
    }
#endif

    // Numbers as a person types them, the first level 1; the game keeps 0-based indices.
    app::SurveyOptions survey;
    if (surveyOption->count() > 0) {
        std::string why;
        bool all = false;
        // A list such as "1,3" arrives in survey.levels as 0 and 2. For "all" the function sets
        // the flag and leaves the list empty.
        if (!app::ParseLevelList(surveyText, app::LevelCount(run.contentDir), survey.levels, all, why)) {
            std::fprintf(stderr, "--autoplay-survey: %s\nRun with --help for more information.\n",
                         why.c_str());
            return 2;
        }
        // The survey goes through explicit indices, so "all" is written out: with four levels 0,
        // 1, 2, 3.
        if (all) {
            for (int i = 0; i < app::LevelCount(run.contentDir); ++i) survey.levels.push_back(i);
        }
        if (!app::ParseSeedRange(seedsText, survey.firstSeed, survey.lastSeed, why)) {
            std::fprintf(stderr, "--seeds: %s\nRun with --help for more information.\n", why.c_str());
            return 2;
        }
        survey.contentDir = run.contentDir;
        survey.jobs = surveyJobs;
        survey.timeout = run.timeoutGameSeconds;
        // Without --out the survey keeps the default name from SurveyOptions.
        if (outOption->count() > 0) survey.out = planOut;
    }
    // The count is read from the content's level file, so this is done only when one of these
    // options needs it, and once for all three.
    if (levelOption->count() > 0 || levelsOption->count() > 0 || planOption->count() > 0) {
        const int count = app::LevelCount(run.contentDir);
        std::string why;
        // "--level 1" puts 0 into run.level. Without the option it stays -1, which LoadFirstScene
        // takes as "no level".
        if (levelOption->count() > 0 && !app::ParseLevelNumber(levelText, count, run.level, why)) {
            std::fprintf(stderr, "--level: %s\nRun with --help for more information.\n", why.c_str());
            return 2;
        }
        // For "all" run.levels stays empty and run.allLevels carries the choice to the bot.
        if (levelsOption->count() > 0 &&
            !app::ParseLevelList(levelsText, count, run.levels, run.allLevels, why)) {
            std::fprintf(stderr, "--levels: %s\nRun with --help for more information.\n", why.c_str());
            return 2;
        }
        // The plan draws any level of the scene it is given; the shipped scene's levels are known.
        if (planOption->count() > 0 && run.scene.empty()) {
            // planLevel is only checked, not converted: RunPlan takes the number counted from 1.
            if (why = app::CheckLevelNumber(planLevel, count); !why.empty()) {
                std::fprintf(stderr, "--plan: %s\nRun with --help for more information.\n", why.c_str());
                return 2;
            }
        }
    }

    engine::log::Level level = engine::log::Level::Info;
    // The option's IsMember check has let through only the five listed names.
    engine::log::ParseLevel(logLevel, level);
    // The check prints what it finds itself; the log would only repeat it.
    if (checkContent && logOption->count() == 0) level = engine::log::Level::Off;
    // A survey's hundreds of runs would drown its table in the game's log.
    if (surveyOption->count() > 0 && logOption->count() == 0) level = engine::log::Level::Off;
    // Comes after both overrides above and before every mode, so that the level holds from a
    // mode's first message on.
    engine::log::Init(level);
    // From here the first match wins: survey, content check, plan, then window or headless.
    // --check-content together with --plan therefore just runs the check.
    if (surveyOption->count() > 0) return app::RunAutoplaySurvey(survey);
    if (checkContent) return content::RunContentCheck(run.contentDir);
    if (planOption->count() > 0)
        return app::RunPlan(run.contentDir, run.scene.empty() ? "Development_scene" : run.scene, planLevel,
                            planOut);
    if (!headless) {
#ifdef STILLHOUSE_HAS_GL
        // Copied only when typed; otherwise the default of 600 meant for headless runs would close
        // the window after that many frames.
        if (framesOption->count() > 0) window.frames = run.frames;
        // A picture needs at least one drawn frame: a typed "--frames 0" becomes 1, and without
        // --frames a count below 1 becomes 60.
        if (!window.screenshot.empty() && window.frames < 1)
            window.frames = framesOption->count() > 0 ? 1 : 60;
#ifdef __EMSCRIPTEN__
        return app::RunWindow(run, window);  // the page's canvas is the window
#else
        // DISPLAY stands for an X11 server and WAYLAND_DISPLAY for a Wayland one; either is enough
        // to try a window.
        if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return app::RunWindow(run, window);
#endif
        // Goes to stderr, so that stdout holds just the run's own output.
        std::fprintf(stderr, "stillhouse: no display found, running headless\n");
#endif
    }
    // Reached with --headless, in a build without the window code, and when no display was found.
    // RunHeadless passes an --autoplay run on to the bot.
    return app::RunHeadless(run);
}
