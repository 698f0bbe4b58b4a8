/*
 * Tests how DrinkWaterWidget counts glasses per day, plans daily reminders from the last glass,
 * trims its history and reads its options and stored JSON. Most tests change the store through the
 * widget's static functions, then read back the store or the notifications pending on a simulated
 * desktop. Notification checks first advance the virtual scheduler, since the requests are looked
 * up only after it has run. The reminder times are also tested as a pure calculation, without a
 * desktop or a store.
 */
#include "widgets/wellness/DrinkWaterWidget.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimNotifications.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/clocks/FocusTexts.h"
#include "widgets/wellness/WellnessFace.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QLocale>
#include <QTimeZone>
#include <QUuid>

#include <cmath>

namespace quayline {
namespace {

using namespace std::chrono_literals;

class DrinkWaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        desktop.scheduler().takeControl();
        FocusNotifications::install(&desktop.platform());
    }
    void TearDown() override {
        // The fixture's desktop is destroyed after TearDown, so the pointer to its platform has to
        // be withdrawn here.
        FocusNotifications::install(nullptr);
        QLocale::setDefault(m_locale);
    }
    QDateTime now() const { return desktop.platform().clock().wallNow(); }
    // An argument left out stores nothing, so the descriptors' defaults apply; that is where the
    // goal of 8 in the first test comes from.
    BuiltInWidgetContext context(std::optional<double> goal = std::nullopt,
                                 std::optional<double> minutes = std::nullopt) const {
        BuiltInWidgetContext made;
        made.size = {44, 44};
        made.instanceId = instanceId;
        made.options.descriptors = module.optionDescriptors();
        if (goal) made.options.stored[QStringLiteral("goal")] = WidgetOptionValue::fromNumber(*goal);
        if (minutes) made.options.stored[QStringLiteral("reminderMinutes")] = WidgetOptionValue::fromNumber(*minutes);
        return made;
    }
    DrinkWaterStore& store() const { return *DrinkWaterWidget::store(instanceId); }
    // A local date and time today.
    QDateTime at(int hour, int minute) const { return QDateTime(now().toLocalTime().date(), QTime(hour, minute)); }
    void click() const { module.tap(context()).action(); }
    // Times such as "9:20" of this instance's requests, in the order pending() gives them.
    // std::get throws for a request whose trigger is not Daily, so a wrong kind of trigger fails
    // the test too.
    QStringList pendingTimes() const {
        QStringList times;
        for (const platform::NotificationRequest& request : desktop.notifications().pending())
            if (request.identifier.startsWith(DrinkWaterWidget::notificationPrefix(instanceId))) {
                const auto daily = std::get<platform::NotificationTrigger::Daily>(request.trigger.when);
                times << QStringLiteral("%1:%2").arg(daily.hour).arg(daily.minute, 2, 10, QLatin1Char('0'));
            }
        return times;
    }

    // Declared first, so it is set up before the other members and outlives them.
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    // A new id for each test keeps its store entry and notification prefix apart from those of
    // other tests.
    const QString instanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const DrinkWaterWidget module;

private:
    // Takes the default locale while the fixture is constructed, before SetUp replaces it, so that
    // TearDown can put it back.
    QLocale m_locale;
};

TEST_F(DrinkWaterTest, a_click_logs_a_glass_and_plans_daily_reminders_from_it) {
    EXPECT_EQ(module.tooltip(context()), QStringLiteral("0 of 8 glasses today"));
    click();
    EXPECT_EQ(store().value().count(now().toLocalTime().date()), 1);
    EXPECT_EQ(store().value().lastDrinkAt, now());
    EXPECT_EQ(module.tooltip(context()), QStringLiteral("1 of 8 glasses today"));
    // Planned from the last glass's time of day.
    DrinkWaterWidget::addGlass(store(), instanceId, 60, at(14, 20));
    desktop.scheduler().advance(10ms);
    // 14:20 is minute 860. Steps of 60 back from it reach 560 (9:20), the first at or after 9:00,
    // and forward 1220 (20:20), as 21:20 would lie past 21:00. The earlier click's time no longer
    // matters.
    EXPECT_EQ(pendingTimes(), (QStringList{"9:20", "10:20", "11:20", "12:20", "13:20", "14:20", "15:20", "16:20",
                                           "17:20", "18:20", "19:20", "20:20"}));
    for (const platform::NotificationRequest& request : desktop.notifications().pending())
        if (request.identifier.startsWith(DrinkWaterWidget::notificationPrefix(instanceId))) {
            EXPECT_EQ(request.title, QStringLiteral("Time for Water"));
            EXPECT_FALSE(request.silent);
        }
}

