/*
 * Checks a month calendar widget from two sides: static helpers that turn a month, a locale or an
 * event into plain values, and live widgets that are tapped, paged and grabbed as images. The
 * image checks find a day's cell by running the same month layout as the widget and then search
 * its pixels for a magenta highlight colour, so the default locale must start its week on Sunday
 * while they run. Animated changes are judged by waiting for the widget to settle and comparing it
 * with one built directly in the final state. Tests that change the default locale put the C
 * locale back at their end. The last test covers the text and dimming of a single event row,
 * without a widget.
 */
#include "widgets/calendar/CalendarMonthView.h"

#include "core/ScaledAnimations.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "widgets/calendar/CalendarEventRow.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

// A fixed zone keeps the day boundaries the same on every machine; midnight on 4 June here is
// 22:00 UTC on 3 June.
const QTimeZone zone{"Europe/Berlin"};

// All events share one id and title, since these tests tell them apart only by time and the
// all-day flag. Pure red has no blue, so it scores 0 in the magenta measure used on the images
// below.
CalendarFamilyEvent event(QDateTime start, QDateTime end, bool allDay = false) {
    CalendarFamilyEvent made;
    made.id = made.title = QStringLiteral("event");
    made.start = std::move(start);
    made.end = std::move(end);
    made.isAllDay = allDay;
    made.color = Qt::red;
    return made;
}

// The day is always one of June 2026, so at(4, 0) is the midnight that ends 3 June.
QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, 6, day), QTime(hour, minute), zone);
}

// The month may be given as any day in it. The expected numbers must satisfy leading + days in
// month + trailing = rows * 7, for example 6 + 28 + 1 = 35 = 5 * 7.
struct MonthCase {
    const char* name;
    QDate month;
    Qt::DayOfWeek firstWeekday;
    int leading;
    int trailing;
    int rows;
};

class MonthDays : public ::testing::TestWithParam<MonthCase> {};

TEST_P(MonthDays, pads_the_month_to_whole_weeks_from_the_first_weekday) {
    const MonthCase& c = GetParam();
    const QList<std::optional<QDate>> days = CalendarMonthView::monthDays(c.month, c.firstWeekday);
    // This stops the test on a wrong size, because the lines below index into the list from both
    // ends.
    ASSERT_EQ(days.size(), c.rows * 7);
    int leading = 0;
    while (leading < days.size() && !days[leading])
        ++leading;
    int trailing = 0;
    while (trailing < days.size() && !days[days.size() - 1 - trailing])
        ++trailing;
    EXPECT_EQ(leading, c.leading);
    EXPECT_EQ(trailing, c.trailing);
    // Some cases pass a day in the middle or at the end of the month, and the first filled cell
    // must still be the 1st.
    EXPECT_EQ(*days[leading], QDate(c.month.year(), c.month.month(), 1));
    EXPECT_EQ(days.size() - leading - trailing, c.month.daysInMonth());
}

