/*
 * Runs a D-Bus notification service on a thread of its own and keeps a record of the calls it
 * receives. The constructor starts the thread and waits; Run connects to the bus, registers the
 * object, asks for the name and enters a GLib main loop, whose callbacks report success or failure
 * through Finish. From then on Call handles requests on that thread and stores them under the lock
 * that Notified and Closed take to copy them out. The destructor makes the loop quit and joins the
 * thread, after Run has released what it set up in reverse order.
 */
#include "tests/support/NotificationServer.h"

#include <condition_variable>
#include <gio/gio.h>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace engine::test {
namespace {

// Used both as the bus name and as the interface name of the signal sent from Call, so it must
// match the interface name in the XML below.
constexpr const char* NAME = "org.freedesktop.Notifications";
constexpr const char* PATH = "/org/freedesktop/Notifications";
// GDBus checks incoming calls and replies against this description, so a change to an argument
// here needs the same change in the format strings in Call.
constexpr const char* INTERFACE_XML = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" name="app_name" direction="in"/>
      <arg type="u" name="replaces_id" direction="in"/>
      <arg type="s" name="app_icon" direction="in"/>
      <arg type="s" name="summary" direction="in"/>
      <arg type="s" name="body" direction="in"/>
      <arg type="as" name="actions" direction="in"/>
      <arg type="a{sv}" name="hints" direction="in"/>
      <arg type="i" name="expire_timeout" direction="in"/>
      <arg type="u" name="id" direction="out"/>
    </method>
    <method name="CloseNotification">
      <arg type="u" name="id" direction="in"/>
    </method>
    <method name="GetCapabilities">
      <arg type="as" name="capabilities" direction="out"/>
    </method>
    <method name="GetServerInformation">
      <arg type="s" name="name" direction="out"/>
      <arg type="s" name="vendor" direction="out"/>
      <arg type="s" name="version" direction="out"/>
      <arg type="s" name="spec_version" direction="out"/>
    </method>
    <signal name="NotificationClosed">
      <arg type="u" name="id"/>
      <arg type="u" name="reason"/>
    </signal>
  </interface>
</node>)";
// The reason NotificationClosed gives for a CloseNotification call.
constexpr guint32 CLOSED_BY_CALL = 3;

} // namespace

struct NotificationServer::Impl {
    std::string address;
    Mode mode;

    // Guards ready, failure, notified, closed and lastId, which are shared between the service's
    // thread and the test's.
    mutable std::mutex lock;
    std::condition_variable changed;
    bool ready = false;
    std::string failure;
    std::vector<Received> notified;
    std::vector<std::uint32_t> closed;
    std::uint32_t lastId = 0;

    // Owned by the service's thread.
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    std::vector<GDBusMethodInvocation*> unanswered;
    std::thread thread;

    // Wakes the constructor with the outcome; an empty error means the name is owned. Failure is
    // set before ready under one lock, so the waiter cannot see ready without its message.
    void Finish(std::string error) {
        std::lock_guard guard(lock);
        failure = std::move(error);
        ready = true;
        changed.notify_all();
    }

    void Call(GDBusConnection* connection, const gchar* method, GVariant* parameters,
              GDBusMethodInvocation* invocation) {
        // Checked before the method name, so a silent service holds back GetCapabilities and the
        // rest as well as Notify, and records nothing. The list needs no lock because Call and the
        // clean-up in Run share a thread.
        if (mode == Mode::Silent) {
            // Held without an answer until the service stops (the handler owns the invocation).
            unanswered.push_back(invocation);
            return;
        }
        const std::string name = method;
        if (name == "Notify") {
            const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
            guint32 replaces = 0;
            gint32 expire = 0;
            GVariantIter* actions = nullptr;
            GVariant* hints = nullptr;
            // "&s" lends pointers into parameters, which Received copies into strings below. "as"
            // allocates an iterator and "@a{sv}" hands over a reference, so those two are released
            // here.
            g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body,
                          &actions, &hints, &expire);
            Received received{0, app, summary, body, -1};
            guchar urgency = 0;
            // The lookup succeeds only for a hint stored as a byte; a missing one, or one of
            // another type, leaves urgency at -1.
            if (g_variant_lookup(hints, "urgency", "y", &urgency))
                received.urgency = urgency;
            g_variant_iter_free(actions);
            g_variant_unref(hints);
            {
                std::lock_guard guard(lock);
                // A replacement keeps the ID it names and does not advance the counter: two new
                // notifications get 1 and 2, then one replacing 2 gets 2 again, and the next new
                // one gets 3. The replacement is added as a further entry, and the earlier one
                // stays in the list.
                received.id = replaces != 0 ? replaces : ++lastId;
                notified.push_back(received);
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", received.id));
        } else if (name == "CloseNotification") {
            guint32 id = 0;
            g_variant_get(parameters, "(u)", &id);
            {
                std::lock_guard guard(lock);
                closed.push_back(id);
            }
            // A null value replies with an empty tuple, as the method has no output. The signal
            // follows the reply and, with no destination, is broadcast; the ID is not compared
            // with those given out, so an unknown one is recorded and announced too.
            g_dbus_method_invocation_return_value(invocation, nullptr);
            g_dbus_connection_emit_signal(connection, nullptr, PATH, NAME, "NotificationClosed",
                                          g_variant_new("(uu)", id, CLOSED_BY_CALL), nullptr);
        } else if (name == "GetCapabilities") {
            const gchar* capabilities[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(^as)", const_cast<gchar**>(capabilities)));
        } else if (name == "GetServerInformation") {
            g_dbus_method_invocation_return_value(
                invocation,
                g_variant_new("(ssss)", "edgewise-test-notifications", "Edgewise tests", "1.0", "1.2"));
        } else {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                                       method);
        }
    }

