/*
 * Checks the day progress face from the numbers up: how much of a day, week, month or year has
 * passed, the texts made from it, the option that picks the period, the layout chosen for a slot,
 * and the painted ring and bar. Whatever depends on the date takes it as an argument, so no clock
 * is involved. The fixture pins the locale because week starts and names depend on it; the shape
 * and paint tests do without it.
 */
#include "widgets/clocks/DayProgressView.h"
#include "widgets/clocks/DayProgressWidget.h"

#include "model/CodableColor.h"
#include "model/ProfileKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTimeZone>

namespace quayline {
namespace {

// Dates carry this zone explicitly, so day lengths and clock changes do not depend on the
// machine's own zone.
const QTimeZone berlin{"Europe/Berlin"};

class DayProgressTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); } // weeks from Monday
    void TearDown() override { QLocale::setDefault(m_previous); }

private:
    // Read at construction, before SetUp changes the default, so it holds the locale to go back
    // to.
    QLocale m_previous;
};

struct FractionCase {
    const char* name;
    QDateTime date;
    DayProgressPeriod period;
    int percent;
};

class DayProgressFraction : public DayProgressTest, public ::testing::WithParamInterface<FractionCase> {};

// Rounding down keeps 100 from showing early: 23:59 is 1439 of 1440 minutes, or 99.93%, and gives
// 99.
TEST_P(DayProgressFraction, is_the_elapsed_part_of_the_real_calendar_interval_rounded_down) {
    EXPECT_EQ(DayProgressWidget::wholePercent(DayProgressWidget::elapsedFraction(GetParam().date, GetParam().period)),
              GetParam().percent);
}

