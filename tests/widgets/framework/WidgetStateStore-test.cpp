/*
 * Exercises stores that share one value per key and keep it as JSON data in the settings, under a
 * key made of a scope and a name. Tests obtain stores through WidgetStateStore<T>::store, change
 * values through them, and compare the raw bytes that storedData() finds in the settings domain.
 * Reading is tested the other way round: raw entries go into the domain first, and the stores for
 * their keys are made afterwards. The table of stores outlives a test's fixture, so scopes carry
 * the running test's name to keep the tests apart.
 */
#include "widgets/framework/WidgetStateStore.h"

#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSignalSpy>

namespace quayline {
namespace {

// A record with its own coding, as widgets keep them.
struct TimerState {
    double remaining = 0;
    bool running = false;
    QJsonObject toJson() const { return {{"remaining", remaining}, {"running", running}}; }
    // "remaining" must be present as a JSON number, or the record is refused. "running" is
    // lenient: toBool() gives false when the member is missing or no boolean, so {"remaining":42}
    // reads as {42, false} while {"running":"yes"} gives nullopt.
    static std::optional<TimerState> fromJson(const QJsonObject& object) {
        if (!object.value("remaining").isDouble()) return std::nullopt;
        return TimerState{object.value("remaining").toDouble(), object.value("running").toBool()};
    }
    // Compares both members exactly, with no tolerance for the double. EXPECT_EQ on records needs
    // it.
    bool operator==(const TimerState&) const = default;
};

class WidgetStateStoreTest : public ::testing::Test {
protected:
    // toData() is itself optional, so nullopt has two meanings here: no entry under the key, or an
    // entry that holds something other than data.
    std::optional<QByteArray> storedData(const QString& key) {
        const auto stored = settings.domain().persistentValue(key);
        return stored ? stored->toData() : std::nullopt;
    }
    // Each test uses scopes of its own: the table of stores lives as long as the process.
    QString scope(const char* name) const {
        // Works only while a test runs, since current_test_info() is null outside one.
        return QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) + name;
    }

    test::TemporarySettingsStore settings;
};

TEST_F(WidgetStateStoreTest, one_store_per_key_is_shared_and_a_later_default_is_ignored) {
    const auto first = WidgetStateStore<int>::store(scope("a"), "count", 1);
    const auto second = WidgetStateStore<int>::store(scope("a"), "count", 99);
    // Compares the handles, not the values: both calls must give the same object. The 99 of the
    // second call has no effect, so value() stays 1.
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->value(), 1);
    EXPECT_EQ(first->fullKey(), "builtInWidget." + scope("a") + ".count");

    second->setValue(5);
    EXPECT_EQ(first->value(), 5) << "every view sees every change";
    // The same name in another scope belongs to another store.
    EXPECT_NE(WidgetStateStore<int>::store(scope("b"), "count", 1), first);

    // Another value type under the same key replaces the shared entry; the old object keeps working.
    const auto text = WidgetStateStore<QString>::store(scope("a"), "count", QStringLiteral("x"));
    EXPECT_EQ(text->value(), "x") << "5 doesn't decode as text";
    first->setValue(6);
    EXPECT_EQ(first->value(), 6);
    // Saving 6 through the detached int store did not put it back in the table: a request for text
    // still finds the text store made above, and the empty default is ignored.
    EXPECT_EQ(WidgetStateStore<QString>::store(scope("a"), "count", QString()), text);
}

TEST_F(WidgetStateStoreTest, writes_nothing_until_the_value_first_differs_and_then_saves_json_data) {
    const TimerState initial{300, false};
    const auto store = WidgetStateStore<TimerState>::store(scope("i"), "timer", initial);
    // A spy records only what is emitted after its construction, so it must exist before the first
    // setValue().
    QSignalSpy changes(store.get(), &WidgetStateStoreBase::valueChanged);

    store->setValue(initial);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(storedData(store->fullKey())) << "a store at its default writes nothing";

    store->setValue({120.5, true});
    EXPECT_EQ(changes.count(), 1);
    const auto data = storedData(store->fullKey());
    // Stops the test here, as *data on the next line needs a value.
    ASSERT_TRUE(data);
    // Compares parsed objects, so the order of members and the spacing in the saved bytes don't
    // matter.
    EXPECT_EQ(QJsonDocument::fromJson(*data).object(), (QJsonObject{{"remaining", 120.5}, {"running", true}}));

    store->setValue({120.5, true});
    EXPECT_EQ(changes.count(), 1) << "an equal value is not announced";
}

TEST_F(WidgetStateStoreTest, reads_the_stored_entry_and_falls_back_to_the_default_when_it_does_not_decode) {
    // The static fullKey() gives a key without a store, so the entries can be in place before the
    // first store() call for them.
    const QString good = WidgetStateStoreBase::fullKey(scope("g"), "timer");
    const QString bad = WidgetStateStoreBase::fullKey(scope("b"), "timer");
    const QString notData = WidgetStateStoreBase::fullKey(scope("n"), "timer");
    settings.domain().setValue(good, QByteArray(R"({"remaining":42,"running":true})"));
    settings.domain().setValue(bad, QByteArray(R"({"running":"yes"})"));
    // Well-formed JSON with a numeric "remaining", but saved as a string instead of data. The
    // store must not parse it, so its value is the default {7, false} and not 42.
    settings.domain().setValue(notData, QStringLiteral(R"({"remaining":42})"));

    EXPECT_EQ(WidgetStateStore<TimerState>::store(scope("g"), "timer", {})->value(), (TimerState{42, true}));
    EXPECT_EQ(WidgetStateStore<TimerState>::store(scope("b"), "timer", {7, false})->value(), (TimerState{7, false}));
    EXPECT_EQ(WidgetStateStore<TimerState>::store(scope("n"), "timer", {7, false})->value(), (TimerState{7, false}));
    EXPECT_EQ(storedData(bad), QByteArray(R"({"running":"yes"})")) << "the old entry stays until a save";
}

