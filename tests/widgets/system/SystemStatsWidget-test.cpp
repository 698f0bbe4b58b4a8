// The system stats tile: its arrangements, its four rows, and the disk read at most once a minute.

#include "widgets/system/CPUWidget.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemSamplerRegistry.h"
#include "widgets/system/SystemStatsWidget.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSystemMonitors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <climits>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using StatsArrangement = SystemStatsView::Arrangement;

// Checks the stats tile from its figures to its pixels. Functions such as cpuStatMetric turn a
// sample into a row of text, tint and fraction; SystemStatsView picks an arrangement from the
// slot's size and the dock's direction, which settles how many rows are painted. One test runs a
// whole face: the registry is installed over simulated monitors first, the face is attached to a
// window, and the simulated clock then drives its refreshes. DrawnTexts is a paint device that
// records texts, for the test that needs to know what was drawn where.
struct StatsCase {
    const char* name;
    QSizeF size;
    bool vertical;
    StatsArrangement arrangement;
    std::size_t rows;
};

class SystemStatsArrangementTest : public testing::TestWithParam<StatsCase> {};

TEST_P(SystemStatsArrangementTest, shows_as_many_rows_as_the_slot_holds) {
    const SystemStatsView view{std::vector<SystemStatMetric>(4), WidgetLayout{GetParam().size, GetParam().vertical}};
    EXPECT_EQ(view.arrangement(), GetParam().arrangement);
    EXPECT_EQ(view.shownCount(), GetParam().rows);
    // showsDisk takes the layout alone, so it can be asked before there are any figures. The disk
    // is the fourth row, so the answer must agree with a count of 4.
    EXPECT_EQ(SystemStatsView::showsDisk(view.layout), GetParam().rows == 4);
}

// The same 50 by 150 slot gives four tall rows with the vertical flag and two cells without it. At
// a height of 50, two columns begin somewhere above 125 and no later than 150.
INSTANTIATE_TEST_SUITE_P(Slots, SystemStatsArrangementTest,
                         testing::Values(StatsCase{"Square", {50, 50}, false, StatsArrangement::cells, 2},
                                         StatsCase{"Wide", {100, 50}, false, StatsArrangement::barRows, 3},
                                         StatsCase{"NotQuiteLong", {125, 50}, false, StatsArrangement::barRows, 3},
                                         StatsCase{"Long", {150, 50}, false, StatsArrangement::twoColumns, 4},
                                         StatsCase{"Tall", {50, 100}, true, StatsArrangement::tallRows, 3},
                                         StatsCase{"TallAndLong", {50, 150}, true, StatsArrangement::tallRows, 4},
                                         StatsCase{
                                             "TallOnAHorizontalDock", {50, 150}, false, StatsArrangement::cells, 2},
                                         StatsCase{"WideAndHigh", {120, 70}, false, StatsArrangement::barRows, 3}),
                         [](const testing::TestParamInfo<StatsCase>& info) { return info.param.name; });

