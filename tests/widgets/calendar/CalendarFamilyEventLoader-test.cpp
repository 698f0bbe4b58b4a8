/*
 * Runs the event loader against simulated calendars and checks its window, sorting, access
 * handling and notices. A refresh settles the access first and then fetches on a pool thread; the
 * result reaches the loader through the event loop of the test. Tests therefore wait for a state
 * with waitUntil() or, to show that nothing arrives, drain the pool and then process events.
 * Loaders made by the fixture share one store, and with it one connection and one prompt.
 */
#include "widgets/calendar/CalendarFamilyEventLoader.h"
#include "platform/Calendars.h"

#include "platform/sim/SimCalendars.h"
#include "platform/sim/SimDesktop.h"

#include "support/WaitUntil.h"

#include <QPointer>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Status = platform::Calendars::Status;
using Entity = platform::Calendars::Entity;

// Holds the simulated calendars, the store over them, and the clock that the loaders read.
class EventLoaderTest : public ::testing::Test {
protected:
    ~EventLoaderTest() override {
        // Held fetches are let go first, since waitForDone() would block on one for ever. The pool
        // is static, so draining it also keeps this test's fetches out of the next test. Members
        // outlive this body, so the calendars are still there for a fetch that is just finishing.
        calendars->releaseAll();
        platform::Calendars::fetchPool().waitForDone();
    }

