// The built-in clock tile: what each slot shape shows (digits, date, the analog face), how often it draws, and the
// analog face's loop of sixty seconds drawn once a minute.

#include "dock/cells/ClockWidgetContent.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "platform/sim/VirtualTime.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/clocks/ClockFaceSource.h"
#include "widgets/clocks/LoopFrames.h"
#include "widgets/clocks/LoopedSceneView.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using platform::sim::SimDesktop;

// The zone is fixed to UTC so that the results do not depend on the machine's own zone.
ClockSettings clockSettings(bool analogFace, bool showDate = false, bool showSeconds = false) {
    ClockSettings settings;
    settings.showAnalogFace = analogFace;
    settings.showDate = showDate;
    settings.showSeconds = showSeconds;
    settings.timezoneIdentifier = QStringLiteral("UTC");
    return settings;
}

// One row of the table below: the name, the slot and settings that go in, then from face onwards
// the expected results, with the interval in seconds. Rows are filled by position, so the field
// order matters.
struct TileCase {
    const char* name;
    QSizeF size;
    bool isVertical;
    bool analogFace;
    bool showSeconds;
    bool face;
    bool largeTime;
    bool wideDate;
    double interval;
};

// GoogleTest finds this by its name and prints the row's name in failures instead of raw bytes.
void PrintTo(const TileCase& c, std::ostream* os) {
    *os << c.name;
}

class ClockTileLayoutTest : public testing::TestWithParam<TileCase> {};

TEST_P(ClockTileLayoutTest, the_slot_shape_decides_the_face_the_digits_and_the_tick) {
    const TileCase& c = GetParam();
    const ClockSettings settings = clockSettings(c.analogFace, true, c.showSeconds);
    const ClockWidgetContent::Components components =
        ClockWidgetContent::components(QDateTime::fromString(QStringLiteral("2026-03-05T07:05:09Z"), Qt::ISODate),
                                       std::nullopt, false, ClockDateFormat::monthDay, c.showSeconds);
    const ClockWidgetContent::Layout layout = ClockWidgetContent::layout(c.size, c.isVertical, settings, components);
    EXPECT_EQ(layout.face.has_value(), c.face);
    EXPECT_EQ(layout.largeTime, c.largeTime);
    EXPECT_EQ(layout.wideDate, c.wideDate);
    EXPECT_EQ(ClockWidgetContent::tickInterval(settings, c.size, c.isVertical), c.interval);
    const double m = std::min(c.size.width(), c.size.height());
    if (layout.face) {
        // The face follows the shorter side: a 108 × 48 slot gives 0.88 × 48 = 42.24.
        EXPECT_NEAR(layout.face->width(), 0.88 * m, 1e-9);
        if (c.isVertical)
            EXPECT_LT(layout.face->bottom(), layout.text.top()) << "the face above the digits";
        else
            EXPECT_LT(layout.face->right(), layout.text.left()) << "the face beside the digits";
    }
    // Half a unit of slack on each side allows for rounding; this holds for rows without a face
    // too.
    EXPECT_TRUE(QRectF(QPointF(), c.size).adjusted(-0.5, -0.5, 0.5, 0.5).contains(layout.text));
}

INSTANTIATE_TEST_SUITE_P(
    Slots, ClockTileLayoutTest,
    testing::Values(TileCase{"square", {48, 48}, false, true, false, false, false, false, 60},
                    TileCase{"exactlyOneAndAHalfIsNotLong", {72, 48}, false, true, false, false, false, false, 60},
                    TileCase{"secondsTickEverySecond", {48, 48}, false, true, true, false, false, false, 1},
                    TileCase{"longWithFace", {108, 48}, false, true, false, true, false, false, 1},
                    TileCase{"veryLongWithFaceWideDate", {130, 48}, false, true, false, true, false, true, 1},
                    TileCase{"longWithoutFaceLargeDigits", {130, 48}, false, false, false, false, true, true, 60},
                    TileCase{"tallWithFaceAbove", {48, 130}, true, true, false, true, false, false, 1},
                    TileCase{"tallWithoutFaceNeverWideDate", {48, 130}, true, false, false, false, true, false, 60}),
    [](const auto& info) { return std::string(info.param.name); });

// The face's loop: its frames are the same for a whole minute whatever the second, sixty of them, each with the
// red second hand at its own second.
TEST(ClockTileDateTest, the_wide_date_is_the_locales_own_weekday_month_and_day) {
    // Half past eleven at night in UTC is already 00:30 on Tuesday the 6th in Paris, so the French
    // case below can tell the zone's day from the UTC day.
    const QDateTime monday = QDateTime::fromString(QStringLiteral("2026-01-05T23:30:00Z"), Qt::ISODate);
    // A default QLocale copies the current default, so this must come before the first
    // setDefault() to be able to restore it.
    const QLocale before;
    const auto wideDate = [&](const QLocale& locale, const QTimeZone& zone) {
        // The date text follows the process-wide default locale, so it is set anew for each case.
        QLocale::setDefault(locale);
        return ClockWidgetContent::components(monday, zone, false, ClockDateFormat::monthDay, false).wideDate.toStdString();
    };
    EXPECT_EQ(wideDate(QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone::utc()), "Mon, Jan 5");
    EXPECT_EQ(wideDate(QLocale(QLocale::German, QLocale::Germany), QTimeZone::utc()), "Mo., 5. Jan.");
    // The day of the tile's own zone.
    EXPECT_EQ(wideDate(QLocale(QLocale::French, QLocale::France), QTimeZone("Europe/Paris")), "mar. 6 janv.");
    QLocale::setDefault(before);
}

