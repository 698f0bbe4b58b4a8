// The sun cycle: its curve's geometry, the place it shows, its face's arrangements and pixels, its panel's rows and
// its tooltip.

#include "widgets/weather/SunCyclePanel.h"
#include "widgets/weather/SunCycleView.h"
#include "widgets/weather/SunCycleWidget.h"
#include "widgets/weather/SunElevationCurve.h"
#include "platform/sim/SimDesktop.h"

#include <QImage>
#include <QLocale>
#include <QPainter>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// A zone without clock changes, so that adding seconds to a day's start gives the same time on the
// clock on any machine.
const QTimeZone utc = QTimeZone::utc();

// A 24-hour day put together by hand, without any solar calculation. The samples may be of any
// number, none included, and are spread over the day; sunrise, sunset and twilight keep their
// defaults.
SolarDay flatDay(std::vector<double> samples) {
    SolarDay day;
    day.dayStart = QDateTime(QDate(2025, 6, 1), QTime(0, 0), utc);
    day.dayEnd = day.dayStart.addDays(1);
    day.solarNoon = day.dayStart.addSecs(12 * 3600);
    day.elevationSamples = std::move(samples);
    return day;
}

// The elevation is given apart from the samples, so a test can place the marker at a height the
// curve doesn't have. The place name is left empty.
SunElevationCurve curveOf(SolarDay day, QDateTime now, double elevation) {
    return {SunCycleSnapshot{std::move(day), std::move(now), elevation, {}}, 2, 12};
}

// These cases check heights, so an invalid QDateTime stands in for the clock and the marker's x
// isn't looked at.
TEST(SunElevationCurveTest, the_scale_spans_at_least_eight_degrees_each_way) {
    const QSizeF size(200, 100);
    // inset = 12 / 2 + 2 = 8, so the usable height is 84.
    const SunElevationCurve within = curveOf(flatDay({-5, 0, 5}), QDateTime(), 0);
    // The samples reach just 5° each way, so the scale is widened to +8 and -8. This keeps a
    // nearly level curve from being stretched over the full height.
    const SunElevationCurve::Geometry g = within.geometry(size);
    EXPECT_EQ(g.inset, 8);
    EXPECT_EQ(g.top, 8);
    EXPECT_EQ(g.bottom, -8);
    // The horizon lies at inset + top / (top - bottom) * 84, here 8 + 8 / 16 * 84 = 50.
    EXPECT_DOUBLE_EQ(g.horizonY, 8 + 42);
    ASSERT_EQ(g.points.size(), 3u);
    // The inset applies to heights alone: the curve runs from edge to edge in x.
    EXPECT_EQ(g.points.front().x(), 0);
    EXPECT_EQ(g.points.back().x(), 200);

    // A polar night below -8°: the lowest sample touches the bottom inset, the horizon lies in the upper part.
    const SunElevationCurve::Geometry night = curveOf(flatDay({-30, -20, -12}), QDateTime(), -20).geometry(size);
    // Each end of the scale is widened on its own: the bottom follows the samples to -30 while the
    // top stays at +8. That puts the horizon at 8 + 8 / 38 * 84, about 25.7.
    EXPECT_EQ(night.bottom, -30);
    EXPECT_DOUBLE_EQ(night.points.front().y(), 92);
    EXPECT_LT(night.horizonY, 50);
    EXPECT_FALSE(night.sunIsUp);
    // A polar day: the highest touches the top inset, the horizon lies in the lower part.
    const SunElevationCurve::Geometry polarDay = curveOf(flatDay({10, 25, 12}), QDateTime(), 25).geometry(size);
    // The mirror case: with +25 at the top and -8 at the bottom, the horizon lies at 8 + 25 / 33 *
    // 84, about 71.6.
    EXPECT_DOUBLE_EQ(polarDay.points[1].y(), 8);
    EXPECT_GT(polarDay.horizonY, 50);
    EXPECT_TRUE(polarDay.sunIsUp);

    // No samples: no curve, the horizon in the middle of -10...+10.
    const SunElevationCurve::Geometry empty = curveOf(flatDay({}), QDateTime(), 5).geometry(size);
    EXPECT_TRUE(empty.points.empty());
    EXPECT_DOUBLE_EQ(empty.horizonY, 50);
    // 5° is a quarter of the way down from +10 to -10, which gives y = 29.
    EXPECT_DOUBLE_EQ(empty.sun.y(), 8 + 0.25 * 84);
    // Too low a view: everything collapses onto the inset.
    const SunElevationCurve::Geometry flat = curveOf(flatDay({-5, 30, 5}), QDateTime(), 10).geometry({200, 10});
    // A height of 10 less two insets of 8 would be negative. The usable height has to stop at
    // zero, or the curve would be drawn upside down.
    EXPECT_DOUBLE_EQ(flat.horizonY, 8);
    EXPECT_DOUBLE_EQ(flat.points[1].y(), 8);
}

