/*
 * Tests how notifications are scheduled, fall due, reach the desktop and are withdrawn. Time is an
 * argument: tests pass DeliverDue a moment counted from T0, so nothing waits for a real clock. The
 * schedule, the delivered list and the service state belong to the process, so the fixture clears
 * them around each test, and scenarios that deliver are lambdas handed to PassesInChildProcess.
 * Those scenarios talk to a private session bus with a recording server, or to a bus or service
 * that is absent, silent or gone.
 */
#include "engine/platform/Notifications.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/NotificationServer.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/ScopedEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

namespace engine::platform {
namespace {

using namespace std::chrono_literals;
using engine::test::NotificationServer;
using engine::test::PassesInChildProcess;
using engine::test::PrivateSessionBus;
using engine::test::ScopedEnv;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;

const Notifications::TimePoint T0 = std::chrono::system_clock::from_time_t(1'798'200'000);
// Just the beginning of the message; the test compares it with StartsWith and leaves the rest
// open.
const char* const NO_SERVICE_WARNING = "Notifications: no notification service answers";

std::vector<std::string> Titles(const std::vector<ScheduledNotification>& list) {
    std::vector<std::string> titles;
    for (const auto& n : list)
        titles.push_back(n.title);
    return titles;
}

// Covers the whole history since the last reset, not just the latest DeliverDue call.
std::vector<std::string> DeliveredTitles() {
    std::vector<std::string> titles;
    for (const auto& d : Notifications::Delivered())
        titles.push_back(d.notification.title);
    return titles;
}

// Every case that delivers runs in a child process: the session bus connection and the threads that
// gio starts belong to the process for good, and a fork of a process that already has them is broken.
class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Notifications::ResetState();
        // Schedule refuses a channel that is not registered, so the default one must be in place
        // before a test body runs.
        Notifications::RegisterChannel(
            {"channel_id", "Default Channel", NotificationImportance::High, "Generic"});
    }
    void TearDown() override { Notifications::ResetState(); }

    static void Schedule(const std::string& title, Notifications::TimePoint at,
                         const std::string& channel = "channel_id") {
        // The text is derived from the title, "Again" giving "Again text", which the desktop test
        // relies on when it compares bodies.
        ASSERT_TRUE(Notifications::Schedule({title, title + " text", at, channel}));
    }

    static void SkipWithoutBus() {
        if (!PrivateSessionBus::CanStart())
            GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup installs it)";
    }

    // A session bus address where nothing listens, so that no test reaches a real desktop by chance.
    testing::TempDir _dir;
};

TEST_F(NotificationsTest, WhatIsDueLeavesTheScheduleEarliestFirst) {
    const auto scenario = [this] {
        // With nothing listening at this address the deliveries are still recorded, but as not
        // shown.
        ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (_dir / "none").string()).c_str());
        // Scheduled out of time order and with two equal times, so that sorting by time and
        // keeping the order of scheduling give different results.
        Schedule("ten minutes", T0 + 10min);
        Schedule("five minutes", T0 + 5min);
        Schedule("an hour", T0 + 1h);
        Schedule("also five minutes", T0 + 5min);

        struct Step {
            Notifications::TimePoint now;
            std::vector<std::string> delivered; // by this step
            std::vector<std::string> waiting;   // after it
        };
        const std::vector<Step> steps{
            {T0, {}, {"ten minutes", "five minutes", "an hour", "also five minutes"}},
            {T0 + 5min - 1s, {}, {"ten minutes", "five minutes", "an hour", "also five minutes"}},
            // At the fire time exactly; equal times in the order they were scheduled.
            {T0 + 5min, {"five minutes", "also five minutes"}, {"ten minutes", "an hour"}},
            // Late: everything overdue at once, earliest first.
            {T0 + 2h, {"ten minutes", "an hour"}, {}},
            {T0 + 3h, {}, {}},
        };
        // The steps share one schedule: each finds what the earlier ones left, so their order
        // matters.
        for (const Step& step : steps) {
            // The delivered list keeps growing, so its old size marks where this step begins. At
            // T0 + 2h it is 2, and the step's own entries are the third and fourth.
            const std::size_t before = Notifications::Delivered().size();
            EXPECT_EQ(Notifications::DeliverDue(step.now), step.delivered.size());
            const auto all = DeliveredTitles();
            const std::vector<std::string> now(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
            EXPECT_EQ(now, step.delivered);
            // What still waits is listed in the order it was scheduled, not by time: "ten minutes"
            // stands before "five minutes".
            EXPECT_EQ(Titles(Notifications::Scheduled()), step.waiting);
            // The recorded time is the moment of delivery, not the planned one: "an hour" was due
            // at T0 + 1h but carries T0 + 2h.
            for (std::size_t i = before; i < Notifications::Delivered().size(); ++i)
                EXPECT_EQ(Notifications::Delivered()[i].deliveredAt, step.now);
        }
        EXPECT_THAT(Notifications::Delivered(), Each(Field(&DeliveredNotification::shown, false)));
    };
    EXPECT_TRUE(PassesInChildProcess(scenario));
}

