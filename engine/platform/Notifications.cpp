#include "engine/platform/Notifications.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <iterator>
#include <libnotify/notify.h>
#include <utility>

namespace engine::platform {
namespace {

constexpr const char* SERVICE_NAME = "org.freedesktop.Notifications";
constexpr const char* SERVICE_PATH = "/org/freedesktop/Notifications";

std::string TakeMessage(GError* error) {
    std::string message = error ? error->message : "no reason given";
    if (error)
        g_error_free(error);
    return message;
}

// The session bus, asked on a main context of its own so that the wait is bounded: connecting runs on
// a worker thread and may hang on a bus that accepts but never answers.
struct BusAnswer {
    GDBusConnection* connection = nullptr;
    GError* error = nullptr;
    bool done = false;
    bool timedOut = false;
};

GDBusConnection* ConnectToSessionBus(std::string& why) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    auto* answer = new BusAnswer;
    g_bus_get(
        G_BUS_TYPE_SESSION, nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
            auto* a = static_cast<BusAnswer*>(data);
            a->connection = g_bus_get_finish(result, &a->error);
            a->done = true;
        },
        answer);
    GSource* timer = g_timeout_source_new(Notifications::CALL_TIMEOUT_MS);
    g_source_set_callback(
        timer,
        [](gpointer data) -> gboolean {
            static_cast<BusAnswer*>(data)->timedOut = true;
            return G_SOURCE_REMOVE;
        },
        answer, nullptr);
    g_source_attach(timer, context);
    while (!answer->done && !answer->timedOut)
        g_main_context_iteration(context, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
    g_main_context_pop_thread_default(context);
    if (!answer->done) {
        // The connection may still come; its answer would land in this context, which nothing runs
        // again, so both are left to it.
        why = "the session bus does not answer";
        return nullptr;
    }
    GDBusConnection* connection = answer->connection;
    if (!connection)
        why = TakeMessage(answer->error);
    delete answer;
    g_main_context_unref(context);
    return connection;
}

// The desktop side: the bus connection (the process's shared session bus, which libnotify uses too)
// and the notifications shown since the last CancelAll.
class DesktopService {
public:
    bool Start(std::string& why) {
        _connection = ConnectToSessionBus(why);
        if (!_connection)
            return false;
        // The shared connection would end the whole process when the bus goes away.
        g_dbus_connection_set_exit_on_close(_connection, FALSE);
        std::string server;
        if (!Answers(why, &server))
            return false;
        notify_init(Notifications::APP_NAME);
        Log::Info("Notifications: shown by {}", server);
        return true;
    }

    // A call with a bounded wait, made before libnotify's own calls, which wait up to 25 s each.
    bool Answers(std::string& why, std::string* server = nullptr) {
        GError* error = nullptr;
        GVariant* info = g_dbus_connection_call_sync(_connection, SERVICE_NAME, SERVICE_PATH, SERVICE_NAME,
                                                     "GetServerInformation", nullptr,
                                                     G_VARIANT_TYPE("(ssss)"), G_DBUS_CALL_FLAGS_NONE,
                                                     Notifications::CALL_TIMEOUT_MS, nullptr, &error);
        if (!info) {
            why = TakeMessage(error);
            return false;
        }
        if (server) {
            const gchar* name = nullptr;
            const gchar* vendor = nullptr;
            const gchar* version = nullptr;
            const gchar* specVersion = nullptr;
            g_variant_get(info, "(&s&s&s&s)", &name, &vendor, &version, &specVersion);
            *server = fmt::format("{} {} ({})", name, version, vendor);
        }
        g_variant_unref(info);
        return true;
    }

    bool Show(const ScheduledNotification& notification, NotificationImportance importance,
              std::string& why) {
        NotifyNotification* shown =
            notify_notification_new(notification.title.c_str(), notification.text.c_str(), nullptr);
        // The desktop has urgencies, not importances: only a critical one would stay until dismissed.
        notify_notification_set_urgency(
            shown, importance == NotificationImportance::Low ? NOTIFY_URGENCY_LOW : NOTIFY_URGENCY_NORMAL);
        GError* error = nullptr;
        if (!notify_notification_show(shown, &error)) {
            why = TakeMessage(error);
            g_object_unref(shown);
            return false;
        }
        _shown.push_back(shown);
        return true;
    }

    void CloseShown() {
        Dispatch();
        for (NotifyNotification* shown : _shown) {
            // One the player or the desktop closed already needs nothing; a close that fails (the
            // notification expired meanwhile) changes nothing either.
            if (notify_notification_get_closed_reason(shown) == -1)
                notify_notification_close(shown, nullptr);
            g_object_unref(shown);
        }
        _shown.clear();
    }

    bool HasShown() const { return !_shown.empty(); }

