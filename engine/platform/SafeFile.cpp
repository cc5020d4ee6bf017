#include "engine/platform/SafeFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Reads errno at the time of the call, so it has to run before another system call can change the
// value.
std::string Errno(const fs::path& p, const char* what) {
    return p.string() + ": " + what + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // write may accept only part of the data; the loop goes on with what remains.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Syncing the directory makes a new or changed name last through a power loss, not just the file's
// data. This is best effort: a failure is not reported. An empty path means the working directory.
void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    ::fsync(fd);
    ::close(fd);
}

// OpenTemporary and SweepTemporaries both build names from this prefix, so a change here also
// changes which leftovers a sweep recognises.
std::string TemporaryPrefix(const fs::path& file) {
    return "." + file.filename().string() + ".tmp-";
}

// A temporary file of ours stays locked while it is written, so a sweep can tell a live
// writer's file from a dead one's: the lock ends with the process.
int OpenTemporary(const fs::path& file, fs::path& tmp, std::string& error) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string tmpl = (file.parent_path() / (TemporaryPrefix(file) + "XXXXXX")).string();
        const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
        if (fd < 0) {
            error = Errno(tmpl, "cannot create temporary file");
            return -1;
        }
        struct stat st {};
        // A sweep may lock and unlink the new file before this lock is obtained. The link count is
        // then 0, and data written to it would vanish on close.
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            tmp = tmpl;
            return fd;
        }
        ::close(fd);  // swept between its creation and the lock: take another name
    }
    error = file.string() + ": cannot keep a temporary file";
    return -1;
}

}  // namespace

bool SafeFile::WriteAtomically(const fs::path& file, std::string_view content, std::string& error,
                               unsigned mode) {
    const fs::path dir = file.parent_path();
    fs::path tmp;
    const int fd = OpenTemporary(file, tmp, error);
    if (fd < 0) {
        return false;
    }
    // The chain stops at the first failure, so errno still describes that step. The sync comes
    // before the rename so that the real name does not point to data not yet on disk. Setting the
    // mode on the descriptor bypasses the umask.
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
    if (!ok) {
        error = Errno(tmp, "cannot write");
    }
    // Renamed before the close, while the lock still says a writer is at work on it.
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = Errno(file, "cannot replace");
    }
    // After a successful rename the temporary name no longer exists, so only a failure needs the
    // clean-up.
    if (!ok) {
        ::unlink(tmp.c_str());
    }
    ::close(fd);  // the data is synced: a late close error loses nothing
    if (!ok) {
        return false;
    }
    SyncDirectory(dir);
    return true;
}

bool SafeFile::CreateOnce(const fs::path& file, std::string_view content, bool& made, std::string& error,
                          unsigned mode) {
    made = false;
#ifdef __EMSCRIPTEN__
    // No hard links in the browser's file system. Nothing else runs in the page to see the
    // file half written, and a crash loses what the next sync to IndexedDB would have taken.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) {
        if (errno == EEXIST) {
            return true;
        }
        error = Errno(file, "cannot create");
        return false;
    }
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    if (!written) {
        error = Errno(file, "cannot write");
        ::unlink(file.c_str());
    }
    ::close(fd);
    made = written;
    return written;
#else
    fs::path tmp;
    const int fd = OpenTemporary(file, tmp, error);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
    if (!ok) {
        error = Errno(tmp, "cannot write");
    }
    // Linked while still locked: a sweep never takes a file that is about to be published.
    const bool linked = ok && ::link(tmp.c_str(), file.c_str()) == 0;
    const int linkErr = errno;
    ::unlink(tmp.c_str());
    ::close(fd);
    if (!ok) {
        return false;
    }
    if (!linked && linkErr != EEXIST) {
        errno = linkErr;
        error = Errno(file, "cannot create");
        return false;
    }
    made = linked;
    if (linked) {
        SyncDirectory(file.parent_path());
    }
    return true;  // made now, or by someone else just before: either way it is there
#endif
}