    void Run() {
        context = g_main_context_new();
        // GDBus delivers method calls and name callbacks to the context that is the thread's
        // default at registration. Without this they would go to the global context instead of the
        // loop run below.
        g_main_context_push_thread_default(context);
        loop = g_main_loop_new(context, FALSE);
        GError* error = nullptr;
        // A private connection, not the process's shared one, so closing it at the end does not
        // cut off the code under test. The message bus flag makes GDBus register with the bus,
        // which owning a name requires.
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        GDBusNodeInfo* node = connection ? g_dbus_node_info_new_for_xml(INTERFACE_XML, &error) : nullptr;
        guint object = 0;
        if (node) {
            static const GDBusInterfaceVTable vtable{
                [](GDBusConnection* c, const gchar*, const gchar*, const gchar*, const gchar* method,
                   GVariant* parameters, GDBusMethodInvocation* invocation,
                   gpointer self) { static_cast<Impl*>(self)->Call(c, method, parameters, invocation); },
                nullptr,
                nullptr,
                {}};
            // Registered before the name is requested, so whoever sees the name appear finds an
            // object that answers. Zero means failure and leads to the Finish call below with the
            // error's message.
            object = g_dbus_connection_register_object(connection, PATH, node->interfaces[0], &vtable, this,
                                                       nullptr, &error);
        }
        guint owner = 0;
        if (object != 0) {
            // Without DO_NOT_QUEUE a taken name would leave this request waiting in line, and the
            // constructor waiting with it. Both callbacks run from the loop started next.
            owner = g_bus_own_name_on_connection(
                connection, NAME, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                [](GDBusConnection*, const gchar*, gpointer self) { static_cast<Impl*>(self)->Finish(""); },
                [](GDBusConnection*, const gchar*, gpointer self) {
                    static_cast<Impl*>(self)->Finish("the name is taken");
                },
                this, nullptr);
            g_main_loop_run(loop);
        } else {
            Finish(std::string("NotificationServer: ") + (error ? error->message : "cannot start"));
        }
        if (error)
            g_error_free(error);
        // Answers the calls held in silent mode while the connection is still open, which ends the
        // wait of their callers. Returning the error also gives up each invocation.
        for (GDBusMethodInvocation* invocation : unanswered) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.NoReply",
                                                       "stopped");
        }
        unanswered.clear();
        if (owner != 0)
            g_bus_unown_name(owner);
        if (object != 0)
            g_dbus_connection_unregister_object(connection, object);
        if (node)
            g_dbus_node_info_unref(node);
        if (connection) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        g_main_context_pop_thread_default(context);
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }
};

NotificationServer::NotificationServer(const std::string& busAddress, Mode mode)
    : _impl(std::make_unique<Impl>()) {
    // Address and mode are set before the thread exists, so it can read them without the lock.
    _impl->address = busAddress;
    _impl->mode = mode;
    _impl->thread = std::thread([impl = _impl.get()] { impl->Run(); });
    std::unique_lock guard(_impl->lock);
    // The predicate covers a Finish that ran before this wait began, as well as spurious wake-ups.
    _impl->changed.wait(guard, [&] { return _impl->ready; });
    if (!_impl->failure.empty()) {
        const std::string failure = _impl->failure;
        guard.unlock();
        if (_impl->loop)
            g_main_loop_quit(_impl->loop);
        // Joined before the throw because the destructor does not run for a constructor that
        // throws, and destroying a joinable std::thread terminates the process.
        _impl->thread.join();
        throw std::runtime_error(failure);
    }
}

NotificationServer::~NotificationServer() {
    // Hands the quit to the service's thread, where it runs between callbacks, so a call in
    // progress completes first.
    g_main_context_invoke(
        _impl->context,
        [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        _impl->loop);
    _impl->thread.join();
}

std::vector<NotificationServer::Received> NotificationServer::Notified() const {
    // The copy is made under the lock, so later calls do not change what the test holds.
    std::lock_guard guard(_impl->lock);
    return _impl->notified;
}

std::vector<std::uint32_t> NotificationServer::Closed() const {
    std::lock_guard guard(_impl->lock);
    return _impl->closed;
}

} // namespace engine::test
