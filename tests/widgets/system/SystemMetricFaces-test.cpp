// The processor and memory faces drawn offscreen in a square, a wide and a tall slot and checked on their pixels,
// their displays, and a live face leasing, sampling and letting go of its sampler.

#include "widgets/system/CPUWidget.h"
#include "widgets/system/MemoryWidget.h"
#include "widgets/system/NetworkWidget.h"
#include "widgets/system/SystemMetricFace.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemMetricViews.h"
#include "widgets/system/SystemSamplerRegistry.h"
#include "widgets/system/SystemSamplingModifier.h"
#include "widgets/system/TemperatureWidget.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSystemMonitors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTest>
#include <QWindow>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Sets US English for the tests on displayed texts, and with it the United States' measurement
// system that one temperature check relies on. The default locale is process-wide, so the
// destructor sets the C locale again.
class EnglishLocale : public testing::Test {
protected:
    EnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~EnglishLocale() override { QLocale::setDefault(QLocale::c()); }
};

// Pixels of `image` inside `rect` near `colour`.
int colourCount(const QImage& image, const QRect& rect, const QColor& colour, int tolerance = 40) {
    int count = 0;
    // QRect's bottom and right are the last row and column inside it, so both loops include them.
    // The rectangle has to lie within the image.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Mostly transparent pixels are left out, since their colour says little about what is
            // seen. The tolerance is inclusive; thin antialiased strokes need a larger one because
            // they blend with the ground.
            count += c.alpha() > 200 && std::abs(c.red() - colour.red()) <= tolerance &&
                     std::abs(c.green() - colour.green()) <= tolerance &&
                     std::abs(c.blue() - colour.blue()) <= tolerance;
        }
    return count;
}

