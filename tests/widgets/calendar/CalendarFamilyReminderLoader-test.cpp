/*
 * Runs the reminder loader against simulated task lists: filtering, checking off, adding and
 * access. A write goes through the loader to the calendars, whose change notice sets off a
 * refresh, and the fetched result is merged with what was checked off here. Fetches run on a pool
 * thread and publish through the event loop, so tests wait for a state, or drain the pool and
 * process events. The fixture's loaders share one store.
 */
#include "widgets/calendar/CalendarFamilyReminderLoader.h"
#include "platform/Calendars.h"

#include "platform/sim/SimCalendars.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Status = platform::Calendars::Status;
using Entity = platform::Calendars::Entity;
using Task = platform::Calendars::Task;

class ReminderLoaderTest : public ::testing::Test {
protected:
    // Three lists with one undated task each. "Café" and "CAFE" are the same name to the filter,
    // "Café" has no valid colour, and "home" takes new reminders when no list is named.
    ReminderLoaderTest() {
        calendars->addCalendar(Entity::tasks, {QStringLiteral("home"), QStringLiteral("Home"), QColor(Qt::green)});
        calendars->addCalendar(Entity::tasks, {QStringLiteral("cafe"), QStringLiteral("Café"), QColor()});
        calendars->addCalendar(Entity::tasks, {QStringLiteral("cafe2"), QStringLiteral("CAFE"), QColor(Qt::red)});
        calendars->setDefaultTaskList(QStringLiteral("home"));
        add("milk", "home");
        add("beans", "cafe");
        add("cups", "cafe2");
        // Let the change notices of the set-up go by.
        QCoreApplication::processEvents();
    }
    // Drains the shared pool while the calendars and the store are still alive.
    ~ReminderLoaderTest() override { platform::Calendars::fetchPool().waitForDone(); }

    // The id doubles as the title, and the task has no due date.
    void add(const char* id, const char* list, bool completed = false) {
        Task task;
        task.id = QString::fromLatin1(id);
        task.title = QString::fromLatin1(id);
        task.isCompleted = completed;
        calendars->addTask(QString::fromLatin1(list), task);
    }
    // The filter is set before the first refresh(), so the first fetch already follows it. The
    // clock lambda reads `now` through this, so the loader must not outlive the fixture.
    std::unique_ptr<CalendarFamilyReminderLoader> loader(const QString& filter = {}) {
        auto made = std::make_unique<CalendarFamilyReminderLoader>(store(), [this] { return now; });
        made->setListFilter(filter);
        return made;
    }
    // Refreshes and waits until the fetch has been published.
    void refreshed(CalendarFamilyReminderLoader& reminders) {
        reminders.refresh();
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(test::waitUntil([&] { return reminders.hasLoaded(); }));
    }
    // A tick after the id marks a completed reminder, as in milk✓, so one comparison covers both
    // order and state.
    static QStringList ids(const CalendarFamilyReminderLoader& reminders) {
        QStringList result;
        for (const auto& reminder : reminders.items())
            result.append(reminder.id + (reminder.isCompleted ? QStringLiteral("✓") : QString()));
        return result;
    }

    const QTimeZone zone{"Europe/Berlin"};
    QDateTime now{QDate(2026, 6, 3), QTime(15, 30), zone};
    std::shared_ptr<platform::sim::SimCalendars> calendars = std::make_shared<platform::sim::SimCalendars>();
    // Made on first use, over the statuses the test has set by then.
    CalendarFamilyStore& store() {
        if (!m_store) m_store = std::make_unique<CalendarFamilyStore>(calendars);
        return *m_store;
    }

private:
    std::unique_ptr<CalendarFamilyStore> m_store;
};

// One row: the filter text, the ids expected in order, and whether the loader must report that the
// named list does not exist.
struct FilterCase {
    const char* filter;
    QStringList ids;
    bool listMissing;
};

class ReminderFilter : public ReminderLoaderTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ReminderFilter, fetches_the_lists_the_filter_names) {
    auto reminders = loader(QString::fromUtf8(GetParam().filter));
    refreshed(*reminders);
    EXPECT_EQ(reminders->access(), CalendarFamilyAccess::granted);
    EXPECT_EQ(ids(*reminders), GetParam().ids);
    EXPECT_EQ(reminders->listMissing(), GetParam().listMissing);
}

// Blank filters mean no filter. "  cafe " is trimmed and matches two lists. "Work" matches none,
// which gives no items and sets listMissing() rather than falling back to the other lists.
INSTANTIATE_TEST_SUITE_P(Filters, ReminderFilter,
                         ::testing::Values(FilterCase{"", {"milk", "beans", "cups"}, false},
                                           FilterCase{" \t\n", {"milk", "beans", "cups"}, false},
                                           FilterCase{"  cafe ", {"beans", "cups"}, false},
                                           FilterCase{"HOME", {"milk"}, false}, FilterCase{"Work", {}, true}));

