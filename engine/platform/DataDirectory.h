#pragma once
// Where the game keeps what it saves (preferences, key file, notification schedule): the
// world's --data-dir, else $XDG_DATA_HOME/stillhouse, else ~/.local/share/stillhouse.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class World;

class DataDirectory {
  public:
    /// `explicitDir` wins when not empty; then the environment. Empty path when nothing fits
    /// (no HOME either).
    static std::filesystem::path Resolve(std::string_view explicitDir);
    /// The directory for a world (its options' dataDir, else the environment).
    static std::filesystem::path For(const World& world);
    /// Creates the directory (owner-only when new); false with `error` set when it cannot.
    static bool Ensure(const std::filesystem::path& dir, std::string& error);
};

}  // namespace engine
