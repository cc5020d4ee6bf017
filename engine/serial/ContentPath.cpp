/*
 * Checks paths from content, resolves them under the content root and shortens file paths for
 * messages. ResolveContentPath first applies the textual rules of CheckContentPath, then compares
 * real locations on disk, which text alone cannot reveal.
 */
#include "engine/serial/ContentPath.h"

#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

bool CheckContentPath(std::string_view path, std::string& why) {
    if (path.empty()) {
        why = "the path is empty";
        return false;
    }
    // A colon is refused anywhere, which covers drive forms such as "C:/x".
    if (path.front() == '/' || path.find(':') != std::string_view::npos) {
        why = "absolute paths are not allowed";
        return false;
    }
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        why = "use '/' between the parts of a path";
        return false;
    }
    size_t start = 0;
    // The <= gives a trailing slash one more pass: for "a/" start becomes 2, equal to the size,
    // and the empty last part is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            why = part == ".." ? "'..' would leave the content folder" : "empty or '.' step in the path";
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string ResolveContentPath(const std::string& root, std::string_view relative, std::string& why) {
    if (!CheckContentPath(relative, why)) {
        return {};
    }
    fs::path full = fs::path(root) / fs::path(std::string(relative));
    std::error_code ec;
    // weakly_canonical follows links in the part that exists and accepts a missing tail, so a file
    // that does not exist can still be resolved.
    fs::path canonicalRoot = fs::weakly_canonical(root, ec);
    fs::path canonicalFull = ec ? fs::path() : fs::weakly_canonical(full, ec);
    if (!ec) {
        auto r = canonicalRoot.lexically_normal().native();
        auto f = canonicalFull.lexically_normal().native();
        // With the slash added, root "/c" does not match "/c2/x.json". If "/c/a" links to "/tmp",
        // then "a/x.json" becomes "/tmp/x.json" and is refused.
        if (!r.empty() && r.back() != '/') {
            r += '/';
        }
        if (f.compare(0, r.size(), r) != 0) {
            why = "the path leads out of the content folder";
            return {};
        }
    }
    return full.string();
}

std::string DisplayPath(const std::string& root, const std::string& file) {
    if (root.empty()) {
        return file;
    }
    std::string r = fs::path(root).lexically_normal().string();
    std::string f = fs::path(file).lexically_normal().string();
    // As above, the slash stops "content" from matching "content2/x.json".
    if (!r.empty() && r.back() != '/') {
        r += '/';
    }
    if (f.compare(0, r.size(), r) == 0) {
        return f.substr(r.size());
    }
    return file;
}

}  // namespace engine