TEST_F(ReminderLoaderTest, records_carry_their_list_and_the_orange_of_a_list_without_colour) {
    Task dated;
    dated.id = QStringLiteral("call");
    dated.due = QDateTime(now.date(), QTime(18, 0), zone);
    dated.dueHasTime = true;
    calendars->addTask(QStringLiteral("cafe"), dated);
    auto reminders = loader(QStringLiteral("café"));
    refreshed(*reminders);
    // Items come in the order of adding, not list by list: "call" is in the same list as "beans"
    // but was added last, so back() finds it.
    ASSERT_EQ(ids(*reminders), (QStringList{"beans", "cups", "call"})) << "both lists of that name";
    const CalendarFamilyReminder& call = reminders->items().back();
    // The list's own title, not the text of the filter.
    EXPECT_EQ(call.listTitle, QStringLiteral("Café"));
    EXPECT_EQ(call.listColor, QColor(255, 149, 0));
    EXPECT_EQ(call.due, dated.due);
    EXPECT_TRUE(call.dueHasTime);
}

TEST_F(ReminderLoaderTest, a_reminder_checked_off_stays_in_view_until_reopened) {
    auto reminders = loader();
    refreshed(*reminders);
    // A copy, because the items change during the steps below.
    const CalendarFamilyReminder milk = reminders->items().front();
    QSignalSpy changes(reminders.get(), &CalendarFamilyReminderLoader::itemsChanged);

    reminders->setCompleted(milk, true);
    ASSERT_TRUE(test::waitUntil([&] { return ids(*reminders).contains(QStringLiteral("milk✓")); }));
    EXPECT_TRUE(calendars->task(QStringLiteral("milk"))->isCompleted);
    // The save's change notice refreshes: the fetch no longer returns it, the merge keeps it, marked.
    ASSERT_TRUE(test::waitUntil([&] { return calendars->taskFetches() >= 2; }));
    // The number of fetches does not tell whether the last one has been published, so it is run to
    // its end and delivered first.
    platform::Calendars::fetchPool().waitForDone();
    QCoreApplication::processEvents();
    // The reminder kept by the merge moves behind the fetched ones; once reopened it is fetched
    // again and returns to the front.
    EXPECT_EQ(ids(*reminders), (QStringList{"beans", "cups", "milk✓"}));

    reminders->setCompleted(reminders->items().back(), false);
    ASSERT_TRUE(test::waitUntil([&] { return ids(*reminders) == QStringList({"milk", "beans", "cups"}); }));
    EXPECT_FALSE(calendars->task(QStringLiteral("milk"))->isCompleted);

    // A reminder gone from the store, or a failed save, changes nothing.
    const int before = changes.size();
    // A copy under an id that the calendars do not know.
    CalendarFamilyReminder gone = milk;
    gone.id = QStringLiteral("gone");
    reminders->setCompleted(gone, true);
    calendars->setSavesFail(true);
    reminders->setCompleted(milk, true);
    // Two rounds, so that events posted during the first are delivered too before the test checks
    // that nothing changed.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(calendars->task(QStringLiteral("milk"))->isCompleted);
    EXPECT_EQ(changes.size(), before);
}

TEST_F(ReminderLoaderTest, adding_goes_to_the_first_named_list_else_the_default_due_today) {
    auto named = loader(QStringLiteral("cafe"));
    refreshed(*named);
    // A blank title adds nothing: the wait below expects beans, cups and one more.
    named->addReminder(QStringLiteral("  \n"));
    named->addReminder(QStringLiteral(" Filters "));
    ASSERT_TRUE(test::waitUntil([&] { return named->items().size() == 3; }));
    const CalendarFamilyReminder added = named->items().back();
    EXPECT_EQ(added.title, QStringLiteral("Filters"));
    // Two lists match the filter; the first of them receives the reminder.
    EXPECT_EQ(added.listTitle, QStringLiteral("Café"));
    ASSERT_TRUE(added.due);
    EXPECT_EQ(added.due->date(), now.date());
    EXPECT_FALSE(added.dueHasTime);

    // No list is called "Work", so the reminder goes to the default list. It is shown although the
    // filter matches no list, while "milk" from that same list is not.
    auto missing = loader(QStringLiteral("Work"));
    refreshed(*missing);
    missing->addReminder(QStringLiteral("Stamps"));
    ASSERT_TRUE(test::waitUntil([&] { return missing->items().size() == 1; }));
    EXPECT_EQ(missing->items().front().listTitle, QStringLiteral("Home"));

    // Without access nothing is added.
    calendars->setStatus(Entity::tasks, Status::denied);
    auto denied = loader();
    // This returns for a refused loader too, as hasLoaded() turns true without access.
    refreshed(*denied);
    EXPECT_EQ(denied->access(), CalendarFamilyAccess::denied);
    denied->addReminder(QStringLiteral("Never"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(denied->items().isEmpty());
}

TEST_F(ReminderLoaderTest, the_reminders_prompt_is_its_own_and_shared_by_its_loaders) {
    calendars->setStatus(Entity::tasks, Status::notDetermined);
    auto first = loader();
    auto second = loader();
    first->refresh();
    second->refresh();
    // The second loader joins the open prompt. Access to events is asked for separately, so its
    // count stays at 0.
    EXPECT_EQ(calendars->prompts(Entity::tasks), 1);
    EXPECT_EQ(calendars->prompts(Entity::events), 0);
    calendars->answerPrompt(Entity::tasks, Status::fullAccess);
    ASSERT_TRUE(test::waitUntil([&] { return first->items().size() == 3 && second->items().size() == 3; }));
}

} // namespace
} // namespace quayline
