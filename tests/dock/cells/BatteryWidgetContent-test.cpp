// The battery tile over the simulated power source: what each reading shows, following changes while in sight, and
// the drawn faces of its slot shapes.

#include "dock/cells/BatteryWidgetContent.h"

#include "dock/cells/PowerSourceObserver.h"
#include "platform/sim/SimBatteries.h"
#include "platform/sim/SimDesktop.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWindow>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Reading = BatteryWidgetContent::Reading;
using platform::PowerSourceDescription;

// One row of the reading table: a reading and the texts it has to give. Comparisons are between
// optionals, so an empty compact or parts demands that no text comes back at all, not a blank one.
struct ReadingCase {
    const char* name;
    Reading reading;
    QColor colour;
    const char* symbol;
    std::optional<QString> compact;
    std::optional<std::pair<QString, QString>> parts;
    const char* status;
};

// GoogleTest prints a failing parameter through this operator; without it the message would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ReadingCase& c) {
    return out << c.name;
}

// The table compares these exactly, while the pixel counts allow some distance. Red and orange
// differ by 90 in green and 48 in blue, 138 in sum, so a tolerance of 40 cannot take one for the
// other.
const QColor red(255, 59, 48);
const QColor orange(255, 149, 0);
const QColor green(52, 199, 89);
// Mid grey, so that white marks and the palette's dark text both show.
const QColor background(128, 128, 128);

// A plain parameter fixture: these checks need no window, desktop or event loop, since a Reading
// works out its texts from its own fields.
class BatteryReadingTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(BatteryReadingTest, gives_the_colour_symbol_and_texts_of_the_reading) {
    const ReadingCase& c = GetParam();
    EXPECT_EQ(c.reading.levelColor(), c.colour);
    EXPECT_EQ(c.reading.symbolName(), QString::fromLatin1(c.symbol));
    EXPECT_EQ(c.reading.compactTimeText(), c.compact);
    EXPECT_EQ(c.reading.timeParts(), c.parts);
    EXPECT_EQ(c.reading.statusWord(), QString::fromLatin1(c.status));
}

// The rows sit on both sides of each step: red up to 19, orange from 20 to 39, green from 40,
// while the symbol changes on its own scale at 10, 35, 65 and 90. Charging turns level 5 green but
// leaves its symbol at battery.0. With {50, true, 300, 90} the charging state picks the last
// field, so 90 minutes give "1:30" and not "5:00". A time of 0 counts as no time, and the status
// word falls back to "Battery".
INSTANTIATE_TEST_SUITE_P(
    Readings, BatteryReadingTest,
    ::testing::Values(
        ReadingCase{"level_9", {9, false, {}, {}}, red, "battery.0", {}, {}, "Battery"},
        ReadingCase{"level_10", {10, false, {}, {}}, red, "battery.25", {}, {}, "Battery"},
        ReadingCase{"level_19", {19, false, {}, {}}, red, "battery.25", {}, {}, "Battery"},
        ReadingCase{"level_20", {20, false, {}, {}}, orange, "battery.25", {}, {}, "Battery"},
        ReadingCase{"level_34", {34, false, {}, {}}, orange, "battery.25", {}, {}, "Battery"},
        ReadingCase{"level_35", {35, false, {}, {}}, orange, "battery.50", {}, {}, "Battery"},
        ReadingCase{"level_39", {39, false, {}, {}}, orange, "battery.50", {}, {}, "Battery"},
        ReadingCase{"level_40", {40, false, {}, {}}, green, "battery.50", {}, {}, "Battery"},
        ReadingCase{"level_64", {64, false, {}, {}}, green, "battery.50", {}, {}, "Battery"},
        ReadingCase{"level_65", {65, false, {}, {}}, green, "battery.75", {}, {}, "Battery"},
        ReadingCase{"level_89", {89, false, {}, {}}, green, "battery.75", {}, {}, "Battery"},
        ReadingCase{"level_90", {90, false, {}, {}}, green, "battery.100", {}, {}, "Battery"},
        ReadingCase{"negative_level", {-1, false, {}, {}}, red, "battery.100", {}, {}, "Battery"},
        ReadingCase{"charging_low", {5, true, {}, {}}, green, "battery.0", {}, {}, "Charging"},
        ReadingCase{"45_minutes_left", {50, false, 45, {}}, green, "battery.50", QStringLiteral("45m"),
                    std::pair{QStringLiteral("00"), QStringLiteral("45")}, "remaining"},
        ReadingCase{"125_minutes_left", {50, false, 125, {}}, green, "battery.50", QStringLiteral("2:05"),
                    std::pair{QStringLiteral("02"), QStringLiteral("05")}, "remaining"},
        ReadingCase{"charging_with_the_time_to_full", {50, true, 300, 90}, green, "battery.50", QStringLiteral("1:30"),
                    std::pair{QStringLiteral("01"), QStringLiteral("30")}, "until full"},
        ReadingCase{"charging_with_no_time_yet", {50, true, {}, {}}, green, "battery.50", {}, {}, "Charging"},
        ReadingCase{"zero_minutes_do_not_count", {50, false, 0, {}}, green, "battery.50", {}, {}, "Battery"}),
    [](const ::testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.name); });