// Paints a gauge or chart view on opaque white at its slot's size, without a face, a window or a
// sampler.
QImage render(const SystemMetricView& view) {
    QImage image(view.layout.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.paint(painter, QApplication::palette());
    return image;
}

// Puts the whole load in the first share and 0 in the second; the display adds the two, so the
// total sets both the figure and the tint.
SystemMetricDisplay cpuAt(double total, std::vector<double> cores, std::vector<double> history = {}) {
    return CPUWidget::display(SystemCPUUsage{total, 0, std::move(cores)}, std::move(history));
}

TEST(SystemMetricViewTest, picks_the_arrangement_and_its_accessory_from_the_slot) {
    // Builds a gauge with an otherwise blank display, so that the slot, and the caption where one
    // is given, are all that can change the answers.
    const auto view = [](double w, double h, bool vertical, std::optional<QString> caption = std::nullopt) {
        SystemMetricDisplay display;
        display.caption = caption;
        return SystemMetricView{display, SystemMetricStyle::gauge, WidgetLayout{{w, h}, vertical}};
    };
    EXPECT_EQ(view(44, 44, false).layout.shape(), WidgetLayout::Shape::compact);
    EXPECT_EQ(view(100, 44, false).layout.shape(), WidgetLayout::Shape::wide);
    // A wide slot does not by itself bring the accessory: at 100 by 44 the ring stands alone, and
    // at 140 there is a column 50.4 wide beside it, 0.36 of the length.
    EXPECT_FALSE(view(100, 44, false).showsAccessory());
    EXPECT_TRUE(view(140, 44, false).showsAccessory());
    EXPECT_DOUBLE_EQ(view(140, 44, false).accessoryColumnWidth(), 50.4);
    // A caption needs more room than the accessory does. The same text is left out at 140 by 44
    // and shown at 200 by 64.
    EXPECT_FALSE(view(140, 44, false, QStringLiteral("8 cores")).showsCaption());
    EXPECT_TRUE(view(200, 64, false, QStringLiteral("8 cores")).showsCaption());
    // Being marked vertical is not enough for the tall shape: 44 by 60 is still drawn as a square,
    // and 44 by 120 is tall.
    EXPECT_EQ(view(44, 60, true).layout.shape(), WidgetLayout::Shape::compact);
    EXPECT_EQ(view(44, 120, true).layout.shape(), WidgetLayout::Shape::tall);
    EXPECT_TRUE(view(44, 120, true).showsAccessory());
    EXPECT_DOUBLE_EQ(view(28, 28, false).segmentThickness(), 4);
    EXPECT_DOUBLE_EQ(view(50, 50, false).segmentThickness(), 7);
}

TEST(SystemMetricViewTest, core_bars_share_the_width_and_colour_by_load) {
    EXPECT_DOUBLE_EQ(SystemCoreBars::spacing(100, 8), 2);
    // Eight bars have seven gaps between them, 7 * 2 = 14, which leaves 86 of 100 to share: 86 / 8
    // = 10.75.
    EXPECT_DOUBLE_EQ(SystemCoreBars::barWidth(100, 8), 10.75);
    const QColor tint(10, 20, 30);
    EXPECT_EQ(SystemCoreBars::barColor(0.95, tint), SystemTints::red());
    EXPECT_EQ(SystemCoreBars::barColor(0.8, tint), SystemTints::orange());
    // Orange begins at 0.75 itself, while 0.74 keeps the tint passed in. The odd tint is there so
    // that it cannot be mistaken for one of the system's.
    EXPECT_EQ(SystemCoreBars::barColor(0.75, tint), SystemTints::orange());
    EXPECT_EQ(SystemCoreBars::barColor(0.74, tint), tint);
}

TEST(SystemMetricViewTest, a_half_full_square_gauge_draws_the_right_half_of_its_ring) {
    const QColor orange = SystemTints::orange();
    const QImage image = render({cpuAt(0.8, {}), SystemMetricStyle::gauge, WidgetLayout{{44, 44}, false}});
    // Only the fraction is changed, so the ring keeps the orange of an 80 % load. A display built
    // at 50 % would take the accent colour, and the orange count would find nothing.
    SystemMetricDisplay half = cpuAt(0.8, {});
    half.fraction = 0.5;
    const QImage halfImage = render({half, SystemMetricStyle::gauge, WidgetLayout{{44, 44}, false}});
    // The ring fills clockwise from the top, so half of it covers the right side, columns 23 to
    // 43. The left check stops at column 18 to leave the cap's overlap out.
    EXPECT_GT(colourCount(halfImage, QRect(23, 0, 21, 44), orange), 40);
    // The round cap at the top reaches a little past the middle.
    EXPECT_EQ(colourCount(halfImage, QRect(0, 0, 19, 44), orange), 0);
    // 80 % reaches round into the upper left quarter.
    EXPECT_GT(colourCount(image, QRect(0, 0, 21, 21), orange), 10);
}

struct SlotCase {
    const char* name;
    QSizeF size;
    bool vertical;
};

// Runs each test below in a square, a wide and a tall slot. The thresholds therefore have to hold
// for the smallest of the three as well.
class SystemMetricSlotTest : public testing::TestWithParam<SlotCase> {
protected:
    WidgetLayout layout() const { return {GetParam().size, GetParam().vertical}; }
    QRect all() const { return QRect(QPoint(0, 0), GetParam().size.toSize()); }
};

TEST_P(SystemMetricSlotTest, the_chart_draws_its_history_and_collects_while_it_has_none) {
    const QColor red = SystemTints::red();
    // A load of 0.95 gives a red tint to both images, so the one difference between them is the
    // history. The symbol's red cancels out in the comparison.
    const QImage charted = render({cpuAt(0.95, {}, {0.2, 0.9, 0.4, 1.0, 0.7}), SystemMetricStyle::chart, layout()});
    const QImage collecting = render({cpuAt(0.95, {}, {}), SystemMetricStyle::chart, layout()});
    // The symbol is drawn in the tint too: the line adds many more.
    EXPECT_GT(colourCount(charted, all(), red), colourCount(collecting, all(), red) + 30);
    // Gauge and chart look different.
    EXPECT_NE(render({cpuAt(0.95, {}, {0.2, 0.9}), SystemMetricStyle::gauge, layout()}), charted);
}

TEST_P(SystemMetricSlotTest, the_memory_gauge_shows_its_pressure_colour) {
    constexpr double gib = 1024.0 * 1024 * 1024;
    // The amounts are the same for every pressure, so whatever changes between two renders comes
    // from the pressure's colour.
    const auto memory = [&](SystemMemoryPressure pressure) {
        return render({MemoryWidget::display(SystemMemoryUsage{16 * gib, 6 * gib, 2 * gib, 1 * gib, 0, 0, pressure},
                                             {}),
                       SystemMetricStyle::gauge, layout()});
    };
    EXPECT_GT(colourCount(memory(SystemMemoryPressure::normal), all(), SystemTints::green()), 40);
    EXPECT_GT(colourCount(memory(SystemMemoryPressure::critical), all(), SystemTints::red()), 40);
    // The bar's App part stays green.
    EXPECT_LT(colourCount(memory(SystemMemoryPressure::critical), all(), SystemTints::green(), 20),
              colourCount(memory(SystemMemoryPressure::normal), all(), SystemTints::green(), 20) / 2);
}

TEST_P(SystemMetricSlotTest, the_network_styles_draw_their_directions) {
    // Download comes first and upload second, each followed by its history in the same order. The
    // last number equals the largest rate in the histories, so the download line reaches the top
    // of the chart.
    const NetworkSnapshot snapshot{1.5e6, 2e4, {1e5, 1.5e6, 9e5}, {2e4, 1e4, 2e4}, 1.5e6};
    const auto network = [&](NetworkWidgetStyle style) {
        QImage image(GetParam().size.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        NetworkWidgetView{snapshot, style, layout()}.paint(painter, QApplication::palette());
        return image;
    };
    const QImage both = network(NetworkWidgetStyle::both);
    // The plain arrows are thin: their strokes blend with the card.
    EXPECT_GT(colourCount(both, all(), SystemTints::blue(), 100), 3) << "the download arrow";
    EXPECT_GT(colourCount(both, all(), SystemTints::orange(), 100), 3) << "the upload arrow";
    const QImage download = network(NetworkWidgetStyle::download);
    EXPECT_GT(colourCount(download, all(), SystemTints::blue()), 20);
    // A style for one direction must not leave a trace of the other, so the count is exactly 0 and
    // not merely small. The upload style is checked the same way round.
    EXPECT_EQ(colourCount(download, all(), SystemTints::orange()), 0);
    const QImage upload = network(NetworkWidgetStyle::upload);
    EXPECT_GT(colourCount(upload, all(), SystemTints::orange()), 20);
    EXPECT_EQ(colourCount(upload, all(), SystemTints::blue()), 0);
    // The chart's download line adds to its arrow.
    EXPECT_GT(colourCount(network(NetworkWidgetStyle::chart), all(), SystemTints::blue()),
              colourCount(both, all(), SystemTints::blue()));
}

// One slot for each shape: compact, wide and tall. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Slots, SystemMetricSlotTest,
                         testing::Values(SlotCase{"Square", {44, 44}, false}, SlotCase{"Wide", {120, 44}, false},
                                         SlotCase{"Tall", {44, 120}, true}),
                         [](const testing::TestParamInfo<SlotCase>& info) { return info.param.name; });

TEST(SystemMetricViewTest, long_slots_add_core_bars_and_the_memory_bar) {
    // Eight cores, two of them past 0.9: red bars under the ring of a tall slot, none in a square one.
    const SystemMetricDisplay cores = cpuAt(0.3, {0.1, 0.2, 0.95, 0.1, 0.2, 0.97, 0.1, 0.2});
    const QImage tall = render({cores, SystemMetricStyle::gauge, WidgetLayout{{44, 140}, true}});
    const QImage square = render({cores, SystemMetricStyle::gauge, WidgetLayout{{44, 44}, false}});
    // The rectangle is the lowest 50 of the slot's 140 rows, below the ring, where the accessory
    // of a tall slot sits.
    EXPECT_GT(colourCount(tall, QRect(0, 90, 44, 50), SystemTints::red()), 10);
    EXPECT_EQ(colourCount(square, QRect(0, 0, 44, 44), SystemTints::red()), 0);

    constexpr double gib = 1024.0 * 1024 * 1024;
    const SystemMetricDisplay memory =
        MemoryWidget::display(SystemMemoryUsage{16 * gib, 6 * gib, 4 * gib, 4 * gib, 0, 0, {}}, {});
    const QImage wide = render({memory, SystemMetricStyle::gauge, WidgetLayout{{140, 44}, false}});
    // The memory bar's column at the right end: 4 pixels of margin and 50 of width put its left
    // edge at 86. The width follows the 50.4 that accessoryColumnWidth gives for a slot 140 long.
    const QRect column(140 - 4 - 50, 0, 50, 44);
    // Orange and pink mark two of the bar's parts, each 4 of 16 GiB, so a bar drawn in a single
    // colour fails here.
    EXPECT_GT(colourCount(wide, column, SystemTints::orange()), 10);
    EXPECT_GT(colourCount(wide, column, SystemTints::pink()), 10);
}

TEST(SystemChartTest, shows_its_placeholder_only_where_it_fits) {
    // The text is left out of a chart too small to hold it: 30 by 20 is, 60 by 30 is not.
    EXPECT_FALSE(SystemChart::showsPlaceholder({30, 20}));
    EXPECT_TRUE(SystemChart::showsPlaceholder({60, 30}));
    // One value is a flat line across the whole width, at half height for 0.5.
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A single value has no second point to draw a line to, so the chart has to stretch it. With a
    // top of 1.0 in a height of 40, 0.5 lies at row 20, inside the rows 18 to 23 sampled near both
    // ends.
    SystemChart{{0.5}, SystemTints::blue(), 1.0, std::nullopt, SystemTints::orange()}.paint(painter, image.rect(),
                                                                                          QApplication::palette());
    // Painting is finished before the pixels are read back.
    painter.end();
    EXPECT_GT(colourCount(image, QRect(2, 18, 4, 6), SystemTints::blue(), 60), 0);
    EXPECT_GT(colourCount(image, QRect(54, 18, 4, 6), SystemTints::blue(), 60), 0);
}

TEST_F(EnglishLocale, the_processor_display_shows_the_total_in_its_tint) {
    // Without a reading the value is an en dash and there is no caption, yet the history passed in
    // is kept, so a chart can go on showing it.
    EXPECT_EQ(CPUWidget::display(std::nullopt, {0.5}).value, QStringLiteral("\u2013"));
    EXPECT_EQ(CPUWidget::display(std::nullopt, {0.5}).history, std::vector<double>{0.5});
    EXPECT_FALSE(CPUWidget::display(std::nullopt, {}).caption);

    // 0.5 and 0.25 add up to exactly 0.75, the first load that turns orange. The next display adds
    // 0.24 instead and stays in the accent colour at 0.74, whatever its cores say.
    const SystemMetricDisplay busy = CPUWidget::display(SystemCPUUsage{0.5, 0.25, {0.75}}, {});
    EXPECT_EQ(busy.value, QStringLiteral("75%"));
    EXPECT_DOUBLE_EQ(busy.fraction, 0.75);
    EXPECT_EQ(busy.tint, SystemTints::orange());
    EXPECT_EQ(busy.caption, QStringLiteral("1 core"));
    EXPECT_EQ(busy.accessory.cores, std::vector<double>{0.75});
    EXPECT_EQ(CPUWidget::display(SystemCPUUsage{0.5, 0.24, std::vector<double>(8, 0.7)}, {}).tint,
              systemWidgetAccentColor());
    EXPECT_EQ(CPUWidget::display(SystemCPUUsage{0.5, 0.24, std::vector<double>(8, 0.7)}, {}).caption,
              QStringLiteral("8 cores"));
    // 0.6 and 0.35 make 0.95, which is red. Shares that add up past the whole, such as 0.7 and
    // 0.5, are shown as 100 % rather than 120 %.
    EXPECT_EQ(CPUWidget::display(SystemCPUUsage{0.6, 0.35, {}}, {}).tint, SystemTints::red());
    const SystemMetricDisplay over = CPUWidget::display(SystemCPUUsage{0.7, 0.5, {}}, {});
    EXPECT_EQ(over.value, QStringLiteral("100%"));
    EXPECT_EQ(CPUWidget::tooltipText(SystemCPUUsage{0.3, 0.12, {}}), QStringLiteral("CPU 42%"));
}

TEST_F(EnglishLocale, the_memory_display_caps_used_memory_at_the_total) {
    constexpr double gib = 1024.0 * 1024 * 1024;
    // 12 and 6 GiB alone already exceed the 16 of the total, so the figure, the fraction and the
    // caption are all held at the total.
    const SystemMemoryUsage over{16 * gib, 12 * gib, 6 * gib, 2 * gib, 1 * gib, 0, SystemMemoryPressure::warning};
    const SystemMetricDisplay display = MemoryWidget::display(over, {});
    EXPECT_EQ(display.value, QStringLiteral("100%"));
    EXPECT_EQ(display.fraction, 1);
    EXPECT_EQ(display.tint, SystemTints::yellow());
    EXPECT_EQ(display.caption, QStringLiteral("16 GB of 16 GB"));
    ASSERT_EQ(display.accessory.segments.size(), 3u);
    // The bar's parts are measured against the total and not scaled down when they overflow: 12 of
    // 16 stays 0.75.
    EXPECT_EQ(display.accessory.segments[0].fraction, 0.75);
    EXPECT_EQ(MemoryWidget::tooltipText(SystemMemoryUsage{16 * gib, 4 * gib, 1 * gib, 0, 0, 0, {}}),
              QStringLiteral("Memory 5 GB of 16 GB"));

    // No reading and a reading of zeros are told apart. The first shows a dash, the second "0%"
    // with a caption; neither has bar segments, and the zero total must not end up as a division
    // by zero.
    const SystemMetricDisplay none = MemoryWidget::display(std::nullopt, {});
    EXPECT_EQ(none.value, QStringLiteral("\u2013"));
    EXPECT_EQ(none.tint, SystemTints::green());
    EXPECT_TRUE(none.accessory.segments.empty());
    const SystemMetricDisplay empty = MemoryWidget::display(SystemMemoryUsage{}, {});
    EXPECT_EQ(empty.value, QStringLiteral("0%"));
    EXPECT_TRUE(empty.accessory.segments.empty());
    EXPECT_TRUE(empty.caption);
    EXPECT_EQ(systemMemoryPressureTitle(SystemMemoryPressure::warning), QStringLiteral("Elevated"));
    // Numbers outside the known levels give an empty optional instead of being pushed to the
    // nearest one; 3 and -1 are the first values past either end.
    EXPECT_EQ(systemMemoryPressure(2), SystemMemoryPressure::critical);
    EXPECT_FALSE(systemMemoryPressure(3));
    EXPECT_FALSE(systemMemoryPressure(-1));
}

TEST_F(EnglishLocale, the_temperature_display_is_tinted_by_its_heat) {
    // Each bound belongs to the hotter band: 60 is already yellow, 75 orange and 90 red, while
    // 59.9 is still green.
    EXPECT_EQ(TemperatureWidget::temperatureTint(59.9), SystemTints::green());
    EXPECT_EQ(TemperatureWidget::temperatureTint(60), SystemTints::yellow());
    EXPECT_EQ(TemperatureWidget::temperatureTint(75), SystemTints::orange());
    EXPECT_EQ(TemperatureWidget::temperatureTint(90), SystemTints::red());
    // The chart spans 20 to 100 degrees: 60 lies at (60 - 20) / 80 = 0.5, and readings outside the
    // span are held at 0 and 1.
    EXPECT_EQ(TemperatureWidget::normalizedHistory({10, 20, 60, 100, 120}), (std::vector<double>{0, 0, 0.5, 1, 1}));

    const SystemTemperatureReading reading{45.4, 50, {}, 0, false};
    const SystemMetricDisplay celsius = TemperatureWidget::display(reading, {}, 0, WidgetTemperatureUnit::celsius);
    EXPECT_EQ(celsius.value, QStringLiteral("45°C"));
    // The gauge counts 100 degrees as full, so 45.4 gives 0.454, and it uses the unrounded reading
    // although the text says 45. The 120 degrees further down are held at 1.
    EXPECT_DOUBLE_EQ(celsius.fraction, 0.454);
    EXPECT_EQ(celsius.caption, QStringLiteral("Nominal"));
    // 45.4 * 9 / 5 + 32 = 113.72, shown as 114. Converting the rounded 45 would give 113.
    EXPECT_EQ(TemperatureWidget::display(reading, {}, 7, WidgetTemperatureUnit::fahrenheit).value,
              QStringLiteral("114°F"));
    // The United States' measurement system reads in Fahrenheit.
    EXPECT_EQ(TemperatureWidget::display(reading, {}, 0, WidgetTemperatureUnit::system).value, QStringLiteral("114°F"));
    // A thermal state outside the known ones, here 7, is captioned as unknown and does not disturb
    // the temperature itself.
    EXPECT_EQ(TemperatureWidget::display(reading, {}, 7, WidgetTemperatureUnit::celsius).caption,
              QStringLiteral("Unknown"));
    EXPECT_EQ(TemperatureWidget::display(SystemTemperatureReading{120, 120, {}, 3, false}, {}, 3,
                                         WidgetTemperatureUnit::celsius)
                  .fraction,
              1);
    const SystemMetricDisplay none = TemperatureWidget::display(std::nullopt, {}, 0, WidgetTemperatureUnit::celsius);
    EXPECT_EQ(none.value, QStringLiteral("\u2013"));
    EXPECT_EQ(none.tint, SystemTints::green());
    EXPECT_EQ(TemperatureWidget::tooltipText(reading, 2, WidgetTemperatureUnit::celsius),
              QStringLiteral("CPU 45°C, thermal state Serious"));

    WidgetOptionValues options;
    options.descriptors = TemperatureWidget().optionDescriptors();
    EXPECT_EQ(TemperatureWidget::unitOption(options), WidgetTemperatureUnit::system);
    // "kelvin" is not one of the unit's choices, so the option falls back to its default, just as
    // when nothing is stored.
    options.stored.insert({QStringLiteral("unit"), WidgetOptionValue::fromString(QStringLiteral("kelvin"))});
    EXPECT_EQ(TemperatureWidget::unitOption(options), WidgetTemperatureUnit::system);
    // The key is already in the map, so its value is assigned through the index to replace it.
    options.stored[QStringLiteral("unit")] = WidgetOptionValue::fromString(QStringLiteral("fahrenheit"));
    EXPECT_EQ(TemperatureWidget::unitOption(options), WidgetTemperatureUnit::fahrenheit);
}

// Without a readable sensor the face says so; with one it shows the gauge.
TEST(SystemMetricFaceTest, the_temperature_face_says_when_there_is_no_sensor) {
    platform::sim::SimDesktop desktop;
    auto monitors = std::make_shared<platform::sim::SimSystemMonitors>();
    SystemSamplerRegistry::install(&desktop.platform(), monitors);
    BuiltInWidgetContext context;
    context.size = {120, 44};
    context.instanceId = QStringLiteral("temperature-face");
    context.options.descriptors = TemperatureWidget().optionDescriptors();
    auto face = TemperatureWidget().dockView(context);
    QWindow window;
    window.resize(120, 44);
    window.show();
    face->visibility().attach(&window);
    // Sampling starts once the face is seen, and a window is shown by the windowing system in its
    // own time, so this wait uses the real clock. The simulated desktop is settled after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return face->visibility().isVisible(); }));
    desktop.settle();
    // Each call paints on a fresh white image, so nothing of the earlier face is left under the
    // later one.
    const auto paint = [&] {
        QImage image(120, 44, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        face->paint(painter, {120, 44});
        return image;
    };
    const QImage empty = paint();
    // The monitors have been given no temperature yet, so no gauge may be drawn. The ring at 50
    // degrees would be green, which makes the absence of green the sign.
    EXPECT_EQ(colourCount(empty, empty.rect(), SystemTints::green()), 0);
    monitors->setTemperature(SystemTemperatureReading{50, 50, {{QStringLiteral("coretemp Core 0"), 50}}, 0, false});
    // The new reading is picked up by the next regular pass, with no call on the face itself.
    desktop.advance(2s);
    const QImage gauge = paint();
    EXPECT_GT(colourCount(gauge, gauge.rect(), SystemTints::green()), 30);
    // The face goes before the registry is emptied, and before the window it is attached to, which
    // was declared after it.
    face.reset();
    SystemSamplerRegistry::install(nullptr, nullptr);
}

TEST_F(EnglishLocale, the_network_texts_and_style) {
    EXPECT_EQ(NetworkWidget::numberText(std::nullopt), QStringLiteral("\u2013"));
    EXPECT_EQ(NetworkWidget::unitText(std::nullopt), QStringLiteral("bytes/s"));
    // Units step by 1000, so 1,234,567 bytes read as 1.2 MB/s and 80,000 as 80 KB/s. Number and
    // unit come from separate calls that have to agree on the step.
    EXPECT_EQ(NetworkWidget::numberText(1234567), QStringLiteral("1.2"));
    EXPECT_EQ(NetworkWidget::unitText(1234567), QStringLiteral("MB/s"));
    EXPECT_EQ(NetworkWidget::tooltipText(1234567, 80000), QStringLiteral("Download 1.2 MB/s, Upload 80 KB/s"));
    WidgetOptionValues options;
    options.descriptors = NetworkWidget().optionDescriptors();
    EXPECT_EQ(NetworkWidget::style(options), NetworkWidgetStyle::both);
    // Stored values are matched with their letter case, so "Chart" is not the chart style and
    // falls back to the default.
    options.stored.insert({QStringLiteral("style"), WidgetOptionValue::fromString(QStringLiteral("Chart"))});
    EXPECT_EQ(NetworkWidget::style(options), NetworkWidgetStyle::both);
    options.stored[QStringLiteral("style")] = WidgetOptionValue::fromString(QStringLiteral("upload"));
    EXPECT_EQ(NetworkWidget::style(options), NetworkWidgetStyle::upload);
    // Room for a chart from 2.5 short sides along the dock.
    EXPECT_FALSE((NetworkWidgetView{{}, NetworkWidgetStyle::both, WidgetLayout{{120, 50}, false}}.hasRoomForChart()));
    // 2.5 times the short side of 50 is 125, so a length of 120 is too short and 130 is enough,
    // along whichever side the dock runs.
    EXPECT_TRUE((NetworkWidgetView{{}, NetworkWidgetStyle::both, WidgetLayout{{130, 50}, false}}.hasRoomForChart()));
    EXPECT_TRUE((NetworkWidgetView{{}, NetworkWidgetStyle::both, WidgetLayout{{50, 130}, true}}.hasRoomForChart()));
}

// A face in a shown window: leased from its first report, sampled every 2 s while seen, idle while hidden, and
// its sampler evicted 30 s after it goes.
TEST(SystemMetricFaceTest, leases_samples_while_seen_and_lets_go) {
    platform::sim::SimDesktop desktop;
    auto monitors = std::make_shared<platform::sim::SimSystemMonitors>();
    // Ticks are running totals, and a load is the difference between two readings. This first one
    // is just the starting point and gives no figure.
    monitors->setCPUTicks({{0, 0, 0, 0}});
    SystemSamplerRegistry::install(&desktop.platform(), monitors);
    BuiltInWidgetContext context;
    context.size = {44, 44};
    context.instanceId = QStringLiteral("cpu-face");
    auto face = CPUWidget().dockView(context);
    // Building a face takes no lease; the count goes up once the face has reported that it is
    // visible.
    EXPECT_EQ(SystemSamplerRegistry::leases(SystemSamplerKey::cpu), 0);

    QWindow window;
    window.resize(44, 44);
    window.show();
    face->visibility().attach(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return face->visibility().isVisible(); }));
    EXPECT_EQ(SystemSamplerRegistry::leases(SystemSamplerKey::cpu), 1);
    desktop.settle();
    // Against the zeros read before, this adds 3 busy ticks and 1 idle one, so the load is 3 / 4 =
    // 75 %. It is set after the desktop has settled, so the first reading still saw the zeros.
    monitors->setCPUTicks({{3, 0, 1, 0}});
    int repaints = 0;
    QObject::connect(face.get(), &BuiltInWidgetFace::repaintRequested, [&repaints] { ++repaints; });
    // The second reading comes within half a second instead of a full interval later, so a new
    // face does not wait 2 s for its first figure.
    desktop.advance(500ms);
    EXPECT_GT(repaints, 0);
    EXPECT_EQ(CPUWidget().tooltip(context), QStringLiteral("CPU 75%"));
    desktop.advance(2s);
    // One reading at the start, one within the first 500 ms and one in the 2 s after it.
    EXPECT_EQ(monitors->cpuReadCount(), 3);

    face->visibility().setOnScreen(false);
    // Counts the reads of every monitor, not just the processor's, so a hidden face that reads
    // anything at all is caught.
    const int reads = monitors->readCount();
    desktop.advance(10s);
    EXPECT_EQ(monitors->readCount(), reads);
    // Hiding stops the readings but keeps the lease, so the sampler stays while the face may come
    // back. Destroying the face below is what gives it up.
    EXPECT_EQ(SystemSamplerRegistry::leases(SystemSamplerKey::cpu), 1);

    face.reset();
    EXPECT_EQ(SystemSamplerRegistry::leases(SystemSamplerKey::cpu), 0);
    // One second past the 30 s for which an unleased sampler is kept.
    desktop.advance(31s);
    EXPECT_FALSE(SystemSamplerRegistry::hasEntry(SystemSamplerKey::cpu));
    SystemSamplerRegistry::install(nullptr, nullptr);
}

