// Scheduled notifications on a real notification server (dunst) on a private bus, on virtual time.

#include "platform/x11/X11Notifications.h"

#include "BusConnections.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/DunstServer.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

#include <sys/stat.h>

namespace {

using namespace quayline;
using namespace std::chrono_literals;
using platform::NotificationRequest;
using platform::NotificationTrigger;
using platform::x11::X11Notifications;

// The bus is a real one, while the wall clock and the timers run on one virtual time. A case
// therefore moves its timers by hand with the scheduler, and waits in real time with waitUntil for
// whatever has to cross the bus.
class X11NotificationsTest : public test::X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        // A fatal failure in the base SetUp ends that function alone, so it has to be asked for
        // here before going on.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(bus.isRunning()) << bus.errorMessage().toStdString();
        scheduler.takeControl();
    }

    // Every call opens a connection of its own but names the same pending.json, so a second
    // instance made within a case starts from what an earlier one left there, as a new launch
    // would.
    std::unique_ptr<X11Notifications> make() {
        return std::make_unique<X11Notifications>(
            connections.open(), scheduler, clock,
            X11Notifications::Options{"Quayline Pro", "com.example.icon", "com.example.entry",
                                      folder.filePath("pending.json")});
    }

    // The moment is fixed when this is called, counted from the virtual wall time. With the clock
    // advanced by 60 s already, an `after` of 1 s means 61 s from the start; 0 s is due at once
    // and needs just a runDue.
    NotificationRequest at(const QString& identifier, const QString& title, std::chrono::seconds after) const {
        return {identifier, title, "Your 5 min timer is done.",
                {NotificationTrigger::At{clock.wallNow().addSecs(after.count())}}, true};
    }

    test::PrivateSessionBus bus;
    // Declared after the bus it refers to, and so destroyed before it.
    test::BusConnections connections{bus};
    // Shared by the scheduler and the clock, so advancing the one moves what the other reads; two
    // separate times would let a request's moment and its timer drift apart.
    std::shared_ptr<platform::sim::VirtualTime> time = std::make_shared<platform::sim::VirtualTime>();
    platform::sim::VirtualScheduler scheduler{time};
    platform::sim::VirtualClock clock{time};
    QTemporaryDir folder;
};

TEST_F(X11NotificationsTest, a_request_is_shown_at_its_moment_replaced_when_shown_again_and_withdrawn) {
    test::DunstServer server;
    if (!server.isRunning()) GTEST_SKIP() << "dunst is not installed";
    auto notifications = make();
    ASSERT_TRUE(test::waitUntil([&] { return notifications->serverAnswers(); }));
    EXPECT_TRUE(notifications->requestAuthorization());

    QSignalSpy shown(notifications.get(), &X11Notifications::shown);
    notifications->add(at("quayline.focus.timer.a.0", "Timer Finished", 60s));
    EXPECT_EQ(notifications->pendingIdentifiers(), QStringList{"quayline.focus.timer.a.0"});
    scheduler.advance(59s);
    EXPECT_EQ(server.displayedCount(), 0);
    scheduler.advance(1s);
    EXPECT_TRUE(notifications->pendingIdentifiers().isEmpty());
    // The identifier counts as delivered as soon as its moment has run, before the server's answer
    // has been waited for.
    EXPECT_EQ(notifications->deliveredIdentifiers(), QStringList{"quayline.focus.timer.a.0"});
    // The server is asked for its count after this signal, as the request to show crosses the bus
    // and needs the event loop.
    ASSERT_TRUE(test::waitUntil([&] { return shown.count() == 1; }));
    EXPECT_EQ(server.displayedCount(), 1);

    // Shown again under the same identifier: the one on screen is replaced, not joined.
    notifications->add(at("quayline.focus.timer.a.0", "Timer Finished Again", 1s));
    scheduler.advance(1s);
    ASSERT_TRUE(test::waitUntil([&] { return shown.count() == 2; }));
    // The signal's second argument is the same for both showings, which marks the second as a
    // replacement of the first rather than a new notification.
    EXPECT_EQ(shown.at(1).at(1), shown.at(0).at(1));
    EXPECT_EQ(server.displayedCount(), 1);
    // Shown again twice before the server answers: the last one is what stays.
    notifications->add(at("quayline.focus.timer.a.0", "Not This", 0s));
    // No event loop runs between this and the next runDue, so the second showing is requested
    // while the first is still unanswered.
    scheduler.runDue();
    notifications->add(at("quayline.focus.timer.a.0", "Timer Finished Again", 0s));
    scheduler.runDue();
    // Two showings came before and two were just made, so four signals are due: the overtaken one
    // is reported as well.
    ASSERT_TRUE(test::waitUntil([&] { return shown.count() == 4; }));
    EXPECT_EQ(server.displayedCount(), 1);

    notifications->removeDelivered({"quayline.focus.timer.a.0"});
    EXPECT_TRUE(notifications->deliveredIdentifiers().isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return server.displayedCount() == 0; }));
    const auto closed = server.history();
    ASSERT_TRUE(closed);
    // Four showings under one identifier leave a single entry, with the text of the last.
    ASSERT_EQ(closed->size(), 1);
    EXPECT_EQ(closed->first().summary, "Timer Finished Again");
    EXPECT_EQ(closed->first().body, "Your 5 min timer is done.");
    EXPECT_EQ(closed->first().appName, "Quayline Pro");
}

