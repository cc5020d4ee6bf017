#pragma once
// One scheduled local notification.

#include <chrono>
#include <string>

#include "engine/math/Color.h"

namespace engine {

struct LocalNotification {
    int id = 0;                                      ///< given by the service, unique per schedule
    std::string title;                               ///< UTF-8
    std::string text;                                ///< UTF-8
    std::string smallIcon;                           ///< icon resource name (status bar)
    std::string largeIcon;                           ///< icon resource name (the app's icon)
    Color tint = Color::White();                     ///< small icon tint
    std::chrono::system_clock::time_point fireTime;  ///< wall clock
};

/// What a caller asks for; the service turns the delay into a wall-clock time.
struct NotificationRequest {
    std::string title;
    std::string text;
    std::chrono::duration<double> delay{0};  ///< from now, wall clock (seconds)
    std::string smallIcon;
    std::string largeIcon;
    Color tint = Color::White();
};

}  // namespace engine
