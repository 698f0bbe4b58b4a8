/*
 * Follows the reminders widget from its stored options to a working panel and tile. The first
 * tests are plain tables for the style option, the tooltip and the option descriptors. The
 * round-trip tests then install an in-memory reminder source behind the process-wide
 * CalendarFamilyShared, let the widget build its views, and drive them through clicks and the add
 * field. Loads finish asynchronously, so those tests wait for a condition before looking at rows,
 * and the fixture drains the fetch pool before it takes the source away.
 */
#include "widgets/calendar/RemindersWidget.h"
#include "platform/Calendars.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/WaitUntil.h"
#include "widgets/calendar/CalendarFamilyLiveReminders.h"
#include "widgets/calendar/CalendarFamilyReminderLoader.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/calendar/RemindersLivePanel.h"
#include "widgets/calendar/RemindersLiveView.h"
#include "widgets/calendar/RemindersPanel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QThreadPool>
#include <QTimeZone>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quayline {
namespace {

const QTimeZone zone{"Europe/Berlin"};
// Wednesday 3 June 2026, 10:00 in Berlin.
const QDateTime now{QDate(2026, 6, 3), QTime(10, 0), zone};

// Due dates count from 3 June in Berlin. Without a time the reminder is due at midnight with
// dueHasTime false, which puts it ahead of timed ones on the same day.
CalendarFamilyReminder reminder(const char* id, int dayOffset, std::optional<QTime> time = std::nullopt,
                                bool completed = false) {
    CalendarFamilyReminder made;
    made.id = QString::fromLatin1(id);
    made.title = made.id;
    made.due = QDateTime(now.date().addDays(dayOffset), time.value_or(QTime(0, 0)), zone);
    made.dueHasTime = time.has_value();
    made.listTitle = QStringLiteral("Home");
    made.listColor = Qt::blue;
    made.isCompleted = completed;
    return made;
}

// An empty stored value stands for a widget whose style was never set, which differs from one
// holding an unknown value.
struct StyleCase {
    const char* name;
    std::optional<WidgetOptionValue> stored;
    RemindersStyle style;
};

class RemindersStyleOption : public ::testing::TestWithParam<StyleCase> {};

TEST_P(RemindersStyleOption, anything_but_next_and_agenda_reads_as_today) {
    BuiltInWidgetContext context;
    if (GetParam().stored) context.options.stored["style"] = *GetParam().stored;
    EXPECT_EQ(RemindersWidget::style(context.options), GetParam().style);
}

// Reading the style must not fail on bad data: an unknown word such as "weekly" and a value of the
// wrong type both fall back to today, just like a missing one.
INSTANTIATE_TEST_SUITE_P(
    Stored, RemindersStyleOption,
    ::testing::Values(StyleCase{"none", std::nullopt, RemindersStyle::today},
                      StyleCase{"next", WidgetOptionValue::fromString("next"), RemindersStyle::next},
                      StyleCase{"agenda", WidgetOptionValue::fromString("agenda"), RemindersStyle::agenda},
                      StyleCase{"unknown", WidgetOptionValue::fromString("weekly"), RemindersStyle::today},
                      StyleCase{"not_a_string", WidgetOptionValue::fromBool(true), RemindersStyle::today}),
    [](const auto& info) { return std::string(info.param.name); });

// Absent items mean that nothing has loaded yet, which is not the same as an empty list. An absent
// text means that the widget offers no tooltip of its own.
struct TooltipCase {
    const char* name;
    std::optional<QList<CalendarFamilyReminder>> items;
    RemindersStyle style;
    std::optional<QString> text;
};

class RemindersTooltip : public ::testing::TestWithParam<TooltipCase> {};

TEST_P(RemindersTooltip, tells_the_counts_of_the_last_load) {
    EXPECT_EQ(RemindersWidget::tooltipText(GetParam().items, GetParam().style, now), GetParam().text);
}

// At 10:00 on Wednesday this holds one overdue reminder, one all-day reminder for today, one
// completed, and one for Friday 5 June.
const QList<CalendarFamilyReminder> week = {reminder("late", 0, QTime(9, 0)), reminder("today", 0),
                                            reminder("done", 0, std::nullopt, true), reminder("friday", 2)};

// With the week above, today counts the 9:00 and the all-day reminder as 2 due, of which 1 is
// overdue; agenda adds Friday and gets 3. The next style gives the title "today" and not "late",
// because an all-day reminder is due at midnight and so sorts before 9:00. Completed ones are left
// out throughout, so a list with nothing else gives no next reminder.
INSTANTIATE_TEST_SUITE_P(
    Styles, RemindersTooltip,
    ::testing::Values(
        TooltipCase{"before_the_first_load", std::nullopt, RemindersStyle::today, std::nullopt},
        TooltipCase{"today", week, RemindersStyle::today, "2 due today, 1 overdue"},
        TooltipCase{"upcoming_many", week, RemindersStyle::agenda, "3 upcoming reminders"},
        TooltipCase{"upcoming_one", QList{reminder("friday", 2)}, RemindersStyle::agenda, "1 upcoming reminder"},
        TooltipCase{"upcoming_none", QList<CalendarFamilyReminder>{}, RemindersStyle::agenda, "0 upcoming reminders"},
        TooltipCase{"next_is_the_earliest_due", week, RemindersStyle::next, "today"},
        TooltipCase{"next_none", QList{reminder("done", 0, std::nullopt, true)}, RemindersStyle::next, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The options are checked by position, so adding or moving one means changing this test too. The
// default must stay "today", the same style that RemindersWidget::style falls back to.
TEST(RemindersModule, declares_its_options_in_order) {
    const RemindersWidget widget;
    EXPECT_EQ(widget.id(), "reminders");
    EXPECT_EQ(widget.category(), BuiltInWidgetCategory::productivity);
    EXPECT_EQ(widget.keywords(), (QStringList{"todo", "task", "due", "overdue"}));
    const auto options = widget.optionDescriptors();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].key, "style");
    const auto& choice = std::get<WidgetOptionDescriptor::Choice>(options[0].kind);
    EXPECT_EQ(choice.default_, "today");
    ASSERT_EQ(choice.choices.size(), 3u);
    EXPECT_EQ(choice.choices[1].value, "next");
    EXPECT_EQ(choice.choices[2].title, "Upcoming");
    EXPECT_EQ(options[1].key, "list");
    EXPECT_EQ(options[1].footnote, "Shows only the Reminders list with this name.");
}

// A reminders database the test holds: one list, saves that succeed.
class ScriptedReminders : public CalendarEventSource {
public:
    // Access is full from the start, so the panel goes straight to loading.
    Status status(CalendarFamilyApp) const override { return Status::fullAccess; }
    bool hasUsageDescription(CalendarFamilyApp) const override { return true; }
    void requestFullAccess(CalendarFamilyApp, std::function<void(bool)> done) override { done(true); }
    QList<CalendarStoreEvent> events(const QDateTime&, const QDateTime&) const override { return {}; }
    QList<CalendarStoreList> reminderLists() const override { return {home}; }
    std::optional<CalendarStoreList> defaultReminderList() const override { return home; }
    // Leaves out completed reminders, so a fresh load no longer returns one that was checked off.
    // The list filter is ignored, as there is just one list.
    QList<CalendarFamilyReminder> incompleteReminders(const std::optional<QStringList>&) const override {
        QMutexLocker lock(&mutex);
        QList<CalendarFamilyReminder> open;
        for (const CalendarFamilyReminder& r : stored)
            if (!r.isCompleted) open.append(r);
        return open;
    }
    // Reports success even when no reminder has the id; in that case nothing changes.
    void setReminderCompleted(const QString& id, bool completed, std::function<void(bool)> done) override {
        {
            QMutexLocker lock(&mutex);
            for (CalendarFamilyReminder& r : stored)
                if (r.id == id) r.isCompleted = completed;
        }
        // Called after the inner block has released the mutex. QMutex is not recursive, so a
        // callback that read the reminders again on this thread would otherwise deadlock.
        done(true);
    }
    // Derives the id from the title it receives, so a test can see from a row's id whether the
    // title arrived trimmed. The reminder is due at the start of the day in Berlin and reaches the
    // caller through done, after it has been stored.
    void addReminder(const QString& title, const QString& listId, const QDate& day,
                     std::function<void(std::optional<CalendarFamilyReminder>)> done) override {
        CalendarFamilyReminder made;
        made.id = QStringLiteral("added-") + title;
        made.title = title;
        made.due = day.startOfDay(zone);
        made.listTitle = listId == home.id ? home.title : QString();
        made.listColor = Qt::blue;
        {
            QMutexLocker lock(&mutex);
            stored.append(made);
        }
        addedOn = day;
        done(made);
    }

    const CalendarStoreList home{QStringLiteral("home"), QStringLiteral("Home"), QColor(Qt::blue)};
    // Tests fill this directly, without the lock, before a view is shown and loading begins.
    QList<CalendarFamilyReminder> stored;
    QDate addedOn;

private:
    // Mutable because the const read locks it too; it keeps a read on one thread apart from a
    // change on another.
    mutable QMutex mutex;
};

class RemindersRoundTrip : public ::testing::Test {
protected:
    RemindersRoundTrip() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // With the scheduler under the test's control and the wall clock set to 3 June at 10:00,
        // "today" and "overdue" come out the same on any day the test runs.
        desktop.scheduler().takeControl();
        desktop.scheduler().time().setWallNow(now);
        // Has to happen before a widget view is made, since panel and tile reach their reminders
        // through this shared object.
        CalendarFamilyShared::install(&desktop.platform(), &source);
        context.size = {44, 44};
        context.instanceId = QStringLiteral("reminders-1");
        context.services.clock = &desktop.platform().clock();
        context.services.scheduler = &desktop.scheduler();
    }
    ~RemindersRoundTrip() override {
        // Loads still running may read source, a member that goes away after this body, so the
        // pool is drained first and the shared object is removed after that.
        platform::Calendars::fetchPool().waitForDone();
        CalendarFamilyShared::install(nullptr);
        QLocale::setDefault(QLocale::c());
    }

    QStringList rowIds(const RemindersPanel& panel) const {
        QStringList ids;
        for (QWidget* row : panel.rows())
            ids.append(row->objectName());
        return ids;
    }

    // Declared first and therefore destroyed last: context keeps pointers to the clock and
    // scheduler that belong to it.
    platform::sim::SimDesktop desktop;
    ScriptedReminders source;
    BuiltInWidgetContext context;
    const RemindersWidget widget;
};

TEST_F(RemindersRoundTrip, a_checked_off_reminder_stays_marked_in_the_panel_and_leaves_the_tiles_count) {
    source.stored = {reminder("water plants", 0), reminder("call mum", 0, QTime(18, 0))};
    std::unique_ptr<QWidget> shown(widget.panelView(context, [] {}));
    auto* live = qobject_cast<RemindersLivePanel*>(shown.get());
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->reminders()->loader(), nullptr) << "nothing loads until the panel shows";
    shown->show();
    ASSERT_TRUE(test::waitUntil([&] { return live->panel()->rows().size() == 2; }));

