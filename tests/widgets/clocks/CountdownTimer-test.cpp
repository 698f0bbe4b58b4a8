/*
 * Runs a countdown timer on a simulated desktop with controlled time and checks that its stored
 * state, its scheduled end action and its pending notification change together. A click goes
 * through the widget's tap to the state kept under the instance's id, and time is then advanced or
 * slept past the end to see how the run completes. Several tests skip the click and write the
 * state straight into the store, then call sync or toggle, which must work from what is stored
 * alone. The last tests need no desktop: they check the default length, the stored JSON and the
 * texts as plain functions.
 */
#include "widgets/clocks/CountdownTimerWidget.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimNotifications.h"
#include "platform/sim/SimSystemSounds.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/clocks/FocusTexts.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QLocale>
#include <QTimeZone>
#include <QUuid>

#include <cmath>
#include <limits>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// A sim desktop on controlled time with the timers' platform installed, and a fresh timer instance.
class CountdownTimerTest : public ::testing::Test {
protected:
    // The locale is pinned because the tests compare tooltips and notification texts word for
    // word. Control of time is taken before a timer can start, so millisecond distances to the end
    // can be compared exactly.
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        desktop.scheduler().takeControl();
        FocusNotifications::install(&desktop.platform());
    }
    // Runs while the fixture's members still exist, so the installed pointer into the desktop's
    // platform is cleared before the desktop is destroyed.
    void TearDown() override {
        FocusNotifications::install(nullptr);
        QLocale::setDefault(m_locale);
    }

    QDateTime now() const { return desktop.platform().clock().wallNow(); }
    // Without an argument nothing is stored for the minutes, so the option's own default applies,
    // a run of 300 s. Passing 0 gives a timer that has no length to start with.
    BuiltInWidgetContext context(std::optional<WidgetOptionValue> minutes = std::nullopt) const {
        BuiltInWidgetContext made;
        made.size = {44, 44};
        made.instanceId = instanceId;
        made.options.descriptors = module.optionDescriptors();
        if (minutes) made.options.stored[QStringLiteral("minutes")] = *minutes;
        return made;
    }
    CountdownTimerStore& store() const { return *CountdownTimerWidget::store(instanceId); }
    // Asking for the tap only tells what a click would do; the state changes when its action is
    // run. A failed assertion here leaves this helper but not the calling test, which goes on with
    // its next line.
    void click(const BuiltInWidgetContext& on) const {
        const BuiltInWidgetTap tap = module.tap(on);
        ASSERT_EQ(tap.kind, BuiltInWidgetTap::Kind::perform);
        tap.action();
    }
    QString prefix() const { return CountdownTimerWidget::notificationPrefix(instanceId); }
    QString key() const { return CountdownTimerWidget::completionKey(instanceId); }
    platform::sim::SimNotifications& notifications() const { return desktop.notifications(); }
    const QStringList& played() const { return desktop.systemSounds().played(); }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    // The store, the notification prefix and the completion key are all looked up by this id, so a
    // new one for each test keeps it from meeting the state of an earlier one.
    const QString instanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const CountdownTimerWidget module;

private:
    // A default-constructed QLocale takes the default of that moment. The fixture is constructed
    // before SetUp changes the default, so this holds the one to put back.
    QLocale m_locale;
};

