// The device batteries face drawn offscreen in its slots and checked on its pixels, its display order, symbols and
// tints, its hover text, and its panel's rows and forced first pass.

#include "widgets/system/DeviceBatteriesWidget.h"
#include "widgets/system/DeviceBatterySampler.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemPanelViews.h"
#include "widgets/system/SystemPanels.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include "core/SymbolCatalog.h"
#include "platform/sim/SimAccessoryBatteries.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimSystemMonitors.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QTest>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Kind = DeviceBattery::Kind;
using Role = DeviceBattery::Cell::Role;

// Pins the process-wide default locale to US English for each test, so expected texts such as
// "45%" and the order of names do not hang on the machine's settings. The destructor sets the C
// locale rather than whatever was there before.
class DeviceBatteriesWidgetTest : public testing::Test {
protected:
    DeviceBatteriesWidgetTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~DeviceBatteriesWidgetTest() override { QLocale::setDefault(QLocale::c()); }
};

// The case's 30 is lower than both buds, so these levels show whether the case counts towards a
// device's level. It does not: the tests below expect 60 % in the hover text, and the mouse's 45
// sorted ahead.
const DeviceBattery airPods{"a1", "Anna's AirPods", Kind::airPods, {{Role::left, 80}, {Role::right, 60}, {Role::chargingCase, 30}}};
const DeviceBattery mouse{"m1", "Mouse", Kind::mouse, {{Role::main, 45}}};

// Paints on an opaque white ground, so that pixels the view leaves alone are far from the tints
// that are counted afterwards. The image takes the slot's size, rounded to whole pixels.
QImage render(const DeviceBatteriesView& view) {
    QImage image(view.layout.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.paint(painter, QApplication::palette());
    return image;
}

// A pixel counts when red, green and blue are each less than 40 away from the wanted colour. Edge
// pixels blended well into the white fall outside, and alpha is not looked at, which is why the
// image must start out opaque.
int batteryColourCount(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                     std::abs(c.blue() - colour.blue()) < 40;
        }
    return count;
}

// One slot and its expected face. The strip count is compared for strip arrangements alone; the 0
// in the other rows is not checked.
struct BatterySlotCase {
    const char* name;
    double w, h;
    bool vertical;
    std::vector<DeviceBattery> devices;
    DeviceBatteriesView::Arrangement arrangement;
    int strip;
};

// Takes WithParamInterface beside the locale fixture rather than TestWithParam, which already
// derives from testing::Test and would bring in that base a second time.
class DeviceBatteriesSlotTest : public DeviceBatteriesWidgetTest, public testing::WithParamInterface<BatterySlotCase> {};

TEST_P(DeviceBatteriesSlotTest, picks_the_face_for_the_slot_and_draws_its_rings) {
    const BatterySlotCase& row = GetParam();
    const DeviceBatteriesView view{row.devices, false, WidgetLayout{{row.w, row.h}, row.vertical}};
    EXPECT_EQ(view.arrangement(), row.arrangement);
    if (row.arrangement == DeviceBatteriesView::Arrangement::strip) EXPECT_EQ(view.stripCount(), row.strip);
    // Every face draws a green ring for levels above 20 %, and the square face the lowest device's ring alone.
    const QImage image = render(view);
    EXPECT_GT(batteryColourCount(image, SystemTints::green()), 20);
}

