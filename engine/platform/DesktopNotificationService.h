#pragma once
// Desktop stand-in for local notifications: the schedule lives in notifications.json in the
// data directory, so it survives restarts; entries whose time has passed count as delivered
// and leave the list. Nothing is shown on the desktop.

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/platform/NotificationService.h"

namespace engine {

class DesktopNotificationService : public NotificationService {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    /// Loads the schedule kept in `dataDir`; `now` is the wall clock (injectable for tests).
    explicit DesktopNotificationService(std::filesystem::path dataDir, Clock now = {});

    int Schedule(const NotificationRequest& request) override;
    void CancelAll() override;
    std::vector<LocalNotification> Pending() override;

    const std::filesystem::path& file() const { return _file; }

  private:
    void Load();
    bool Persist();
    void DropDelivered();

    std::filesystem::path _dir, _file;
    Clock _now;
    std::vector<LocalNotification> _pending;  // soonest first
    int _nextId = 1;
    bool _writable = true;  // false when a file we could not read must not be replaced
};

}  // namespace engine