// The marker's x is the share of the day that has passed times the width: 6 of 24 hours on 240 px
// is 60. A moment outside the day is held at the nearer edge, for instance when a snapshot is
// older than the clock.
TEST(SunElevationCurveTest, the_marker_follows_the_clock_and_stays_inside_for_another_day) {
    const SolarDay day = flatDay({-5, 0, 5});
    const QSizeF size(240, 100);
    EXPECT_DOUBLE_EQ(curveOf(day, day.dayStart.addSecs(6 * 3600), 0).geometry(size).sun.x(), 60);
    EXPECT_EQ(curveOf(day, day.dayStart.addDays(-1), 0).geometry(size).sun.x(), 0);
    EXPECT_EQ(curveOf(day, day.dayEnd.addSecs(3600), 0).geometry(size).sun.x(), 240);
    // The marker turns into the Sun at the sunrise threshold.
    EXPECT_FALSE(curveOf(day, day.dayStart, -0.833).geometry(size).sunIsUp);
    EXPECT_TRUE(curveOf(day, day.dayStart, -0.8).geometry(size).sunIsUp);
}

// A context with the given stored options and shape. Its services stay at their defaults, so a
// test that needs a clock or weather sets them itself.
BuiltInWidgetContext contextWith(WidgetOptionMap options, QSizeF size = {64, 64}, bool isVertical = false) {
    BuiltInWidgetContext context;
    context.size = size;
    context.isVertical = isVertical;
    context.options.stored = std::move(options);
    return context;
}

// The options of a fixed place. The first one matters most: with useCurrentLocation off, the
// stored coordinates can be used when there is no weather.
WidgetOptionMap storedPlace(double latitude, double longitude, const QString& name) {
    return {{QStringLiteral("useCurrentLocation"), WidgetOptionValue::fromBool(false)},
            {QStringLiteral("locationLat"), WidgetOptionValue::fromNumber(latitude)},
            {QStringLiteral("locationLon"), WidgetOptionValue::fromNumber(longitude)},
            {QStringLiteral("locationName"), WidgetOptionValue::fromString(name)}};
}

TEST(SunCycleWidgetTest, the_place_is_the_weathers_else_the_stored_one_and_zero_zero_is_none) {
    WidgetWeather weather;
    weather.latitude = 40.7;
    weather.longitude = -74;
    weather.locationName = QStringLiteral("New York");
    const BuiltInWidgetContext current = contextWith({});
    // With no weather and no stored place there is nothing to fall back on.
    EXPECT_FALSE(SunCycleWidget::resolvePlace({}, current)) << "the current location waits for weather";
    EXPECT_EQ(SunCycleWidget::resolvePlace({weather, std::nullopt}, current), (SunCycleWidget::Place{40.7, -74, "New York"}));
    const BuiltInWidgetContext stored = contextWith(storedPlace(48.8566, 2.3522, QStringLiteral("Paris")));
    EXPECT_EQ(SunCycleWidget::resolvePlace({}, stored), (SunCycleWidget::Place{48.8566, 2.3522, "Paris"}));
    // The coordinates 0, 0 stand for "not set", and a name beside them doesn't change that.
    const BuiltInWidgetContext nowhere = contextWith(storedPlace(0, 0, QStringLiteral("Null Island")));
    EXPECT_FALSE(SunCycleWidget::resolvePlace({}, nowhere));
    // Weather without coordinates is passed over, and the stored place is tried next. That is 0, 0
    // as well, so the result is no place.
    WidgetWeather unplaced = weather;
    unplaced.latitude = unplaced.longitude = 0;
    EXPECT_FALSE(SunCycleWidget::resolvePlace({unplaced, std::nullopt}, nowhere));

    // The identity is built from the options alone, without the name or the weather. Whole numbers
    // keep one decimal, so -33 becomes "-33.0", and 0, 0 has an identity although it resolves to
    // no place.
    EXPECT_EQ(SunCycleWidget::placeIdentity(current), QStringLiteral("current"));
    EXPECT_EQ(SunCycleWidget::placeIdentity(stored), QStringLiteral("48.8566,2.3522"));
    EXPECT_EQ(SunCycleWidget::placeIdentity(nowhere), QStringLiteral("0.0,0.0"));
    EXPECT_EQ(SunCycleWidget::placeIdentity(contextWith(storedPlace(-33, 151.2, {}))), QStringLiteral("-33.0,151.2"));
}

