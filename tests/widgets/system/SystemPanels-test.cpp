// The processor, memory and temperature panels: what they show for a reading, and their lease from show to hide.

#include "widgets/system/CPUWidget.h"
#include "widgets/system/SystemPanelViews.h"
#include "widgets/system/SystemPanels.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSystemMonitors.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTest>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Both the default locale and the sampler registry are process-wide, so the fixture sets them up
// and puts them back around each test.
class SystemPanelsTest : public testing::Test {
protected:
    // Expected texts such as "1.50" and "9,223,372 TB" depend on US English separators, hence the
    // fixed locale. The members are already built when this body runs, so the registry gets a live
    // platform and monitors.
    SystemPanelsTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        SystemSamplerRegistry::install(&m_desktop.platform(), m_monitors);
    }
    // Order matters: pending work settles while the registry still has its platform, then the
    // registry lets go of the pointer into m_desktop before the members are destroyed.
    ~SystemPanelsTest() override {
        m_desktop.settle();
        SystemSamplerRegistry::install(nullptr, nullptr);
        QLocale::setDefault(QLocale::c());
    }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    // Shared with the registry, so a test can feed readings and count reads while the samplers use
    // the same object.
    std::shared_ptr<platform::sim::SimSystemMonitors> m_monitors = std::make_shared<platform::sim::SimSystemMonitors>();
};

TEST_F(SystemPanelsTest, the_processor_panel_shows_shares_cores_and_loads_when_it_has_them) {
    CPUPanel panel;
    EXPECT_EQ(panel.headline()->value(), QStringLiteral("\u2013"));
    // Unlike the headline, the rows start from an idle processor and not from a dash.
    EXPECT_EQ(panel.row(0)->value(), QStringLiteral("0%"));
    EXPECT_EQ(panel.row(2)->value(), QStringLiteral("100%"));
    EXPECT_FALSE(panel.showsCores());
    EXPECT_FALSE(panel.showsLoadAverages());

    // The two shares add up to 1.2, yet the headline stops at 100% and the remainder in row 2 at
    // 0%, not -20%.
    panel.show(SystemCPUUsage{0.7, 0.5, {1, 1}}, {0.5}, {1.5, 0.25, 2});
    EXPECT_EQ(panel.headline()->value(), QStringLiteral("100%"));
    EXPECT_EQ(panel.row(1)->value(), QStringLiteral("50%"));
    EXPECT_EQ(panel.row(2)->value(), QStringLiteral("0%"));
    EXPECT_TRUE(panel.showsCores());
    EXPECT_TRUE(panel.showsLoadAverages());
    EXPECT_EQ(panel.loadAverageText(0), QStringLiteral("1.50"));
    EXPECT_EQ(panel.loadAverageText(1), QStringLiteral("0.25"));
}

TEST_F(SystemPanelsTest, the_memory_panel_breaks_the_reading_down) {
    MemoryPanel panel;
    // Without a reading it says what the tile says: no amount, and no pressure it was never told.
    EXPECT_EQ(panel.headline()->value(), QStringLiteral("\u2013"));
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(panel.row(row)->value(), QStringLiteral("\u2013")) << row;
    constexpr double gib = 1024.0 * 1024 * 1024;
    // The 12 and 6 GiB parts alone already pass the 16 GiB total, which forces the cap. Sizes here
    // step by 1024, so half a GiB reads 512 MB.
    panel.show(
        SystemMemoryUsage{16 * gib, 12 * gib, 6 * gib, 2 * gib, 1 * gib, 0.5 * gib, SystemMemoryPressure::warning}, {});
    EXPECT_EQ(panel.headline()->value(), QStringLiteral("16 GB")) << "capped at the total";
    EXPECT_EQ(panel.row(0)->value(), QStringLiteral("12 GB"));
    EXPECT_EQ(panel.row(4)->value(), QStringLiteral("512 MB"));
    EXPECT_EQ(panel.row(5)->value(), QStringLiteral("Elevated"));
}

TEST_F(SystemPanelsTest, the_temperature_panel_lists_its_sensors_or_says_why_not) {
    TemperaturePanel panel(WidgetTemperatureUnit::celsius);
    EXPECT_FALSE(panel.showsHottest());
    const SystemTemperatureReading reading{50,
                                           61,
                                           {{QStringLiteral("coretemp Core 2"), 40},
                                            {QStringLiteral("coretemp Core 10"), 61},
                                            {QStringLiteral("nvme Composite"), 35}},
                                           0,
                                           false};
    panel.show(reading, {50}, 0, false);
    EXPECT_TRUE(panel.showsHottest());
    EXPECT_FALSE(panel.showsUnavailable());
    // Labels keep the reading's order: sorting by plain text or by heat would put Core 10 before
    // Core 2. Only the first letter changes.
    EXPECT_EQ(panel.sensorLabels(), (QStringList{"Coretemp Core 2", "Coretemp Core 10", "Nvme Composite"}));
    EXPECT_TRUE(panel.showsHeadline());
    EXPECT_TRUE(panel.showsThermalState());
    EXPECT_EQ(TemperaturePanel::listHeight(1), 20);
    // The heights fit 20 per row with gaps of 4: 8 * 20 + 7 * 4 = 188. Twelve rows would need 284,
    // but the list stops growing at eight.
    EXPECT_EQ(TemperaturePanel::listHeight(8), 188);
    EXPECT_EQ(TemperaturePanel::listHeight(12), 188);
    // Outer spaces go before the first letter is raised; otherwise the capital would be lost on a
    // space.
    EXPECT_EQ(TemperaturePanel::sensorLabel(QStringLiteral("  k10temp Tctl ")), QStringLiteral("K10temp Tctl"));
}

