/*
 * Checks what the launch-time housekeeping functions do to settings keyed by display and to other
 * running copies of the program. The first two groups are tables of input and expected text for
 * migrateDisplayKey and normalizedBundleIdentifier, which need no fixture state. The display
 * settings tests seed a temporary store with raw dictionaries, run migrateDisplayKeyedSettings and
 * look at the result both as stored and as read through SettingsStore, while a counter tells how
 * often the domain changed. The last group runs terminateOtherInstances on a simulated desktop and
 * judges it by the log file it leaves, which is read once the logger is uninstalled.
 */
#include "app/LaunchHousekeeping.h"
#include "core/DebugLogger.h"
#include "platform/PreferencesDomain.h"
#include "platform/sim/SimAppLifecycle.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using namespace quayline;
using platform::PlistValue;

// One row of the table: the key as found in the settings, the key it should become, and the
// identifiers of the displays connected at that moment. A row that leaves out the last field
// migrates with no display connected.
struct KeyCase {
    const char* name;
    const char* stored;
    const char* expected;
    QStringList connected = {};
};

class DisplayKeyMigration : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DisplayKeyMigration, gives_the_current_form_of_the_key) {
    EXPECT_EQ(migrateDisplayKey(QLatin1String(GetParam().stored), GetParam().connected),
              QLatin1String(GetParam().expected));
}

// Appended to a three-part key by the fixture tests below to build the old four-part form, such as
// "1-2-3-" plus this text.
const char* const uuid = "37D8832A-2D66-02CA-B9F7-8F30A301B230";

// A third part counts as a serial when it is a nonzero decimal number that fits 32 bits, and the
// key is then cut after it: 4294967295 is the largest such number and loses its "-x", while
// 4294967296 is one too many and the key stays whole. A plus sign is accepted and kept; a minus
// sign, a space or an empty part is not. A UUID whose first group is all digits, 12345678, must
// not be mistaken for a serial followed by a UUID. The lambda names each case, so names must be
// unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, DisplayKeyMigration,
    ::testing::Values(
        KeyCase{"SerialAndUuid", "1552-41006-123456-37D8832A-2D66-02CA-B9F7-8F30A301B230", "1552-41006-123456"},
        KeyCase{"PlusSignedSerial", "1552-41006-+123456-37D8832A-2D66-02CA-B9F7-8F30A301B230", "1552-41006-+123456"},
        KeyCase{"LargestSerial", "1-2-4294967295-x", "1-2-4294967295"},
        KeyCase{"SerialAbove32Bits", "1-2-4294967296-x", "1-2-4294967296-x"},
        KeyCase{"MinusSignedSerial", "1-2--5-x", "1-2--5-x"}, KeyCase{"SerialWithSpace", "1-2- 5-x", "1-2- 5-x"},
        KeyCase{"VendorModelUuid", "1552-41006-37D8832A-2D66-02CA-B9F7-8F30A301B230",
                "1552-41006-37D8832A-2D66-02CA-B9F7-8F30A301B230"},
        KeyCase{"SerialZero", "1552-41006-0-37D8832A-2D66-02CA-B9F7-8F30A301B230",
                "1552-41006-0-37D8832A-2D66-02CA-B9F7-8F30A301B230"},
        KeyCase{"ThreeParts", "1552-41006-123456", "1552-41006-123456"},
        KeyCase{"EmptySerial", "1552-41006--x", "1552-41006--x"},
        KeyCase{"UuidWithDigitsFirstGroup", "1552-41006-12345678-2D66-02CA-B9F7-8F30A301B230",
                "1552-41006-12345678-2D66-02CA-B9F7-8F30A301B230"},
        KeyCase{"ScreenName", "Virtual-1", "Virtual-1"},
        // Two identical displays share the serial; the connected ones are told apart by UUID.
        KeyCase{"SharedSerialOfAConnectedDisplay",
                "1552-41006-123456-37D8832A-2D66-02CA-B9F7-8F30A301B230",
                "1552-41006-37D8832A-2D66-02CA-B9F7-8F30A301B230",
                {QStringLiteral("1552-41006-37D8832A-2D66-02CA-B9F7-8F30A301B230"),
                 QStringLiteral("1552-41006-11111111-2D66-02CA-B9F7-8F30A301B230")}},
        KeyCase{"SerialOfADisconnectedDisplay",
                "1552-41006-123456-37D8832A-2D66-02CA-B9F7-8F30A301B230",
                "1552-41006-123456",
                {QStringLiteral("1552-41006-654321")}}),
    [](const auto& info) { return std::string(info.param.name); });

struct IdentifierCase {
    const char* name;
    const char* identifier;
    const char* normalized;
};

class BundleIdentifiers : public ::testing::TestWithParam<IdentifierCase> {};

TEST_P(BundleIdentifiers, lose_one_trailing_debug_suffix) {
    EXPECT_EQ(normalizedBundleIdentifier(QLatin1String(GetParam().identifier)), QLatin1String(GetParam().normalized));
}

