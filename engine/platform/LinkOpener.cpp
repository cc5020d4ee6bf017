#include "engine/platform/LinkOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/World.h"

extern char** environ;

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// What a log line may show of a refused address: no control characters reach the log.
std::string Printable(std::string_view url) {
    std::string out;
    for (const unsigned char c : url.substr(0, 200)) {
        if (c < 0x20 || c == 0x7f) {
            out += '?';
        } else {
            out += static_cast<char>(c);
        }
    }
    if (url.size() > 200) {
        out += "...";
    }
    return out;
}

constexpr size_t MaxUrlLength = 8192;

#ifdef __EMSCRIPTEN__
// 1 when the page took it; under Node there is no window and nothing opens.
// clang-format off
EM_JS(int, OpenInBrowser, (const char* url, int length), {
    const scope = typeof window != 'undefined' ? window : globalThis;
    if (typeof scope.open != 'function') return 0;
    scope.open(UTF8ToString(url, length), '_blank', 'noopener');
    return 1;
});
// clang-format on
#endif

}  // namespace

LinkOpener::LinkOpener(World& /*world*/) {}

LinkOpener::~LinkOpener() {
    ReapFinished();
    if (_children.empty()) {
        return;
    }
    // A browser may run for hours: wait for the rest off the main thread so none stays a zombie.
    std::thread([children = _children] {
        for (const pid_t pid : children) {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }).detach();
}

bool LinkOpener::IsOpenable(std::string_view url) {
    if (url.empty() || url.size() > MaxUrlLength) {
        return false;
    }
    for (const unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) {
            return false;  // control characters and spaces
        }
    }
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    // A host must follow: "http:///path", "http://?q" and "http://" name none.
    if (rest >= url.size()) {
        return false;
    }
    const char first = url[rest];
    return first != '/' && first != '?' && first != '#' && first != '\\' && first != '@' && first != ':';
}

bool LinkOpener::Open(std::string_view url) {
    ReapFinished();
    if (!IsOpenable(url)) {
        log::Warn("OpenURL: refused \"{}\" (only http and https addresses open)", Printable(url));
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The page opens it in a new tab; the address passes as a string, never as code.
    const int opened = OpenInBrowser(url.data(), static_cast<int>(url.size()));
    if (!opened) {
        log::Warn("OpenURL: no browser window to open links in");
    }
    return opened != 0;
#else
    if (_command.empty() || _command.front().empty()) {
        log::Warn("OpenURL: no opener program set");
        return false;
    }
    std::vector<std::string> args = _command;
    args.emplace_back(url);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The opener reads nothing from the game's terminal, gets default signal handling and
    // its own process group (a Ctrl-C meant for the game does not close the browser).
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        log::Warn("OpenURL: cannot start {}: {}", _command.front(), std::strerror(rc));
        return false;
    }
    _children.push_back(pid);
    return true;
#endif
}

bool LinkOpener::OpenURL(std::string_view url) {
    return World::Current().Get<LinkOpener>().Open(url);
}

void LinkOpener::ReapFinished() {
    std::erase_if(_children, [](pid_t pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        // ECHILD: someone else reaped it (SIGCHLD ignored); either way it is gone.
        return r == pid || (r < 0 && errno != EINTR);
    });
}

void LinkOpener::WaitForOpeners() {
    for (const pid_t pid : _children) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    _children.clear();
}

void LinkOpener::OnPhase(FramePhase phase) {
    if (phase == FramePhase::EndOfFrame && !_children.empty()) {
        ReapFinished();
    }
}

}  // namespace engine