int SafeFile::SweepTemporaries(const fs::path& file) {
    const std::string prefix = TemporaryPrefix(file);
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The six extra characters are those mkostemp fills in. For notifications.json the prefix
        // has 24 characters, so only names of 30 are considered.
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) {
            continue;
        }
        // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from hanging on a FIFO
        // that happens to have a matching name.
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat st {
        }, now{};
        // Taking the lock means no live writer holds it; the name must still be that file.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(it->path().c_str(), &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev &&
            ::unlink(it->path().c_str()) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

bool SafeFile::ReadState(const fs::path& file, std::string_view what, std::string_view fallback,
                         const std::function<std::string(const std::string&)>& parse) {
    // Every saved file is swept alike: a killed save of any of them leaves its temporary.
    SweepTemporaries(file);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) {
        return true;
    }
    std::string text, error;
    bool cut = false;
    if (!ReadCapped(file, text, cut, error)) {
        log::Warn("{}: {}; {}, the file is left as it is", what, error, fallback);
        return false;
    }
    std::string why;
    bool useless = false;
    try {
        why = parse(text);
    } catch (const std::exception& e) {
        why = e.what();
        useless = true;
    }
    if (cut) {
        // Only its start was read: the rest is kept aside with the whole file.
        why = "larger than " + DescribeSize(MaxStateBytes) + ", only its start is read" +
              (why.empty() ? "" : "; " + why);
    }
    if (why.empty()) {
        return true;
    }
    const std::string then = useless ? std::string(fallback) : std::string("the rest is read");
    const fs::path aside = MoveAside(file, error);
    if (aside.empty()) {
        log::Warn("{}: {} is damaged ({}) and {}; {}, without saving", what, file.string(), why, error, then);
        return false;
    }
    log::Warn("{}: {} is damaged ({}); kept as {}; {}", what, file.string(), why, aside.string(), then);
    return true;
}

bool SafeFile::Read(const fs::path& file, std::string& content, std::string& error) {
    bool cut = false;
    if (!ReadCapped(file, content, cut, error)) {
        return false;
    }
    if (cut) {
        error = file.string() + ": larger than " + DescribeSize(MaxStateBytes);
        content.clear();
        return false;
    }
    return true;
}

bool SafeFile::ReadCapped(const fs::path& file, std::string& content, bool& cut, std::string& error) {
    std::string why;
    cut = false;
    if (ReadRegularFile(file, MaxStateBytes, content, why)) {
        return true;
    }
    // Too large: its first MaxStateBytes, so whatever entries they hold can be kept.
    if (why.find("more than the") != std::string::npos) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0) {
            content.assign(MaxStateBytes, '\0');
            size_t got = 0;
            while (got < content.size()) {
                const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                if (n <= 0) {
                    break;
                }
                got += static_cast<size_t>(n);
            }
            ::close(fd);
            content.resize(got);
            cut = true;
            return true;
        }
    }
    error = file.string() + ": " + why;
    return false;
}

fs::path SafeFile::MoveAside(const fs::path& file, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = file.string() + ".corrupt-" + stamp;
    for (int i = 0; i < 1000; ++i) {
        fs::path target = i == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(i));
        // link + unlink instead of rename: never replaces an earlier corrupt copy.
        if (::link(file.c_str(), target.c_str()) == 0) {
            ::unlink(file.c_str());
            SyncDirectory(file.parent_path());
            return target;
        }
        if (errno == EEXIST) {
            continue;
        }
        // Some file systems have no hard links; the name is still checked just above.
        bool noLinks = errno == EPERM || errno == ENOTSUP || errno == EXDEV;
#ifdef __EMSCRIPTEN__
        noLinks = noLinks || errno == EMLINK;  // emscripten's answer to every link
#endif
        if (noLinks && !fs::exists(target) && ::rename(file.c_str(), target.c_str()) == 0) {
            SyncDirectory(file.parent_path());
            return target;
        }
        error = Errno(target, "cannot move aside");
        return {};
    }
    error = file.string() + ": too many corrupt copies already";
    return {};
}

}  // namespace engine