struct ReminderCase {
    std::optional<QTime> last;
    qint64 minutes;
    // May be just the beginning of the expected list; count holds the full length.
    std::vector<int> first; // the first times, minutes since midnight
    std::size_t count;
};

class DrinkWaterReminderTimesTest : public ::testing::TestWithParam<ReminderCase> {};

TEST_P(DrinkWaterReminderTimesTest, fall_on_the_last_glass_every_interval_between_nine_and_nine) {
    const ReminderCase& c = GetParam();
    DrinkWaterState state;
    if (c.last) state.lastDrinkAt = QDateTime(QDate(2026, 5, 4), *c.last);
    const std::vector<int> times = DrinkWaterWidget::reminderTimes(state, c.minutes);
    EXPECT_EQ(times.size(), c.count);
    for (std::size_t i = 0; i < c.first.size() && i < times.size(); ++i)
        EXPECT_EQ(times[i], c.first[i]) << i;
    // Both ends belong to the window: 540 is 9:00 and 1260 is 21:00.
    for (int time : times) {
        EXPECT_GE(time, 540);
        EXPECT_LE(time, 1260);
    }
}

// The last glass sets only the offset within the interval, even when it lies outside the window:
// 23:30 is 1410, and steps of 180 back from it give 690 as the first time not before 540. Without
// a glass the times start at 540. An interval of 0 gives none, and one minute, which would fit 721
// times, stops at 32.
INSTANTIATE_TEST_SUITE_P(
    Times, DrinkWaterReminderTimesTest,
    ::testing::Values(ReminderCase{QTime(14, 20), 60, {560, 620}, 12},
                      ReminderCase{QTime(14, 20), 90, {590, 680, 770, 860, 950, 1040, 1130, 1220}, 8},
                      ReminderCase{std::nullopt, 60, {540, 600}, 13},
                      ReminderCase{QTime(23, 30), 180, {690, 870, 1050, 1230}, 4},
                      ReminderCase{QTime(8, 0), 60, {540}, 13}, ReminderCase{QTime(21, 0), 60, {540}, 13},
                      ReminderCase{QTime(10, 0), 30, {540}, 25}, ReminderCase{QTime(10, 0), 0, {}, 0},
                      ReminderCase{QTime(10, 0), 1, {540}, 32}));

TEST_F(DrinkWaterTest, an_interval_of_zero_withdraws_every_reminder) {
    DrinkWaterWidget::addGlass(store(), instanceId, 60, now());
    desktop.scheduler().advance(10ms);
    // Without reminders to withdraw, the empty list at the end would prove nothing.
    ASSERT_FALSE(pendingTimes().isEmpty());
    DrinkWaterWidget::scheduleReminders(store().value(), instanceId, 0);
    desktop.scheduler().advance(10ms);
    EXPECT_TRUE(pendingTimes().isEmpty());
}

TEST_F(DrinkWaterTest, counts_stop_at_99_removing_keeps_a_zero_and_reset_forgets_only_today) {
    DrinkWaterState state;
    const QDate today = now().toLocalTime().date();
    state.days[dayKeyString(today)] = 99;
    state.days[dayKeyString(today.addDays(-1))] = 3;
    store().setValue(state);
    desktop.scheduler().advance(1s);
    // The count is already at its limit of 99, so this glass changes only lastDrinkAt.
    DrinkWaterWidget::addGlass(store(), instanceId, 60, now());
    EXPECT_EQ(store().value().count(today), 99);
    EXPECT_EQ(store().value().lastDrinkAt, now()) << "the glass at 99 still moves the last glass";
    DrinkWaterWidget::resetDay(store(), now());
    // Reset removes the day's key instead of setting it to 0. The next removal finds no key and
    // must not create one, whereas taking off the one glass added after that leaves the key with
    // 0.
    EXPECT_EQ(store().value().days.count(dayKeyString(today)), 0u);
    EXPECT_EQ(store().value().count(today.addDays(-1)), 3);
    DrinkWaterWidget::removeGlass(store(), now());
    EXPECT_EQ(store().value().days.count(dayKeyString(today)), 0u) << "nothing to take off";
    DrinkWaterWidget::addGlass(store(), instanceId, 60, now());
    DrinkWaterWidget::removeGlass(store(), now());
    EXPECT_EQ(store().value().days.at(dayKeyString(today)), 0);
}