// A pass that leaves the drawn figure as it was repaints nothing; a changed figure does. What an arrangement does
// not draw (the history of a square gauge, a share below a 2048th of a turn) counts as unchanged.
TEST(SystemMetricFaceTest, repaints_only_when_what_it_draws_changed) {
    SystemMetricDisplay display{QStringLiteral("CPU"), QStringLiteral("cpu"), QStringLiteral("75%"), 0.75,
                                SystemTints::blue(), std::nullopt, {0.1, 0.5}, {}};
    const SystemMetricView square{display, SystemMetricStyle::gauge, WidgetLayout{{44, 44}, false}};
    SystemMetricView next = square;
    next.display.history = {0.5, 0.75};
    // A tenth of a 2048th is below one step of the ring, so this counts as unchanged together with
    // the new history, which a square gauge does not draw. 0.76 is about 20 steps further on and
    // does count, even though the value text still says 75 %.
    next.display.fraction = 0.75 + 0.1 / 2048;
    EXPECT_TRUE(next.drawsSameAs(square));
    next.display.fraction = 0.76;
    EXPECT_FALSE(next.drawsSameAs(square));
    SystemMetricView wide{display, SystemMetricStyle::gauge, WidgetLayout{{140, 44}, false}};
    SystemMetricView wideNext = wide;
    wideNext.display.history = {0.5, 0.75};
    EXPECT_FALSE(wideNext.drawsSameAs(wide)) << "the wide gauge draws the history beside its ring";
    // The slot is the same square; switching to the chart style is enough to make the history
    // count.
    SystemMetricView chart = square;
    chart.style = SystemMetricStyle::chart;
    SystemMetricView chartNext = chart;
    chartNext.display.history = {0.5, 0.75};
    EXPECT_FALSE(chartNext.drawsSameAs(chart));

    platform::sim::SimDesktop desktop;
    auto monitors = std::make_shared<platform::sim::SimSystemMonitors>();
    monitors->setCPUTicks({{0, 0, 0, 0}});
    SystemSamplerRegistry::install(&desktop.platform(), monitors);
    BuiltInWidgetContext context;
    context.size = {44, 44};
    context.instanceId = QStringLiteral("cpu-face");
    auto face = CPUWidget().dockView(context);
    QWindow window;
    window.resize(44, 44);
    window.show();
    face->visibility().attach(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return face->visibility().isVisible(); }));
    desktop.settle();
    int repaints = 0;
    QObject::connect(face.get(), &BuiltInWidgetFace::repaintRequested, [&repaints] { ++repaints; });
    QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
    // Clears the image before painting, so two paints can be compared pixel for pixel without
    // traces of the first in the second.
    const auto paint = [&] {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        face->paint(painter, QSizeF(44, 44));
    };
    monitors->setCPUTicks({{3, 0, 1, 0}});
    desktop.advance(2s);
    ASSERT_GT(repaints, 0);
    paint();
    const QImage before = image;
    // The counter starts again from zero, so the next check sees the coming pass alone.
    repaints = 0;
    // The totals double, but the step is again 3 busy and 1 idle ticks, so the share stays at 75
    // %.
    monitors->setCPUTicks({{6, 0, 2, 0}});
    desktop.advance(2s);
    // Proves that a pass did take place; without it, zero repaints could also mean that the
    // sampler had stopped.
    EXPECT_EQ(monitors->cpuReadCount(), 3);
    EXPECT_EQ(repaints, 0) << "the same share again";
    paint();
    EXPECT_EQ(image, before);
    // From 6 and 2 to 7 and 5 is 1 busy tick and 3 idle ones, so the share drops to 25 % and the
    // face has to ask for a repaint.
    monitors->setCPUTicks({{7, 0, 5, 0}});
    desktop.advance(2s);
    EXPECT_GT(repaints, 0) << "a new share";
    face.reset();
    SystemSamplerRegistry::install(nullptr, nullptr);
}