// A strip counts cells, not devices: three for the AirPods and one for the mouse make 4, and the
// keyboard makes 5. The same five cells in a slot of the same size turned upright are expected to
// show 4. Each row needs a level above 20 % on its face, or the green count in the test body
// fails.
INSTANTIATE_TEST_SUITE_P(
    Slots, DeviceBatteriesSlotTest,
    testing::Values(BatterySlotCase{"Square", 44, 44, false, {airPods, mouse}, DeviceBatteriesView::Arrangement::square, 0},
                    BatterySlotCase{"NotLongThoughTall", 40, 50, false, {mouse}, DeviceBatteriesView::Arrangement::square, 0},
                    BatterySlotCase{"Strip", 200, 50, false, {airPods, mouse}, DeviceBatteriesView::Arrangement::strip, 4},
                    BatterySlotCase{"StripOfFive", 200, 50, false, {airPods, mouse, {"k", "K", Kind::keyboard, {{Role::main, 90}}}},
                             DeviceBatteriesView::Arrangement::strip, 5},
                    BatterySlotCase{"TallStrip", 50, 200, true, {airPods, mouse, {"k", "K", Kind::keyboard, {{Role::main, 90}}}},
                             DeviceBatteriesView::Arrangement::strip, 4},
                    BatterySlotCase{"Single", 120, 44, false, {mouse}, DeviceBatteriesView::Arrangement::single, 0},
                    BatterySlotCase{"SingleTall", 44, 120, true, {mouse}, DeviceBatteriesView::Arrangement::single, 0}),
    [](const testing::TestParamInfo<BatterySlotCase>& info) { return info.param.name; });

TEST_F(DeviceBatteriesWidgetTest, orders_symbols_and_tints_the_devices) {
    // Lowest level first, then by name with numbers compared as numbers. Three devices tie at 45,
    // so Mouse comes before the pads and Pad 2 before Pad 10, which plain text order would swap.
    // The AirPods come last because they stand at 60, the lower bud.
    const std::vector<DeviceBattery> ordered = DeviceBatteryStyle::sorted(
        {airPods, mouse, {"x", "Pad 10", Kind::controller, {{Role::main, 45}}}, {"y", "Pad 2", Kind::controller, {{Role::main, 45}}}});
    ASSERT_EQ(ordered.size(), 4u);
    EXPECT_EQ(ordered[0].name, QStringLiteral("Mouse"));
    EXPECT_EQ(ordered[1].name, QStringLiteral("Pad 2"));
    EXPECT_EQ(ordered[2].name, QStringLiteral("Pad 10"));
    EXPECT_EQ(ordered[3].name, airPods.name);

    // The gauges come out in display order even though the AirPods are passed first. Each device
    // gives one gauge per cell, whose id joins the device's id and the role's name, so left and
    // right of one device stay apart: "a1" and left make "a1left".
    const std::vector<DeviceBatteryStyle::Gauge> gauges = DeviceBatteryStyle::gauges({airPods, mouse});
    ASSERT_EQ(gauges.size(), 4u);
    EXPECT_EQ(gauges[0], (DeviceBatteryStyle::Gauge{"m1main", "magicmouse", 45}));
    EXPECT_EQ(gauges[1], (DeviceBatteryStyle::Gauge{"a1left", "airpod.left", 80}));
    EXPECT_EQ(gauges[3], (DeviceBatteryStyle::Gauge{"a1chargingCase", "airpods.chargingcase", 30}));
    // The model is found in the device's name whatever its letter case. The kind is the same for
    // both models, so the name alone picks the Pro symbols, here and for the case below.
    EXPECT_EQ(DeviceBatteryStyle::deviceSymbol(QStringLiteral("AirPods PRO"), Kind::airPods), QStringLiteral("airpodspro"));
    EXPECT_EQ(DeviceBatteryStyle::gauges({{"p", "AirPods Pro", Kind::airPods, {{Role::chargingCase, 50}}}})[0].symbol,
              QStringLiteral("airpodspro.chargingcase.wireless"));

    // Both bounds belong to the lower band: 10 is still red and 20 still orange, so 11 and 21 are
    // the first levels of the next tint.
    EXPECT_EQ(DeviceBatteryStyle::levelTint(10), SystemTints::red());
    EXPECT_EQ(DeviceBatteryStyle::levelTint(11), SystemTints::orange());
    EXPECT_EQ(DeviceBatteryStyle::levelTint(20), SystemTints::orange());
    EXPECT_EQ(DeviceBatteryStyle::levelTint(21), SystemTints::green());

    // One line per device with a single level each: the AirPods show 60, the lower bud, although
    // their case is at 30. An empty list gives a text of its own instead of an empty hover.
    EXPECT_EQ(DeviceBatteriesWidget::tooltipText({mouse, airPods}),
              QStringLiteral("Mouse 45%\nAnna's AirPods 60%"));
    EXPECT_EQ(DeviceBatteriesWidget::tooltipText({}), QStringLiteral("No devices"));
}

