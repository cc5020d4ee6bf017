#pragma once
// --autoplay-survey: how hard each level is, measured by the bot over a range of seeds. Every
// run is one level from a fresh store where it is unlocked, with the monster awake; runs go to
// worker processes, each its own world. Prints a table per level and writes it to a file.

#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct SurveyOptions {
    std::string contentDir;
    std::vector<int> levels;  ///< 0-based indices
    std::uint64_t firstSeed = 1;
    std::uint64_t lastSeed = 100;
    int jobs = 4;           ///< worker processes at once
    double timeout = 1200;  ///< game seconds per run
    std::string out = "autoplay-survey.txt";
};

/// Reads a --seeds value: "A-B" or a single "A", A ≤ B. False with `error`.
bool ParseSeedRange(const std::string& text, std::uint64_t& first, std::uint64_t& last, std::string& error);

/// Runs the survey; 0 when every run could be played (whatever the bot's fate), 1 otherwise.
int RunAutoplaySurvey(const SurveyOptions& options);

}  // namespace app
