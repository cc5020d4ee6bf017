/*
 * Chooses the directory for saved data and creates it on request. Choosing does not touch the
 * disk: For hands the world's dataDir to Resolve, which may come back with an empty path, and
 * Ensure turns that empty path into an error message.
 */
#include "engine/platform/DataDirectory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/World.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// The XDG rules ignore relative values; so do we, rather than writing beside the binary.
const char* AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    return (v && v[0] == '/') ? v : nullptr;
}
}  // namespace

fs::path DataDirectory::Resolve(std::string_view explicitDir) {
    if (!explicitDir.empty()) {
        return fs::path(std::string(explicitDir));
    }
    if (const char* xdg = AbsoluteEnv("XDG_DATA_HOME")) {
        return fs::path(xdg) / "stillhouse";
    }
    if (const char* home = AbsoluteEnv("HOME")) {
        return fs::path(home) / ".local" / "share" / "stillhouse";
    }
    return {};
}

fs::path DataDirectory::For(const World& world) {
    return Resolve(world.options().dataDir);
}

bool DataDirectory::Ensure(const fs::path& dir, std::string& error) {
    if (dir.empty()) {
        error = "no data directory (set --data-dir, XDG_DATA_HOME or HOME)";
        return false;
    }
    std::error_code ec;
    if (fs::is_directory(dir, ec)) {
        return true;
    }
    if (dir.has_parent_path()) {
        // A failure here is not tested on its own, because a missing parent makes the mkdir below
        // fail and report its own errno.
        fs::create_directories(dir.parent_path(), ec);
    }
    // The last level holds the key file: owner only.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = dir.string() + ": cannot create: " + std::strerror(errno);
        return false;
    }
    // EEXIST passes the test above both when another process has just made the directory and when
    // a plain file has that name; this check tells the two apart.
    if (!fs::is_directory(dir, ec)) {
        error = dir.string() + ": not a directory";
        return false;
    }
    return true;
}

}  // namespace engine