// 1 February 2026 is a Sunday: in a Sunday-first week its 28 days fill exactly 4 rows, while in a
// Monday-first week it falls in the last column, giving 6 blanks, 34 used cells and 1 blank to
// reach 35. 1 August 2026 is a Saturday, so 6 blanks and 31 days make 37 cells, and 5 more
// complete the sixth row.
INSTANTIATE_TEST_SUITE_P(Months, MonthDays,
                         ::testing::Values(MonthCase{"february_sunday_first", QDate(2026, 2, 14), Qt::Sunday, 0, 0, 4},
                                           MonthCase{"february_monday_first", QDate(2026, 2, 1), Qt::Monday, 6, 1, 5},
                                           MonthCase{"august_sunday_first", QDate(2026, 8, 31), Qt::Sunday, 6, 5, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MonthView, weekday_letters_start_at_the_locales_first_weekday) {
    // A German week runs from Montag to Sonntag, hence M first and S last; the United States
    // locale below starts on Sunday instead.
    const QStringList monday = CalendarMonthView::weekdayLetters(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_EQ(monday.size(), 7);
    EXPECT_EQ(monday.first(), "M");
    EXPECT_EQ(monday.last(), "S");
    const QStringList sunday = CalendarMonthView::weekdayLetters(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(sunday, (QStringList{"S", "M", "T", "W", "T", "F", "S"}));
    EXPECT_EQ(CalendarMonthView::monthTitle(QDate(2026, 3, 1), QLocale(QLocale::English, QLocale::UnitedStates)),
              "March 2026");
}

// The two flags are the expected answers for 3 June and 4 June, the only days the test asks about.
struct DotCase {
    const char* name;
    CalendarFamilyEvent event;
    bool onThird;
    bool onFourth;
};

class EventDots : public ::testing::TestWithParam<DotCase> {};

TEST_P(EventDots, an_event_marks_the_days_it_overlaps) {
    const DotCase& c = GetParam();
    EXPECT_EQ(CalendarMonthView::eventFallsOnDay(c.event, QDate(2026, 6, 3), zone), c.onThird);
    EXPECT_EQ(CalendarMonthView::eventFallsOnDay(c.event, QDate(2026, 6, 4), zone), c.onFourth);
}

// The end of an event is exclusive: one that stops at 00:00 on the 4th does not mark the 4th, and
// an all-day event from midnight to midnight marks one day. A zero-length event has no span to
// overlap with, yet it must still mark the day it starts on.
INSTANTIATE_TEST_SUITE_P(Events, EventDots,
                         ::testing::Values(DotCase{"overnight", event(at(3, 22), at(4, 2)), true, true},
                                           DotCase{"ending_at_midnight", event(at(3, 10), at(4, 0)), true, false},
                                           DotCase{"zero_length_at_midnight", event(at(4, 0), at(4, 0)), false, true},
                                           DotCase{"all_day", event(at(3, 0), at(4, 0), true), true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MonthView, tapping_selects_then_opens_and_paging_keeps_the_selection) {
    int opened = 0;
    QDate openedDay;
    // The view starts on the 31st so that paging has to deal with shorter months.
    CalendarMonthView view(QDate(2026, 1, 31), QDate(2026, 1, 31), {}, [&](QDate day) {
        ++opened;
        openedDay = day;
    });
    // Two taps follow but only one signal is expected, because the second tap on the selected day
    // opens it and changes no selection.
    QSignalSpy selected(&view, &CalendarMonthView::selectedDateChanged);
    view.tapDay(QDate(2026, 1, 12));
    EXPECT_EQ(view.selectedDate(), QDate(2026, 1, 12));
    EXPECT_EQ(opened, 0);
    view.tapDay(QDate(2026, 1, 12));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedDay, QDate(2026, 1, 12));
    EXPECT_EQ(selected.count(), 1);

    // Paging keeps the day number where it can and shortens it where it can't: 31 January becomes
    // 28 February. The lost days don't come back, so two months earlier gives 28 December, not 31.
    view.page(1);
    EXPECT_EQ(view.displayedMonth(), QDate(2026, 2, 28));
    view.page(-2);
    EXPECT_EQ(view.displayedMonth(), QDate(2025, 12, 28));
    EXPECT_EQ(view.selectedDate(), QDate(2026, 1, 12));

    // Without an open action the selected day just stays selected.
    CalendarMonthView plain(QDate(2026, 1, 5), QDate(2026, 1, 5), {});
    plain.tapDay(QDate(2026, 1, 5));
    EXPECT_EQ(plain.selectedDate(), QDate(2026, 1, 5));
}

TEST(MonthView, circles_the_selected_day_and_today_and_dots_days_with_events) {
    // The cells are looked up below with Sunday as the first weekday, so the view needs a locale
    // whose week starts then.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QPalette palette = QApplication::palette();
    // Magenta is high in red and blue and zero in green, which sets it apart from the greys of
    // ordinary text and background.
    palette.setColor(QPalette::Highlight, QColor(255, 0, 255));
    CalendarMonthView view(QDate(2026, 6, 10), QDate(2026, 6, 1),
                           {event(at(10, 9), at(10, 10)), event(at(12, 9), at(12, 10))});
    view.setPalette(palette);
    view.setTimeZone(zone);
    // A fixed today keeps the picture independent of the real date and apart from the selected
    // 10th.
    view.setToday([] { return QDate(2026, 6, 3); });
    view.resize(238, view.sizeHint().height());
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const double ratio = image.devicePixelRatio();
    const QList<std::optional<QDate>> days = CalendarMonthView::monthDays(QDate(2026, 6, 1), Qt::Sunday);
    // The index into the day list is also the cell index, blanks included. A day outside the month
    // yields an empty rectangle.
    const auto cellOf = [&](int day) {
        for (int i = 0; i < days.size(); ++i)
            if (days[i] && days[i]->day() == day) return view.cellRect(i);
        return QRectF();
    };
    // Estimates how opaque the highlight is, on a scale of 0 to 255. Over a grey of value w at
    // opacity a, red and blue are 255a + (1 - a)w and green is (1 - a)w, so the difference is 255a
    // whatever the grey. The maximum over the cell is kept, which makes the exact place of the
    // circle unimportant.
    const auto accentAlpha = [&](const QRectF& rect) {
        int best = 0;
        // Cell rectangles are in widget units and the image is in device pixels: at a ratio of 2,
        // x = 34 lies at pixel 68.
        const QRect area = QRectF(rect.topLeft() * ratio, rect.size() * ratio).toAlignedRect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                best = std::max(best, std::min(c.red(), c.blue()) - c.green());
            }
        return best;
    };
    const QRectF selected = cellOf(10);
    const QRectF today = cellOf(3);
    const QRectF plain = cellOf(20);
    EXPECT_GT(accentAlpha(selected), 200);
    // Between 40 and 160 means roughly 16 to 63 percent opacity, so today gets a fainter circle
    // than the selected day, which must exceed 200.
    EXPECT_GT(accentAlpha(today), 40);
    EXPECT_LT(accentAlpha(today), 160);
    EXPECT_LT(accentAlpha(plain), 20);
    // The dot sits under the number of day 12, never under the selected day.
    const auto dotInk = [&](const QRectF& cell) {
        // Probes a 4 by 4 square, centred in the cell and starting 1 unit below the circle, so
        // neither the number nor the circle counts as ink.
        const QRectF dot(cell.center().x() - 2, cell.top() + CalendarMonthView::circleSide + 1, 4, 4);
        const QRect area = QRectF(dot.topLeft() * ratio, dot.size() * ratio).toAlignedRect();
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink = std::max(
                    ink, std::abs(image.pixelColor(x, y).lightness() - palette.color(QPalette::Window).lightness()));
        return ink;
    };
    EXPECT_GT(dotInk(cellOf(12)), 40);
    // Day 10 has an event too, so this shows that selection hides the dot; day 13 has none and
    // serves as the blank comparison.
    EXPECT_LT(dotInk(selected), 10);
    EXPECT_LT(dotInk(cellOf(13)), 10);
    QLocale::setDefault(QLocale::c());
}

// A selection and a page turn at the animation speed: at 1 the new circle and title come in from nothing and end as
// a view built in the new state draws it; at 4 the change shows at once.
class MonthViewMotion : public ::testing::TestWithParam<double> {
protected:
    // Members are built before this body runs, so the temporary store is in place when the speed
    // is written, and the speed is set before a test builds its first view.
    MonthViewMotion() { SettingsStore::write(SettingsKeys::globalAnimationSpeed(), GetParam()); }
    // Used both for the view under test and for the reference it must end up equal to, so palette,
    // today and size have to match between calls.
    std::unique_ptr<CalendarMonthView> view(QDate selected, QDate month) const {
        auto made = std::make_unique<CalendarMonthView>(selected, month, QList<CalendarFamilyEvent>{});
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Highlight, QColor(255, 0, 255));
        made->setPalette(palette);
        made->setToday([] { return QDate(2026, 6, 3); });
        made->resize(238, made->sizeHint().height());
        return made;
    }
    // Both sides of a comparison go through the same pixel format, because QImage equality also
    // takes the format into account.
    static QImage picture(CalendarMonthView& view) {
        return view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // The strongest magenta in a cell: 0 where no selection circle is drawn.
    static int accentIn(CalendarMonthView& view, int day) {
        const QImage image = picture(view);
        const QList<std::optional<QDate>> days = CalendarMonthView::monthDays(view.displayedMonth(), Qt::Sunday);
        QRectF cell;
        for (int i = 0; i < days.size(); ++i)
            if (days[i] && days[i]->day() == day) cell = view.cellRect(i);
        const double ratio = image.devicePixelRatio();
        const QRect area = QRectF(cell.topLeft() * ratio, cell.size() * ratio).toAlignedRect();
        int best = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                best = std::max(best, std::min(c.red(), c.blue()) - c.green());
            }
        return best;
    }
    // Decides which expectations apply: speed 1 is below the limit and animates, while speed 4
    // must change without any motion.
    bool animates() const { return GetParam() < ScaledAnimations::noAnimationSpeed; }

    test::TemporarySettingsStore store;
};

TEST_P(MonthViewMotion, a_new_selection_and_a_page_turn_move_at_the_animation_speed) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto shown = view(QDate(2026, 6, 10), QDate(2026, 6, 1));
    shown->tapDay(QDate(2026, 6, 20));
    EXPECT_EQ(shown->isAnimating(), animates());
    if (animates()) {
        // These reads come straight after the tap with no wait between, so they see the first
        // frame: no new circle yet and the old one still full.
        EXPECT_LT(accentIn(*shown, 20), 20) << "the new circle starts from nothing";
        EXPECT_GT(accentIn(*shown, 10), 200) << "the old one leaves from its full colour";
    }
    // At speed 4 the condition already holds; at speed 1 this runs the animation to its end, with
    // 3 seconds as the limit.
    ASSERT_TRUE(test::waitUntil([&] { return !shown->isAnimating(); }, std::chrono::seconds(3)));
    // Comparing whole pictures also catches leftovers of the transition, such as a trace of the
    // old circle on the 10th.
    EXPECT_EQ(picture(*shown), picture(*view(QDate(2026, 6, 20), QDate(2026, 6, 1))));

    shown->page(1);
    EXPECT_EQ(shown->isAnimating(), animates());
    ASSERT_TRUE(test::waitUntil([&] { return !shown->isAnimating(); }, std::chrono::seconds(3)));
    // The selection stays on 20 June while July is shown, so the reference is built with a
    // selected day outside its month.
    EXPECT_EQ(picture(*shown), picture(*view(QDate(2026, 6, 20), QDate(2026, 7, 1))));
    QLocale::setDefault(QLocale::c());
}

INSTANTIATE_TEST_SUITE_P(Speeds, MonthViewMotion, testing::Values(1.0, 4.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return std::string(info.param < 2 ? "normalSpeed" : "noAnimations");
                         });

TEST(EventRow, time_lines_with_and_without_the_relative_state) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A default-constructed QLocale takes the default set on the line above.
    const QLocale english;
    // The expected hours are formatted by the locale itself, so the test doesn't depend on the
    // exact spacing before AM or PM.
    const QString nine = english.toString(QTime(9, 0), QLocale::ShortFormat);
    const QString ten = english.toString(QTime(10, 0), QLocale::ShortFormat);
    const CalendarFamilyEvent meeting = event(at(3, 9), at(3, 10));
    EXPECT_EQ(CalendarEventRow::timeLine(meeting, true, at(3, 8)), nine + QString::fromUtf8(" \u2013 ") + ten);
    // With the flag on, the same meeting reads as a range at 8:00 and as "Now" at 9:30; with the
    // flag off it stays a range even while in progress.
    EXPECT_EQ(CalendarEventRow::timeLine(meeting, true, at(3, 9, 30)), QString::fromUtf8("Now \u00B7 until ") + ten);
    EXPECT_EQ(CalendarEventRow::timeLine(meeting, false, at(3, 9, 30)), nine + QString::fromUtf8(" \u2013 ") + ten);
    EXPECT_FALSE(CalendarEventRow::isDimmed(meeting, true, at(3, 9, 59)));
    // Dimming starts at the exact end time, so 9:59 is not dimmed and 10:00 is.
    EXPECT_TRUE(CalendarEventRow::isDimmed(meeting, true, at(3, 10)));
    EXPECT_FALSE(CalendarEventRow::isDimmed(meeting, false, at(3, 11)));
    const CalendarFamilyEvent holiday = event(at(3, 0), at(4, 0), true);
    EXPECT_EQ(CalendarEventRow::timeLine(holiday, true, at(3, 12)), "All Day");
    // An all-day event stays undimmed even on 5 June, after its end at midnight on the 4th.
    EXPECT_FALSE(CalendarEventRow::isDimmed(holiday, true, at(5, 12)));
    QLocale::setDefault(QLocale::c());
}

} // namespace
} // namespace quayline
