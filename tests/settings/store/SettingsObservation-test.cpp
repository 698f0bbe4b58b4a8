/*
 * Checks the ways code can follow a settings entry: callbacks run by the write itself, value and
 * event objects that deliver on the consumer's thread, a value object with a signal, and a bare
 * entry observer. Each test registers an observer against a temporary store, writes from the
 * test's own thread or a joined worker, and compares what was heard. Callbacks given to observe
 * are checked straight after the write, while deliveries that cross threads need the event loop,
 * so those tests spin it with a time limit.
 */
#include "settings/store/SettingValue.h"
#include "settings/store/SettingsEntryObservation.h"
#include "settings/store/SettingsStore.h"

#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

#include <functional>
#include <thread>
#include <vector>

namespace quayline {
// A record that counts its decodings, as a large list's decoding is what an observer costs.
struct CountedRecord {
    std::int64_t value = 0;
    bool operator==(const CountedRecord&) const = default;
    // One counter serves the whole program, so a test must set it to zero before it measures.
    static inline int decodings = 0;
};
// This specialization has to come before the key of this type is declared below, because the key
// needs to know how the record is stored.
template <> struct StoredForm<CountedRecord> {
    static constexpr bool isNative = false;
    static std::optional<platform::PlistValue> toStored(const CountedRecord& record) {
        return platform::PlistValue(record.value);
    }
    static std::optional<CountedRecord> fromStored(const platform::PlistValue& stored) {
        // Counted before the value is examined, so an attempt that fails to decode counts as well.
        ++CountedRecord::decodings;
        const auto value = stored.toInt();
        if (!value) return std::nullopt;
        return CountedRecord{*value};
    }
};
} // namespace quayline

namespace quayline::SettingsKeys {
QUAYLINE_SETTINGS_KEY(CountedRecord, observedRecord, CountedRecord{})
QUAYLINE_SETTINGS_KEY(int, observedCount, 0)
QUAYLINE_SETTINGS_KEY(bool, observedFlag, false)
QUAYLINE_SETTINGS_KEY(QString, observedTitle, QStringLiteral("untitled"))
} // namespace quayline::SettingsKeys

namespace {

using namespace quayline;
namespace Keys = quayline::SettingsKeys;

// Runs the event loop until `condition` holds or five seconds pass.
bool processEventsUntil(const std::function<bool()>& condition) {
    // The five seconds cover the whole wait, not each pass. They are only used up when a delivery
    // fails to arrive.
    QDeadlineTimer deadline(5000);
    // The condition is tested before the deadline and before any event is handled, so one that
    // already holds returns true without touching the event loop.
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        // The 10 ms limit keeps a pass short, so that the condition and the deadline are looked at
        // again soon.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// Joins before returning, so the work may capture the caller's locals by reference and its writes
// are complete when the next statement runs. Events queued for the calling thread are still
// undelivered at that point.
void onWorkerThread(const std::function<void()>& work) {
    std::thread worker(work);
    worker.join();
}

// Pairs a change with the thread its callback ran on, so that both can be checked after the fact.
struct Heard {
    SettingsKeyChange<int> change;
    std::thread::id thread;
};

class SettingsObservationTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, and the store outlives the locals of the test
    // body, observations included.
    test::TemporarySettingsStore m_store;
};

TEST_F(SettingsObservationTest, observe_reports_initial_prior_and_changes_on_the_writing_thread) {
    std::vector<Heard> heard;
    std::thread::id writer;
    // The observation is declared after the variables its callback captures, so it is destroyed
    // before them.
    auto observation = SettingsStore::observe(Keys::observedCount(),
                                              {SettingsObservationOption::initial, SettingsObservationOption::prior},
                                              [&](const SettingsKeyChange<int>& change) {
                                                  heard.push_back({change, std::this_thread::get_id()});
                                              });
    // Both threads append to `heard` without a lock. That holds because the initial call has
    // finished before the worker starts, and the join comes before the vector is read.
    onWorkerThread([&] {
        writer = std::this_thread::get_id();
        SettingsStore::write(Keys::observedCount(), 1);
        SettingsStore::remove(Keys::observedCount());
    });

    // One initial call plus a prior and a final call for both the write and the removal makes
    // five. The check is fatal because the lines below index the vector.
    ASSERT_EQ(heard.size(), 5u);
    auto expect = [&](std::size_t i, int newValue, int oldValue, bool isPrior, std::thread::id thread) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heard[i].change.newValue, newValue);
        EXPECT_EQ(heard[i].change.oldValue, oldValue);
        EXPECT_EQ(heard[i].change.isPrior, isPrior);
        EXPECT_EQ(heard[i].thread, thread);
    };
    // The initial call happens inside observe, on the registering thread, and carries the current
    // value 0 in both fields.
    expect(0, 0, 0, false, std::this_thread::get_id()); // initial
    // A prior call comes before the value changes, so both fields hold the value still in force: 0
    // ahead of the write, 1 ahead of the removal.
    expect(1, 0, 0, true, writer);
    expect(2, 1, 0, false, writer);
    expect(3, 1, 1, true, writer);
    expect(4, 0, 1, false, writer); // removed: back to the default

    // Resetting the handle ends the observation, so the write of 2 leaves the count at five.
    observation.reset();
    SettingsStore::write(Keys::observedCount(), 2);
    EXPECT_EQ(heard.size(), 5u);
}

