/*
 * Tests the posture reminder: when it starts, pauses and restarts, how its next time is worked
 * out, and what its dock view shows. PostureState holds an anchor, and reminders fall at whole
 * intervals after it; sync compares the settings with what was last scheduled and starts again
 * from a new anchor only when they differ or a pause has run out. The tests pass the current time
 * in explicitly, then read the store and the notification pending on the simulated desktop.
 */
#include "widgets/wellness/PostureViews.h"
#include "widgets/wellness/PostureWidget.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimNotifications.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/clocks/FocusNotifications.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QLocale>
#include <QUuid>

namespace quayline {
namespace {

using namespace std::chrono_literals;

class PostureTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        desktop.scheduler().takeControl();
        FocusNotifications::install(&desktop.platform());
    }
    void TearDown() override {
        // Has to happen before the fixture's members go, because the installed pointer leads into
        // desktop.
        FocusNotifications::install(nullptr);
        QLocale::setDefault(m_locale);
    }
    QDateTime now() const { return desktop.platform().clock().wallNow(); }
    // Takes whole option values rather than numbers, so that tests can store a value of the wrong
    // kind.
    BuiltInWidgetContext context(std::optional<WidgetOptionValue> kind = std::nullopt,
                                 std::optional<WidgetOptionValue> minutes = std::nullopt) const {
        BuiltInWidgetContext made;
        made.size = {44, 44};
        made.instanceId = instanceId;
        made.options.descriptors = module.optionDescriptors();
        if (kind) made.options.stored[QStringLiteral("kind")] = *kind;
        if (minutes) made.options.stored[QStringLiteral("intervalMinutes")] = *minutes;
        return made;
    }
    PostureStore& store() const { return *PostureWidget::store(instanceId); }
    // Lets the virtual scheduler run for 10 ms first, so that requests handed to it are posted.
    // Because this moves the scheduler on, the tests take their reference time before calling it.
    QList<platform::NotificationRequest> pending() const {
        QList<platform::NotificationRequest> mine;
        desktop.scheduler().advance(10ms);
        for (const platform::NotificationRequest& request : desktop.notifications().pending())
            if (request.identifier.startsWith(PostureWidget::notificationPrefix(instanceId))) mine << request;
        return mine;
    }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    const QString instanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const PostureWidget module;

private:
    // Holds the default locale from before SetUp, since members are constructed first.
    QLocale m_locale;
};

TEST_F(PostureTest, the_first_sync_starts_a_repeating_reminder_on_the_grid) {
    const QDateTime start = now();
    PostureWidget::sync(store(), PostureSettings::of(context()), start);
    EXPECT_EQ(store().value().anchor, start);
    // Nothing is stored in the options, so these are the defaults: 30 minutes, which become the
    // 1800 seconds of the trigger, and the posture kind.
    EXPECT_EQ(store().value().scheduledMinutes, 30);
    EXPECT_EQ(store().value().scheduledKind, QStringLiteral("posture"));
    const auto posted = pending();
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].identifier, PostureWidget::notificationPrefix(instanceId) + QStringLiteral(".0"));
    EXPECT_EQ(posted[0].title, QStringLiteral("Posture Check"));
    EXPECT_EQ(std::get<platform::NotificationTrigger::Every>(posted[0].trigger.when).seconds, 1800);
    // If a sync with the same settings moved the anchor, each one would push the next reminder
    // further away.
    PostureWidget::sync(store(), PostureSettings::of(context()), start.addSecs(600));
    EXPECT_EQ(store().value().anchor, start) << "unchanged settings change nothing";
}

TEST_F(PostureTest, the_next_reminder_is_the_first_grid_point_strictly_after_now) {
    PostureState state;
    const QDateTime anchor = QDateTime(QDate(2026, 5, 4), QTime(10, 0));
    state.anchor = anchor;
    EXPECT_EQ(state.nextReminder(anchor.addSecs(600), 1800), anchor.addSecs(1800));
    // Exactly on a grid point the answer is the following one, so a reminder that is just due is
    // not given as the next.
    EXPECT_EQ(state.nextReminder(anchor.addSecs(1800), 1800), anchor.addSecs(3600));
    // 6300 seconds are 3.5 intervals of 1800, so the next point is the fourth, at 7200.
    EXPECT_EQ(state.nextReminder(anchor.addSecs(6300), 1800), anchor.addSecs(7200));
    // Before the anchor the next reminder is one full interval after it, not the anchor itself.
    // This is the situation during a pause, when the anchor lies in the future.
    EXPECT_EQ(state.nextReminder(anchor.addSecs(-60), 1800), anchor.addSecs(1800));
    EXPECT_DOUBLE_EQ(state.remainingFraction(anchor.addSecs(900), 1800), 0.5);
}

TEST_F(PostureTest, a_pause_holds_an_hour_then_the_next_sync_restarts) {
    const PostureSettings twenty = PostureSettings::of(context(std::nullopt, WidgetOptionValue::fromNumber(20)));
    const QDateTime two = now();
    PostureWidget::restart(store(), twenty, two);
    PostureWidget::setPaused(true, store(), twenty, two);
    EXPECT_EQ(store().value().pausedUntil, two.addSecs(3600));
    // The anchor moves to the end of the pause, so counting starts afresh there: 3600 seconds of
    // pause and 1200 of interval put the next reminder 4800 seconds after the pause began.
    EXPECT_EQ(store().value().anchor, two.addSecs(3600));
    const auto posted = pending();
    ASSERT_EQ(posted.size(), 1);
    // During a pause the request is for a single moment, not the repeating Every of a running
    // reminder; std::get would throw for any other kind.
    EXPECT_EQ(std::get<platform::NotificationTrigger::At>(posted[0].trigger.when).date, two.addSecs(3600 + 1200));
    EXPECT_EQ(store().value().nextReminder(two.addSecs(60), 1200), two.addSecs(3600 + 1200));
    EXPECT_TRUE(
        PostureWidget::tooltipText(store().value(), twenty, two.addSecs(60)).startsWith("Reminders paused until"));
    // A changed interval waits for the pause to end.
    const PostureSettings ten = PostureSettings::of(context(std::nullopt, WidgetOptionValue::fromNumber(10)));
    PostureWidget::sync(store(), ten, two.addSecs(1800));
    EXPECT_TRUE(store().value().pausedUntil);
    // The pause ended at 3600 seconds, but the new anchor is the time of this sync, 3620, and the
    // interval of 10 minutes is taken up only now.
    PostureWidget::sync(store(), ten, two.addSecs(3620));
    EXPECT_FALSE(store().value().pausedUntil);
    EXPECT_EQ(store().value().anchor, two.addSecs(3620));
    EXPECT_EQ(store().value().scheduledMinutes, 10);
}