// The thresholds are ratios of the side along the dock to the side across it: 60 by 40 is exactly
// 1.5 and not yet long, 100 by 40 is exactly 2.5 and not yet very long. The flag picks which side
// runs along the dock, so 40 by 61 is long when vertical and not long otherwise.
TEST(BatteryWidgetContentShapeTest, long_and_very_long_slots_are_strictly_longer_than_their_thresholds) {
    EXPECT_FALSE(BatteryWidgetContent::isLong({60, 40}, false));
    EXPECT_TRUE(BatteryWidgetContent::isLong({61, 40}, false));
    EXPECT_TRUE(BatteryWidgetContent::isLong({40, 61}, true));
    EXPECT_FALSE(BatteryWidgetContent::isLong({40, 61}, false));
    EXPECT_FALSE(BatteryWidgetContent::isVeryLong({100, 40}, false));
    EXPECT_TRUE(BatteryWidgetContent::isVeryLong({101, 40}, false));
}

// Gives each test a simulated desktop with its batteries and a real window, because a tile reads
// its source once it counts as visible in a window.
class BatteryWidgetContentTest : public ::testing::Test {
protected:
    // Brings a face into sight in the order it needs: the window must be exposed before the face
    // is attached to it, then the face has to report itself visible. A failed ASSERT leaves just
    // this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    void show(BatteryWidgetContent& face) {
        m_window.resize(60, 60);
        m_window.show();
        ASSERT_TRUE(test::waitUntil([&] { return m_window.isExposed(); }));
        face.visibility().attach(&m_window);
        ASSERT_TRUE(test::waitUntil([&] { return face.visibility().isVisible(); }));
    }
    // Paints the face over a flat opaque grey, so a pixel that differs from the background
    // afterwards was drawn by the face. The painter is ended before the image is saved or
    // returned, as it must not be active on the image by then.
    static QImage painted(BatteryWidgetContent& face, QSize size) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        QPainter painter(&image);
        face.paint(painter, QSizeF(size));
        painter.end();
        // Setting the variable keeps the pictures for viewing. Its value is put straight before
        // the size, so a folder needs its trailing slash. Names carry just the size: the two 44 by
        // 44 shapes write to the same name and the later one stays.
        if (!qEnvironmentVariableIsEmpty("BATTERY_FACE_DUMP"))
            image.save(qEnvironmentVariable("BATTERY_FACE_DUMP") + QString::number(size.width()) + u'x' +
                       QString::number(size.height()) + QStringLiteral(".png"));
        return image;
    }
    // Counts pixels whose red, green and blue differences add up to at most the tolerance; alpha
    // is not looked at. A pixel of (245, 70, 60) is 10 + 11 + 12 = 33 away from the red above and
    // counts, which lets slightly blended edges in.
    static int countNear(const QImage& image, const QColor& colour, int tolerance = 40) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                        std::abs(p.blue() - colour.blue()) <=
                    tolerance)
                    ++count;
            }
        return count;
    }

    // Must stay ahead of m_batteries, which is a reference initialised from this member; members
    // are built in the order they are declared.
    platform::sim::SimDesktop m_desktop;
    platform::sim::SimBatteries& m_batteries = m_desktop.batteries();
    QWindow m_window;
};

TEST_F(BatteryWidgetContentTest, a_shown_tile_reads_the_source_and_follows_its_changes_until_hidden) {
    m_batteries.setPowerSource(PowerSourceDescription{15, false, 45, -1});
    BatteryWidgetContent face(m_batteries, QSizeF(60, 60), false);
    // Building the face must not read the source: the battery is already set to 15, yet the
    // reading is still the default one.
    EXPECT_EQ(face.reading(), Reading{}) << "read before it was shown";
    ASSERT_NO_FATAL_FAILURE(show(face));
    EXPECT_TRUE(m_batteries.isWatching());
    // The time to full was given as -1, which arrives here as no value.
    EXPECT_EQ(face.reading(), (Reading{15, false, 45, std::nullopt}));

    // A missing field keeps the last level and state; a negative time (still calculating) is none.
    m_batteries.setPowerSource(PowerSourceDescription{std::nullopt, true, -1, 80});
    // The change reaches the face through the event loop, so the test waits for one field before
    // it compares the whole reading.
    ASSERT_TRUE(test::waitUntil([&] { return face.reading().isCharging; }));
    EXPECT_EQ(face.reading(), (Reading{15, true, std::nullopt, 80}));

    face.visibility().setOnScreen(false);
    EXPECT_FALSE(face.isObserving());
    m_batteries.setPowerSource(PowerSourceDescription{70, false, 200, std::nullopt});
    // Gives a notice that was queued in spite of the hiding a chance to arrive; without these
    // turns the next check would pass even if the face still listened.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(face.reading().level, 15) << "a hidden tile followed a change";
    face.visibility().setOnScreen(true);
    // No event loop runs between the return to the screen and this check, so the source has to be
    // read at once and not on the next change.
    EXPECT_EQ(face.reading(), (Reading{70, false, 200, std::nullopt})) << "not read again when shown";
}

