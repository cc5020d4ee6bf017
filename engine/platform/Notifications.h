#pragma once
// The world's local-notification service: the desktop one (schedule kept in the data
// directory) unless a platform front installs its own.

#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/platform/NotificationService.h"

namespace engine {

class World;

class Notifications : public WorldSystem {
  public:
    explicit Notifications(World& world);

    NotificationService& service();
    /// Replaces the service (phone ports, tests); null restores the desktop one.
    void SetService(std::unique_ptr<NotificationService> service) { _service = std::move(service); }

    int Schedule(const NotificationRequest& request) { return service().Schedule(request); }
    void CancelAll() { service().CancelAll(); }
    std::vector<LocalNotification> Pending() { return service().Pending(); }

  private:
    World& _world;
    std::unique_ptr<NotificationService> _service;  // made on first use
};

}  // namespace engine