// Without a sensor the panel says what the tile says, with or without an earlier reading: no figure, no chart
// collecting, no thermal state that no sensor gave. Before the first reading it tells no state either.
TEST_F(SystemPanelsTest, the_temperature_panel_without_a_sensor_says_what_the_tile_says) {
    const SystemTemperatureReading earlier{50, 61, {{QStringLiteral("coretemp Core 2"), 40}}, 2, false};
    for (const std::optional<SystemTemperatureReading>& reading :
         {std::optional<SystemTemperatureReading>(), std::optional(earlier)}) {
        // A new panel for each case, so the pass with a reading can't inherit anything from the
        // one without.
        TemperaturePanel panel(WidgetTemperatureUnit::celsius);
        // The last argument is what differs from the sensor test above: when true, it wins even
        // over a reading that holds a sensor.
        panel.show(reading, reading ? std::vector<double>{50} : std::vector<double>{}, 0, true);
        EXPECT_TRUE(panel.showsUnavailable());
        EXPECT_FALSE(panel.showsHeadline());
        EXPECT_FALSE(panel.showsThermalState());
    }
    TemperaturePanel waiting(WidgetTemperatureUnit::celsius);
    EXPECT_TRUE(waiting.showsHeadline());
    EXPECT_FALSE(waiting.showsThermalState()) << "no reading yet says no state";
    EXPECT_FALSE(waiting.showsUnavailable());
}

TEST_F(SystemPanelsTest, the_network_panel_lists_its_interfaces_once_read) {
    using Interface = platform::SystemNetworkInterface;
    NetworkPanel panel;
    EXPECT_EQ(panel.downloadText(), QStringLiteral("\u2013"));
    EXPECT_TRUE(panel.showsNotConnected());
    // Three edge cases in one call: wlan0 has a third IPv6 address and the largest unsigned 64-bit
    // count, and eth0 has no IPv4 address and has moved no bytes.
    panel.setInterfaces(
        {{QStringLiteral("wlan0"),
          Interface::Kind::wifi,
          {QStringLiteral("192.168.1.5")},
          {QStringLiteral("2001:db8::1"), QStringLiteral("2001:db8::2"), QStringLiteral("2001:db8::3")},
          18446744073709551615u,
          1234567},
         {QStringLiteral("eth0"), Interface::Kind::ethernet, {}, {QStringLiteral("2001:db8::9")}, 0, 0}});
    EXPECT_FALSE(panel.showsNotConnected());
    // Both names come first, then each interface's details. The third IPv6 address is dropped, and
    // a missing IPv4 address leaves no placeholder. The huge count is held to the signed 64-bit
    // maximum, 9223372036854775807, which in decimal units is 9,223,372 TB; unclamped it would
    // read about twice that.
    EXPECT_EQ(panel.interfaceTexts(),
              (QStringList{"Wi-Fi (wlan0)", "Ethernet (eth0)", "192.168.1.5", "2001:db8::1", "2001:db8::2",
                           "9,223,372 TB", "1.2 MB", "2001:db8::9", "0 bytes", "0 bytes"}));
    panel.show(1234567, 0, {1}, {1}, 65536);
    EXPECT_EQ(panel.downloadText(), QStringLiteral("1.2 MB/s"));
}

TEST_F(SystemPanelsTest, a_panel_leases_its_sampler_from_show_to_hide_and_not_while_only_built) {
    // The widget is a temporary that is gone after this statement, so the panel has to work
    // without it. The test owns the panel.
    std::unique_ptr<QWidget> panel(CPUWidget().panelView({}, [] {}));
    ASSERT_TRUE(panel);
    // Gives deferred work its chance to run, so that the missing entry and zero reads below prove
    // that building alone starts nothing.
    m_desktop.settle();
    EXPECT_FALSE(SystemSamplerRegistry::hasEntry(SystemSamplerKey::cpu));
    EXPECT_EQ(m_monitors->readCount(), 0);
    // Set before the panel shows, so the first pass under the lease already finds ticks.
    m_monitors->setCPUTicks({{1, 1, 1, 1}});
    panel->show();
    EXPECT_EQ(SystemSamplerRegistry::leases(SystemSamplerKey::cpu), 1);
    // Simulated time: at least three processor reads must fall within these 1.5 seconds.
    m_desktop.advance(1500ms);
    EXPECT_GT(m_monitors->cpuReadCount(), 2) << "a pass a second";
    panel->hide();
    EXPECT_EQ(SystemSamplerRegistry::leases(SystemSamplerKey::cpu), 0);
    // Taken straight after hiding, without settling, so a read still queued at that point would
    // also fail the test. The count covers all monitors, not just the processor.
    const int reads = m_monitors->readCount();
    m_desktop.advance(5s);
    EXPECT_EQ(m_monitors->readCount(), reads);
}

} // namespace
} // namespace quayline
