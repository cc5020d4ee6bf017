#pragma once
// Crash-safe file helpers for saved data: a write leaves either the old or the new file, and a
// file that cannot be used is moved aside, never overwritten.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class SafeFile {
  public:
    /// Writes through a temporary file in the same directory (flushed and synced), renamed over
    /// `file`; the directory is synced after. False with `error` set; the old file stays.
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view content,
                                std::string& error, unsigned mode = 0600);
    /// Reads the whole file. False with `error` set (missing files too: check `exists` first).
    static bool Read(const std::filesystem::path& file, std::string& content, std::string& error);
    /// Renames `file` to "<file>.corrupt-<UTC time>" (a counter added if taken); returns the
    /// new path, or an empty one with `error` set.
    static std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