TEST_F(SettingsObservationTest, observe_without_prior_hears_only_changes_and_may_write_from_its_callback) {
    std::vector<int> heard;
    auto observation = SettingsStore::observe(Keys::observedCount(), {}, [&](const SettingsKeyChange<int>& change) {
        // Recorded before the nested write, so the order stays ascending even when the next call
        // arrives inside this one.
        heard.push_back(change.newValue);
        // The bound ends the chain: hearing 1 writes 2, hearing 2 writes 3, and hearing 3 writes
        // nothing.
        if (change.newValue < 3) SettingsStore::write(Keys::observedCount(), change.newValue + 1);
    });
    SettingsStore::write(Keys::observedCount(), 1);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3}));
}

TEST_F(SettingsObservationTest, updates_deliver_every_value_in_order_on_the_consumer_thread) {
    // Passing true asks for the current value first, so the default 0 precedes the 200 written
    // values.
    auto updates = SettingsStore::updates(Keys::observedCount(), true);
    std::vector<int> values;
    bool allOnMainThread = true;
    updates->onValue(updates.get(), [&](int value) {
        values.push_back(value);
        // Once false the flag stays false, so a single delivery on the wrong thread fails the
        // test.
        allOnMainThread = allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    constexpr int burst = 200;
    onWorkerThread([] {
        for (int i = 1; i <= burst; ++i)
            SettingsStore::write(Keys::observedCount(), i);
    });

    // The worker has finished, but its values reach this thread only while events are processed.
    // The expected 201 are the initial 0 and then 1 to 200.
    ASSERT_TRUE(processEventsUntil([&] { return values.size() == burst + 1; })) << values.size();
    // With each value equal to its index, none was merged with a later one, lost or reordered.
    for (int i = 0; i <= burst; ++i)
        ASSERT_EQ(values[i], i);
    EXPECT_TRUE(allOnMainThread);
}

TEST_F(SettingsObservationTest, updates_without_current_value_wait_for_the_first_change) {
    SettingsStore::write(Keys::observedTitle(), QStringLiteral("first"));
    auto updates = SettingsStore::updates(Keys::observedTitle(), false);
    std::vector<QString> values;
    updates->onValue(updates.get(), [&](const QString& value) { values.push_back(value); });
    // Gives a delivery that was queued by mistake the chance to arrive; without this pass the list
    // would be empty whatever the object did.
    QCoreApplication::processEvents();
    EXPECT_TRUE(values.empty());
    SettingsStore::write(Keys::observedTitle(), QStringLiteral("second"));
    ASSERT_TRUE(processEventsUntil([&] { return !values.empty(); }));
    EXPECT_EQ(values, std::vector<QString>{QStringLiteral("second")});
}

TEST_F(SettingsObservationTest, changes_yield_one_event_per_change_of_any_key) {
    auto immediate = SettingsStore::changes({&Keys::observedCount(), &Keys::observedFlag()}, true);
    auto later = SettingsStore::changes({&Keys::observedCount(), &Keys::observedFlag()}, false);
    int immediateEvents = 0;
    int laterEvents = 0;
    bool allOnMainThread = true;
    // No context object is passed to connect, so the lambda runs on the thread that emits the
    // signal, which is what the flag records.
    QObject::connect(immediate.get(), &SettingsChanges::changed, [&] {
        ++immediateEvents;
        allOnMainThread = allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    QObject::connect(later.get(), &SettingsChanges::changed, [&] { ++laterEvents; });
    QCoreApplication::processEvents();
    EXPECT_EQ(immediateEvents, 1);
    EXPECT_EQ(laterEvents, 0);

    // Three of the four writes touch a watched key. The count is written twice and must yield two
    // events, not one merged event.
    onWorkerThread([] {
        SettingsStore::write(Keys::observedCount(), 5);
        SettingsStore::write(Keys::observedFlag(), true);
        SettingsStore::write(Keys::observedCount(), 6);
        SettingsStore::write(Keys::observedTitle(), QStringLiteral("not watched"));
    });
    ASSERT_TRUE(processEventsUntil([&] { return laterEvents == 3; }));
    // One event for the start and three for the watched writes.
    EXPECT_EQ(immediateEvents, 4);
    EXPECT_TRUE(allOnMainThread);
}

TEST_F(SettingsObservationTest, setting_value_reads_writes_and_signals_changes_from_any_writer) {
    SettingValue<QString> title(Keys::observedTitle());
    int notices = 0;
    QObject::connect(&title, &AnySettingValue::changed, [&] { ++notices; });
    EXPECT_EQ(title.value(), QStringLiteral("untitled"));
    EXPECT_EQ(title.defaultValue(), QStringLiteral("untitled"));

    title.setValue(QStringLiteral("Dock"));
    EXPECT_EQ(SettingsStore::read(Keys::observedTitle()), QStringLiteral("Dock"));
    // A write through the object itself is signalled by the time setValue returns, with no event
    // processing.
    EXPECT_EQ(notices, 1);

    onWorkerThread([] { SettingsStore::write(Keys::observedTitle(), QStringLiteral("Elsewhere")); });
    // A write from another thread is signalled only through the event loop, hence the wait.
    ASSERT_TRUE(processEventsUntil([&] { return notices == 2; }));
    EXPECT_EQ(title.value(), QStringLiteral("Elsewhere"));
}

// An observer that reads the value itself is told of each change without the entry being decoded for it: the one
// decoding is the reader's own.
TEST_F(SettingsObservationTest, an_entry_observer_is_told_of_each_change_without_a_decoding) {
    int heard = 0;
    const auto observation = observeSettingsEntry(Keys::observedRecord(), [&] { ++heard; });
    // Reset after registering, so that only decodings caused by the writes and the read below are
    // counted.
    CountedRecord::decodings = 0;
    SettingsStore::write(Keys::observedRecord(), CountedRecord{7});
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(CountedRecord::decodings, 0);
    EXPECT_EQ(SettingsStore::read(Keys::observedRecord()).value, 7);
    SettingsStore::remove(Keys::observedRecord());
    EXPECT_EQ(heard, 2);
    // Still the one decoding from the read above: the notice of the removal added none.
    EXPECT_EQ(CountedRecord::decodings, 1);
}

} // namespace
