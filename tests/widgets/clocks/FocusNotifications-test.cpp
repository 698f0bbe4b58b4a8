/*
 * Checks the two ways a focus widget acts at a later moment: notifications handed to the platform,
 * and actions run in the process by the scheduler. A notification's identifier is its widget's
 * prefix plus a position number, which lets a replacement or a pruning find old ones by name.
 * Actions are held by key, one for each. Both need the platform given to install, so the fixture
 * installs the simulated desktop before a test and takes it away afterwards.
 */
#include "widgets/clocks/FocusNotifications.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimNotifications.h"
#include "platform/sim/VirtualScheduler.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Trigger = platform::NotificationTrigger;

class FocusNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop.scheduler().takeControl();
        FocusNotifications::install(&desktop.platform());
    }
    // Uninstalls while the desktop member still exists, so no pointer to a destroyed platform is
    // left installed.
    void TearDown() override { FocusNotifications::install(nullptr); }

    QDateTime now() const { return desktop.platform().clock().wallNow(); }
    static FocusNotificationRequest request(const char* title, Trigger trigger) {
        return {QString::fromLatin1(title), QStringLiteral("body"), trigger, false};
    }
    platform::sim::SimNotifications& center() const { return desktop.notifications(); }

    platform::sim::SimDesktop desktop;
};

TEST_F(FocusNotificationsTest, a_replacement_withdraws_the_prefix_and_numbers_the_new_requests) {
    const QString prefix = QStringLiteral("quayline.focus.pomodoro.A");
    center().add({QStringLiteral("quayline.focus.timer.A.0"), {}, {}, {}, false}); // another widget's
    center().add({prefix + ".4", {}, {}, {}, false});                                 // an old one of this prefix
    // The old .4 lies outside the new numbers 0 to 2, so it can go only by withdrawal through the
    // prefix, not by being overwritten.
    replaceFocusNotifications(prefix, {request("one", {Trigger::At{now().addSecs(3600)}}),
                                       request("two", {Trigger::Every{30}}), request("three", {Trigger::Daily{21, 0}})});
    EXPECT_EQ(center().pendingIdentifiers(),
              QStringList({QStringLiteral("quayline.focus.timer.A.0"), prefix + ".0", prefix + ".1", prefix + ".2"}));
    EXPECT_EQ(center().pending()[1].trigger, Trigger{Trigger::At{now().addSecs(3600)}});
    EXPECT_EQ(center().pending()[2].trigger, Trigger{Trigger::Every{60}}) << "repeats a minute apart at least";
    EXPECT_EQ(center().pending()[3].trigger, (Trigger{Trigger::Daily{21, 0}}));

    // Delivery moves .0 from pending to delivered. The replacement below has to clear it there and
    // also drop .1 and .2, as its own list has one entry.
    ASSERT_TRUE(center().deliver(prefix + ".0"));
    replaceFocusNotifications(prefix, {request("again", {Trigger::At{now().addSecs(-10)}})});
    EXPECT_EQ(center().pendingIdentifiers().size(), 2) << "only .0 of the new list besides the other widget's";
    EXPECT_EQ(center().pending().last().identifier, prefix + ".0");
    EXPECT_EQ(center().pending().last().trigger, Trigger{Trigger::At{now().addSecs(1)}}) << "a past moment: 1 s on";
    EXPECT_TRUE(center().deliveredIdentifiers().isEmpty());
    // One request for each replacement with a non-empty list so far.
    EXPECT_EQ(center().authorizationRequests(), 2);

    replaceFocusNotifications(prefix, {});
    EXPECT_EQ(center().pendingIdentifiers(), QStringList{QStringLiteral("quayline.focus.timer.A.0")});
    EXPECT_EQ(center().authorizationRequests(), 2) << "withdrawing alone asks nothing";
}

TEST_F(FocusNotificationsTest, refused_or_unavailable_notifications_only_withdraw_or_do_nothing) {
    const QString prefix = QStringLiteral("quayline.focus.timer.A");
    replaceFocusNotifications(prefix, {request("first", {Trigger::At{now().addSecs(60)}})});
    // Permission is refused after the first request is in place, so the test can tell withdrawing
    // from doing nothing.
    center().setAuthorized(false);
    replaceFocusNotifications(prefix, {request("second", {Trigger::At{now().addSecs(60)}})});
    EXPECT_TRUE(center().pending().isEmpty()) << "the old one is withdrawn, nothing new is added";

    // Authorised again, so unavailability alone explains why the third request is not added.
    center().setAuthorized(true);
    center().setAvailable(false);
    replaceFocusNotifications(prefix, {request("third", {Trigger::At{now().addSecs(60)}})});
    EXPECT_TRUE(center().pending().isEmpty());
    EXPECT_FALSE(focusNotificationsAvailable());
}

TEST_F(FocusNotificationsTest, pruning_keeps_live_instances_and_identifiers_that_are_not_focus_ones) {
    // Covers the forms a name can take: instance A, instance B, no instance part, a foreign
    // prefix, and an empty part before the kind. The last still counts as a focus notification of
    // B and is pruned.
    for (const char* id : {"quayline.focus.timer.A.0", "quayline.focus.water.B.0", "quayline.focus.timer",
                           "other.focus.timer.B.0", "quayline.focus..posture.B.1"})
        center().add({QString::fromLatin1(id), {}, {}, {}, false});
    // Moves one of B's to delivered, so pruning is checked on both lists.
    center().deliver(QStringLiteral("quayline.focus.water.B.0"));
    pruneFocusNotifications({QStringLiteral("A")});
    EXPECT_EQ(center().pendingIdentifiers(), QStringList({QStringLiteral("quayline.focus.timer.A.0"),
                                                          QStringLiteral("quayline.focus.timer"),
                                                          QStringLiteral("other.focus.timer.B.0")}));
    EXPECT_TRUE(center().deliveredIdentifiers().isEmpty());
    // Two stay even now, because neither is a focus identifier with an instance: one lacks that
    // part and the other has a different prefix.
    pruneFocusNotifications({});
    EXPECT_EQ(center().pendingIdentifiers().size(), 2) << "an empty set removes every focus notification";
}

TEST_F(FocusNotificationsTest, an_action_runs_50_ms_after_its_moment_and_a_new_one_replaces_it) {
    QStringList ran;
    // A moment already past is treated as now, so both actions are due in 50 ms. The shared key
    // lets the second displace the first, which must not run.
    scheduleFocusAction(QStringLiteral("timer.A"), now().addSecs(-5), [&] { ran << QStringLiteral("first"); });
    scheduleFocusAction(QStringLiteral("timer.A"), now().addSecs(-5), [&] { ran << QStringLiteral("second"); });
    EXPECT_TRUE(isFocusActionScheduled(QStringLiteral("timer.A")));
    desktop.scheduler().advance(49ms);
    EXPECT_TRUE(ran.isEmpty());
    desktop.scheduler().advance(1ms);
    EXPECT_EQ(ran, QStringList{QStringLiteral("second")});
    EXPECT_FALSE(isFocusActionScheduled(QStringLiteral("timer.A")));

    scheduleFocusAction(QStringLiteral("timer.B"), now().addSecs(60), [&] { ran << QStringLiteral("cancelled"); });
    cancelFocusAction(QStringLiteral("timer.B"));
    // Cancelling a key that was never scheduled is allowed and changes nothing.
    cancelFocusAction(QStringLiteral("never used"));
    // Goes well past the 60 s and the 50 ms delay; the count stays at the one earlier run.
    desktop.scheduler().advance(120s);
    EXPECT_EQ(ran.size(), 1);
}

} // namespace
} // namespace quayline