TEST_F(WidgetStateStoreTest, optional_values_and_maps_of_numbers_store_as_json_and_read_back) {
    const auto upNext = WidgetStateStore<std::optional<QString>>::store(scope("w"), "upNext", std::nullopt);
    upNext->setValue(QStringLiteral("/pictures/sea.png"));
    // Pins the encoder's exact bytes: a bare JSON string with its quotes, and each slash written
    // as \/, which JSON reads the same as a plain slash.
    EXPECT_EQ(storedData(upNext->fullKey()), QByteArray(R"("\/pictures\/sea.png")"));
    upNext->setValue(std::nullopt);
    // Going back to the default after a change still writes. The entry becomes the text null and
    // is not removed.
    EXPECT_EQ(storedData(upNext->fullKey()), QByteArray("null")) << "an absent value is stored as null";

    const auto volumes =
        WidgetStateStore<std::map<QString, double>>::store(scope("shared"), "appVolumes", {});
    volumes->setValue({{"org.example.Player", 0.25}, {"org.example.Mail", 1}});
    // The map orders its keys, so "org.example.Mail" comes before "org.example.Player" although it
    // was given second. The whole number 1 is written without a decimal part.
    EXPECT_EQ(storedData(volumes->fullKey()), QByteArray(R"({"org.example.Mail":1,"org.example.Player":0.25})"));

    // What a later launch reads: the same entries under fresh keys.
    settings.domain().setValue(WidgetStateStoreBase::fullKey(scope("w2"), "upNext"), QByteArray("null"));
    // One bad member spoils the whole map: "b" holds text, so 0.5 for "a" is dropped too and the
    // default {"z": 1} is used.
    settings.domain().setValue(WidgetStateStoreBase::fullKey(scope("shared2"), "appVolumes"),
                               QByteArray(R"({"a":0.5,"b":"loud"})"));
    // The default differs from the stored null on purpose: a store that took null for a missing
    // entry would return "x".
    EXPECT_EQ(WidgetStateStore<std::optional<QString>>::store(scope("w2"), "upNext", QStringLiteral("x"))->value(),
              std::nullopt)
        << "a stored null is an absent value, not a reason for the default";
    EXPECT_EQ((WidgetStateStore<std::map<QString, double>>::store(scope("shared2"), "appVolumes", {{"z", 1}})->value()),
              (std::map<QString, double>{{"z", 1}}))
        << "a map with a member that is no number is not read";
}

TEST_F(WidgetStateStoreTest, a_value_that_cannot_be_encoded_keeps_the_saved_entry) {
    const auto store = WidgetStateStore<double>::store(scope("s"), "level", 0);
    store->setValue(0.5);
    // JSON has no way to write NaN, so this save cannot go through. Only the saved entry is
    // checked afterwards, and it must still be 0.5.
    store->setValue(qQNaN());
    EXPECT_EQ(storedData(store->fullKey()), QByteArray("0.5"));
}

TEST_F(WidgetStateStoreTest, clean_up_removes_entries_and_stores_of_scopes_no_longer_live) {
    const QString live = scope("live");
    const QString dead = scope("dead");
    const QString shared = scope("clipboard");
    const auto deadStore = WidgetStateStore<int>::store(dead, "timer", 0);
    deadStore->setValue(3);
    // No handle is kept to this store or the next two; their entries are checked through the
    // settings domain alone.
    WidgetStateStore<int>::store(dead, "count", 0)->setValue(4);
    WidgetStateStore<int>::store(live, "timer", 0)->setValue(5);
    WidgetStateStore<QStringList>::store(shared, "history", {})->setValue({"copied"});
    // Three keys that name no widget scope: the bare prefix, one with no second dot, and one with
    // another prefix. Clean-up must leave them alone.
    for (const char* key : {"builtInWidget.", "builtInWidget.nodot", "other.key"})
        settings.domain().setValue(QString::fromLatin1(key), true);

    // The argument lists the scopes to keep, so both entries of the dead scope go, "timer" and
    // "count" alike.
    WidgetStateStoreBase::removeOrphanedKeys({live, shared});

    QStringList left;
    for (const auto& [key, value] : settings.domain().persistentSnapshot())
        left << key;
    // The comparison depends on order, and the expected keys are sorted. Both scopes begin with
    // this test's name, so "clipboard" precedes "live", and the name's "c" puts both before
    // "nodot".
    EXPECT_EQ(left, QStringList({"builtInWidget.", "builtInWidget." + shared + ".history",
                                 "builtInWidget." + live + ".timer", "builtInWidget.nodot", "other.key"}));

    const auto fresh = WidgetStateStore<int>::store(dead, "timer", 0);
    EXPECT_NE(fresh, deadStore) << "the table forgot the removed store";
    // 0 is the default passed just above: the saved 3 is gone from the settings as well, so the
    // new store finds nothing to read.
    EXPECT_EQ(fresh->value(), 0);
    EXPECT_EQ(deadStore->value(), 3) << "a holder of the old store can still use it";
}

} // namespace
} // namespace quayline
