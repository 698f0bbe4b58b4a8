// The byte texts, the style option, the hover-text table and the system monitor tap.

#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemSamplerRegistry.h"
#include "widgets/system/StorageWidget.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimSystemMonitors.h"
#include "platform/sim/SimWorkspace.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <QDir>
#include <QFile>
#include <QLocale>

namespace quayline {
namespace {

// Pins the process-wide default locale for each test, because the expected texts carry English
// number forms: five pebibytes read "5,120" here, while the C locale writes no group separator.
// Plain tests use this fixture directly, and the parameterised byte table derives from it.
class EnglishLocale : public testing::Test {
protected:
    EnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Resets to the C locale, not to whatever default was set before the test, so later tests in
    // the process start from C.
    ~EnglishLocale() override { QLocale::setDefault(QLocale::c()); }
};

// One row of the byte table. The name becomes the suffix of the generated test's name, so it must
// be unique and hold only letters, digits or underscores.
struct ByteCase {
    const char* name;
    double bytes;
    ByteCountStyle style;
    const char* number;
    const char* unit;
};

class ByteCountPartsTest : public EnglishLocale, public testing::WithParamInterface<ByteCase> {};

TEST_P(ByteCountPartsTest, splits_a_count_into_its_number_and_unit) {
    const auto [number, unit] = byteCountParts(GetParam().bytes, GetParam().style);
    EXPECT_EQ(number.toStdString(), GetParam().number);
    EXPECT_EQ(unit.toStdString(), GetParam().unit);
}

// The rows sit on the rounding edges. 999.5 rounds to 1000 and so moves up to "1 KB", and 99.96 MB
// would round to 100.0, so it loses its fraction. The file style divides by 1000 (123456789 gives
// 123, where 1024 steps would give 118) and the memory style by 1024 (17179869184 / 1024³ = 16).
// No unit follows TB, so 5 × 1024⁵ bytes stay 5 × 1024 = 5,120 TB. A negative count reads as zero.
INSTANTIATE_TEST_SUITE_P(
    Rows, ByteCountPartsTest,
    testing::Values(ByteCase{"BelowAKilobyte", 999.4, ByteCountStyle::file, "999", "bytes"},
                    ByteCase{"RoundsUpToAKilobyte", 999.5, ByteCountStyle::file, "1", "KB"},
                    ByteCase{"OneFractionDigit", 1234567, ByteCountStyle::file, "1.2", "MB"},
                    ByteCase{"NoFractionFromAHundred", 123456789, ByteCountStyle::file, "123", "MB"},
                    ByteCase{"AlmostAHundred", 99.96e6, ByteCountStyle::file, "100", "MB"},
                    ByteCase{"MemoryKilobytes", 1536, ByteCountStyle::memory, "1.5", "KB"},
                    ByteCase{"SixteenGibibytes", 17179869184.0, ByteCountStyle::memory, "16", "GB"},
                    ByteCase{"StopsAtTerabytes", 5 * 1125899906842624.0, ByteCountStyle::memory, "5,120", "TB"},
                    ByteCase{"Negative", -5, ByteCountStyle::file, "0", "bytes"}),
    [](const testing::TestParamInfo<ByteCase>& info) { return info.param.name; });

// The compact form drops the fraction from ten of a unit on (1.2K but 12K), while the full form is
// the file-style byte count with "/s" after it.
TEST_F(EnglishLocale, rates_read_compactly_or_in_full) {
    EXPECT_EQ(compactByteRateText(950), QStringLiteral("950 B/s"));
    EXPECT_EQ(compactByteRateText(1234), QStringLiteral("1.2K/s"));
    EXPECT_EQ(compactByteRateText(12345), QStringLiteral("12K/s"));
    // 999.6K would round to 1000K, so the text moves on to the next unit.
    EXPECT_EQ(compactByteRateText(999600), QStringLiteral("1M/s"));
    EXPECT_EQ(compactByteRateText(-3), QStringLiteral("0 B/s"));
    EXPECT_EQ(byteRateText(0), QStringLiteral("0 bytes/s"));
    EXPECT_EQ(byteRateText(1234567), QStringLiteral("1.2 MB/s"));
    EXPECT_EQ(byteCountText(512000000000), QStringLiteral("512 GB"));
}

TEST(SystemMetricStyle, only_the_exact_raw_values_pick_a_style) {
    // Builds the options as a widget would receive them; with nullopt nothing is stored under
    // "style", which is a different case from a stored empty string.
    const auto styleOf = [](std::optional<WidgetOptionValue> value) {
        WidgetOptionValues options;
        options.descriptors = systemStyleOptions();
        if (value) options.stored.insert({QStringLiteral("style"), *value});
        return systemMetricStyle(options);
    };
    EXPECT_EQ(styleOf(WidgetOptionValue::fromString(QStringLiteral("chart"))), SystemMetricStyle::chart);
    // The comparison is case-sensitive: the capitalised word falls back to the gauge like an
    // unknown value.
    EXPECT_EQ(styleOf(WidgetOptionValue::fromString(QStringLiteral("Chart"))), SystemMetricStyle::gauge);
    EXPECT_EQ(styleOf(WidgetOptionValue::fromString(QString())), SystemMetricStyle::gauge);
    // A stored value of the wrong type is no error either; it also gives the gauge.
    EXPECT_EQ(styleOf(WidgetOptionValue::fromBool(true)), SystemMetricStyle::gauge);
    EXPECT_EQ(styleOf(std::nullopt), SystemMetricStyle::gauge);
}

TEST(SystemWidgetTooltips, each_instance_keeps_its_own_text) {
    BuiltInWidgetContext first;
    first.instanceId = QStringLiteral("tooltip-a");
    BuiltInWidgetContext second;
    second.instanceId = QStringLiteral("tooltip-b");
    // An instance without a text yields an empty optional. The table is reached through free
    // functions and outlives the contexts, so this holds only while no earlier test in the process
    // has used the same id.
    EXPECT_FALSE(systemWidgetTooltip(first));
    setSystemWidgetTooltip(first.instanceId, QStringLiteral("CPU 5%"));
    setSystemWidgetTooltip(second.instanceId, QStringLiteral("CPU 7%"));
    // Setting a text again replaces the first instance's entry and must leave the second's alone.
    setSystemWidgetTooltip(first.instanceId, QStringLiteral("CPU 6%"));
    EXPECT_EQ(systemWidgetTooltip(first), QStringLiteral("CPU 6%"));
    EXPECT_EQ(systemWidgetTooltip(second), QStringLiteral("CPU 7%"));
}

// Walks the tap through its three answers: perform while the lookup is pending, none when it found
// no monitor, and openApp once it found one.
TEST(SystemMonitorTap, opens_the_first_graphical_system_monitor_and_nothing_without_one) {
    platform::sim::SimDesktop desktop;
    SystemSamplerRegistry::install(&desktop.platform(), std::make_shared<platform::sim::SimSystemMonitors>());
    // Declared after the desktop, so it runs first on every way out and the registry never keeps a
    // pointer to a destroyed platform.
    const auto uninstall = qScopeGuard([] { SystemSamplerRegistry::install(nullptr, nullptr); });
    const BuiltInWidgetTap early = activityMonitorTap();
    ASSERT_EQ(early.kind, BuiltInWidgetTap::Kind::perform) << "a tap before the first answer waits for it";
    early.action();
    desktop.settle();
    EXPECT_TRUE(desktop.workspace().launchRequests().isEmpty()) << "no monitor installed: nothing starts";
    EXPECT_EQ(activityMonitorTap().kind, BuiltInWidgetTap::Kind::none);

    const QString folder = desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
    QDir().mkpath(folder);
    // The keys land directly after Exec, so they belong to the main group until they open another
    // one. The file is closed as the lambda returns, which puts the entry on disk before any later
    // lookup. A failed ASSERT leaves just this lambda, which must return void for it to compile.
    const auto write = [&](const QString& id, const QByteArray& keys) {
        QFile file(folder + u'/' + id + QStringLiteral(".desktop"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=true\n" + keys);
    };
    // First by name and in the Monitor category, but a terminal program, so it must be passed
    // over.
    write(QStringLiteral("a-top"), "Terminal=true\nCategories=System;Monitor;ConsoleOnly;\n");
    write(QStringLiteral("b-settings"), "Categories=System;Settings;\n");
    // Written before c-monitor, yet c-monitor is expected to win: the order of writing does not
    // decide.
    write(QStringLiteral("d-monitor"), "Categories=GTK;System;Monitor;\n");
    // The Categories line in the action group belongs to that action; read as the entry's own, it
    // would replace System and Monitor with Game and lose this match.
    write(QStringLiteral("c-monitor"), "Categories=Qt;Monitor;System;\n[Desktop Action New]\nCategories=Game;\n");
    // The entries are read on the reading thread: the tap answers what the last lookup found, and the next one
    // sees the new entries.
    EXPECT_EQ(activityMonitorTap().kind, BuiltInWidgetTap::Kind::none);
    desktop.settle();
    const BuiltInWidgetTap tap = activityMonitorTap();
    EXPECT_EQ(tap.kind, BuiltInWidgetTap::Kind::openApp);
    EXPECT_EQ(tap.bundleIdentifier, QStringLiteral("c-monitor"));
}

TEST(SystemMonitorTap, a_tap_before_the_first_answer_opens_the_monitor_once_found) {
    platform::sim::SimDesktop desktop;
    const QString folder = desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/e-monitor.desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Monitor\nExec=true\nCategories=System;Monitor;\n");
    // The entry must be flushed before the registry is installed, so that the first lookup can
    // already find it.
    file.close();
    SystemSamplerRegistry::install(&desktop.platform(), std::make_shared<platform::sim::SimSystemMonitors>());
    const auto uninstall = qScopeGuard([] { SystemSamplerRegistry::install(nullptr, nullptr); });
    const BuiltInWidgetTap early = activityMonitorTap();
    ASSERT_EQ(early.kind, BuiltInWidgetTap::Kind::perform);
    // Three impatient taps while the entries are read start one monitor.
    early.action();
    early.action();
    // A newly requested tap joins the same pending wait as the two calls on the older one.
    activityMonitorTap().action();
    EXPECT_TRUE(desktop.workspace().launchRequests().isEmpty()) << "not before the entries are read";
    desktop.settle();
    // Fatal on a mismatch, because the next line takes the first request of the list.
    ASSERT_EQ(desktop.workspace().launchRequests().size(), 1);
    EXPECT_EQ(desktop.workspace().launchRequests().first().bundleIdentifier, QStringLiteral("e-monitor"));
    // Once answered, each tap opens again.
    early.action();
    desktop.settle();
    EXPECT_EQ(desktop.workspace().launchRequests().size(), 2);
}

TEST(SystemSettingsPrograms, offer_a_page_only_where_a_program_shows_it) {
    platform::sim::SimDesktop desktop;
    // A desktop whose settings have only a Bluetooth page.
    auto& permissions = static_cast<platform::sim::SimPermissions&>(desktop.platform().permissions());
    permissions.setSettingsPanes(QStringList{bluetoothSettingsPane});
    SystemSamplerRegistry::install(&desktop.platform(), std::make_shared<platform::sim::SimSystemMonitors>());
    const QString folder = desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
    QDir().mkpath(folder);
    // One program for Bluetooth and one for storage, none for the network, so each page below
    // takes a different route.
    for (const char* id : {"blueman-manager", "org.gnome.baobab"}) {
        QFile file(folder + u'/' + QLatin1String(id) + QStringLiteral(".desktop"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[Desktop Entry]\nType=Application\nName=") + id + "\nExec=true\n");
    }
    const StorageWidget storage;
    // Unlike the system monitor's tap, this one does not wait for a pending lookup: it offers
    // nothing until the answer is in.
    EXPECT_EQ(storage.tap({}).kind, BuiltInWidgetTap::Kind::none) << "nothing looked up yet";
    desktop.settle();
    EXPECT_EQ(systemSettingsRoute(SystemSettingsPage::bluetooth),
              (SystemSettingsRoute{QLatin1String(bluetoothSettingsPane), {}}))
        << "the settings' own page comes before a program";
    // Neither a settings page nor a program exists for the network, so the route is empty.
    EXPECT_FALSE(systemSettingsRoute(SystemSettingsPage::network).opens());
    // No storage page is offered yet, so the tap falls back to the disk usage program.
    const BuiltInWidgetTap tap = storage.tap({});
    EXPECT_EQ(tap.kind, BuiltInWidgetTap::Kind::openApp);
    EXPECT_EQ(tap.bundleIdentifier, QStringLiteral("org.gnome.baobab"));
    desktop.settle();
    // With the desktop's storage page, a tap opens that page.
    permissions.setSettingsPanes(QStringList{storageSettingsPane});
    // The returned route is ignored; the call is made for the new lookup it starts, which the
    // settle below completes.
    systemSettingsRoute(SystemSettingsPage::storage); // looks again
    desktop.settle();
    const BuiltInWidgetTap paneTap = storage.tap({});
    // A page is opened through the permissions object, not launched as an app, hence perform. The
    // check is fatal because the action is called next.
    ASSERT_EQ(paneTap.kind, BuiltInWidgetTap::Kind::perform);
    paneTap.action();
    EXPECT_EQ(permissions.openedPanes(), QStringList{QLatin1String(storageSettingsPane)});
    SystemSamplerRegistry::install(nullptr, nullptr);
}

} // namespace
} // namespace quayline