    // The clock lambda reads `now` through this whenever it is called, so the loader must not
    // outlive the fixture. Blue is the fallback colour.
    std::unique_ptr<CalendarFamilyEventLoader> loader() {
        return std::make_unique<CalendarFamilyEventLoader>(
            store(), [this] { return now; }, Qt::blue);
    }
    void add(const char* id, QDateTime start, qint64 length) {
        platform::Calendars::Event event;
        event.id = QString::fromLatin1(id);
        event.start = start;
        event.end = start.addSecs(length);
        calendars->addEvent(QStringLiteral("work"), event);
        // Its change notice goes by before the test goes on.
        QCoreApplication::processEvents();
    }
    // Gives identifiers, not titles: an event id reads identifier|start, and section() takes what
    // precedes the first bar, so late|802193400.0 becomes late.
    static QStringList titles(const CalendarFamilyEventLoader& loader) {
        QStringList ids;
        for (const auto& event : loader.events())
            ids.append(event.id.section(u'|', 0, 0));
        return ids;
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
    // Declared after the calendars, so it is destroyed before the fixture lets go of them.
    std::unique_ptr<CalendarFamilyStore> m_store;
};

TEST_F(EventLoaderTest, windows_run_from_the_start_of_a_day_to_the_start_of_a_later_one) {
    auto events = loader();
    // Built from a date and 00:00 rather than by adding seconds, so the result is midnight in
    // Berlin however long the days between are.
    auto day = [&](int offset) { return QDateTime(now.date().addDays(offset), QTime(0, 0), zone); };
    EXPECT_EQ(events->range(now), std::pair(day(0), day(8))) << "before any load: today and seven days";
    // The first number counts days ahead, the second days back, and the end is the midnight after
    // the last day: load(7, 2) runs from day -2 to day 7 + 1 = 8. The new window shows at once,
    // without waiting for the fetch.
    events->load(0, 0);
    EXPECT_EQ(events->range(now), std::pair(day(0), day(1)));
    events->load(7, 2);
    EXPECT_EQ(events->range(now), std::pair(day(-2), day(8)));
    // Explicit limits are taken as they stand; the end gets no extra day.
    events->load(day(3), day(40));
    EXPECT_EQ(events->range(now), std::pair(day(3), day(40)));
    // One fetch for each of the three loads; asking for range() starts none.
    ASSERT_TRUE(test::waitUntil([&] { return calendars->fetchedRanges().size() == 3; }));
}

TEST_F(EventLoaderTest, events_are_sorted_by_start_keeping_the_order_of_equal_starts) {
    // The latest event goes in first, and two events share the start 16:30, so the sort must move
    // one and leave the order of the other two alone.
    add("late", now.addSecs(7200), 600);
    add("tied-first", now.addSecs(3600), 600);
    add("tied-second", now.addSecs(3600), 900);
    // Over before today's midnight, and so outside the default window.
    add("yesterday", now.addDays(-1), 600);
    // An event without an end cannot be converted, so it is left out of the list expected below.
    platform::Calendars::Event broken;
    broken.id = QStringLiteral("no-end");
    broken.start = now;
    calendars->addEvent({}, broken);

    auto events = loader();
    QSignalSpy changes(events.get(), &CalendarFamilyEventLoader::eventsChanged);
    events->refresh();
    ASSERT_TRUE(test::waitUntil([&] { return events->hasLoaded(); }));
    EXPECT_EQ(events->access(), CalendarFamilyAccess::granted);
    EXPECT_EQ(titles(*events), (QStringList{"tied-first", "tied-second", "late"}));
    // One notice covers both the new access and the arrival of the events.
    EXPECT_EQ(changes.size(), 1);

    // An unchanged result notifies nobody.
    events->refresh();
    // There is no change to wait for, so the fetch is run to its end and its result delivered
    // before the count is checked again.
    platform::Calendars::fetchPool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(EventLoaderTest, only_the_newest_load_publishes_even_when_an_older_one_ends_last) {
    add("today", now, 600);
    add("in-two-weeks", now.addDays(14), 600);
    auto events = loader();
    // The range of load(0, 0) starts at this midnight, and its fetch is held back under that key.
    const QDateTime today = QDateTime(now.date(), QTime(0, 0), zone);
    calendars->hold(today);
    events->load(0, 0);
    // The older fetch must have reached the calendars before the newer load starts, or the two
    // would not overlap.
    ASSERT_TRUE(test::waitUntil([&] { return calendars->fetchedRanges().size() == 1; }));
    events->load(now.addDays(13), now.addDays(15));
    ASSERT_TRUE(test::waitUntil([&] { return events->hasLoaded(); }));
    EXPECT_EQ(titles(*events), QStringList{"in-two-weeks"});

    // The older fetch ends last. Its result must be dropped on delivery, or "today" would replace
    // the newer list.
    calendars->release(today);
    platform::Calendars::fetchPool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(*events), QStringList{"in-two-weeks"});
}

TEST_F(EventLoaderTest, two_loaders_share_one_prompt_and_see_the_events_after_the_grant) {
    add("meeting", now.addSecs(600), 600);
    calendars->setStatus(Entity::events, Status::notDetermined);
    auto first = loader();
    auto second = loader();
    first->refresh();
    second->refresh();
    // The second refresh finds the prompt open and joins it instead of asking again. Neither
    // loader counts as loaded until the answer is in.
    EXPECT_EQ(calendars->prompts(Entity::events), 1);
    EXPECT_FALSE(first->hasLoaded());

    // The connection open during the prompt sees nothing: the loaders fetch through a new one.
    calendars->answerPrompt(Entity::events, Status::fullAccess);
    ASSERT_TRUE(test::waitUntil([&] { return first->hasLoaded() && second->hasLoaded(); }));
    for (const auto* events : {first.get(), second.get()}) {
        EXPECT_EQ(events->access(), CalendarFamilyAccess::granted);
        EXPECT_EQ(titles(*events), QStringList{"meeting"});
    }
    EXPECT_EQ(calendars->storesOpened(), 2) << "one new connection for both loaders";

    // Another application's change reloads every living loader.
    add("added", now.addSecs(1200), 600);
    ASSERT_TRUE(test::waitUntil([&] { return first->events().size() == 2 && second->events().size() == 2; }));
}

// One row: the status before the refresh, the answer to the prompt where one is expected, and the
// access that must come out.
struct AccessCase {
    Status before;
    bool usageDescription;
    std::optional<bool> requestFails; // none: no prompt expected
    // The status set along with the answer; rows without a prompt leave it at {} and it is not
    // read.
    Status after;
    CalendarFamilyAccess access;
};

// Uses WithParamInterface because the fixture already derives from ::testing::Test; TestWithParam
// would bring in that base a second time.
class AccessTable : public EventLoaderTest, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(AccessTable, maps_the_status_and_asks_only_when_undetermined_and_described) {
    const AccessCase& c = GetParam();
    add("meeting", now.addSecs(600), 600);
    calendars->setStatus(Entity::events, c.before);
    calendars->setUsageDescription(Entity::events, c.usageDescription);
    auto events = loader();
    events->refresh();
    EXPECT_EQ(calendars->prompts(Entity::events), c.requestFails ? 1 : 0);
    if (c.requestFails) calendars->answerPrompt(Entity::events, c.after, *c.requestFails);
    // hasLoaded() turns true without access as well, so the refused rows end this wait too.
    ASSERT_TRUE(test::waitUntil([&] { return events->hasLoaded(); }));
    EXPECT_EQ(events->access(), c.access);
    // The meeting lies ten minutes ahead, inside the default window, so an empty list here means a
    // lack of access.
    EXPECT_EQ(events->events().isEmpty(), c.access != CalendarFamilyAccess::granted);
}

// Asking needs a usage description; without one an undetermined status counts as denied and no
// prompt appears. A request that fails gives denied even where the status then reads full access.
// One that leaves the status undetermined gives unknown. Write-only access counts as denied, since
// it does not let events be read.
INSTANTIATE_TEST_SUITE_P(
    Statuses, AccessTable,
    ::testing::Values(
        AccessCase{Status::restricted, true, std::nullopt, {}, CalendarFamilyAccess::denied},
        AccessCase{Status::writeOnly, true, std::nullopt, {}, CalendarFamilyAccess::denied},
        AccessCase{Status::denied, true, std::nullopt, {}, CalendarFamilyAccess::denied},
        AccessCase{Status::notDetermined, false, std::nullopt, {}, CalendarFamilyAccess::denied},
        AccessCase{Status::notDetermined, true, true, Status::fullAccess, CalendarFamilyAccess::denied},
        AccessCase{Status::notDetermined, true, false, Status::notDetermined, CalendarFamilyAccess::unknown},
        AccessCase{Status::notDetermined, true, false, Status::writeOnly, CalendarFamilyAccess::denied},
        AccessCase{Status::notDetermined, true, false, Status::fullAccess, CalendarFamilyAccess::granted}));

TEST_F(EventLoaderTest, access_given_later_in_the_settings_shows_the_events_through_a_new_connection) {
    add("meeting", now.addSecs(600), 600);
    calendars->setStatus(Entity::events, Status::denied);
    auto events = loader();
    events->refresh();
    ASSERT_TRUE(test::waitUntil([&] { return events->hasLoaded(); }));
    EXPECT_EQ(events->access(), CalendarFamilyAccess::denied);

    calendars->setStatus(Entity::events, Status::fullAccess);
    // This refresh picks up the new status and opens the second connection. It needs no prompt, as
    // the status is no longer undetermined.
    events->refresh();
    ASSERT_TRUE(test::waitUntil([&] { return events->events().size() == 1; }));
    EXPECT_EQ(calendars->storesOpened(), 2);
    EXPECT_EQ(calendars->prompts(Entity::events), 0);
}

TEST_F(EventLoaderTest, losing_access_clears_the_events) {
    add("meeting", now.addSecs(600), 600);
    auto events = loader();
    events->refresh();
    ASSERT_TRUE(test::waitUntil([&] { return events->events().size() == 1; }));
    calendars->setStatus(Entity::events, Status::denied);
    events->refresh();
    // No wait is needed: refresh() has settled the access and emptied the list by the time it
    // returns.
    EXPECT_EQ(events->access(), CalendarFamilyAccess::denied);
    EXPECT_TRUE(events->events().isEmpty());
}

TEST(CalendarFamilyStoreInstall, one_store_over_the_installed_platform_until_it_is_dropped) {
    // Holds as long as no earlier test leaves a store installed, which is why this one drops its
    // own at the end.
    EXPECT_EQ(CalendarFamilyStore::shared(), nullptr);
    platform::sim::SimDesktop desktop;
    auto& calendars = static_cast<platform::sim::SimCalendars&>(desktop.platform().calendars());
    platform::Calendars::Event event;
    event.id = QStringLiteral("standup");
    // This test runs on the real clock. Ten minutes ahead stays inside the default window of today
    // and seven days even if midnight falls in between.
    event.start = QDateTime::currentDateTime().addSecs(600);
    event.end = event.start.addSecs(900);
    calendars.addEvent({}, event);

    CalendarFamilyStore::install(&desktop.platform());
    CalendarFamilyStore* store = CalendarFamilyStore::shared();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(CalendarFamilyStore::shared(), store);
    // A QPointer turns null when its object is destroyed, which is how the end of the test sees
    // that the store is gone.
    QPointer<CalendarFamilyStore> watched(store);
    {
        // The inner scope ends the loader before the store it refers to is dropped.
        CalendarFamilyEventLoader events(
            *store, [] { return QDateTime::currentDateTime(); }, Qt::blue);
        events.refresh();
        ASSERT_TRUE(test::waitUntil([&] { return events.events().size() == 1; }));
    }
    platform::Calendars::fetchPool().waitForDone();
    CalendarFamilyStore::install(nullptr);
    EXPECT_TRUE(watched.isNull()) << "the store goes with the container, before the platform";
    EXPECT_EQ(CalendarFamilyStore::shared(), nullptr);
}

} // namespace
} // namespace quayline
