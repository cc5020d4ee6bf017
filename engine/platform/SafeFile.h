#pragma once
// Crash-safe file helpers for saved data: a write leaves either the old or the new file, and a
// file that cannot be used is moved aside, never overwritten.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SafeFile {
  public:
    /// Writes through a temporary file in the same directory (flushed and synced), renamed over
    /// `file`; the directory is synced after. False with `error` set; the old file stays.
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view content,
                                std::string& error, unsigned mode = 0600);
    /// Makes `file` only if it does not exist yet, complete or not at all: written and synced
    /// under a temporary name, then linked. True when the file is there afterwards (`made`
    /// tells whether this call made it); false with `error` set.
    static bool CreateOnce(const std::filesystem::path& file, std::string_view content, bool& made,
                           std::string& error, unsigned mode = 0600);
    /// Removes temporary files the two writers above left for `file` when their process died
    /// ("." + name + ".tmp-" + six characters); a writer still at work holds a lock on its own
    /// and is left alone. Returns how many were removed.
    static int SweepTemporaries(const std::filesystem::path& file);

    /// Reads a saved-state document at start, first sweeping the temporaries of killed saves.
    /// A missing file is fine; one larger than MaxStateBytes is read in part and kept aside. `parse` gets the
    /// text and returns "" when the document was whole, else what was wrong with the entries it skipped; it
    /// throws when the document is no use at all. A damaged file is moved aside with a warning ("<what>:
    /// <file> is damaged (<why>); kept as <copy>; <fallback>", or "the rest is read" when `parse` kept
    /// entries). False when the file could not be read or moved aside (warned): the caller must then not
    /// replace it.
    static bool ReadState(const std::filesystem::path& file, std::string_view what, std::string_view fallback,
                          const std::function<std::string(const std::string&)>& parse);

    /// Saved state is small; a file past this is read only in part (see ReadState).
    static constexpr size_t MaxStateBytes = 4u << 20;

    /// Reads the whole file, a regular one of at most MaxStateBytes. False with `error` set
    /// (missing files too: check `exists` first).
    static bool Read(const std::filesystem::path& file, std::string& content, std::string& error);
    /// As Read, but a larger file gives its first MaxStateBytes with `cut` set.
    static bool ReadCapped(const std::filesystem::path& file, std::string& content, bool& cut,
                           std::string& error);
    /// Renames `file` to "<file>.corrupt-<UTC time>" (a counter added if taken); returns the
    /// new path, or an empty one with `error` set.
    static std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