// The size is the slot's; isVertical is the dock's direction and can disagree with the slot's
// shape, as the last case shows.
struct ArrangementCase {
    const char* name;
    QSizeF size;
    bool isVertical;
    SunCycleView::Arrangement arrangement;
};

class SunCycleArrangementTest : public ::testing::TestWithParam<ArrangementCase> {};

TEST_P(SunCycleArrangementTest, follows_the_slot_shape) {
    const ArrangementCase& c = GetParam();
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // between its arguments.
    EXPECT_EQ((SunCycleView{{c.size, c.isVertical}, {}, {}}.arrangement()), c.arrangement);
}

// 96 / 64 is exactly 1.5 and still square, while 160 / 64 = 2.5 is wide. A slot of 64 x 170 is
// tall in a vertical dock and square in a horizontal one.
INSTANTIATE_TEST_SUITE_P(
    Slots, SunCycleArrangementTest,
    ::testing::Values(ArrangementCase{"square", {64, 64}, false, SunCycleView::Arrangement::square},
                      ArrangementCase{"exactly_one_and_a_half", {96, 64}, false, SunCycleView::Arrangement::square},
                      ArrangementCase{"two_cells", {160, 64}, false, SunCycleView::Arrangement::wide},
                      ArrangementCase{"vertical_dock", {64, 170}, true, SunCycleView::Arrangement::tall},
                      ArrangementCase{"long_along_a_horizontal_dock_only", {64, 170}, false,
                                      SunCycleView::Arrangement::square}),
    [](const ::testing::TestParamInfo<ArrangementCase>& info) { return std::string(info.param.name); });

TEST(SunCycleViewTest, skies_events_and_durations) {
    // The probes sit on the limits or just past them: 6 has the day sky and 5.9 doesn't, -18
    // differs from -18.1. A different comparison operator at either limit would show here.
    EXPECT_EQ(SunCycleView::skyColors(6)[0], QColor::fromRgbF(0.15f, 0.42f, 0.85f));
    EXPECT_EQ(SunCycleView::skyColors(5.9)[1], QColor::fromRgbF(0.95f, 0.58f, 0.40f));
    EXPECT_EQ(SunCycleView::skyColors(-4)[0], QColor::fromRgbF(0.36f, 0.34f, 0.66f));
    EXPECT_EQ(SunCycleView::skyColors(-18)[0], QColor::fromRgbF(0.10f, 0.12f, 0.34f));
    EXPECT_EQ(SunCycleView::skyColors(-18.1)[0], QColor::fromRgbF(0.04f, 0.05f, 0.18f));
    // NaN fails every comparison, so an unknown height has to end in the darkest sky.
    EXPECT_EQ(SunCycleView::skyColors(std::nan(""))[0], QColor::fromRgbF(0.04f, 0.05f, 0.18f));

    // Seconds are cut off, not rounded: 9 h 41 min 59 s stays at 41m. A zero hour part is left
    // out.
    EXPECT_EQ(SunCycleView::durationText(9 * 3600 + 41 * 60 + 59), QStringLiteral("9h 41m"));
    EXPECT_EQ(SunCycleView::durationText(41 * 60), QStringLiteral("41m"));
    EXPECT_EQ(SunCycleView::durationText(-5), QStringLiteral("0m"));
    // Converting NaN to an integer is undefined in C++, so it must be caught before the
    // conversion.
    EXPECT_EQ(SunCycleView::durationText(std::nan("")), QStringLiteral("0m"));

    const SolarDay berlin(QDateTime(QDate(2025, 6, 21), QTime(12, 0), utc), utc, 52.5, 13.4);
    // The elevation is a constant 0 because the next event follows from the times alone.
    const auto snapshotAt = [&](QDateTime now) { return SunCycleSnapshot{berlin, now, 0, {}}; };
    EXPECT_EQ(SunCycleView::nextEvent(snapshotAt(berlin.dayStart)), berlin.sunrise);
    EXPECT_EQ(SunCycleView::nextEvent(snapshotAt(berlin.solarNoon)), berlin.sunset);
    // A snapshot holds a single day, so after sunset there is no next event; tomorrow's sunrise
    // isn't offered.
    EXPECT_FALSE(SunCycleView::nextEvent(snapshotAt(berlin.sunset->addSecs(60))));
}

