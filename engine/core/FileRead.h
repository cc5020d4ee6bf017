#pragma once
// Reading whole files that come from outside the program (content, saved state): regular files
// only, opened without blocking, and never more than a cap, so a FIFO, a directory or a huge
// file in the wrong place is a clear error instead of a hang or a crash.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

/// Caps on the content files, by kind. A JSON document costs tens of times its text once
/// parsed, so its cap is the tightest.
struct FileCaps {
    static constexpr std::size_t Json = 4u << 20;
    static constexpr std::size_t Image = 16u << 20;
    static constexpr std::size_t Mesh = 16u << 20;
    static constexpr std::size_t Sound = 64u << 20;
    static constexpr std::size_t Font = 32u << 20;
};

/// Reads all of `file` into `content`. False with `why` (without the file's name) when it is
/// missing, not a regular file, unreadable or larger than `maxBytes`.
bool ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& content,
                     std::string& why);

/// "1.5 MB", "300 bytes": sizes in messages.
std::string DescribeSize(std::size_t bytes);

}  // namespace engine
