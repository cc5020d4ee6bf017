#pragma once
// The platform's local-notification service. Notifications outlive the game: they stay
// scheduled until delivered or cancelled. A phone port supplies its own implementation.

#include <vector>

#include "engine/platform/LocalNotification.h"

namespace engine {

class NotificationService {
  public:
    virtual ~NotificationService() = default;
    /// Schedules one notification; returns its id.
    virtual int Schedule(const NotificationRequest& request) = 0;
    /// Cancels every notification scheduled and not yet delivered.
    virtual void CancelAll() = 0;
    /// Not yet delivered, soonest first.
    virtual std::vector<LocalNotification> Pending() = 0;
};

}  // namespace engine