// The suffix is matched at the end of the text, with case, and a single time: "x.debug.debug"
// gives "x.debug", not "x", and "x.debugger" is left alone because ".debug" is not its end.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, BundleIdentifiers,
    ::testing::Values(IdentifierCase{"Release", "com.vovudidazov.quayline", "com.vovudidazov.quayline"},
                      IdentifierCase{"Debug", "com.vovudidazov.quayline.debug", "com.vovudidazov.quayline"},
                      IdentifierCase{"DebugTwice", "x.debug.debug", "x.debug"},
                      IdentifierCase{"OtherCase", "x.Debug", "x.Debug"},
                      IdentifierCase{"OtherSuffix", "x.debugger", "x.debugger"}),
    [](const auto& info) { return std::string(info.param.name); });

// The preferences domain of a test, with a count of the writes it receives.
class DisplayKeyedSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registering a key's default changes what the domain reads; only later changes are writes.
        SettingsStore::read(SettingsKeys::displayDockEnabledMapping());
        SettingsStore::read(SettingsKeys::displayProfileMapping());
        SettingsStore::read(SettingsKeys::displayDockPinOffsetMapping());
        SettingsStore::read(SettingsKeys::displayDockPositionMapping());
        // Connected after the reads above, so the signals they may cause are not counted.
        QObject::connect(&m_store.domain(), &platform::PreferencesDomain::valueChanged,
                         [this](const QString&, const auto&, const auto&) { ++m_writes; });
    }

    // Seeds a setting with raw entries, past the typed settings layer, so that tests can store old
    // keys and values of the wrong type. Seeding changes the domain too, so the counter goes back
    // to zero, and m_writes then covers what happened since the latest call.
    void store(const AnySettingsKey& key, PlistValue::Dictionary entries) {
        m_store.domain().setValue(key.name(), PlistValue(std::move(entries)));
        m_writes = 0;
    }
    // The raw value held for the key, or nullopt when nothing is stored. Unlike
    // SettingsStore::read, it shows entries exactly as the migration left them.
    std::optional<PlistValue> stored(const AnySettingsKey& key) { return m_store.domain().persistentValue(key.name()); }

    test::TemporarySettingsStore m_store;
    int m_writes = 0;
};

// Both keys end up as "A-B-7", so one value has to give way. The two values differ to make the
// winner visible: the migrated entry holds true, the one already in the current form holds false,
// and false remains.
TEST_F(DisplayKeyedSettingsTest, an_entry_that_needed_no_migration_wins_over_one_migrated_onto_its_key) {
    const QString legacy = QStringLiteral("A-B-7-") + QLatin1String(uuid);
    store(SettingsKeys::displayDockEnabledMapping(),
          {{legacy, PlistValue(true)}, {QStringLiteral("A-B-7"), PlistValue(false)}});
    migrateDisplayKeyedSettings(DisplayKeyedSetting::displayDockEnabledMapping);
    EXPECT_EQ(stored(SettingsKeys::displayDockEnabledMapping()),
              PlistValue(PlistValue::Dictionary{{QStringLiteral("A-B-7"), PlistValue(false)}}));
    // Removing the old key and settling the collision reach the domain as one change of the whole
    // dictionary, not one per entry.
    EXPECT_EQ(m_writes, 1);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::displayDockEnabledMapping()),
              (std::map<QString, bool>{{QStringLiteral("A-B-7"), false}}));
}

TEST_F(DisplayKeyedSettingsTest, values_are_kept_as_stored_even_when_the_settings_type_cannot_read_them) {
    const QString legacy = QStringLiteral("1-2-3-") + QLatin1String(uuid);
    // The offset of one display is damaged; migrating must not drop it, nor the others.
    store(SettingsKeys::displayDockPinOffsetMapping(),
          {{legacy, PlistValue(QStringLiteral("not a number"))}, {QStringLiteral("9-9-9"), PlistValue(12.5)}});
    migrateDisplayKeyedSettings(DisplayKeyedSetting::displayDockPinOffsetMapping, {});
    // Compared as raw values, since a typed read could not show that the damaged text was carried
    // over to "1-2-3" unchanged.
    EXPECT_EQ(stored(SettingsKeys::displayDockPinOffsetMapping()),
              PlistValue(PlistValue::Dictionary{{QStringLiteral("1-2-3"), PlistValue(QStringLiteral("not a number"))},
                                                {QStringLiteral("9-9-9"), PlistValue(12.5)}}));
}