TEST_F(X11NotificationsTest, a_notification_the_user_closes_is_no_longer_delivered) {
    test::DunstServer server;
    if (!server.isRunning()) GTEST_SKIP() << "dunst is not installed";
    auto notifications = make();
    ASSERT_TRUE(test::waitUntil([&] { return notifications->serverAnswers(); }));
    notifications->add(at("one", "One", 0s));
    notifications->add(at("two", "Two", 0s));
    scheduler.runDue();
    ASSERT_TRUE(test::waitUntil([&] { return server.displayedCount() == 2; }));
    // Closed from the server's side, not through removeDelivered, so the list can empty only after
    // word of it has come back over the bus; hence the wait below.
    ASSERT_TRUE(server.closeAll());
    EXPECT_TRUE(test::waitUntil([&] { return notifications->deliveredIdentifiers().isEmpty(); }));
}

TEST_F(X11NotificationsTest, a_server_that_comes_later_is_used_and_one_that_leaves_takes_its_notifications) {
    auto notifications = make();
    QSignalSpy answers(notifications.get(), &X11Notifications::serverAnswersChanged);
    // No server: requests are taken and wait all the same; one due now is not shown anywhere.
    EXPECT_TRUE(notifications->isAvailable());
    EXPECT_TRUE(notifications->requestAuthorization());
    // Once asking has ended, serverAnswers being false is a result and not merely an answer still
    // awaited.
    ASSERT_TRUE(test::waitUntil([&] { return !notifications->isAsking(); }));
    EXPECT_FALSE(notifications->serverAnswers());
    notifications->add(at("early", "Early", 0s));
    notifications->add(at("before-the-server", "Before the Server", 60s));
    scheduler.runDue();
    EXPECT_EQ(notifications->pendingIdentifiers(), QStringList{"before-the-server"});
    // The due request has left the pending list by now; waiting out the asking shows that it does
    // not turn up as delivered afterwards either.
    ASSERT_TRUE(test::waitUntil([&] { return !notifications->isAsking(); }));
    EXPECT_TRUE(notifications->deliveredIdentifiers().isEmpty());

    {
        // The server lives as long as this block, and its end is what the checks after the block
        // wait for.
        test::DunstServer server;
        if (!server.isRunning()) GTEST_SKIP() << "dunst is not installed";
        ASSERT_TRUE(test::waitUntil([&] { return notifications->serverAnswers(); }));
        EXPECT_TRUE(notifications->capabilities().contains("body"));
        // Added while no server ran, due once one does: shown.
        scheduler.advance(60s);
        ASSERT_TRUE(test::waitUntil([&] { return server.displayedCount() == 1; }));
        EXPECT_EQ(notifications->deliveredIdentifiers(), QStringList{"before-the-server"});
        notifications->add(at("later", "Later", 0s));
        scheduler.runDue();
        ASSERT_TRUE(test::waitUntil([&] { return server.displayedCount() == 2; }));
        EXPECT_EQ(notifications->deliveredIdentifiers(), QStringList({"before-the-server", "later"}));
    }
    ASSERT_TRUE(test::waitUntil([&] { return !notifications->serverAnswers(); }));
    EXPECT_TRUE(notifications->deliveredIdentifiers().isEmpty());
    // One change when the server came and one when it left; finding none at the start is not a
    // change.
    EXPECT_EQ(answers.count(), 2);
}