    // libnotify hears of closed notifications through signals queued on the default main context, which
    // nothing else in the game runs.
    void Dispatch() {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }

    void Stop() {
        for (NotifyNotification* shown : _shown)
            g_object_unref(shown);
        _shown.clear();
        if (notify_is_initted())
            notify_uninit();
        // Signals and replies still queued hold the connection.
        Dispatch();
        if (_connection) {
            g_object_unref(_connection);
            _connection = nullptr;
        }
    }

private:
    GDBusConnection* _connection = nullptr;
    std::vector<NotifyNotification*> _shown;
};

struct NotificationsState {
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    std::vector<DeliveredNotification> delivered;
    Notifications::ServiceState service = Notifications::ServiceState::NotTried;
    DesktopService desktop;
};

NotificationsState& GetNotificationsState() {
    static NotificationsState state;
    return state;
}

void GiveUp(NotificationsState& s, const std::string& why) {
    s.service = Notifications::ServiceState::Unavailable;
    s.desktop.Stop();
    Log::Warning("Notifications: no notification service answers ({}); notifications are not shown", why);
}

// Before each batch of libnotify calls: reach the service the first time, and check later that it
// still answers.
bool Reachable(NotificationsState& s) {
    std::string why;
    switch (s.service) {
    case Notifications::ServiceState::NotTried:
        if (s.desktop.Start(why)) {
            s.service = Notifications::ServiceState::Available;
            return true;
        }
        break;
    case Notifications::ServiceState::Available:
        if (s.desktop.Answers(why))
            return true;
        break;
    case Notifications::ServiceState::Unavailable:
        return false;
    }
    GiveUp(s, why);
    return false;
}

NotificationImportance ImportanceOf(const std::string& channelId) {
    const NotificationChannel* channel = Notifications::FindChannel(channelId);
    return channel ? channel->importance : NotificationImportance::Default;
}

} // namespace

void Notifications::RegisterChannel(NotificationChannel channel) {
    auto& channels = GetNotificationsState().channels;
    auto same =
        std::find_if(channels.begin(), channels.end(), [&](const auto& c) { return c.id == channel.id; });
    if (same != channels.end())
        *same = std::move(channel);
    else
        channels.push_back(std::move(channel));
}

const NotificationChannel* Notifications::FindChannel(std::string_view id) {
    const auto& channels = GetNotificationsState().channels;
    auto found = std::find_if(channels.begin(), channels.end(), [&](const auto& c) { return c.id == id; });
    return found == channels.end() ? nullptr : &*found;
}

bool Notifications::Schedule(ScheduledNotification notification) {
    if (!FindChannel(notification.channelId)) {
        Log::Error("Notifications: \"{}\" refused: no channel \"{}\" is registered", notification.title,
                   notification.channelId);
        return false;
    }
    GetNotificationsState().scheduled.push_back(std::move(notification));
    return true;
}

void Notifications::CancelAll() {
    NotificationsState& s = GetNotificationsState();
    s.scheduled.clear();
    if (s.desktop.HasShown() && Reachable(s))
        s.desktop.CloseShown();
}

const std::vector<ScheduledNotification>& Notifications::Scheduled() {
    return GetNotificationsState().scheduled;
}

std::size_t Notifications::DeliverDue(TimePoint now) {
    NotificationsState& s = GetNotificationsState();
    auto waiting = std::stable_partition(s.scheduled.begin(), s.scheduled.end(),
                                         [&](const ScheduledNotification& n) { return n.fireTime <= now; });
    std::vector<ScheduledNotification> due(std::make_move_iterator(s.scheduled.begin()),
                                           std::make_move_iterator(waiting));
    s.scheduled.erase(s.scheduled.begin(), waiting);
    if (due.empty()) {
        if (s.service == ServiceState::Available)
            s.desktop.Dispatch();
        return 0;
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
    Reachable(s);
    for (ScheduledNotification& notification : due) {
        bool shown = false;
        if (s.service == ServiceState::Available) {
            std::string why;
            shown = s.desktop.Show(notification, ImportanceOf(notification.channelId), why);
            if (!shown)
                GiveUp(s, why);
        }
        Log::Info("Notifications: \"{}\" delivered{}", notification.title, shown ? "" : ", not shown");
        s.delivered.push_back({std::move(notification), now, shown});
    }
    return due.size();
}

const std::vector<DeliveredNotification>& Notifications::Delivered() {
    return GetNotificationsState().delivered;
}

Notifications::ServiceState Notifications::GetServiceState() {
    return GetNotificationsState().service;
}

void Notifications::ResetState() {
    NotificationsState& s = GetNotificationsState();
    s.desktop.Stop();
    s.channels.clear();
    s.scheduled.clear();
    s.delivered.clear();
    s.service = ServiceState::NotTried;
}

} // namespace engine::platform