    QToolButton* check = live->panel()->rows()[0]->findChild<QToolButton*>("check");
    ASSERT_NE(check, nullptr);
    check->click();
    // The rows are fetched again on each try, because an update may replace the row widgets and
    // leave earlier pointers dangling.
    ASSERT_TRUE(test::waitUntil([&] {
        const QList<QWidget*> rows = live->panel()->rows();
        return rows.size() == 2 && rows[0]->findChild<QToolButton*>("check")->toolTip() == "Mark as not completed";
    }));
    // The change reloads every loader: the panel's keeps the reminder, marked.
    Q_EMIT CalendarFamilyShared::shared()->store().changed();
    // Draining the pool makes sure the reload has read the source. That read no longer contains
    // "water plants", so two rows afterwards prove that the panel keeps a reminder checked off in
    // it.
    platform::Calendars::fetchPool().waitForDone();
    ASSERT_TRUE(test::waitUntil([&] { return rowIds(*live->panel()).size() == 2; }));
    EXPECT_TRUE(live->panel()->rows()[0]->findChild<QLabel*>("title")->font().strikeOut());

    // A tile loads afresh and counts only what is open; its tooltip reads the same load.
    std::unique_ptr<BuiltInWidgetFace> face = widget.dockView(context);
    // The face is never put in a window here, so the test sends the visibility signal itself to
    // make the tile start loading.
    Q_EMIT face->visibility().visibilityChanged(true);
    auto* tile = static_cast<RemindersLiveView*>(face.get());
    ASSERT_TRUE(
        test::waitUntil([&] { return tile->reminders()->loader() && tile->reminders()->loader()->hasLoaded(); }));
    // Only "call mum" is still open, and at 18:00 it is due today but not yet overdue.
    EXPECT_EQ(widget.tooltip(context), "1 due today, 0 overdue");