TEST_F(BatteryWidgetContentTest, without_a_battery_the_tile_keeps_its_initial_values) {
    BatteryWidgetContent face(m_batteries, QSizeF(60, 60), false);
    ASSERT_NO_FATAL_FAILURE(show(face));
    m_batteries.setPowerSource(std::nullopt);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(face.reading(), Reading{});
    // Level 0, not charging: a red battery and nothing under it.
    const QImage image = painted(face, QSize(60, 60));
    // The default level of 0 lies below the red limit of 20, so the gauge is still drawn, in red.
    EXPECT_GT(countNear(image, red), 20);
    EXPECT_EQ(countNear(image, green), 0);
}

// The observer passes a notice on through a queued call, which leaves a gap in which its owner may
// release it. The first round proves that a notice does arrive while the observer lives; the
// second releases it inside the gap, and the count has to stay at 1.
TEST_F(BatteryWidgetContentTest, a_notice_queued_for_a_released_observer_never_reaches_it) {
    int calls = 0;
    auto observer = std::make_unique<PowerSourceObserver>(m_batteries, [&] { ++calls; });
    Q_EMIT m_batteries.powerSourcesChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    Q_EMIT m_batteries.powerSourcesChanged();
    observer.reset(); // between the notice and the call it queued
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

// One slot to draw: its size, the direction of the dock, and the reading the simulated battery is
// set to give.
struct FaceShape {
    const char* name;
    QSize size;
    bool isVertical;
    Reading reading;
};

std::ostream& operator<<(std::ostream& out, const FaceShape& s) {
    return out << s.name;
}

// Takes the window and painting helpers from the other fixture and adds the parameter, so both
// kinds of test share one set-up.
class BatteryFaceShapeTest : public BatteryWidgetContentTest, public ::testing::WithParamInterface<FaceShape> {};

// The gauge sits in the slot in the level's colour, with white inside it (the number, and the bolt while
// charging); the face with its texts is centred in the slot.
TEST_P(BatteryFaceShapeTest, draws_the_gauge_in_the_level_colour_inside_the_slot) {
    const FaceShape& shape = GetParam();
    const Reading r = shape.reading;
    m_batteries.setPowerSource(PowerSourceDescription{r.level, r.isCharging, r.timeToEmpty, r.timeToFull});
    BatteryWidgetContent face(m_batteries, QSizeF(shape.size), shape.isVertical);
    ASSERT_NO_FATAL_FAILURE(show(face));
    // The checks below take their colour from r, so the face must really hold that reading before
    // anything is painted.
    ASSERT_EQ(face.reading(), r);
    const QImage image = painted(face, shape.size);
    const int coloured = countNear(image, r.levelColor());
    // At least about a hundredth of the slot must have the level's colour: more than 19 pixels of
    // a 44 by 44 slot, more than 70 of a 160 by 44 one.
    EXPECT_GT(coloured, shape.size.width() * shape.size.height() / 100);
    EXPECT_GT(countNear(image, Qt::white, 30), 4) << "no number in the battery";
    // Everything drawn lies inside the slot, and the gauge is centred across the dock.
    QRect drawn;
    // Grows a box around each pixel that is no longer exactly the background; a null QRect united
    // with the first pixel becomes that pixel.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background) drawn |= QRect(x, y, 1, 1);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_TRUE(QRect(QPoint(), shape.size).contains(drawn));
    if (shape.isVertical)
        EXPECT_NEAR(drawn.center().x(), shape.size.width() / 2, 3);
    else
        EXPECT_NEAR(drawn.center().y(), shape.size.height() / 2, 3);
}

// Covers a square slot, long ones in both directions and a very long one: 120 by 44 is a ratio of
// about 2.7, 160 by 44 about 3.6. The last row has no time, so a tall face must also be centred
// with less text to lay out.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BatteryFaceShapeTest,
    ::testing::Values(FaceShape{"square_charging", {44, 44}, false, {80, true, {}, 30}},
                      FaceShape{"square_low", {44, 44}, false, {12, false, 45, {}}},
                      FaceShape{"wide", {120, 44}, false, {55, false, 125, {}}},
                      FaceShape{"very_wide", {160, 44}, false, {30, false, 125, {}}},
                      FaceShape{"tall", {44, 120}, true, {95, true, {}, 20}},
                      FaceShape{"tall_without_a_time", {44, 120}, true, {50, false, {}, {}}}),
    [](const ::testing::TestParamInfo<FaceShape>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