// Needs no child process, because nothing is delivered and so no bus connection is opened.
TEST_F(NotificationsTest, ANotificationOnAnUnknownChannelIsRefused) {
    Log::Capture log;
    EXPECT_FALSE(Notifications::Schedule({"lost", "text", T0, "no_such_channel"}));
    EXPECT_THAT(Notifications::Scheduled(), IsEmpty());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Notifications: \"lost\" refused: no channel \"no_such_channel\" "
                             "is registered"));
}

TEST_F(NotificationsTest, ShownOnTheDesktopWhenDueAndWithdrawnByCancelAll) {
    SkipWithoutBus();
    const auto scenario = [] {
        // The bus comes first because the server connects to its address; going out of scope, the
        // two are destroyed in the opposite order.
        PrivateSessionBus bus;
        NotificationServer server(bus.Address());
        Notifications::RegisterChannel({"quiet", "Quiet", NotificationImportance::Low, "Low importance"});
        Schedule("Daily reward", T0 + 1h);
        Schedule("Again", T0 + 8h);
        Schedule("Hush", T0 + 8h, "quiet");

        // One second early, nothing may be delivered.
        EXPECT_EQ(Notifications::DeliverDue(T0 + 1h - 1s), 0u);
        EXPECT_THAT(server.Notified(), IsEmpty());
        // Nothing due: the bus is not even asked yet.
        EXPECT_EQ(Notifications::GetServiceState(), Notifications::ServiceState::NotTried);

        // The first notification that falls due is what makes the service get contacted.
        EXPECT_EQ(Notifications::DeliverDue(T0 + 1h), 1u);
        EXPECT_EQ(Notifications::GetServiceState(), Notifications::ServiceState::Available);
        // Both remaining ones were due at T0 + 8h, so a single late call delivers the two
        // together.
        EXPECT_EQ(Notifications::DeliverDue(T0 + 9h), 2u);
        const auto notified = server.Notified();
        ASSERT_EQ(notified.size(), 3u);
        // The last number is the urgency the server received: 1 for the channel of High
        // importance, 0 for the Low one.
        const std::vector<std::tuple<std::string, std::string, int>> expected{
            {"Daily reward", "Daily reward text", 1}, {"Again", "Again text", 1}, {"Hush", "Hush text", 0}};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(notified[i].appName, "Edgewise");
            EXPECT_EQ(std::tuple(notified[i].summary, notified[i].body, notified[i].urgency), expected[i]);
        }
        EXPECT_THAT(Notifications::Delivered(), Each(Field(&DeliveredNotification::shown, true)));

        // Still waiting when CancelAll runs, so the test covers both halves of it: emptying the
        // schedule and closing what is on the desktop.
        Schedule("Never", T0 + 20h);
        Notifications::CancelAll();
        EXPECT_THAT(Notifications::Scheduled(), IsEmpty());
        // Closed by the ids under which the server recorded them, in the order they were shown.
        EXPECT_THAT(server.Closed(), ElementsAre(notified[0].id, notified[1].id, notified[2].id));
        // Withdrawn once: a second cancel has nothing left to close.
        Notifications::CancelAll();
        EXPECT_EQ(server.Closed().size(), 3u);
        // "Never" was due at T0 + 20h and would be delivered here had the cancel left it in the
        // schedule.
        EXPECT_EQ(Notifications::DeliverDue(T0 + 30h), 0u);
        EXPECT_EQ(server.Notified().size(), 3u);
    };
    EXPECT_TRUE(PassesInChildProcess(scenario));
}

