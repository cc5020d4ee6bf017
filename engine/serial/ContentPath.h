#pragma once
// Paths written in content files (resource paths, asset paths, scene names) may only name files
// inside the content root: relative, '/'-separated, without "." or ".." steps.

#include <string>
#include <string_view>

namespace engine {

/// True when `path` is a safe relative path; otherwise false with the reason in `why`.
bool CheckContentPath(std::string_view path, std::string& why);

/// `root`/`relative`, refusing (empty result, reason in `why`) an unsafe path or one that a
/// symbolic link leads out of the root.
std::string ResolveContentPath(const std::string& root, std::string_view relative, std::string& why);

/// `file` relative to `root` when it lies inside it, else `file` as given (for messages).
std::string DisplayPath(const std::string& root, const std::string& file);

}  // namespace engine
