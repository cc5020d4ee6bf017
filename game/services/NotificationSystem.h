#pragma once
// Reminder notifications that call a lapsed player back: a thin wrapper over the world's local
// notification service. Holds no state of its own, so one instance serves every world.

#include <chrono>
#include <string>

class NotificationSystem {
  public:
    /// The single instance, made on first use.
    static NotificationSystem& Instance();

    void Initialize() {}
    /// Schedules one notification `time` from now (wall clock) with the app's icon and the
    /// knife icon tinted (0, 0.6, 1).
    void SendNotification(const std::string& title, const std::string& text,
                          std::chrono::duration<double> time);
    /// Cancels every reminder scheduled and not yet delivered.
    void CancelAll();
    /// Cancels and schedules the three reminders (1, 2 and 7 days from now) anew.
    void RenewReminders();

  private:
    NotificationSystem() = default;
};