    // A second click reopens it.
    live->panel()->rows()[0]->findChild<QToolButton*>("check")->click();
    ASSERT_TRUE(test::waitUntil(
        [&] { return live->panel()->rows()[0]->findChild<QToolButton*>("check")->toolTip() == "Mark as completed"; }));
}

TEST_F(RemindersRoundTrip, the_add_field_adds_a_reminder_due_today_that_takes_its_place_by_due_date) {
    source.stored = {reminder("yesterday", -1), reminder("tomorrow", 1)};
    // The agenda style is needed to see both neighbours, as the today style is limited to what is
    // due by today.
    context.options.stored["style"] = WidgetOptionValue::fromString("agenda");
    std::unique_ptr<QWidget> shown(widget.panelView(context, [] {}));
    auto* live = qobject_cast<RemindersLivePanel*>(shown.get());
    shown->show();
    ASSERT_TRUE(test::waitUntil([&] { return live->panel()->rows().size() == 2; }));
    ASSERT_NE(live->panel()->addField(), nullptr);
    EXPECT_TRUE(live->panel()->addField()->isEnabled());
    live->panel()->addField()->setText("  Buy bread ");
    live->panel()->submit();
    // The field empties at once on submit, before the new row has arrived.
    EXPECT_TRUE(live->panel()->addField()->text().isEmpty());
    ASSERT_TRUE(test::waitUntil([&] { return live->panel()->rows().size() == 3; }));
    // The new reminder is due on 3 June at midnight and so falls between 2 and 4 June. Its id ends
    // in "Buy bread" without the outer blanks, which shows that the title was trimmed before it
    // reached the source.
    EXPECT_EQ(rowIds(*live->panel()), (QStringList{"yesterday", "added-Buy bread", "tomorrow"}));
    EXPECT_EQ(source.addedOn, now.date());
}

} // namespace
} // namespace quayline