// The default locale holds for the whole process and shapes the figures' text, so it is set back
// to C for the tests that follow.
class StatsEnglishLocale : public testing::Test {
protected:
    StatsEnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~StatsEnglishLocale() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(StatsEnglishLocale, each_row_shows_its_reading_in_its_colour) {
    // The tint follows user plus system time: 0.95 is red and 0.8 orange. A sum of 1.3 is held at
    // 100% and a full bar.
    EXPECT_EQ(SystemStatsWidget::cpuStatMetric(SystemCPUUsage{0.5, 0.45, {}}).tint, SystemTints::red());
    EXPECT_EQ(SystemStatsWidget::cpuStatMetric(SystemCPUUsage{0.5, 0.3, {}}).tint, SystemTints::orange());
    const SystemStatMetric over = SystemStatsWidget::cpuStatMetric(SystemCPUUsage{0.9, 0.4, {}});
    EXPECT_EQ(over.value, QStringLiteral("100%"));
    EXPECT_EQ(over.fraction, 1);
    EXPECT_EQ(SystemStatsWidget::cpuStatMetric(std::nullopt).value, QStringLiteral("\u2013"));
    // Only 10 of 100 are in use here; the yellow comes from the pressure, not from the fraction.
    EXPECT_EQ(
        SystemStatsWidget::memoryStatMetric(SystemMemoryUsage{100, 10, 0, 0, 0, 0, SystemMemoryPressure::warning}).tint,
        SystemTints::yellow());
    const SystemStatMetric half = SystemStatsWidget::networkStatMetric(32768, 65536);
    // The bar is the rate over the second argument, 32768 / 65536. The compact text counts in
    // thousands, so 32.768 becomes 33; units of 1024 would give 32.
    EXPECT_DOUBLE_EQ(half.fraction, 0.5);
    EXPECT_EQ(half.compactValue, QStringLiteral("33K/s"));
    EXPECT_EQ(SystemStatsWidget::networkStatMetric(1e6, 65536).fraction, 1);
    EXPECT_EQ(SystemStatsWidget::networkStatMetric(std::nullopt, 65536).compactValue, QStringLiteral("\u2013"));
    // The volume's last two numbers are its size and its free space, so 100 − 4 leaves 96% used.
    const SystemStatMetric disk = SystemStatsWidget::diskStatMetric(SystemVolume{QStringLiteral("/"), {}, 100, 4});
    EXPECT_EQ(disk.value, QStringLiteral("96%"));
    EXPECT_EQ(disk.tint, SystemTints::red());
    EXPECT_EQ(SystemStatsWidget::diskStatMetric(std::nullopt).tint, SystemTints::purple());
}

TEST(SystemStatsFaceTest, refreshes_the_three_samplers_together_and_the_disk_once_a_minute) {
    platform::sim::SimDesktop desktop;
    auto monitors = std::make_shared<platform::sim::SimSystemMonitors>();
    monitors->setCPUTicks({{0, 0, 0, 0}});
    monitors->setMemoryUsage(SystemMemoryUsage{100, 40, 10, 0, 0, 0, SystemMemoryPressure::normal});
    monitors->setVolumes({SystemVolume{QStringLiteral("/"), QStringLiteral("Work"), 100, 50}});
    SystemSamplerRegistry::install(&desktop.platform(), monitors);
    BuiltInWidgetContext context;
    context.size = {150, 50};
    context.instanceId = QStringLiteral("stats-face");
    auto face = SystemStatsWidget().dockView(context);
    QWindow window;
    window.resize(150, 50);
    window.show();
    face->visibility().attach(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return face->visibility().isVisible(); }));
    EXPECT_EQ(SystemSamplerRegistry::leases(SystemSamplerKey::network), 1);
    // The processor's baseline is read; its counters move before the reading half a second later.
    desktop.settle();
    monitors->setCPUTicks({{1, 0, 3, 0}});
    desktop.advance(600ms);
    EXPECT_EQ(monitors->volumeReadCount(), 1);
    // One user tick against three idle ones gives 25%, and 40 + 10 of 100 gives 50%. This is
    // another temporary SystemStatsWidget than the one that made the face, so the figures are not
    // kept in the widget object.
    EXPECT_EQ(SystemStatsWidget().tooltip(context), QStringLiteral("CPU 25%, Memory 50%"));
    desktop.advance(30s);
    EXPECT_EQ(monitors->volumeReadCount(), 1) << "not again within the minute";
    // The first read came within the first 0.6 s. The check before this stood at 30.6 s, inside
    // the minute; this advance leads to 62.6 s, past it.
    desktop.advance(32s);
    EXPECT_EQ(monitors->volumeReadCount(), 2);

    QImage image(150, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    face->paint(painter, {150, 50});
    painter.end();
    int purple = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 150; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts pixels within 40 of the disk's purple in each channel. Slightly blended edges
            // still count, while the white ground is 80 off in red and does not.
            purple += std::abs(c.red() - 175) < 40 && std::abs(c.green() - 82) < 40 && std::abs(c.blue() - 222) < 40;
        }
    EXPECT_GT(purple, 20) << "the half-full disk's bar";
    // The face goes first, while the registry it leases from is still installed. The registry then
    // lets go of `desktop` before that local is destroyed.
    face.reset();
    SystemSamplerRegistry::install(nullptr, nullptr);
}

// The texts a paint draws, each with the box its glyphs take (from where it was drawn, its font's advance).
class DrawnTexts : public QPaintDevice {
public:
    struct Text {
        QString text;
        QRectF box;
    };
    explicit DrawnTexts(QSize size)
        : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<Text>& texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The scaled ratio is a fixed-point number in which the scale itself means 1.0, in
            // step with PdmDevicePixelRatio above.
            return int(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // An engine that claims all features gets coordinates before the transform, as the painter
        // does not emulate it. updateState therefore has to keep the transform for drawTextItem.
        Engine()
            : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            // Other state changes arrive here too, and the transform may be read only when its
            // flag is set.
            if (state.state() & DirtyTransform) m_transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            const QFontMetricsF metrics(item.font());
            // `at` is the left end of the baseline, so the box begins one ascent above it: a
            // baseline at 30 and an ascent of 10 give a top of 20. Only this point is transformed;
            // width and height stay the font's own, which fits painting that is moved but not
            // scaled.
            const QPointF origin = m_transform.map(at);
            texts.push_back({item.text(), QRectF(origin.x(), origin.y() - metrics.ascent(),
                                                 metrics.horizontalAdvance(item.text()), metrics.height())});
        }
        Type type() const override { return QPaintEngine::User; }
        std::vector<Text> texts;