TEST_F(DeviceBatteriesWidgetTest, shows_the_symbol_alone_while_loading_and_says_when_there_are_none) {
    const WidgetLayout layout{{120, 44}, false};
    // The two views differ in the flag alone, so any difference between the images comes from the
    // loading state. The comparison does not tell which of the two carries the text.
    const QImage loading = render({{}, true, layout});
    const QImage none = render({{}, false, layout});
    EXPECT_NE(loading, none) << "\"No devices\" is written once a pass found none";
}

TEST_F(DeviceBatteriesWidgetTest, the_panel_cuts_a_long_device_name_to_its_row) {
    test::TemporarySettingsStore store;
    DeviceBatteriesPanel panel;
    panel.setFixedWidth(300);
    DeviceBattery named = mouse;
    // 128 wide letters cannot fit a panel fixed at 300 pixels, so the label has to cut them.
    named.name = QString(128, u'W');
    panel.show({named}, false);
    // The panel's own show, which takes devices and the loading flag, hides the one inherited from
    // QWidget, so the base has to be named to put the window up. The events processed next let the
    // layout give the label its width.
    panel.QWidget::show();
    QApplication::processEvents();
    const auto* label = panel.findChild<QLabel*>(QStringLiteral("deviceName"));
    ASSERT_TRUE(label);
    EXPECT_LE(label->width(), 300);
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    // The row's text keeps the whole name; the cut is made in the label's drawn text alone.
    EXPECT_EQ(panel.rowTexts().front().front(), named.name);
}

TEST_F(DeviceBatteriesWidgetTest, the_panel_lists_the_devices_and_forces_its_first_pass) {
    test::TemporarySettingsStore store;
    {
        DeviceBatteriesPanel panel;
        // A new panel counts as loading until it is handed a finished pass. An empty finished pass
        // then swaps the indicator for the empty text.
        EXPECT_TRUE(panel.showsIndicator());
        panel.show({}, false);
        EXPECT_FALSE(panel.showsIndicator());
        EXPECT_TRUE(panel.showsEmptyText());
        panel.show({airPods, mouse}, false);
        EXPECT_FALSE(panel.showsEmptyText());
        // Rows are sorted too: the mouse comes first though passed second. A device with several
        // cells leaves its own level blank and follows it with pairs of a short label and a level.
        EXPECT_EQ(panel.rowTexts(), (QList<QStringList>{{"Mouse", "45%"},
                                                        {airPods.name, "", "L", "80%", "R", "60%", "Case", "30%"}}));
    }

    platform::sim::SimDesktop desktop;
    auto accessories = std::make_shared<platform::sim::SimAccessoryBatteries>();
    accessories->setPowerDevices({{"Mouse", "01", std::nullopt, 45}});
    SystemSamplerRegistry::install(&desktop.platform(), std::make_shared<platform::sim::SimSystemMonitors>(), accessories);
    {
        // An unforced pass just before: the panel's first pass is forced past the gate's spacing.
        const std::shared_ptr<DeviceBatterySampler> sampler = SystemSamplerRegistry::deviceBatterySampler();
        sampler->refresh(false, 60, [] {});
        desktop.settle();
        // This first pass reads Bluetooth once, which is the starting point for the counts below.
        // Without it, the panel's read could not be told from an ordinary first one.
        EXPECT_EQ(accessories->bluetoothReads(), 1);
        std::unique_ptr<QWidget> panel(DeviceBatteriesWidget().panelView({}, {}));
        panel->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return accessories->bluetoothReads() == 2; }));
        // The cast is unchecked, so it holds only while panelView returns a DeviceBatteriesPanel.
        EXPECT_EQ(static_cast<DeviceBatteriesPanel*>(panel.get())->rowTexts(), (QList<QStringList>{{"Mouse", "45%"}}));
        desktop.advance(60s);
        desktop.settle();
        // Three power reads are the pass before the panel, the panel's forced one and the one
        // after 60 s. Bluetooth stays at 2, as it was read in the first two of these and not in
        // the third.
        EXPECT_EQ(accessories->powerReads(), 3);
        EXPECT_EQ(accessories->bluetoothReads(), 2) << "later passes are not forced";
    }
    // The panel and this test's hold on the sampler ended with the scope above. What is still
    // pending is settled and the registry emptied while the desktop, whose platform it was given,
    // still exists.
    desktop.settle();
    SystemSamplerRegistry::install(nullptr, nullptr);
}

