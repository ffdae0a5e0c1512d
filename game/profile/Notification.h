#pragma once
// One local notification as the game schedules it: its title, its text and when it is shown.
#include "game/core/DateTime.h"
#include "game/core/TimeSpan.h"

#include <string>

namespace game {

struct Notification {
    Notification(DateTime fireDate, std::string title, std::string message)
        : title(std::move(title)), message(std::move(message)), fireDate(fireDate) {}

    std::string title;
    std::string message;
    DateTime fireDate;

    // How long from the server time (TimeWatcher) until it is shown. Both are read as universal time:
    // a fire date in local time is the same moment as the server's universal one.
    TimeSpan GetNotificationDateTimeSpan() const;
};

} // namespace game