TEST_F(PostureTest, a_new_kind_restarts_at_the_sync_that_notices_it) {
    PostureWidget::restart(store(), PostureSettings::of(context()), now());
    // Five minutes into the running interval, so a new anchor can be told from the old one.
    const QDateTime later = now().addSecs(300);
    PostureWidget::sync(store(), PostureSettings::of(context(WidgetOptionValue::fromString("eyes"))), later);
    EXPECT_EQ(store().value().anchor, later);
    const auto posted = pending();
    // The restart replaces the earlier request; a second one left pending would remind twice.
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].title, QStringLiteral("Eye Break"));
    EXPECT_TRUE(posted[0].body.contains(QStringLiteral("20-20-20")));
}

TEST_F(PostureTest, options_out_of_range_are_held_to_a_minute_and_the_right_kind) {
    const auto minutes = [&](WidgetOptionValue value) {
        return PostureSettings::of(context(std::nullopt, value)).minutes;
    };
    // Rounded first, then held to the range: 7.5 becomes 8, and 0.4 becomes 0 and is raised to 1.
    // Text and NaN also give 1. The upper limit is a week, 10,080 minutes or 604,800 seconds.
    EXPECT_EQ(minutes(WidgetOptionValue::fromNumber(7.5)), 8);
    EXPECT_EQ(minutes(WidgetOptionValue::fromNumber(0.4)), 1);
    EXPECT_EQ(minutes(WidgetOptionValue::fromString("x")), 1);
    EXPECT_EQ(minutes(WidgetOptionValue::fromNumber(NAN)), 1);
    EXPECT_EQ(minutes(WidgetOptionValue::fromNumber(1e300)), 7 * 24 * 60) << "its seconds stay a usable date step";
    // Kinds are matched with their case, so "Eyes" is unknown and falls back to posture, while
    // "eyes" is the eye break.
    EXPECT_EQ(PostureSettings::of(context(WidgetOptionValue::fromString("Eyes"))).kind, PostureReminderKind::posture);
    // scheduledMinutes and scheduledKind are both required, and a date out of range rejects the
    // record even when both are there.
    for (const char* json : {R"({"scheduledMinutes": 30})", R"({"scheduledKind": "posture"})",
                             R"({"scheduledMinutes": 30, "scheduledKind": "posture", "anchor": 1e300})",
                             R"({"scheduledMinutes": 30, "scheduledKind": "posture", "pausedUntil": -1e300})"})
        EXPECT_FALSE(PostureState::fromJson(QJsonDocument::fromJson(json).object())) << json;
}

// Rounding comes before the split into hours: 3541 seconds are just over 59 minutes, become 60 and
// read "1h 0m" rather than "60m". Negative values and NaN read "0m".
TEST(PostureTextTest, time_left_is_whole_minutes_rounded_up) {
    const std::vector<std::pair<double, const char*>> cases = {{0, "0m"},        {1, "1m"},     {60, "1m"},
                                                               {61, "2m"},       {3540, "59m"}, {3541, "1h 0m"},
                                                               {5400, "1h 30m"}, {-5, "0m"},    {NAN, "0m"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(postureDurationText(seconds), QLatin1String(text)) << seconds;
}

struct PostureFaceCase {
    QSizeF size;
    bool vertical;
    WidgetLayout::Shape shape;
    const char* title;
    bool upNext;
};

class PostureFaceTest : public ::testing::TestWithParam<PostureFaceCase> {};

TEST_P(PostureFaceTest, picks_the_layout_title_and_up_next_by_the_slot) {
    const PostureFaceCase& c = GetParam();
    // Settings and state are left at their defaults and the expected values do not depend on the
    // time, so the current one will do.
    const PostureDockView view{{}, {}, QDateTime::currentDateTime(), {c.size, c.vertical}};
    EXPECT_EQ(view.layout.shape(), c.shape);
    EXPECT_EQ(view.titleText(), QLatin1String(c.title));
    EXPECT_EQ(view.showsUpNext(), c.upNext);
}

using S = WidgetLayout::Shape;
// The long title needs the larger wide slot, which in turn shows no up-next line. The last case is
// higher than it is wide but not marked vertical, and gets the compact shape, not the tall one.
INSTANTIATE_TEST_SUITE_P(Slots, PostureFaceTest,
                         ::testing::Values(PostureFaceCase{{44, 44}, false, S::compact, "Posture", false},
                                           PostureFaceCase{{120, 44}, false, S::wide, "Posture", true},
                                           PostureFaceCase{{150, 70}, false, S::wide, "Posture Check", false},
                                           PostureFaceCase{{44, 120}, true, S::tall, "Posture", true},
                                           PostureFaceCase{{60, 100}, false, S::compact, "Posture", false}));

} // namespace
} // namespace quayline