    private:
        QTransform m_transform;
    };
    // Mutable because paintEngine() is const but has to return an engine the painter can change.
    mutable Engine m_engine;
    QSize m_size;
};

struct CellSlotCase {
    const char* name;
    QSizeF size;
};

class SystemStatsCellTest : public testing::TestWithParam<CellSlotCase> {};

// In a small square the label and the value share each line: both are drawn whole, shrunk as far as they must,
// side by side and inside the slot; never a label cut to its first letter.
TEST_P(SystemStatsCellTest, a_small_slot_shows_each_label_and_value_whole_side_by_side) {
    // Both values are 100%, the longest a percentage gets. The last two metrics can stay blank,
    // since cells show two.
    const std::vector<SystemStatMetric> metrics{
        {QStringLiteral("cpu"), QStringLiteral("CPU"), QStringLiteral("100%"), std::nullopt, 1, SystemTints::red()},
        {QStringLiteral("memory"), QStringLiteral("RAM"), QStringLiteral("100%"), std::nullopt, 1,
         SystemTints::green()},
        {},
        {}};
    const SystemStatsView view{metrics, WidgetLayout{GetParam().size, false}};
    ASSERT_EQ(view.arrangement(), StatsArrangement::cells);
    DrawnTexts device(GetParam().size.toSize());
    QPainter painter(&device);
    view.paint(painter, QApplication::palette());
    painter.end();
    QStringList drawn;
    for (const DrawnTexts::Text& text : device.texts()) {
        drawn << text.text;
        // Half a pixel of slack on either side takes up rounding in the font's advances.
        EXPECT_GE(text.box.left(), -0.5) << text.text.toStdString();
        EXPECT_LE(text.box.right(), GetParam().size.width() + 0.5) << text.text.toStdString();
    }
    // Each value is drawn before its label, so even positions hold values and odd ones labels. The
    // loop below relies on that order.
    EXPECT_EQ(drawn, (QStringList{"100%", "CPU", "100%", "RAM"}));
    // A failed EXPECT_EQ does not end the test, so the bound i + 1 keeps the loop in range even
    // for an empty or odd list.
    for (std::size_t i = 0; i + 1 < device.texts().size(); i += 2)
        EXPECT_LE(device.texts()[i + 1].box.right(), device.texts()[i].box.left() + 0.5) << "label before value";
}

INSTANTIATE_TEST_SUITE_P(Slots, SystemStatsCellTest,
                         testing::Values(CellSlotCase{"Single", {38, 38}}, CellSlotCase{"DockDefault", {44, 44}},
                                         CellSlotCase{"Larger", {60, 60}}, CellSlotCase{"Tiny", {20, 20}}),
                         [](const testing::TestParamInfo<CellSlotCase>& info) { return info.param.name; });

// A publication that leaves the shown rows as drawn repaints nothing: a row the slot leaves out, or a bar moved by
// less than a 2048th of its length, changes nothing; a new figure does.
TEST(SystemStatsFaceTest, draws_the_same_while_the_shown_rows_read_the_same) {
    const std::vector<SystemStatMetric> metrics{
        {QStringLiteral("cpu"), QStringLiteral("CPU"), QStringLiteral("12%"), std::nullopt, 0.12, SystemTints::blue()},
        {QStringLiteral("memory"), QStringLiteral("RAM"), QStringLiteral("40%"), std::nullopt, 0.4,
         SystemTints::green()},
        {QStringLiteral("network"), QStringLiteral("Net"), QStringLiteral("0 KB/s"), std::nullopt, 0,
         SystemTints::blue()},
        {QStringLiteral("disk"), QStringLiteral("Disk"), QStringLiteral("80%"), std::nullopt, 0.8,
         SystemTints::purple()}};
    const SystemStatsView square{metrics, WidgetLayout{{44, 44}, false}};
    // The next check rests on this: in a slot that showed the disk row, its new 81% would have to
    // change the drawing.
    ASSERT_LT(square.shownCount(), 4u);
    SystemStatsView next = square;
    next.metrics[3].value = QStringLiteral("81%");
    // The bar's end moves from 245.76 to 245.86 of 2048 parts, a tenth of one part.
    next.metrics[0].fraction += 0.1 / 2048;
    EXPECT_TRUE(next.drawsSameAs(square));
    next.metrics[0].value = QStringLiteral("13%");
    EXPECT_FALSE(next.drawsSameAs(square));
    SystemStatsView tall{metrics, WidgetLayout{{44, 120}, true}};
    SystemStatsView tallNext = tall;
    tallNext.metrics[3].value = QStringLiteral("81%");
    // Only the disk row differs, so the two draw the same exactly when the slot leaves that row
    // out.
    EXPECT_EQ(tallNext.drawsSameAs(tall), tall.shownCount() < 4);
}

} // namespace
} // namespace quayline
