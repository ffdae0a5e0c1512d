#pragma once
// Local notifications: channels, notifications scheduled for a moment, and their delivery to the
// desktop's notification service (org.freedesktop.Notifications on the session bus, through libnotify)
// once that moment has come.
//
// Nothing here runs by itself: the game calls DeliverDue with its own clock's time (while it is in the
// background), which shows everything due and takes it off the schedule. CancelAll empties the schedule
// and withdraws from the desktop what was shown since the last CancelAll.
//
// The service is reached lazily, at the first delivery: a bus or a service that does not answer within
// CALL_TIMEOUT_MS, or a delivery that fails, puts the service out of use for the rest of the run, with
// one warning in the log. Deliveries go on being recorded (Delivered), shown or not, so headless runs
// and machines without a desktop play on unchanged. Main thread only.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

enum class NotificationImportance { Low, Default, High };

struct NotificationChannel {
    std::string id;
    std::string name;
    NotificationImportance importance = NotificationImportance::Default;
    std::string description;
};

struct ScheduledNotification {
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
    std::string channelId;
};

struct DeliveredNotification {
    ScheduledNotification notification;
    // The time DeliverDue was given when it delivered this one.
    std::chrono::system_clock::time_point deliveredAt;
    // The notification service took it.
    bool shown = false;
};

class Notifications {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    enum class ServiceState { NotTried, Available, Unavailable };

    // The name the desktop shows as the sender.
    static constexpr const char* APP_NAME = "Edgewise";
    // The longest the game waits for the session bus or the service to answer when it first asks.
    static constexpr int CALL_TIMEOUT_MS = 1000;

    Notifications() = delete;

    // Adds the channel, or replaces the one with the same ID.
    static void RegisterChannel(NotificationChannel channel);
    // Null when no channel has that ID.
    static const NotificationChannel* FindChannel(std::string_view id);

    // Adds the notification to the schedule. One on a channel never registered is refused with an
    // error in the log; answers whether it was scheduled.
    static bool Schedule(ScheduledNotification notification);
    // Empties the schedule and closes the shown notifications that are still on the desktop.
    static void CancelAll();
    // What waits, in the order it was scheduled.
    static const std::vector<ScheduledNotification>& Scheduled();

    // Delivers every scheduled notification whose fire time is at or before `now`, earliest first, and
    // takes it off the schedule; answers how many.
    static std::size_t DeliverDue(TimePoint now);
    // Every delivery since the start (or the last ResetState), in order.
    static const std::vector<DeliveredNotification>& Delivered();

    static ServiceState GetServiceState();

    // Back to the start-up state: no channel, nothing scheduled or recorded, the service not yet asked.
    // The session bus itself is the process's: once libnotify has shown a notification it keeps that
    // connection for the life of the process, so a test that needs another bus runs in a process of
    // its own.
    static void ResetState();
};

} // namespace engine::platform