TEST(ClockFaceSourceTest, a_minute_is_one_loop_of_sixty_frames_with_the_second_hand_at_each_second) {
    const ClockFaceSource at(10, 9, 0);
    // Equality ignores the second, so one set of frames serves the whole minute; the second is
    // kept apart as the phase.
    EXPECT_EQ(at, ClockFaceSource(10, 9, 41));
    EXPECT_FALSE(at == ClockFaceSource(10, 10, 0));
    EXPECT_EQ(ClockFaceSource(10, 9, 41).phase(), 41);
    // A fraction of the loop becomes the nearest second: 0.5 × 60 = 30, while 59.6 rounds to 60
    // and wraps round to 0.
    EXPECT_EQ(ClockFaceSource::secondAt(0.5), 30);
    EXPECT_EQ(ClockFaceSource::secondAt(59.6 / 60), 0);
    const LoopFrames frames = renderLoopFrames(at, {100, 50}, 2);
    ASSERT_EQ(frames.size(), 60u);
    EXPECT_EQ(frames[0].size(), QSize(160, 80));
    // Thresholds instead of an exact colour leave room for smoothed edges.
    const auto redAt = [](const QImage& frame, QPointF point) {
        const QColor c = frame.pixelColor(point.toPoint());
        return c.red() > 150 && c.green() < 90 && c.blue() < 90;
    };
    // The frame is 80 × 80 pixels of face centred in 160 × 80; the second hand is 0.8 × 0.44 of 80 long.
    const QPointF centre(80, 40);
    // The hand is 0.8 × 0.44 × 80, about 28 pixels long, so a point 22 pixels from the centre lies
    // on it. Image y grows downwards, so minus 22 is up.
    EXPECT_TRUE(redAt(frames[0], centre + QPointF(0, -22))) << "second 0 points up";
    EXPECT_TRUE(redAt(frames[15], centre + QPointF(22, 0))) << "second 15 points right";
    // The hand must also have left its old place, so frames do not pile up earlier hands.
    EXPECT_FALSE(redAt(frames[15], centre + QPointF(0, -22)));
    EXPECT_TRUE(redAt(frames[30], centre + QPointF(0, 22)));
}

class ClockTileTest : public testing::Test {
protected:
    // Hands near ten past ten, away from the point the disc is probed at.
    void SetUp() override {
        desktop.scheduler().time().setWallNow(QDateTime(QDate(2026, 3, 2), QTime(10, 10, 30), Qt::UTC));
    }

    test::TemporarySettingsStore store;
    SimDesktop desktop;
};

// Shown in a long slot, the face draws its loop once; the seconds of the same minute keep it, and the next minute
// draws the next one.
TEST_F(ClockTileTest, the_analog_face_is_drawn_once_a_minute_and_plays_in_between) {
    ClockWidgetContent tile(desktop.platform().clock(), desktop.platform().scheduler(), {108, 48}, false,
                            clockSettings(true));
    // The pointer is null when the slot has no face, so this guards the uses below.
    ASSERT_TRUE(tile.analogFace());
    QWindow window;
    window.resize(108, 48);
    window.show();
    tile.visibility().attach(&window);
    // The window becomes visible only while events are processed, so the test waits before it
    // paints.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile.visibility().isVisible(); }));
    const auto paint = [&] {
        QImage image(108, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        tile.paint(painter, {108, 48});
        return image;
    };
    // Start just after a full minute.
    const QTime now = desktop.platform().clock().wallNow().time();
    // From 10:10:30.000 this advances 30 s and 100 ms, to 10:11:00.100, so the 5 seconds added
    // later stay within the same minute.
    desktop.advance(std::chrono::seconds(60 - now.second()) - std::chrono::milliseconds(now.msec()) +
                    std::chrono::milliseconds(100));
    paint();
    // The frames are not counted on right after the first paint, so this waits up to 20 seconds
    // for them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile.analogFace()->hasFrames(); }, 20000));
    EXPECT_EQ(tile.analogFace()->frames()->size(), 60u);
    // Later checks compare with this count, so it does not matter how many renders came before.
    const quint64 renders = tile.analogFace()->renderCount();
    desktop.advance(std::chrono::seconds(5));
    paint();
    EXPECT_EQ(tile.analogFace()->renderCount(), renders);
    // From 10:11:05 to 10:12:05 the minute changes once, so exactly one more render is expected.
    desktop.advance(std::chrono::seconds(60));
    paint();
    EXPECT_EQ(tile.analogFace()->renderCount(), renders + 1);
    // Drawn, the face is a black disc on the leading side of the digits.
    const QImage image = paint();
    // Laid out from the components the tile shows now, so the rectangle matches the one just
    // painted.
    const ClockWidgetContent::Layout layout =
        ClockWidgetContent::layout({108, 48}, false, clockSettings(true), tile.shown());
    ASSERT_TRUE(layout.face);
    // 0.3 × 42.24 is about 13 pixels left of the centre, inside the radius of about 21 and clear
    // of the hands at this time.
    const QPoint inDisc = (layout.face->center() + QPointF(-0.3 * layout.face->width(), 0)).toPoint();
    EXPECT_EQ(image.pixelColor(inDisc), QColor(Qt::black));
    ClockWidgetContent square(desktop.platform().clock(), desktop.platform().scheduler(), {48, 48}, false,
                              clockSettings(true));
    // The same settings in a square slot create no face at all.
    EXPECT_FALSE(square.analogFace());
}

} // namespace
} // namespace quayline
