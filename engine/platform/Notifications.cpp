/*
 * Creates the desktop notification service on first use, in the world's data directory, unless
 * another service has been installed by then.
 */
#include "engine/platform/Notifications.h"

#include "engine/platform/DataDirectory.h"
#include "engine/platform/DesktopNotificationService.h"

namespace engine {

Notifications::Notifications(World& world) : _world(world) {}

NotificationService& Notifications::service() {
    if (!_service) {
        _service = std::make_unique<DesktopNotificationService>(DataDirectory::For(_world));
    }
    return *_service;
}

}  // namespace engine
