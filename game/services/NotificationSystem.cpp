/*
 * Passes reminders to the notification service of the current world. With no current world,
 * sending and cancelling do nothing. RenewReminders builds on both: it cancels first, then
 * schedules three texts under one title.
 */
#include "game/services/NotificationSystem.h"

#include "engine/core/World.h"
#include "engine/platform/Notifications.h"
#include "game/host/Terms.h"

namespace {

constexpr const char* SmallIcon = "icon_knife";
constexpr const char* LargeIcon = "icon_app";
constexpr engine::Color KnifeTint{0.0f, 0.6f, 1.0f, 1.0f};

engine::Notifications* CurrentNotifications() {
    // Looked up on each call and not kept, since the single instance is not tied to one world.
    engine::World* world = engine::World::CurrentOrNull();
    return world ? &world->Get<engine::Notifications>() : nullptr;
}

}  // namespace

NotificationSystem& NotificationSystem::Instance() {
    static NotificationSystem instance;
    return instance;
}

void NotificationSystem::SendNotification(const std::string& title, const std::string& text,
                                          std::chrono::duration<double> time) {
    if (engine::Notifications* notifications = CurrentNotifications()) {
        notifications->Schedule({title, text, time, SmallIcon, LargeIcon, KnifeTint});
    }
}

void NotificationSystem::CancelAll() {
    if (engine::Notifications* notifications = CurrentNotifications()) {
        notifications->CancelAll();
    }
}

void NotificationSystem::RenewReminders() {
    using Days = std::chrono::duration<double, std::ratio<86400>>;
    // Without this, each renewal would add three more reminders to those still waiting.
    CancelAll();
    const std::string title = Terms::Get(Terms::NotificationTitle);
    // Days(1) becomes 86400 s on the way into SendNotification, and Days(7) becomes 604800 s.
    SendNotification(title, Terms::Get(Terms::NotificationText_1Day), Days(1));
    SendNotification(title, Terms::Get(Terms::NotificationText_2Day), Days(2));
    SendNotification(title, Terms::Get(Terms::NotificationText_7Day), Days(7));
}