// The face fills its slot with the sky of the Sun's height, rounded at the corners, and draws the curve in white.
TEST(SunCycleViewTest, a_square_face_at_noon_draws_the_day_sky_and_the_curve) {
    const SunCycleWidget::Place place{52.5, 13.4, QStringLiteral("Berlin")};
    // Solar noon gives a height of about 90 - 52.5 + 23.4 = 60.9°, well inside the day sky. The
    // result hardly depends on the machine's zone, since the noons of neighbouring days are almost
    // equally high.
    const QDateTime noon = SolarDay(QDateTime(QDate(2025, 6, 21), QTime(12, 0), utc), QTimeZone::systemTimeZone(),
                                    place.latitude, place.longitude)
                               .solarNoon;
    const SunCycleSnapshot snapshot = SunCycleWidget::makeSnapshot(noon, place);
    ASSERT_GT(snapshot.elevation, 55);
    // One size for each arrangement: square, 120 / 44 = 2.7 for wide, and a high slot that is also
    // marked vertical below, as tall requires.
    for (const QSize size : {QSize(44, 44), QSize(120, 44), QSize(44, 120)}) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The painter lives in its own block so that painting has ended before the image is
            // saved and its pixels are read.
            QPainter painter(&image);
            SunCycleView{{QSizeF(size), size.height() > size.width()}, snapshot, {}}.paint(painter);
        }
        // Setting the variable keeps the pictures for a look by eye. Its value is a plain prefix,
        // so a directory needs its trailing slash: "out/" gives out/44x44.png.
        if (!qEnvironmentVariableIsEmpty("SUN_CYCLE_FACE_DUMP"))
            image.save(qEnvironmentVariable("SUN_CYCLE_FACE_DUMP") + QString::number(size.width()) + u'x' +
                       QString::number(size.height()) + QStringLiteral(".png"));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "corner not rounded at " << size.width() << "x" << size.height();
        // One pixel below the top edge and halfway across, the sample is clear of the rounded
        // corners and still near the gradient's first colour, whose blue is 0.85.
        const QColor top = image.pixelColor(size.width() / 2, 1);
        EXPECT_NEAR(top.blueF(), 0.85, 0.05);
        int white = 0;
        // The sky's top colour has a lightness of (0.85 + 0.15) / 2 = 0.5, about 128 of 255, so a
        // limit of 235 doesn't count it as white.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                white += image.pixelColor(x, y).lightness() > 235;
        EXPECT_GT(white, 15) << "no curve at " << size.width() << "x" << size.height();
    }
}