// Rates that read the same draw the same; the history counts only where a chart shows it.
TEST(NetworkWidgetViewTest, draws_the_same_while_the_rates_read_the_same) {
    NetworkSnapshot snapshot{1234567.0, 80000.0, {0.1, 0.2}, {0.1}, 65536};
    const NetworkWidgetView both{snapshot, NetworkWidgetStyle::both, WidgetLayout{{44, 44}, false}};
    NetworkSnapshot later = snapshot;
    // 1,234,567 and 1,230,000 both read as "1.2 MB/s", so the square face would draw the same
    // text. The history changes along with the rate to show that this style does not look at it.
    later.download = 1230000.0;
    later.downloadHistory = {0.2, 0.3};
    EXPECT_TRUE((NetworkWidgetView{later, NetworkWidgetStyle::both, both.layout}.drawsSameAs(both)));
    const NetworkWidgetView chart{snapshot, NetworkWidgetStyle::chart, both.layout};
    // The same pair of snapshots differs for the chart style, where the history is drawn; the
    // rate's text still reads the same.
    EXPECT_FALSE((NetworkWidgetView{later, NetworkWidgetStyle::chart, both.layout}.drawsSameAs(chart)));
    // 2.5 MB/s is a new text, so even the style without a chart has to be drawn again.
    later.download = 2500000.0;
    EXPECT_FALSE((NetworkWidgetView{later, NetworkWidgetStyle::both, both.layout}.drawsSameAs(both)));
}

} // namespace
} // namespace quayline
