/*
 * Loads a whole file into a string under a size cap. The file is opened once, and its type, its
 * size and its bytes all come from that one descriptor, so a path swapped midway can't mix two
 * files. The reported size only picks the first buffer and an early refusal; the read loop
 * enforces the cap itself.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Wording for a mode that has already failed the regular-file test.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory, not a regular file";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "a socket, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device, not a regular file";
    }
    return "not a regular file";
}

// Closes the descriptor on every return path. Copying is deleted because two owners would close
// the same number twice; a negative value, from a failed open, is left alone.
class Fd {
  public:
    explicit Fd(int fd) : _fd(fd) {}
    ~Fd() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return _fd; }

  private:
    int _fd;
};

}  // namespace

// Units are powers of 1024: 1536 gives "1.5 KB", and exactly 1048576 gives "1.0 MB".
std::string DescribeSize(std::size_t bytes) {
    char text[32];
    if (bytes < 1024) {
        std::snprintf(text, sizeof text, "%zu bytes", bytes);
    } else if (bytes < (1u << 20)) {
        std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1024.0);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    }
    return text;
}

bool ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& content,
                     std::string& why) {
    content.clear();
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer for ever.
    Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        why = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        why = std::string("cannot read: ") + std::strerror(errno);
        return false;
    }
    // Needed because a read-only open also succeeds on a directory or a FIFO.
    if (!S_ISREG(st.st_mode)) {
        why = KindOf(st.st_mode);
        return false;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size > maxBytes) {
        why = DescribeSize(size) + ", more than the " + DescribeSize(maxBytes) + " such a file may have";
        return false;
    }
    content.resize(size);
    std::size_t got = 0;
    // Read to one byte past the cap: a file that grows while it is read is still held to it.
    for (;;) {
        // A full buffer doesn't prove the end of the file, only a read of 0 does. A 10000-byte
        // file fills its buffer, grows it to 20000, reads 0 and is trimmed back; an empty file
        // starts with 4096.
        if (got == content.size()) {
            if (content.size() > maxBytes) {
                break;
            }
            content.resize(std::min(maxBytes + 1, std::max<std::size_t>(content.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd.get(), content.data() + got, content.size() - got);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply tried again.
            if (errno == EINTR) {
                continue;
            }
            why = std::string("cannot read: ") + std::strerror(errno);
            content.clear();
            return false;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) {
        why = "more than the " + DescribeSize(maxBytes) + " such a file may have";
        content.clear();
        return false;
    }
    // Cuts off the unused tail, also when the file shrank after its size was taken.
    content.resize(got);
    return true;
}

}  // namespace engine
