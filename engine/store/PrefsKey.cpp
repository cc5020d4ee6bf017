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

// Reads a little from `fd` (a key file is 65 bytes).
bool ReadSmall(int fd, std::string& out) {
    char buf[256];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came; it is simply tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        // Overlong content ends the loop as a success with at most 4352 bytes (4096 plus one
        // buffer), leaving FromHex to judge it.
        if (n == 0 || out.size() > 4096) {
            sodium_memzero(buf, sizeof buf);
            return true;
        }
        out.append(buf, static_cast<size_t>(n));
    }
}

}  // namespace

PrefsKey::~PrefsKey() {
    // sodium_memzero is not optimized away as a plain memset before destruction could be. Each
    // copy of a key wipes its own bytes.
    sodium_memzero(_bytes.data(), _bytes.size());
}

std::optional<PrefsKey> PrefsKey::FromHex(std::string_view hex) {
    hex = Trim(hex);
    // A key file holds 64 digits and a newline, 65 bytes; trimming brings it back to 64.
    if (hex.size() != 2 * Size) {
        return std::nullopt;
    }
    PrefsKey key;
    size_t len = 0;
    // With no ignore set and no end pointer, one character that is not a hex digit makes the whole
    // call fail.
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
    // sodium_bin2hex also writes a terminating zero, so the buffer needs 65 characters; pop_back
    // then removes it.
    std::string hex(2 * Size + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), _bytes.data(), Size);
    hex.pop_back();
    return hex;
}

std::optional<PrefsKey> PrefsKey::Load(const fs::path& dataDir, std::string& error, std::string& warning,
                                       bool* made) {
    if (made) {
        *made = false;
    }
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
    const fs::path file = File(dataDir);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) {
        bool createdNow = false;
        const PrefsKey fresh = Random();
        std::string hex = fresh.ToHex() + "\n";
        // Never replaces a key that appeared meanwhile: values sealed with it would be lost.
        const bool ok = SafeFile::CreateOnce(file, hex, createdNow, error);
        sodium_memzero(hex.data(), hex.size());
        if (made) {
            *made = createdNow;
        }
        if (!ok) {
            return std::nullopt;
        }
    }

    // Non-blocking: a pipe under the key's name must not hang the game.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // O_NOFOLLOW says "too many levels of symbolic links", which is not the reason.
        error = errno == ELOOP ? file.string() +
                                     " is a symbolic link; the key is read only from a regular file, and the "
                                     "link is left as it is"
                               : file.string() + ": cannot open: " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = file.string() + " is not a regular file; it is left as it is";
        return std::nullopt;
    }
    if ((st.st_mode & 077) != 0) {
        // Someone loosened it; the key is only as secret as the file.
        ::fchmod(fd, 0600);
        if (!warning.empty()) {
            warning += "; ";
        }
        warning += file.string() + " was readable by others; now owner-only";
    }
    std::string text;
    const bool read = ReadSmall(fd, text);
    ::close(fd);
    if (!read) {
        error = file.string() + ": cannot read: " + std::strerror(errno);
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