TEST(SunCyclePanelTest, a_polar_day_lists_no_rise_or_set_and_a_whole_day_of_daylight) {
    const QTimeZone longyearbyen("Arctic/Longyearbyen");
    const SunCycleWidget::Place place{78.22, 15.65, {}};
    const QDateTime now(QDate(2025, 6, 25), QTime(10, 0), longyearbyen);
    // The empty last field is the place name, for which the panel shows "Current Location".
    SunCycleSnapshot snapshot{SolarDay(now, longyearbyen, place.latitude, place.longitude), now, 30, {}};
    const WeatherFormat format{WidgetTemperatureUnit::system, longyearbyen, now};
    EXPECT_EQ(SunCyclePanel::statusText(snapshot), QStringLiteral("Polar day"));
    EXPECT_EQ(SunCyclePanel::placeName(snapshot), QStringLiteral("Current Location"));
    const std::vector<SunCyclePanel::EventRow> rows = SunCyclePanel::todayRows(snapshot, format);
    // The rows for sunrise and sunset are dropped, not left blank, so there are four instead of
    // six and daylight moves from index 3 to 1. The twilight rows remain, without a value.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].label, QStringLiteral("Solar Noon"));
    EXPECT_EQ(rows[1].value, QStringLiteral("24h 0m"));
    EXPECT_FALSE(rows[2].value) << "first light on a polar day";
    EXPECT_FALSE(rows[3].value);
    EXPECT_TRUE(SunCyclePanel::goldenHourRows(snapshot, format).empty());
}

TEST(SunCyclePanelTest, the_status_counts_down_to_sunrise_then_sunset_then_says_the_sun_has_set) {
    const SolarDay day(QDateTime(QDate(2025, 3, 20), QTime(12, 0), utc), utc, 0, 0);
    ASSERT_TRUE(day.sunrise && day.sunset);
    const WeatherFormat format{WidgetTemperatureUnit::system, utc, day.dayStart};
    // The elevation stays at 0 throughout, so the status is seen to change with the time alone.
    const auto status = [&](QDateTime now) { return SunCyclePanel::statusText({day, now, 0, {}}); };
    EXPECT_EQ(status(day.sunrise->addSecs(-(2 * 3600 + 5 * 60))), QStringLiteral("Sunrise in 2h 5m"));
    EXPECT_EQ(status(day.sunset->addSecs(-30 * 60)), QStringLiteral("Sunset in 30m"));
    EXPECT_EQ(status(day.sunset->addSecs(60)), QStringLiteral("Sun has set"));
    const std::vector<SunCyclePanel::EventRow> rows = SunCyclePanel::todayRows({day, day.dayStart, 0, {}}, format);
    ASSERT_EQ(rows.size(), 6u);
    // The expected times go through the same formatter as the rows, so the test doesn't depend on
    // the clock style of the locale.
    EXPECT_EQ(rows[0].value, format.shortTime(*day.sunrise));
    EXPECT_EQ(rows[3].value, SunCycleView::durationText(double(day.sunrise->secsTo(*day.sunset))));
    EXPECT_EQ(rows[4].value, format.shortTime(*day.civilDawn));

    // Only the morning golden hour: one row.
    SolarDay morningOnly = day;
    // Each golden hour is optional on its own, and a missing one must not take the other's row
    // with it.
    morningOnly.goldenHourEvening.reset();
    const std::vector<SunCyclePanel::EventRow> golden =
        SunCyclePanel::goldenHourRows({morningOnly, day.dayStart, 0, {}}, format);
    ASSERT_EQ(golden.size(), 1u);
    EXPECT_EQ(golden[0].label, QStringLiteral("Morning"));
    EXPECT_EQ(golden[0].value, format.shortTime(day.goldenHourMorning->lower) + QStringLiteral(" to ") +
                                   format.shortTime(day.goldenHourMorning->upper));
    if (!qEnvironmentVariableIsEmpty("SUN_CYCLE_FACE_DUMP"))
        SunCyclePanel({day, day.dayStart.addSecs(5 * 3600), 0, QStringLiteral("Null Island")}, format)
            .grab()
            .save(qEnvironmentVariable("SUN_CYCLE_FACE_DUMP") + QStringLiteral("panel.png"));
    // The panel grows by the golden hour section.
    EXPECT_LT(SunCyclePanel({morningOnly, day.dayStart, 0, {}}, format).sizeHint().height(),
              SunCyclePanel({day, day.dayStart, 0, {}}, format).sizeHint().height() + 1);
    // The comparison above adds 1 and so lets the two panels be equally high. Without any golden
    // hour the panel has to be strictly lower than with one.
    SolarDay none = day;
    none.goldenHourMorning.reset();
    none.goldenHourEvening.reset();
    EXPECT_LT(SunCyclePanel({none, day.dayStart, 0, {}}, format).sizeHint().height(),
              SunCyclePanel({morningOnly, day.dayStart, 0, {}}, format).sizeHint().height());
}