TEST_F(DrinkWaterTest, the_forty_first_day_cuts_the_history_to_the_last_31) {
    const QDate today = now().toLocalTime().date();
    DrinkWaterState state;
    for (int back = 1; back <= 40; ++back)
        state.days[dayKeyString(today.addDays(-back * 2))] = 1;
    store().setValue(state);
    DrinkWaterState forty = state;
    forty.days.erase(forty.days.begin());
    // Takes the place of the entry just erased, so there are still 40 keys, one of which is no
    // date.
    forty.days[QStringLiteral("not a day")] = 5;
    EXPECT_EQ(forty.days.size(), 40u);
    store().setValue(forty);
    // Today has no entry yet, so the reset removes nothing, and 40 entries are still within the
    // limit.
    DrinkWaterWidget::resetDay(store(), now());
    EXPECT_EQ(store().value().days.size(), 40u);
    // Today becomes the 41st key, which triggers the cut. Of the stored days, those 2, 4 and so on
    // up to 30 days back stay, 15 in all, and today makes 16.
    DrinkWaterWidget::addGlass(store(), instanceId, 60, now());
    // Today and the 30 days before it: every second day back to 30 days, and today.
    const auto& days = store().value().days;
    EXPECT_EQ(days.size(), 16u);
    for (const auto& [key, count] : days) {
        const QDate day = QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
        // Also shows that the cut drops the key that is no date.
        ASSERT_TRUE(day.isValid()) << key.toStdString();
        EXPECT_LE(day.daysTo(today), 30);
    }
}

TEST_F(DrinkWaterTest, options_are_read_safely_and_dates_beyond_range_fail_the_record) {
    // The goal is rounded and held between 1 and 1,000,000, with NaN read as 1. The minutes may go
    // down to 0, which turns reminders off, and infinity is read as 0 rather than as the upper
    // limit.
    EXPECT_EQ(DrinkWaterSettings::of(context(0.0)).goal, 1);
    EXPECT_EQ(DrinkWaterSettings::of(context(2.5)).goal, 3);
    EXPECT_EQ(DrinkWaterSettings::of(context(std::nan(""))).goal, 1);
    EXPECT_EQ(DrinkWaterSettings::of(context(1e300)).goal, 1'000'000);
    EXPECT_EQ(DrinkWaterSettings::of(context(std::nullopt, -5)).reminderMinutes, 0);
    EXPECT_EQ(DrinkWaterSettings::of(context(std::nullopt, INFINITY)).reminderMinutes, 0);
    EXPECT_EQ(DrinkWaterSettings::of(context(std::nullopt, 3e9)).reminderMinutes, 1'000'000)
        << "60 × minutes would overflow an int";
    // Starting from 540, the second time would lie far beyond 1260, so one reminder remains.
    EXPECT_EQ(DrinkWaterWidget::reminderTimes({}, 1'000'000).size(), 1u);
    // One bad value rejects the whole record: a date out of range either way, a count that is no
    // number, or a missing "days".
    for (const char* json : {R"({"days": {}, "lastDrinkAt": 1e300})", R"({"days": {}, "lastDrinkAt": -1e300})",
                             R"({"days": {"2026-01-01": "x"}})", R"({"lastDrinkAt": 1})"})
        EXPECT_FALSE(DrinkWaterState::fromJson(QJsonDocument::fromJson(json).object())) << json;
}

} // namespace
} // namespace quayline