TEST_F(DeviceBatteriesWidgetTest, offers_bluetooth_settings_only_where_a_program_shows_them) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // A desktop whose settings have no Bluetooth page.
    static_cast<platform::sim::SimPermissions&>(desktop.platform().permissions()).setSettingsPanes(QStringList{});
    SystemSamplerRegistry::install(&desktop.platform(), std::make_shared<platform::sim::SimSystemMonitors>(),
                                   std::make_shared<platform::sim::SimAccessoryBatteries>());
    // Collects the titles of action rows that are not hidden within the panel, so a row that
    // exists but is hidden counts as not offered.
    const auto settingsRows = [](QWidget& panel) {
        QStringList shown;
        for (const SystemPanelActionRow* row : panel.findChildren<SystemPanelActionRow*>())
            if (row->isVisibleTo(&panel)) shown << row->text();
        return shown;
    };
    {
        std::unique_ptr<QWidget> panel(DeviceBatteriesWidget().panelView({}, {}));
        panel->show();
        desktop.settle();
        EXPECT_TRUE(settingsRows(*panel).isEmpty()) << "nothing here opens them";
    }
    // Desktop entries in the applications folder of the data home are where a freedesktop system
    // lists a user's programs. The folder is made first because opening a file does not create its
    // directories.
    const QString folder = desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
    QDir().mkpath(folder);
    QFile entry(folder + QStringLiteral("/blueman-manager.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Bluetooth Manager\nExec=true\n");
    // Closing writes the buffered entry out before the next panel looks for it. Exec names the
    // command "true", not a yes or no.
    entry.close();
    {
        // A second panel is built after the entry exists; the first was destroyed before it was
        // written, so nothing it found can carry over.
        std::unique_ptr<QWidget> panel(DeviceBatteriesWidget().panelView({}, {}));
        panel->show();
        // Each poll settles the desktop again, so an answer that needs several rounds of work
        // still arrives within the wait.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            desktop.settle();
            return !settingsRows(*panel).isEmpty();
        }));
        EXPECT_EQ(settingsRows(*panel), QStringList{QStringLiteral("Bluetooth Settings")});
    }
    desktop.settle();
    SystemSamplerRegistry::install(nullptr, nullptr);
}

// A name the catalogue lacks draws nothing: every symbol the top apps and connected devices views name is drawn.
class SystemMonitorSymbolTest : public testing::TestWithParam<const char*> {};

TEST_P(SystemMonitorSymbolTest, resolves_in_the_symbol_catalogue) {
    EXPECT_TRUE(SymbolCatalog::has(QString::fromLatin1(GetParam())));
}

// No name generator is given, so the cases are numbered in the order listed, and a name put in the
// middle renumbers those after it. A symbol newly used by these views has to be added here to be
// covered.
INSTANTIATE_TEST_SUITE_P(Names, SystemMonitorSymbolTest,
                         testing::Values("chart.bar.xaxis", "terminal", "airpods", "airpodspro", "airpod.left",
                                         "airpod.right", "airpods.chargingcase", "airpodspro.chargingcase.wireless",
                                         "headphones", "magicmouse", "keyboard", "rectangle.and.hand.point.up.left",
                                         "gamecontroller", "hifispeaker", "dot.radiowaves.left.and.right",
                                         "gauge.with.dots.needle.33percent"));

} // namespace
} // namespace quayline