TEST(SunCycleWidgetTest, the_tooltip_names_sunrise_and_sunset_or_the_widget) {
    const SunCycleWidget widget;
    // No weather service and no stored place: the tooltip falls back to the widget's name.
    EXPECT_EQ(widget.tooltip(contextWith({})), QStringLiteral("Sun Cycle"));
    // The North Pole has no sunrise or sunset on any day.
    EXPECT_EQ(widget.tooltip(contextWith(storedPlace(90, 1, {}))), QStringLiteral("Sun Cycle"));
    // Near the equator the Sun rises and sets on each day of the year, so the result doesn't
    // depend on the date of the run. Just the fixed words are compared, as the times vary.
    const std::optional<QString> tip = widget.tooltip(contextWith(storedPlace(0.5, 10, {})));
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->startsWith(QStringLiteral("Sunrise "))) << tip->toStdString();
    EXPECT_TRUE(tip->contains(QStringLiteral(", sunset ")));
    EXPECT_TRUE(widget.fillsSlot());
    EXPECT_TRUE(widget.hasPanel(contextWith({})));
}

// The client's fresh forecast for the current location, and fetches that never answer.
class CachedWeatherSource : public WidgetWeatherSource {
public:
    std::optional<WidgetWeather> cached;
    // Counts the requests for a forecast, so the test can show that none was made. The callback is
    // dropped, so whatever appears must come from the cached value.
    int fetches = 0;
    std::optional<WidgetWeather> cachedWeather(const WeatherLocationSettings&) const override { return cached; }
    void weather(const WeatherLocationSettings&, std::function<void(WeatherResult)>) override { ++fetches; }
};

TEST(SunCycleWidgetTest, with_the_current_location_the_first_frame_and_the_tooltip_use_the_cached_weather) {
    // Declared before the context, which keeps plain pointers to its clock and scheduler, and
    // therefore destroyed after it.
    platform::sim::SimDesktop desktop;
    auto source = std::make_shared<CachedWeatherSource>();
    BuiltInWidgetContext context = contextWith({}, {64, 64});
    context.services.clock = &desktop.platform().clock();
    context.services.scheduler = &desktop.platform().scheduler();
    context.services.weather = source;
    const SunCycleWidget widget;
    // A new face is made on each call, so the pixels are those of a first frame, with the cache as
    // it stands at that moment.
    const auto paint = [&] {
        std::unique_ptr<BuiltInWidgetFace> face = widget.dockView(context);
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        face->paint(painter, QSizeF(64, 64));
        return image;
    };
    // Nothing cached: the empty state, without a sky.
    EXPECT_EQ(qAlpha(paint().pixel(32, 2)), 0);
    EXPECT_EQ(widget.tooltip(context), QStringLiteral("Sun Cycle"));

    // Cached weather where it is noon now: the sky and the curve at once, and the times in the tooltip.
    const QDateTime now = desktop.platform().clock().wallNow().toUTC();
    WidgetWeather weather;
    // Slightly off the equator on purpose: at 12:00 UTC the longitude below is 0, and 0, 0 would
    // count as no place.
    weather.latitude = 0.5;
    // The Sun moves 15° an hour: at 18:00 UTC it is about noon at (12 - 18) * 15 = -90°. The
    // remainder keeps the result between -180 and 180.
    weather.longitude = std::remainder((12 - now.time().msecsSinceStartOfDay() / 3600000.0) * 15, 360);
    weather.locationName = QStringLiteral("Noon");
    source->cached = weather;
    EXPECT_GT(qAlpha(paint().pixel(32, 2)), 200) << "no sky in the first frame";
    const std::optional<QString> tip = widget.tooltip(context);
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->startsWith(QStringLiteral("Sunrise "))) << tip->toStdString();
    // Making a face, painting it and asking for the tooltip must read the cache without starting a
    // request.
    EXPECT_EQ(source->fetches, 0) << "fetched while never shown";
}

} // namespace
} // namespace quayline