// The expected values follow from real lengths: 11 of 23 hours is 47.8%, so 47; 1 July 2024 has
// 182 of 366 days behind it, 49.7%, so 49; 15 February 2026 at midnight has 14 of 28 days, exactly
// 50.
INSTANTIATE_TEST_SUITE_P(
    Periods, DayProgressFraction,
    ::testing::Values(
        FractionCase{"noon_is_half_the_day", QDateTime(QDate(2026, 6, 3), QTime(12, 0), berlin),
                     DayProgressPeriod::day, 50},
        FractionCase{"a_minute_before_midnight_is_99", QDateTime(QDate(2026, 6, 3), QTime(23, 59), berlin),
                     DayProgressPeriod::day, 99},
        FractionCase{"midnight_is_0", QDateTime(QDate(2026, 6, 3), QTime(0, 0), berlin), DayProgressPeriod::day, 0},
        // The 29 March 2026 has 23 hours: 12:00 is 11 of them.
        FractionCase{"a_clock_change_day_has_23_hours", QDateTime(QDate(2026, 3, 29), QTime(12, 0), berlin),
                     DayProgressPeriod::day, 47},
        FractionCase{"monday_midnight_starts_the_week", QDateTime(QDate(2026, 6, 1), QTime(0, 0), berlin),
                     DayProgressPeriod::week, 0},
        FractionCase{"first_of_july_of_a_leap_year", QDateTime(QDate(2024, 7, 1), QTime(0, 0), berlin),
                     DayProgressPeriod::year, 49},
        FractionCase{"mid_february", QDateTime(QDate(2026, 2, 15), QTime(0, 0), berlin), DayProgressPeriod::month,
                     50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DayProgressTest, the_option_picks_the_period_and_anything_else_is_the_day) {
    WidgetOptionValues options;
    options.descriptors = DayProgressWidget().optionDescriptors();
    EXPECT_EQ(DayProgressWidget::period(options), DayProgressPeriod::day);
    options.stored[QStringLiteral("period")] = WidgetOptionValue::fromString(QStringLiteral("week"));
    EXPECT_EQ(DayProgressWidget::period(options), DayProgressPeriod::week);
    // An unknown word and, further down, a number in place of a string fall back to the day, so an
    // unusable stored value still gives a face.
    options.stored[QStringLiteral("period")] = WidgetOptionValue::fromString(QStringLiteral("fortnight"));
    EXPECT_EQ(DayProgressWidget::period(options), DayProgressPeriod::day);
    options.stored[QStringLiteral("period")] = WidgetOptionValue::fromNumber(2);
    EXPECT_EQ(DayProgressWidget::period(options), DayProgressPeriod::day);
}

TEST_F(DayProgressTest, labels_and_tooltip_name_the_period) {
    // Overrides the German locale from SetUp, as the expected names are English; TearDown still
    // restores the one from before the test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDateTime noon(QDate(2026, 6, 3), QTime(12, 0), berlin); // a Wednesday in week 23
    EXPECT_EQ(DayProgressWidget::periodLabel(noon, DayProgressPeriod::day), QStringLiteral("Wed"));
    EXPECT_EQ(DayProgressWidget::periodLabel(noon, DayProgressPeriod::week), QStringLiteral("Week 23"));
    EXPECT_EQ(DayProgressWidget::shortPeriodLabel(noon, DayProgressPeriod::week), QStringLiteral("Wk 23"));
    EXPECT_EQ(DayProgressWidget::periodLabel(noon, DayProgressPeriod::month), QStringLiteral("Jun"));
    EXPECT_EQ(DayProgressWidget::periodLabel(noon, DayProgressPeriod::year), QStringLiteral("2026"));
    EXPECT_EQ(DayProgressWidget::tooltipText(noon, DayProgressPeriod::day), QStringLiteral("50% of the day"));
    EXPECT_EQ(DayProgressView::percentText(0.999), QStringLiteral("99%")) << "never rounded up";
}

// The bar depends on length relative to thickness: 100 by 40 is 2.5 and gets none, 120 by 40 is 3
// and has room for one. A vertical slot has its length in the height, so 40 by 70 is tall.
TEST(DayProgressShape, follows_the_slot) {
    using Shape = DayProgressView::Shape;
    EXPECT_EQ(DayProgressView::shape({{40, 40}, false}), Shape::compact);
    EXPECT_EQ(DayProgressView::shape({{100, 40}, false}), Shape::wide);
    EXPECT_FALSE(DayProgressView::showsBar({{100, 40}, false}));
    EXPECT_TRUE(DayProgressView::showsBar({{120, 40}, false}));
    EXPECT_EQ(DayProgressView::shape({{40, 70}, true}), Shape::tall);
}

// Renders at scale 2, so a 40-point face is 80 pixels wide and the areas checked below are in
// pixels.
QImage render(const WidgetLayout& layout, const QDateTime& date) {
    QImage image(layout.size.toSize() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    DayProgressView::paintFace(painter, layout, date, DayProgressPeriod::day, QApplication::palette());
    return image;
}

// Counts nearly opaque pixels within 30 of the colour in each channel, which leaves room for
// rounding in the stored and painted colour.
int countNear(const QImage& image, QColor colour, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && std::abs(c.red() - colour.red()) < 30 && std::abs(c.green() - colour.green()) < 30 &&
                std::abs(c.blue() - colour.blue()) < 30)
                ++count;
        }
    return count;
}

// The ring and the bar take the user's accent colour; at noon the ring's right half is filled, its left is not.
TEST(DayProgressPaint, the_ring_and_bar_fill_in_the_custom_accent) {
    // The temporary store comes first and the colour is written before painting, because the face
    // takes its accent from the settings.
    test::TemporarySettingsStore settings;
    const QColor accent(200, 30, 160);
    SettingsStore::write(SettingsKeys::customAccentColor(),
                         std::optional<CodableColor>(CodableColor{accent.redF(), accent.greenF(), accent.blueF()}));
    const QDateTime noon(QDate(2026, 6, 3), QTime(12, 0), berlin);
    const QImage compact = render({{40, 40}, false}, noon);
    EXPECT_GT(countNear(compact, accent, QRect(40, 0, 40, 80)), 100);
    // Ends 6 pixels left of the centre line at 40, clear of the arc's end at the bottom.
    EXPECT_EQ(countNear(compact, accent, QRect(0, 40, 34, 40)), 0);
    const QImage wide = render({{120, 40}, false}, noon);
    // A ring no wider than the face's height of 80 pixels ends before column 110, so accent found
    // from there on comes from the bar.
    EXPECT_GT(countNear(wide, accent, QRect(110, 0, 130, 80)), 20) << "the bar beside the ring";
    const QImage narrow = render({{100, 40}, false}, noon);
    EXPECT_EQ(countNear(narrow, accent, QRect(110, 0, 90, 80)), 0) << "no bar at 2.5 times the thickness";
}

} // namespace
} // namespace quayline
