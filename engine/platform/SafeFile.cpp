#include "engine/platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {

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
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool SafeFile::WriteAtomically(const fs::path& file, std::string_view content, std::string& error,
                               unsigned mode) {
    const fs::path dir = file.parent_path();
    std::string tmpl = (dir / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Errno(tmpl, "cannot create temporary file");
        return false;
    }
    const fs::path tmp = tmpl;
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
    if (!ok) {
        error = Errno(tmp, "cannot write");
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Errno(tmp, "cannot close");
    }
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = Errno(file, "cannot replace");
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    SyncDirectory(dir);
    return true;
}

bool SafeFile::Read(const fs::path& file, std::string& content, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = file.string() + ": not a regular file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = Errno(file, "cannot open");
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = Errno(file, "cannot read");
        return false;
    }
    content = std::move(ss).str();
    return true;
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
        if ((errno == EPERM || errno == ENOTSUP || errno == EXDEV) && !fs::exists(target) &&
            ::rename(file.c_str(), target.c_str()) == 0) {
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