// Wherever no service answers, the game says so once and goes on recording what falls due.
TEST_F(NotificationsTest, WithoutAnAnsweringServiceItIsLoggedOnceAndDeliveryGoesOn) {
    SkipWithoutBus();
    enum class Setting { NoBusAddress, NothingListens, BusWithoutService, SilentService };
    // Each setting gets a child process of its own, since the service state found by one would
    // otherwise carry over to the next.
    for (Setting setting : {Setting::NoBusAddress, Setting::NothingListens, Setting::BusWithoutService,
                            Setting::SilentService}) {
        SCOPED_TRACE(static_cast<int>(setting));
        const auto scenario = [&] {
            // Optional because each setting needs a different subset. The bus is declared before
            // the server, so the server is destroyed while its bus still exists.
            std::optional<PrivateSessionBus> bus;
            std::optional<NotificationServer> server;
            std::optional<ScopedEnv> address;
            if (setting == Setting::NoBusAddress)
                address.emplace("DBUS_SESSION_BUS_ADDRESS", nullptr);
            if (setting == Setting::NothingListens)
                address.emplace("DBUS_SESSION_BUS_ADDRESS",
                                ("unix:path=" + (_dir / "none").string()).c_str());
            // The silent server needs a running bus too: it is connected but gives no answer.
            if (setting == Setting::BusWithoutService || setting == Setting::SilentService)
                bus.emplace();
            if (setting == Setting::SilentService)
                server.emplace(bus->Address(), NotificationServer::Mode::Silent);
            // No X display either, so the bus cannot be started on demand.
            ScopedEnv noDisplay("DISPLAY", nullptr);

            Log::Capture log;
            Schedule("first", T0 + 1min);
            Schedule("second", T0 + 2min);
            EXPECT_EQ(Notifications::DeliverDue(T0 + 1min), 1u);
            // A second delivery after the failed first one shows that the warning is not repeated.
            EXPECT_EQ(Notifications::DeliverDue(T0 + 2min), 1u);
            // Nothing was shown, so there is nothing to withdraw, and this must not add a warning
            // either.
            Notifications::CancelAll();

            EXPECT_EQ(Notifications::GetServiceState(), Notifications::ServiceState::Unavailable);
            EXPECT_EQ(DeliveredTitles(), (std::vector<std::string>{"first", "second"}));
            EXPECT_THAT(Notifications::Delivered(), Each(Field(&DeliveredNotification::shown, false)));
            const auto warnings = log.Messages(LogLevel::Warning);
            // One warning for two deliveries and a cancel. ASSERT protects the access to
            // warnings[0] below, and the list is printed if the count is wrong.
            ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
            EXPECT_THAT(warnings[0], ::testing::StartsWith(NO_SERVICE_WARNING));
            if (server) {
                EXPECT_THAT(server->Notified(), IsEmpty());
            }
        };
        EXPECT_TRUE(PassesInChildProcess(scenario));
    }
}

// A notification service that quits, or a whole desktop session that ends under the game, only stops
// its notifications (the shared session bus connection would end the process when the bus goes, were
// that not switched off).
TEST_F(NotificationsTest, AServiceOrBusThatGoesAwayOnlyStopsTheNotifications) {
    SkipWithoutBus();
    for (bool wholeBusGoes : {false, true}) {
        SCOPED_TRACE(wholeBusGoes ? "the bus goes" : "the service goes");
        const auto scenario = [&] {
            // Held in optionals so that the scenario can destroy them halfway through, while the
            // game side keeps running.
            std::optional<PrivateSessionBus> bus(std::in_place);
            std::optional<NotificationServer> server(std::in_place, bus->Address());
            Schedule("shown", T0 + 1min);
            Schedule("after", T0 + 2min);
            Schedule("later still", T0 + 3min);
            EXPECT_EQ(Notifications::DeliverDue(T0 + 1min), 1u);
            // The service must have worked once, or the rest would merely repeat the case of a
            // service that never answered.
            ASSERT_EQ(server->Notified().size(), 1u);

            // The server goes first in both runs, as it is a client of the bus.
            server.reset();
            if (wholeBusGoes)
                bus.reset();
            // Capturing starts after the service is gone, so the count below covers just the two
            // later deliveries and the cancel.
            Log::Capture log;
            EXPECT_EQ(Notifications::DeliverDue(T0 + 2min), 1u);
            EXPECT_EQ(Notifications::DeliverDue(T0 + 3min), 1u);
            // One notification was shown earlier, so unlike in the test above the cancel has
            // something to withdraw and no service left to ask.
            Notifications::CancelAll();
            EXPECT_EQ(Notifications::GetServiceState(), Notifications::ServiceState::Unavailable);
            std::vector<bool> shown;
            for (const auto& d : Notifications::Delivered())
                shown.push_back(d.shown);
            // The first delivery keeps its mark as shown; the two made after the loss are recorded
            // as not shown.
            EXPECT_EQ(shown, (std::vector<bool>{true, false, false}));
            EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
        };
        EXPECT_TRUE(PassesInChildProcess(scenario));
    }
}

} // namespace
} // namespace engine::platform
