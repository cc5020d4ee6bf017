#pragma once
// Outside links: opens http and https addresses with the system's opener (xdg-open), started
// with an argument vector (never through a shell) and not waited for. Everything else is refused.

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "engine/core/WorldSystem.h"

namespace engine {

class World;

class LinkOpener : public WorldSystem {
  public:
    explicit LinkOpener(World& world);
    ~LinkOpener() override;

    /// True for an absolute http/https address with a host and no control or space characters.
    static bool IsOpenable(std::string_view url);

    /// Starts the opener with `url` as its last argument; false (with a warning) when the
    /// address is refused or the opener cannot start. Returns at once.
    bool Open(std::string_view url);
    /// The current world's opener (game code: links from buttons).
    static bool OpenURL(std::string_view url);

    /// Program and leading arguments; the URL is appended. Default {"xdg-open"} (PATH lookup).
    void SetOpenerCommand(std::vector<std::string> command) { _command = std::move(command); }
    const std::vector<std::string>& openerCommand() const { return _command; }

    /// Blocks until every opener started so far has exited (tests, orderly shutdown).
    void WaitForOpeners();
    void OnPhase(FramePhase phase) override;

  private:
    void ReapFinished();

    std::vector<std::string> _command{"xdg-open"};
    std::vector<pid_t> _children;  // started, not yet reaped
};

}  // namespace engine