TEST_F(CountdownTimerTest, a_click_runs_five_minutes_then_chimes_once_and_a_second_click_clears_it) {
    const QDateTime start = now();
    click(context());
    const CountdownTimerState running = store().value();
    EXPECT_EQ(running.duration, 300.0);
    ASSERT_TRUE(running.endsAt);
    EXPECT_EQ(start.msecsTo(*running.endsAt), 300'000);
    EXPECT_EQ(module.tooltip(context()), QStringLiteral("5:00 remaining"));
    EXPECT_TRUE(isFocusActionScheduled(key()));

    ASSERT_EQ(notifications().pending().size(), 1);
    const platform::NotificationRequest& posted = notifications().pending().front();
    EXPECT_EQ(posted.identifier, prefix() + QStringLiteral(".0"));
    EXPECT_EQ(posted.title, QStringLiteral("Timer Finished"));
    EXPECT_EQ(posted.body, QStringLiteral("Your 5 min timer is done."));
    EXPECT_TRUE(posted.silent);
    EXPECT_EQ(posted.trigger, platform::NotificationTrigger{platform::NotificationTrigger::At{*running.endsAt}});

    // Stops one second short of the 300 s end; the next step crosses it by 50 ms, so the end
    // action is handled slightly late and the recorded finish can be told apart from the time of
    // handling.
    desktop.scheduler().advance(299s);
    EXPECT_EQ(store().value().phase(), CountdownTimerPhase::running);
    desktop.scheduler().advance(1s + 50ms);
    EXPECT_EQ(store().value().phase(), CountdownTimerPhase::finished);
    EXPECT_EQ(store().value().finishedAt, running.endsAt) << "the scheduled end, not the moment it was handled";
    EXPECT_EQ(played(), QStringList{QStringLiteral("Glass")});
    EXPECT_FALSE(isFocusActionScheduled(key()));
    EXPECT_EQ(module.tooltip(context()), QStringLiteral("Timer finished"));
    desktop.scheduler().advance(60s);
    EXPECT_EQ(played().size(), 1) << "silent later";

    ASSERT_TRUE(notifications().deliver(posted.identifier));
    click(context());
    EXPECT_EQ(store().value(), CountdownTimerState{});
    EXPECT_TRUE(notifications().delivered().isEmpty()) << "the delivered notification goes with the reset";
    EXPECT_EQ(module.tooltip(context()), QStringLiteral("Timer"));
}

TEST_F(CountdownTimerTest, pause_resume_and_added_minutes_move_the_end_and_its_notification) {
    click(context());
    // 257.7 s of the 300 s pass, leaving 42.3 s. The state banks the exact fraction while the
    // tooltip rounds up to 0:43.
    desktop.scheduler().advance(std::chrono::milliseconds(300'000 - 42'300));
    click(context()); // pause with 42.3 s left
    EXPECT_EQ(store().value().phase(), CountdownTimerPhase::paused);
    EXPECT_DOUBLE_EQ(*store().value().pausedRemaining, 42.3);
    EXPECT_EQ(module.tooltip(context()), QStringLiteral("Timer paused, 0:43 left"));
    EXPECT_FALSE(isFocusActionScheduled(key()));
    EXPECT_TRUE(notifications().pending().isEmpty());

    // While paused, the minute goes onto both the banked time (42.3 + 60 = 102.3) and the full
    // length (300 + 60 = 360).
    CountdownTimerWidget::addMinute(store(), instanceId, 300);
    EXPECT_DOUBLE_EQ(*store().value().pausedRemaining, 102.3);
    EXPECT_EQ(store().value().duration, 360.0);
    EXPECT_TRUE(notifications().pending().isEmpty()) << "nothing is scheduled while paused";

    // The wait is far longer than the 102.3 s banked. The end must therefore be worked out anew
    // from the moment of resuming, not kept from before the pause.
    desktop.scheduler().advance(600s); // a paused timer does not run out
    click(context());                  // resume
    EXPECT_EQ(now().msecsTo(*store().value().endsAt), 102'300);
    EXPECT_EQ(store().value().duration, 360.0) << "a resumed run keeps its full length";

    // On a running timer the end itself moves, 102.3 + 60 = 162.3 s from now. The full length
    // becomes 420 s, hence the 7 minutes in the body, and the notification is replaced rather than
    // joined by a second one.
    CountdownTimerWidget::addMinute(store(), instanceId, 300);
    EXPECT_EQ(now().msecsTo(*store().value().endsAt), 162'300);
    ASSERT_EQ(notifications().pending().size(), 1);
    EXPECT_EQ(notifications().pending().front().body, QStringLiteral("Your 7 min timer is done."));

    desktop.scheduler().advance(162'100ms);
    click(context()); // 0.2 s left
    EXPECT_EQ(*store().value().pausedRemaining, 1.0) << "at least a second is banked";
    desktop.scheduler().advance(10s);
    EXPECT_TRUE(played().isEmpty());
}

TEST_F(CountdownTimerTest, a_relaunch_rearms_a_future_end_once_and_completes_a_past_one_silently) {
    CountdownTimerState stored;
    stored.duration = 300;
    stored.endsAt = now().addSecs(120);
    // Writing the state directly leaves an end with no action scheduled for it, as after a
    // relaunch; sync has to notice this and arm both the action and the notification.
    store().setValue(stored);
    ASSERT_FALSE(isFocusActionScheduled(key()));
    CountdownTimerWidget::sync(store(), instanceId);
    EXPECT_TRUE(isFocusActionScheduled(key()));
    EXPECT_EQ(notifications().pending().size(), 1);
    // The notification is taken away while the action stays scheduled, so a second sync that armed
    // again would show itself by posting a new one.
    notifications().removePending(notifications().pendingIdentifiers());
    CountdownTimerWidget::sync(store(), instanceId);
    EXPECT_TRUE(notifications().pending().isEmpty()) << "a pending action means nothing to re-arm";

    // With the action still scheduled, sync would take the run as armed already, so it is
    // cancelled before the past end is stored.
    cancelFocusAction(key());
    stored.endsAt = now().addSecs(-30);
    store().setValue(stored);
    CountdownTimerWidget::sync(store(), instanceId);
    EXPECT_EQ(store().value().finishedAt, stored.endsAt);
    EXPECT_TRUE(played().isEmpty()) << "ended 30 s before it was handled";

    // A damaged end thousands of years ahead still waits, without overflowing the scheduler's delay.
    stored.finishedAt.reset();
    // About 1.6e20 ns ahead, while a signed 64-bit count of nanoseconds ends near 9.2e18. A delay
    // that wrapped round could fire early, so the hour's advance checks that the run is still
    // waiting.
    stored.endsAt = now().addYears(5000);
    store().setValue(stored);
    CountdownTimerWidget::sync(store(), instanceId);
    EXPECT_TRUE(isFocusActionScheduled(key()));
    desktop.scheduler().advance(1h);
    EXPECT_TRUE(isFocusActionScheduled(key()));
    EXPECT_EQ(store().value().endsAt, stored.endsAt);
    EXPECT_FALSE(store().value().finishedAt);
}

// The sleep starts 100 s into a 300 s run: 205 s of it wakes at 305 s, 5 s late and with the
// chime, and 260 s wakes at 360 s, a minute late and silent.
struct SleepCase {
    const char* name;
    std::chrono::seconds sleep;
    QStringList played;
};

class CountdownTimerSleep : public CountdownTimerTest, public ::testing::WithParamInterface<SleepCase> {};

// The end action waits on the continuous clock: the machine wakes past the end and the run completes at once, with
// the chime only when it comes within 10 s of the end.
TEST_P(CountdownTimerSleep, a_sleep_across_the_end_completes_the_run_on_waking) {
    click(context());
    const QDateTime end = *store().value().endsAt;
    desktop.scheduler().advance(100s);
    desktop.scheduler().sleep(GetParam().sleep);
    EXPECT_EQ(store().value().phase(), CountdownTimerPhase::finished);
    EXPECT_EQ(store().value().finishedAt, end);
    EXPECT_EQ(played(), GetParam().played);
}

INSTANTIATE_TEST_SUITE_P(Sleeps, CountdownTimerSleep,
                         ::testing::Values(SleepCase{"wakes_5_s_after_the_end", 205s, {QStringLiteral("Glass")}},
                                           SleepCase{"wakes_a_minute_after_the_end", 260s, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CountdownTimerTest, without_a_length_a_click_opens_the_panel_and_a_stored_duration_starts_it) {
    // Zero minutes and no stored duration leave nothing to run, so the tap asks for the panel
    // instead of offering an action.
    EXPECT_EQ(module.tap(context(WidgetOptionValue::fromNumber(0))).kind, BuiltInWidgetTap::Kind::showPanel);
    EXPECT_EQ(store().value(), CountdownTimerState{}) << "nothing written";

    CountdownTimerState onlyDuration;
    onlyDuration.duration = 90;
    store().setValue(onlyDuration);
    EXPECT_EQ(store().value().phase(), CountdownTimerPhase::idle);
    // The stored 90 s wins over the option's zero. In the notification 1.5 minutes rounds up to 2.
    click(context(WidgetOptionValue::fromNumber(0)));
    EXPECT_EQ(now().msecsTo(*store().value().endsAt), 90'000);
    EXPECT_EQ(notifications().pending().front().body, QStringLiteral("Your 2 min timer is done."));

    // Finished, the panel's toggle runs the same length again.
    desktop.scheduler().advance(91s);
    ASSERT_EQ(store().value().phase(), CountdownTimerPhase::finished);
    // The fallback length passed is 0, so the new run can only take its 90 s from the finished
    // state, whose finish time must also be cleared or the phase would still read as finished.
    CountdownTimerWidget::toggle(store(), instanceId, 0);
    EXPECT_EQ(store().value().phase(), CountdownTimerPhase::running);
    EXPECT_EQ(now().msecsTo(*store().value().endsAt), 90'000);
    EXPECT_FALSE(store().value().finishedAt);
}

struct LengthCase {
    const char* name;
    std::optional<WidgetOptionValue> minutes;
    double seconds;
};

class CountdownTimerDefaultLength : public ::testing::TestWithParam<LengthCase> {};

// The minutes are rounded before they become seconds: 2.5 gives 3 minutes, or 180 s, and 0.4 gives
// none. Values that no whole number of minutes can hold, and a string even when it reads as a
// number, also give 0, which a click treats as having no length.
TEST_P(CountdownTimerDefaultLength, comes_from_the_rounded_minutes_option) {
    WidgetOptionValues options;
    options.descriptors = CountdownTimerWidget().optionDescriptors();
    if (GetParam().minutes) options.stored[QStringLiteral("minutes")] = *GetParam().minutes;
    EXPECT_EQ(CountdownTimerWidget::defaultDuration(options), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Options, CountdownTimerDefaultLength,
    ::testing::Values(
        LengthCase{"unset_is_five_minutes", std::nullopt, 300},
        LengthCase{"half_rounds_up", WidgetOptionValue::fromNumber(2.5), 180},
        LengthCase{"below_half_rounds_down", WidgetOptionValue::fromNumber(2.4), 120},
        LengthCase{"below_one_is_none", WidgetOptionValue::fromNumber(0.4), 0},
        LengthCase{"negative_is_none", WidgetOptionValue::fromNumber(-3), 0},
        LengthCase{"not_a_number_is_none", WidgetOptionValue::fromNumber(std::numeric_limits<double>::quiet_NaN()), 0},
        LengthCase{"infinite_is_none", WidgetOptionValue::fromNumber(std::numeric_limits<double>::infinity()), 0},
        LengthCase{"past_the_integer_range_is_none", WidgetOptionValue::fromNumber(1e300), 0},
        LengthCase{"a_string_is_none", WidgetOptionValue::fromString(QStringLiteral("5")), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CountdownTimerState, is_stored_with_absent_fields_left_out_and_reads_any_subset) {
    EXPECT_EQ(CountdownTimerState{}.toJson(), QJsonObject());
    CountdownTimerState full;
    full.duration = 90;
    full.endsAt = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
    full.finishedAt = full.endsAt;
    EXPECT_EQ(CountdownTimerState::fromJson(full.toJson()), full);
    EXPECT_EQ(full.phase(), CountdownTimerPhase::finished) << "finished wins over a running end";
    // Dates are stored as seconds from the start of 2001 in UTC, which is 978,307,200 s after the
    // Unix epoch, so this end is written as 821,692,800.
    EXPECT_DOUBLE_EQ(full.toJson().value("endsAt").toDouble(), 1'800'000'000 - 978'307'200.0) << "seconds since 2001";

    const auto read = [](const char* json) {
        return CountdownTimerState::fromJson(QJsonDocument::fromJson(json).object());
    };
    // An unknown key is ignored, and a duration without an end or a finish is idle. A known key of
    // the wrong type, as in the next check, rejects the whole object.
    EXPECT_EQ(read(R"({"duration": 60, "other": true})")->phase(), CountdownTimerPhase::idle);
    EXPECT_FALSE(read(R"({"duration": "60"})")) << "a damaged entry reads as nothing, so the store keeps its default";
}

TEST(CountdownTimerTexts, round_up_and_drop_seconds_from_an_hour_on) {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    CountdownTimerState running;
    // 3599.2 s rounds up to 3600 before the format is chosen, so it already shows as a full hour,
    // while 3599 s stays in minutes and seconds.
    running.endsAt = now.addMSecs(3'599'200);
    EXPECT_EQ(CountdownTimerWidget::tooltipText(running, 300, now), QStringLiteral("1:00:00 remaining"));
    running.endsAt = now.addSecs(3599);
    EXPECT_EQ(CountdownTimerWidget::tooltipText(running, 300, now), QStringLiteral("59:59 remaining"));
    // 5400 s is an hour and a half, given here as hours and minutes only; the tooltip above keeps
    // its seconds at an hour.
    EXPECT_EQ(focusCountdownText(5400), QStringLiteral("1:30"));
    EXPECT_EQ(focusCountdownText(-5), QStringLiteral("0:00"));
    EXPECT_EQ(focusCountdownText(std::numeric_limits<double>::infinity()).isEmpty(), false);
    // 29 s is just under half a minute and rounds down to 0.
    EXPECT_EQ(CountdownTimerWidget::lengthText(29), QStringLiteral("0 min"));
    EXPECT_EQ(CountdownTimerWidget::lengthText(1e300), QStringLiteral("0 min")) << "a damaged length";
}

} // namespace
} // namespace quayline
