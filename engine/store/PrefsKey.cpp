#include "engine/store/PrefsKey.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SafeFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* Setting = "STILLHOUSE_PREFS_KEY";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::strchr(" \t\r\n", s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::strchr(" \t\r\n", s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Writes a new key file without ever replacing one that appeared meanwhile: the file is
// complete and synced under a temporary name, then linked to its final name.
bool CreateKeyFile(const fs::path& file, const PrefsKey& key, std::string& error) {
    std::string tmpl = (file.parent_path() / ".prefs.key.tmp-XXXXXX").string();
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);  // mkstemp files are 0600
    if (fd < 0) {
        error = tmpl + ": cannot create: " + std::strerror(errno);
        return false;
    }
    const std::string text = key.ToHex() + "\n";
    const bool ok = ::fchmod(fd, 0600) == 0 &&
                    ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                    ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = ok && ::link(tmpl.c_str(), file.c_str()) == 0;
    const int linkErr = errno;
    ::unlink(tmpl.c_str());
    if (!ok) {
        error = file.string() + ": cannot write the new key";
        return false;
    }
    if (!linked && linkErr != EEXIST) {
        error = file.string() + ": cannot create: " + std::strerror(linkErr);
        return false;
    }
    return true;  // made now, or by someone else just before: either way it is there
}

}  // namespace

PrefsKey::~PrefsKey() {
    sodium_memzero(_bytes.data(), _bytes.size());
}

std::optional<PrefsKey> PrefsKey::FromHex(std::string_view hex) {
    hex = Trim(hex);
    if (hex.size() != 2 * Size) {
        return std::nullopt;
    }
    PrefsKey key;
    size_t len = 0;
    if (sodium_hex2bin(key._bytes.data(), Size, hex.data(), hex.size(), nullptr, &len, nullptr) != 0 ||
        len != Size) {
        return std::nullopt;
    }
    return key;
}

PrefsKey PrefsKey::Random() {
    // Idempotent; Load has already checked that it succeeds.
    if (sodium_init() < 0) {
        log::Error("preferences: libsodium could not start");
    }
    PrefsKey key;
    randombytes_buf(key._bytes.data(), Size);
    return key;
}

std::string PrefsKey::ToHex() const {
    std::string hex(2 * Size + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), _bytes.data(), Size);
    hex.pop_back();
    return hex;
}

std::optional<PrefsKey> PrefsKey::Load(const fs::path& dataDir, std::string& error, std::string& warning) {
    if (sodium_init() < 0) {
        error = "libsodium could not start";
        return std::nullopt;
    }
    if (const char* setting = std::getenv(Setting); setting && *setting) {
        if (auto key = FromHex(setting)) {
            return key;
        }
        warning = std::string(Setting) + " is not 64 hex digits; using the key file instead";
    }
    if (!DataDirectory::Ensure(dataDir, error)) {
        return std::nullopt;
    }
    const fs::path file = dataDir / "prefs.key";
    std::error_code ec;
    if (!fs::exists(file, ec) && !CreateKeyFile(file, Random(), error)) {
        return std::nullopt;
    }

    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = file.string() + ": cannot open: " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) {
        // Someone loosened it; the key is only as secret as the file.
        ::fchmod(fd, 0600);
        if (!warning.empty()) {
            warning += "; ";
        }
        warning += file.string() + " was readable by others; now owner-only";
    }
    ::close(fd);
    std::string text;
    if (!SafeFile::Read(file, text, error)) {
        return std::nullopt;
    }
    auto key = FromHex(text);
    sodium_memzero(text.data(), text.size());
    // A damaged key file is never replaced: values sealed with the old key would be lost.
    if (!key) {
        error = file.string() + " does not hold a key (64 hex digits); it is left as it is";
    }
    return key;
}

}  // namespace engine