TEST_F(X11NotificationsTest, repeating_and_daily_requests_stay_pending_and_are_shown_at_each_turn) {
    test::DunstServer server;
    if (!server.isRunning()) GTEST_SKIP() << "dunst is not installed";
    // A fixed start makes the turns countable: from 10:00, the daily request at 10:30 is 1800 s
    // away, the same moment as the third turn of the one repeating every 600 s.
    time->setWallNow(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    auto notifications = make();
    ASSERT_TRUE(test::waitUntil([&] { return notifications->serverAnswers(); }));
    QSignalSpy shown(notifications.get(), &X11Notifications::shown);
    notifications->add({"water", "Drink Water", {}, {NotificationTrigger::Every{600}}, false});
    notifications->add({"stretch", "Time to Stretch", {}, {NotificationTrigger::Daily{10, 30}}, false});
    scheduler.advance(599s);
    EXPECT_EQ(server.displayedCount(), 0);
    scheduler.advance(1s);
    ASSERT_TRUE(test::waitUntil([&] { return shown.count() == 1; }));
    EXPECT_EQ(server.displayedCount(), 1);
    EXPECT_EQ(notifications->pendingIdentifiers(), QStringList({"water", "stretch"}));
    // Ten minutes on, the water reminder replaces its last one; at half past ten the daily one joins it.
    scheduler.advance(600s);
    ASSERT_TRUE(test::waitUntil([&] { return shown.count() == 2; }));
    scheduler.advance(599s);
    EXPECT_EQ(notifications->deliveredIdentifiers(), QStringList{"water"});
    scheduler.advance(1s);
    // At 10:30 both come due: two showings so far plus one of each makes four signals, yet two
    // notifications on screen, since the water one replaces its predecessor.
    ASSERT_TRUE(test::waitUntil([&] { return shown.count() == 4; }));
    EXPECT_EQ(server.displayedCount(), 2);
    EXPECT_EQ(notifications->pendingIdentifiers(), QStringList({"water", "stretch"}));
    // The daily one comes back the next day, not in the next minute.
    ASSERT_TRUE(server.closeAll());
    ASSERT_TRUE(test::waitUntil([&] { return notifications->deliveredIdentifiers().isEmpty(); }))
        << notifications->deliveredIdentifiers().join(' ').toStdString();
    // Left in place, it would come round every ten minutes of the day skipped below and fill the
    // delivered list.
    notifications->removePending({"water"});
    // From 10:30 this leads to 10:29 on the next day, one minute short of the daily request's
    // turn.
    scheduler.advance(std::chrono::hours(23) + 59min);
    EXPECT_TRUE(notifications->deliveredIdentifiers().isEmpty());
    scheduler.advance(1min);
    EXPECT_EQ(notifications->deliveredIdentifiers(), QStringList{"stretch"});
}

TEST_F(X11NotificationsTest, waiting_requests_are_kept_for_the_next_launch_in_a_file_of_the_users_own) {
    const QString file = folder.filePath("pending.json");
    {
        // The instance is gone at the end of the block, so what follows can come from the file
        // alone.
        auto notifications = make();
        notifications->add(at("soon", "Soon", 60s));
        notifications->add(at("later", "Later", 3600s));
        notifications->add({"daily", "Daily", {}, {NotificationTrigger::Daily{8, 0}}, false});
        notifications->removePending({"later"});
    }
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
    // The mask keeps the permission bits: reading and writing for the owner, nothing for group or
    // others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(make()->pendingIdentifiers(), QStringList({"soon", "daily"}));
    // One whose moment passed while the program was not running is not shown late.
    scheduler.advance(120s);
    // The request due at 60 s is now 60 s past and is dropped on loading, while the daily one has
    // a next turn whatever the time.
    EXPECT_EQ(make()->pendingIdentifiers(), QStringList{"daily"});

    // A damaged file starts an empty list; nothing else happens.
    for (const QByteArray& damaged : {QByteArray("{\"not\": \"a list\"}"), QByteArray("[{\"identifier\": 5}, 7]"),
                                      QByteArray("[{\"identifier\": \"x\", \"daily\": {\"hour\": 25}}]"),
                                      QByteArray(2 * 1024 * 1024, '['), QByteArray("\xff\xfe")}) {
        // In turn the file holds an object instead of a list, entries of the wrong types, an hour
        // beyond 23, two mebibytes of opening brackets, and bytes that are not UTF-8.
        QFile write(file);
        ASSERT_TRUE(write.open(QIODevice::WriteOnly | QIODevice::Truncate));
        write.write(damaged);
        write.close();
        // The failure message is cut to 40 bytes because one of the inputs is two mebibytes long.
        EXPECT_TRUE(make()->pendingIdentifiers().isEmpty()) << damaged.left(40).toStdString();
    }
}

} // namespace