// Both old keys carry serial 123456, so cutting them after the serial would give
// "1552-41006-123456" twice and lose either "work" or "home". Because the connected displays are
// known by vendor, model and UUID, each entry drops its serial instead and keeps its UUID.
TEST_F(DisplayKeyedSettingsTest, re_keys_to_the_connected_displays_identifiers) {
    const QString first = QStringLiteral("1552-41006-37D8832A-2D66-02CA-B9F7-8F30A301B230");
    const QString second = QStringLiteral("1552-41006-11111111-2D66-02CA-B9F7-8F30A301B230");
    store(SettingsKeys::displayProfileMapping(),
          {{QStringLiteral("1552-41006-123456-37D8832A-2D66-02CA-B9F7-8F30A301B230"), PlistValue("work")},
           {QStringLiteral("1552-41006-123456-11111111-2D66-02CA-B9F7-8F30A301B230"), PlistValue("home")}});
    migrateDisplayKeyedSettings(DisplayKeyedSetting::displayProfileMapping, {first, second});
    EXPECT_EQ(SettingsStore::read(SettingsKeys::displayProfileMapping()),
              (std::map<QString, QString>{{first, QStringLiteral("work")}, {second, QStringLiteral("home")}}));
}

// The stored text includes its own quotation marks. The migration moves it without interpreting
// it, and the typed read afterwards still turns it into DockPosition::left.
TEST_F(DisplayKeyedSettingsTest, per_display_dock_positions_follow_their_display_to_its_new_key) {
    const QString legacy = QStringLiteral("4-5-6-") + QLatin1String(uuid);
    store(SettingsKeys::displayDockPositionMapping(), {{legacy, PlistValue(QStringLiteral("\"left\""))}});
    migrateDisplayKeyedSettings(DisplayKeyedSetting::displayDockPositionMapping, {});
    EXPECT_EQ(SettingsStore::read(SettingsKeys::displayDockPositionMapping()),
              (std::map<QString, DockPosition>{{QStringLiteral("4-5-6"), DockPosition::left}}));
}

TEST_F(DisplayKeyedSettingsTest, nothing_is_written_when_no_key_changes) {
    store(SettingsKeys::displayProfileMapping(),
          {{QStringLiteral("1552-41006-123456"), PlistValue("work")}, {QStringLiteral("Virtual-1"), PlistValue("x")}});
    migrateDisplayKeyedSettings(DisplayKeyedSetting::displayProfileMapping);
    // An empty dictionary has no key to migrate, and the pin offset mapping migrated after it has
    // nothing stored at all.
    store(SettingsKeys::displayDockEnabledMapping(), {});
    migrateDisplayKeyedSettings(DisplayKeyedSetting::displayDockEnabledMapping);
    migrateDisplayKeyedSettings(DisplayKeyedSetting::displayDockPinOffsetMapping);
    EXPECT_EQ(m_writes, 0);
    // A setting that was absent stays absent; migrating it does not leave an empty dictionary
    // behind.
    EXPECT_FALSE(stored(SettingsKeys::displayDockPinOffsetMapping()).has_value());
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::write(SettingsKeys::debugModeEnabled(), true); }
    // Runs after logOfTermination has already uninstalled the logger, so uninstall has to accept a
    // second call.
    void TearDown() override { DebugLogger::uninstall(); }

    // The lines that terminateOtherInstances logs.
    QString logOfTermination() {
        // The logger is installed and observing before the call under test, and the desktop
        // settles on both sides of it so that pending work is done before the log is closed.
        DebugLogger::install(m_desktop.fileLocations(), m_desktop.platform().scheduler(), m_desktop.platform().clock());
        DebugLogger::startObserving();
        m_desktop.settle();
        terminateOtherInstances(m_desktop.platform());
        m_desktop.settle();
        DebugLogger::uninstall();
        QFile file(m_desktop.fileLocations().temporaryDirectory().value() + QStringLiteral("/VovudidaZov-Debug.log"));
        // A file that cannot be opened gives an empty string, which callers see just as they would
        // a log without lines.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The cast is unchecked; it holds because SimDesktop supplies the simulated platform, whose
    // life cycle object has the extra controls the tests use.
    platform::sim::SimAppLifecycle& lifecycle() {
        return static_cast<platform::sim::SimAppLifecycle&>(m_desktop.platform().appLifecycle());
    }

    // Declared before the desktop, so the temporary store exists before the desktop is built and
    // is destroyed after it.
    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
};

TEST_F(SingleInstanceTest, logs_how_many_older_copies_it_ended) {
    lifecycle().setOlderInstanceCount(2);
    const QString log = logOfTermination();
    // The text starts at the bracket that closes the field before the category and runs to the
    // line's end, so the count, the identifier and the end of the message are all checked.
    EXPECT_TRUE(
        log.contains(QLatin1String("] [Instance] terminating 2 other instance(s) of com.vovudidazov.quayline\n")))
        << log.toStdString();
    // Besides ending the older copies, the call leaves this one holding the instance name.
    EXPECT_EQ(lifecycle().instanceNameStatus(), platform::InstanceNameStatus::owned);
}

TEST_F(SingleInstanceTest, logs_nothing_when_no_other_copy_runs) {
    // Searches for the category alone, so lines logged by other parts do not matter here.
    EXPECT_FALSE(logOfTermination().contains(QLatin1String("[Instance]")));
}

} // namespace
