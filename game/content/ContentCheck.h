#pragma once
// The level designer's check of the shipped content: every scene and template loads and runs
// a frame, every term key the content names has a text in every language the game speaks,
// every level goal holds quests of the kinds it expects, and every place the level uses can be
// walked to from the player's start.

#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct ContentProblem {
    std::string file;     ///< relative to the content root, e.g. "scenes/Menu.json"
    std::string object;   ///< the object's path in its scene ("House/Kitchen/Key"), or "-"
    std::string problem;  ///< one sentence, no trailing newline
};

/// "file: object: problem".
std::string FormatProblem(const ContentProblem& p);

/// Checks everything under `contentDir`. Each world it loads keeps its saved files under
/// `dataDir` (a scratch folder: the check must not touch a player's progress). The problems are
/// sorted by file; empty when the content is sound.
std::vector<ContentProblem> CheckContent(const std::filesystem::path& contentDir,
                                         const std::filesystem::path& dataDir);

/// The command: prints one line per problem on stdout and returns 1 when there is any, else 0.
int RunContentCheck(const std::filesystem::path& contentDir);

}  // namespace content
