/*
 * Checks the daily agenda from its plain rules up to its live widgets, with noon on one fixed day
 * as the current time. The layout tests build events with event() and allDay(), then ask
 * DailyAgendaLayout for order, rows and texts, or paint it into an image that render() makes and
 * find() searches for colours. The panel and tile tests put events into an in-memory
 * TodaysCalendar, whose contents reach the widgets through fetches on a shared thread pool, so
 * they wait for results instead of reading them at once. That pool and the installed shared
 * calendar outlive a single test, which is why both are drained or reset before the objects they
 * use go away. The default locale is process-wide too, and the EnglishLocale fixture restores it.
 */
#include "widgets/calendar/DailyAgendaPanel.h"
#include "platform/Calendars.h"
#include "widgets/calendar/DailyAgendaWidgetContent.h"

#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/WaitUntil.h"
#include "widgets/calendar/CalendarEventRow.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/framework/WidgetPanel.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QThreadPool>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// A named zone keeps the wall-clock times independent of the machine's own zone. It must stand
// above noon, which is initialised from it in order of definition.
const QTimeZone zone{"Europe/Berlin"};
// Wednesday 3 June 2026, 12:00 in Berlin.
const QDateTime noon{QDate(2026, 6, 3), QTime(12, 0), zone};

// Builds an event on noon's date, with the id doubling as the title so that either can be
// compared. With allDay set, start and end are ignored and the event runs from midnight to the
// next midnight, the end being the first moment of the following day.
CalendarFamilyEvent event(const char* id, QTime start, QTime end, QColor colour = Qt::red, bool allDay = false) {
    CalendarFamilyEvent made;
    made.id = QString::fromLatin1(id);
    made.title = made.id;
    made.start = allDay ? noon.date().startOfDay(zone) : QDateTime(noon.date(), start, zone);
    made.end = allDay ? noon.date().addDays(1).startOfDay(zone) : QDateTime(noon.date(), end, zone);
    made.isAllDay = allDay;
    made.color = colour;
    return made;
}

// The empty braces are null times, which event() does not read when its last argument is true.
CalendarFamilyEvent allDay(const char* id, QColor colour = Qt::blue) {
    return event(id, {}, {}, colour, true);
}

// Reduces events to their ids in the given order, so that one comparison checks both selection and
// order and a failure prints readable names.
QStringList ids(const QList<CalendarFamilyEvent>& events) {
    QStringList result;
    for (const CalendarFamilyEvent& e : events)
        result.append(e.id);
    return result;
}

// Fixes the language and the time format, since the labels under test depend on the default
// locale. Tests that compare such texts derive from it.
class EnglishLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_previous); }

private:
    // A default-constructed QLocale takes the default in force when the fixture is built, which is
    // before SetUp replaces it.
    QLocale m_previous;
};

// One slot with the face and row limit expected for it. The name becomes the test's suffix, so it
// may hold only letters, digits and underscores.
struct FaceCase {
    const char* name;
    QSizeF size;
    bool isVertical;
    DailyAgendaLayout::Face face;
    int limit;
};

class DailyAgendaFaceChoice : public ::testing::TestWithParam<FaceCase> {};

// Both functions get the same size and direction, so a threshold moved in one but not in the other
// fails here.
TEST_P(DailyAgendaFaceChoice, picks_the_face_and_the_row_limit_by_the_slot) {
    const FaceCase& c = GetParam();
    EXPECT_EQ(DailyAgendaLayout::face(c.size, c.isVertical), c.face);
    EXPECT_EQ(DailyAgendaLayout::eventLimit(c.size, c.isVertical), c.limit);
}

using F = DailyAgendaLayout::Face;
// The sizes sit on both sides of each threshold, measured against the 44-point thickness: 66 is
// exactly 1.5 times and still square, 67 is tall; 110 is exactly 2.5 times and keeps two rows, 111
// gets three. A wide slot stays at two rows even at 111. The last case is tall in shape but
// flagged horizontal, and the flag wins: it gets the square face.
INSTANTIATE_TEST_SUITE_P(Slots, DailyAgendaFaceChoice,
                         ::testing::Values(FaceCase{"square", {44, 44}, false, F::square, 2},
                                           FaceCase{"vertical_at_one_and_a_half", {44, 66}, true, F::square, 2},
                                           FaceCase{"vertical_just_longer", {44, 67}, true, F::tall, 2},
                                           FaceCase{"vertical_at_two_and_a_half", {44, 110}, true, F::tall, 2},
                                           FaceCase{"vertical_very_long", {44, 111}, true, F::tall, 3},
                                           FaceCase{"horizontal_long", {100, 44}, false, F::wide, 2},
                                           FaceCase{"horizontal_very_long", {111, 44}, false, F::wide, 2},
                                           FaceCase{"horizontal_tall_slot", {44, 111}, false, F::square, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pins two separate rules: the order of the whole day, and which part of it is shown when fewer
// events remain than there are rows.
TEST(DailyAgendaRows, orders_all_day_first_and_fills_free_rows_with_the_days_last_events) {
    // Given out of order: the loader sorts by start only.
    const QList<CalendarFamilyEvent> day =
        DailyAgendaLayout::sortForAgenda({event("ended-late", QTime(10, 0), QTime(11, 0)), allDay("all-day"),
                                          event("ended-early", QTime(8, 0), QTime(9, 0))});
    // The all-day event comes first, then the timed ones by start: 8:00 before 10:00.
    EXPECT_EQ(ids(day), (QStringList{"all-day", "ended-early", "ended-late"}));
    // One remains (the all-day one), fewer than two rows: the day's last two fill them.
    EXPECT_EQ(ids(DailyAgendaLayout::remainingEvents(day, noon)), QStringList{"all-day"});
    // The fallback takes the end of the sorted day, not the remaining events plus some finished
    // ones, so the all-day event drops out although it is the one still running.
    EXPECT_EQ(ids(DailyAgendaLayout::visibleEvents(day, noon, 2)), (QStringList{"ended-early", "ended-late"}));

    // At noon a, b and c have ended while d and e are still to come, so two events remain.
    const QList<CalendarFamilyEvent> five = {event("a", QTime(7, 0), QTime(8, 0)), event("b", QTime(8, 0), QTime(9, 0)),
                                             event("c", QTime(9, 0), QTime(10, 0)),
                                             event("d", QTime(13, 0), QTime(14, 0)),
                                             event("e", QTime(15, 0), QTime(16, 0))};
    // Two remain for two rows, so no finished event is needed.
    EXPECT_EQ(ids(DailyAgendaLayout::visibleEvents(five, noon, 2)), (QStringList{"d", "e"}));
    // Two remain for three rows, so the last three of the day are taken and the finished c comes
    // back in.
    EXPECT_EQ(ids(DailyAgendaLayout::visibleEvents(five, noon, 3)), (QStringList{"c", "d", "e"}));
    // An empty day must give an empty list rather than reach for last events that do not exist.
    EXPECT_TRUE(DailyAgendaLayout::visibleEvents({}, noon, 2).isEmpty());
}

// Settles the two boundary moments: an end equal to now counts as finished, a start equal to now
// counts as begun. One event ends at 12:00 and the other starts then, so exactly one of them is
// running at noon.
TEST_F(EnglishLocale, an_event_ending_now_has_finished_and_one_starting_now_is_in_progress) {
    const CalendarFamilyEvent ending = event("ending", QTime(11, 0), QTime(12, 0));
    const CalendarFamilyEvent starting = event("starting", QTime(12, 0), QTime(13, 0));
    EXPECT_TRUE(DailyAgendaLayout::isFinished(ending, noon));
    EXPECT_TRUE(DailyAgendaLayout::remainingEvents({ending}, noon).isEmpty());
    // A finished event shows its start time, 11:00 here, and not the time it ended.
    EXPECT_EQ(DailyAgendaLayout::timeLabel(ending, noon), QLocale().toString(QTime(11, 0), QLocale::ShortFormat));
    // Only the beginning is compared, because the character between the time and AM depends on the
    // locale data.
    EXPECT_TRUE(DailyAgendaLayout::timeLabel(ending, noon).startsWith("11:00"));
    EXPECT_EQ(DailyAgendaLayout::timeLabel(starting, noon), "Now");
    EXPECT_EQ(DailyAgendaLayout::timeLabel(allDay("all"), noon), "All day");
    // The all-day flag decides by itself: even two days later, long past its end, the event is not
    // finished.
    EXPECT_FALSE(DailyAgendaLayout::isFinished(allDay("all"), noon.addDays(2)));
}

// The face drawn offscreen.
QImage render(const DailyAgendaLayout& layout, const QDateTime& now, QPalette palette = QApplication::palette()) {
    // Two pixels for each point: a 44 by 44 layout gives an 88 by 88 image. The device pixel ratio
    // set next lets paint() keep working in points, and find() relies on the same factor of two.
    QImage image(layout.size.toSize() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    // A new QImage has undefined contents. Starting from transparent also means that an alpha read
    // later comes from the painting alone.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    layout.paint(painter, now, palette);
    // Setting the variable keeps the drawn face for viewing by eye; the checks do not depend on
    // it.
    if (qEnvironmentVariableIsSet("QUAYLINE_SAVE_SHOTS"))
        image.save(QStringLiteral("/tmp/agenda-%1x%2.png").arg(layout.size.width()).arg(layout.size.height()));
    return image;
}

// Pixels of the area (in points) near `colour`, and their strongest alpha.
struct Found {
    int count = 0;
    int alpha = 0;
};
// Counts pixels whose red, green and blue each lie within 0.2 of the wanted colour, whatever their
// opacity. Dimmed and full-strength bars therefore match the same colour, and the returned alpha
// tells them apart.
Found find(const QImage& image, const QRectF& area, const QColor& colour) {
    Found found;
    // Points become pixels and are rounded outward, then clipped so that pixelColor() is not asked
    // for a position outside the image. A strip one point high becomes two pixel rows. The last
    // row and column of a QRect belong to it, hence the <= in the loops.
    const QRect pixels = QRectF(area.topLeft() * 2, area.size() * 2).toAlignedRect().intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Colours recovered from nearly transparent premultiplied pixels are too coarse to
            // compare, so faint edge pixels are left out.
            if (c.alpha() < 40) continue;
            const double a = c.alphaF();
            // Unpremultiplied closeness in hue.
            if (std::abs(c.redF() - colour.redF()) < 0.2 && std::abs(c.greenF() - colour.greenF()) < 0.2 &&
                std::abs(c.blueF() - colour.blueF()) < 0.2) {
                ++found.count;
                found.alpha = std::max(found.alpha, int(a * 255));
            }
        }
    return found;
}

// Looks for each part by colour within the area where it belongs, since exact pixels would change
// with the font.
TEST_F(EnglishLocale, the_wide_face_draws_the_count_block_divider_and_bars_dimming_finished_rows) {
    QPalette palette = QApplication::palette();
    // The same changed palette goes to render() and to dockAccentColor(), so the expected accent
    // is computed from what the face was painted with.
    palette.setColor(QPalette::Highlight, QColor(255, 0, 255));
    const QList<CalendarFamilyEvent> day = {event("done", QTime(9, 0), QTime(10, 0), QColor(0, 200, 0)),
                                            event("next", QTime(13, 0), QTime(14, 0), QColor(0, 0, 255))};
    // At 111 points the tile is just over 2.5 times its thickness of 44, which is where the count
    // block appears.
    const DailyAgendaLayout wide{{111, 44}, false, day, CalendarFamilyAccess::granted};
    const QImage image = render(wide, noon, palette);
    // The count block stands at the leading edge in the accent colour ("TODAY").
    EXPECT_GT(find(image, QRectF(12, 0, 30, 22), dockAccentColor(palette)).count, 5);
    // Both rows' bars: the finished one at 0.45, the coming one at full strength.
    const Found done = find(image, QRectF(40, 0, 40, 22), QColor(0, 200, 0));
    // The two rows share the 44 points, so the first bar is sought in the upper 22 and the second
    // in the lower 22.
    const Found next = find(image, QRectF(40, 22, 40, 22), QColor(0, 0, 255));
    EXPECT_GT(done.count, 4);
    EXPECT_GT(next.count, 4);
    // 0.45 of 255 is about 115, so an alpha from 95 to 134 passes; a bar at full strength would be
    // near 255.
    EXPECT_NEAR(done.alpha, 0.45 * 255, 20);
    EXPECT_GT(next.alpha, 240);

    // At 110 points there is no block: the bars move to the leading edge.
    const QImage shorter = render({{110, 44}, false, day, CalendarFamilyAccess::granted}, noon, palette);
    // The leading 30 points must be free of the accent at 110, and the first row's bar must now be
    // found between x 4 and 12.
    EXPECT_EQ(find(shorter, QRectF(0, 0, 30, 44), dockAccentColor(palette)).count, 0);
    EXPECT_GT(find(shorter, QRectF(4, 0, 8, 22), QColor(0, 200, 0)).count, 4);
}

// Uses a real two-word title, as the space it gets is the point. The time beside it must not
// squeeze it down to an ellipsis.
TEST_F(EnglishLocale, the_double_tile_leaves_the_title_room_beside_its_time) {
    CalendarFamilyEvent standup = event("standup", QTime(12, 30), QTime(13, 0));
    standup.title = QStringLiteral("Team standup");
    const DailyAgendaLayout wide{{100, 44}, false, {standup}, CalendarFamilyAccess::granted};
    const QImage image = render(wide, noon);
    // Columns with ink between the bar and the middle of the tile: the title, never "T…".
    int inked = 0;
    // Walks the pixel columns from point 12 to point 62, which makes 100 columns at two pixels a
    // point. A column counts once, however many of its pixels are inked.
    for (int x = 12 * 2; x < 62 * 2; ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = qAlpha(image.pixel(x, y)) >= 60;
        inked += ink;
    }
    // More than 60 of the 100 columns must hold ink; a title cut to one letter and an ellipsis
    // would cover far fewer.
    EXPECT_GT(inked, 2 * 30);
}

TEST_F(EnglishLocale, the_tall_face_lists_three_rows_and_the_square_face_counts) {
    const QList<CalendarFamilyEvent> day = {event("a", QTime(13, 0), QTime(14, 0), QColor(255, 0, 0)),
                                            event("b", QTime(14, 0), QTime(15, 0), QColor(0, 200, 0)),
                                            event("c", QTime(15, 0), QTime(16, 0), QColor(0, 0, 255))};
    // A length of 140 is more than 2.5 times 44, so the vertical tile gets its third row.
    const QImage tall = render({{44, 140}, true, day, CalendarFamilyAccess::granted}, noon);
    // Both previous and top start at -1, so a bar that is not found at all fails the comparison
    // just like one in the wrong order.
    double previous = -1;
    for (const QColor& colour : {QColor(255, 0, 0), QColor(0, 200, 0), QColor(0, 0, 255)}) {
        // Each bar lies below the one before, at the leading padding.
        double top = -1;
        // Scans downwards in strips one point high and three wide and stops at the first that
        // shows the colour, which gives the bar's upper edge.
        for (int y = 0; y < 140 && top < 0; ++y)
            if (find(tall, QRectF(6, y, 3, 1), colour).count > 0) top = y;
        EXPECT_GT(top, previous);
        previous = top;
    }
    // The square face: header in the accent, the count below, no bars.
    const QImage square = render({{44, 44}, false, day, CalendarFamilyAccess::granted}, noon);
    EXPECT_GT(find(square, QRectF(0, 0, 44, 22), dockAccentColor(QApplication::palette())).count, 5);
    EXPECT_EQ(find(square, QRectF(0, 0, 44, 44), QColor(255, 0, 0)).count, 0);
}

TEST(DailyAgendaTexts, denied_access_says_so) {
    EXPECT_EQ(DailyAgendaLayout::emptyText(CalendarFamilyAccess::denied), "No calendar access");
    EXPECT_EQ(DailyAgendaLayout::emptyText(CalendarFamilyAccess::granted), "No events today");
    // Access that is still unknown reads like an ordinary empty day, so no complaint about access
    // shows before there is an answer.
    EXPECT_EQ(DailyAgendaLayout::emptyText(CalendarFamilyAccess::unknown), "No events today");
}

// Every symbol the agenda, the month grid and the reminders faces and panel draw.
class CalendarFaceSymbol : public ::testing::TestWithParam<const char*> {};

TEST_P(CalendarFaceSymbol, resolves) {
    EXPECT_TRUE(SymbolCatalog::has(QString::fromLatin1(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Names, CalendarFaceSymbol,
                         ::testing::Values("exclamationmark.triangle", "checkmark", "checkmark.circle",
                                           "list.bullet.rectangle", "checklist", "checkmark.circle.fill",
                                           "questionmark.folder", "circle", "plus.circle.fill", "chevron.left",
                                           "chevron.right"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // GoogleTest does not allow dots in parameter names: chevron.left
                             // becomes chevron_left.
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// Today's events of a calendar database the test fills.
class TodaysCalendar : public CalendarEventSource {
public:
    // The answer is the same for each app, and this is the one place where granted is read:
    // events() returns its events regardless.
    Status status(CalendarFamilyApp) const override { return granted ? Status::fullAccess : Status::denied; }
    bool hasUsageDescription(CalendarFamilyApp) const override { return true; }
    // Answers at once, inside the call, with true whatever granted holds.
    void requestFullAccess(CalendarFamilyApp, std::function<void(bool)> done) override { done(true); }
    QList<CalendarStoreEvent> events(const QDateTime& start, const QDateTime& end) const override {
        QList<CalendarStoreEvent> inRange;
        // The range is evaluated before the loop variable comes into scope, so the second stored
        // is the member and the first an element of it. An event is in range when it overlaps the
        // span; one that ends exactly at its start is left out. Start and end are dereferenced
        // unchecked, so stored events need both.
        for (const CalendarStoreEvent& stored : stored)
            if (*stored.start<end&& * stored.end> start) inRange.append(stored);
        return inRange;
    }
    // Appends without emitting any signal: a widget already loaded does not learn of the event
    // until its next reload.
    void add(const CalendarFamilyEvent& e) {
        CalendarStoreEvent made;
        made.eventIdentifier = e.id;
        made.calendarItemIdentifier = e.id;
        made.start = e.start;
        made.end = e.end;
        made.title = e.title;
        made.isAllDay = e.isAllDay;
        made.hasCalendar = true;
        made.calendarColor = e.color;
        stored.append(made);
    }

    bool granted = true;
    QList<CalendarStoreEvent> stored;
};

// Supplies a panel with a calendar, a store and a clock that the test can alter while the panel is
// alive.
class DailyAgendaPanelTest : public EnglishLocale {
protected:
    // Runs before the members are destroyed, so a fetch still in progress cannot read the calendar
    // after it is gone.
    ~DailyAgendaPanelTest() override { platform::Calendars::fetchPool().waitForDone(); }

    std::unique_ptr<DailyAgendaPanel> shownPanel() {
        // The clock lambda reads the fixture's now on each call, so assigning to now later moves
        // the panel's time as well.
        auto panel = std::make_unique<DailyAgendaPanel>([this] { return now; }, [] {}, &store);
        panel->show();
        return panel;
    }

    // Declared before the store, which is built on it, and so destroyed after it.
    TodaysCalendar calendar;
    CalendarFamilyStore store{calendar};
    QDateTime now = noon;
};

// The panel is built but not shown, and no event loop runs in between, so this is its state before
// any data arrives.
TEST_F(DailyAgendaPanelTest, before_the_first_load_it_reads_no_events_and_lists_nothing) {
    DailyAgendaPanel panel([this] { return now; }, [] {}, &store);
    EXPECT_EQ(panel.summaryLabel()->text(), "No events today");
    EXPECT_EQ(panel.listSection(), nullptr);
}

TEST_F(DailyAgendaPanelTest, lists_every_event_of_today_in_agenda_order_and_counts_what_is_left) {
    calendar.add(event("Standup", QTime(9, 0), QTime(9, 15), QColor(0, 200, 0)));
    calendar.add(event("Review", QTime(14, 0), QTime(15, 0), QColor(0, 0, 255)));
    calendar.add(allDay("Holiday", QColor(255, 0, 0)));
    calendar.add(event("Tomorrow", QTime(9, 0), QTime(10, 0)));
    // event() places everything on noon's date, so the stored copy is moved on by a day to fall
    // outside today.
    calendar.stored.last().start = calendar.stored.last().start->addDays(1);
    calendar.stored.last().end = calendar.stored.last().end->addDays(1);
    const auto panel = shownPanel();
    ASSERT_TRUE(test::waitUntil([&] { return panel->listSection() != nullptr; }));
    // Standup ended at 9:15. The all-day Holiday and the 14:00 Review are left, two of the three;
    // the event moved to tomorrow is in neither number.
    EXPECT_EQ(panel->summaryLabel()->text(), "2 of 3 events left");
    QStringList rows;
    for (const CalendarEventRow* row : panel->listSection()->findChildren<CalendarEventRow*>())
        rows.append(row->event().title);
    EXPECT_EQ(rows, (QStringList{"Holiday", "Standup", "Review"}));

    // Drawn: the panel's width, and each row's bar in its colour, the ended one dimmed.
    // Sized as a host sizes it: to its hint, once the rows' layout requests have gone up.
    ASSERT_TRUE(test::waitUntil([&] {
        // Repeated on each poll, since the size hint can still change until the pending layout
        // requests have been handled.
        panel->adjustSize();
        return panel->size() == panel->sizeHint() && panel->panel()->column()->height() >= 150;
    }));
    const QImage image = panel->grab().toImage();
    if (qEnvironmentVariableIsSet("QUAYLINE_SAVE_SHOTS")) {
        image.save("/tmp/agenda-panel.png");
    }
    EXPECT_GE(image.width() / image.devicePixelRatio(), DailyAgendaPanel::width);
    // Returns how far the wanted channel leads the other two at its strongest pixel. On a neutral
    // background the lead scales with opacity: the green of 200 leads by 200 when opaque and by
    // about 90 when drawn at 0.45.
    const auto strongest = [&](const QColor& colour) {
        int alpha = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Against the panel's background a dimmed bar is a mix: compare the hue channel's lead.
                const int lead = colour.green() > 0  ? c.green() - std::max(c.red(), c.blue())
                                 : colour.blue() > 0 ? c.blue() - std::max(c.red(), c.green())
                                                     : c.red() - std::max(c.green(), c.blue());
                alpha = std::max(alpha, lead);
            }
        return alpha;
    };
    const int ended = strongest(QColor(0, 200, 0));
    const int coming = strongest(QColor(0, 0, 255));
    EXPECT_GT(coming, 200);
    EXPECT_GT(ended, 40);
    // The upper bound is 120, so the dimmed bar's expected 90 passes and a bar at full strength,
    // at 200, does not.
    EXPECT_LT(ended, 0.6 * 200);

    // Once the last timed event has ended and nothing is all day, the day is done.
    calendar.stored.removeIf([](const CalendarStoreEvent& e) { return e.isAllDay; });
    // 16:00 is past the end of Review at 15:00, and the all-day event has just been removed.
    now = QDateTime(noon.date(), QTime(16, 0), zone);
    // Neither the edited list nor the altered clock announces itself, so the signal is what makes
    // the panel load again.
    Q_EMIT store.changed();
    ASSERT_TRUE(test::waitUntil([&] { return panel->summaryLabel()->text() == "All done for today"; }));
}

TEST_F(DailyAgendaPanelTest, a_single_all_day_event_is_left_all_day_long) {
    calendar.add(allDay("Holiday"));
    // One minute before midnight is as late as the day gets in whole minutes, and the event must
    // still count as left.
    now = QDateTime(noon.date(), QTime(23, 59), zone);
    const auto panel = shownPanel();
    ASSERT_TRUE(test::waitUntil([&] { return panel->summaryLabel()->text() == "1 of 1 events left"; }));
}

TEST_F(DailyAgendaPanelTest, denied_access_asks_for_it_and_shows_the_access_row) {
    calendar.granted = false;
    // The calendar does hold an event, so the missing event rows below come from the denied access
    // and not from an empty day.
    calendar.add(allDay("Holiday"));
    const auto panel = shownPanel();
    ASSERT_TRUE(test::waitUntil([&] { return panel->summaryLabel()->text() == "Calendar access needed"; }));
    ASSERT_NE(panel->listSection(), nullptr);
    EXPECT_TRUE(panel->listSection()->findChildren<CalendarEventRow*>().isEmpty());
}

TEST_F(DailyAgendaPanelTest, the_tile_face_loads_today_once_seen_and_reloads_every_five_minutes_while_seen) {
    calendar.add(event("Review", QTime(14, 0), QTime(15, 0)));
    platform::sim::SimDesktop desktop;
    // From here the test moves the scheduler's time itself with advance(), so five minutes pass
    // without waiting for them.
    desktop.scheduler().takeControl();
    desktop.scheduler().time().setWallNow(noon);
    // The face is given no calendar of its own, so the shared one has to be installed before it is
    // built.
    CalendarFamilyShared::install(&desktop.platform(), &calendar);
    {
        // The inner block destroys the face before the shared calendar is uninstalled and before
        // the desktop whose clock and scheduler it uses.
        DailyAgendaWidgetContent face(desktop.platform().clock(), desktop.scheduler(), {44, 44}, false);
        // A tile that has not been seen creates no loader, so it costs no fetch.
        EXPECT_EQ(face.events().loader(), nullptr);
        Q_EMIT face.visibility().visibilityChanged(true);
        ASSERT_NE(face.events().loader(), nullptr);
        ASSERT_TRUE(test::waitUntil([&] { return face.layout().events.size() == 1; }));
        EXPECT_EQ(face.layout().access, CalendarFamilyAccess::granted);
        calendar.add(event("Later", QTime(16, 0), QTime(17, 0)));
        // One second short of the five minutes; the two seconds added further down bring it to
        // 301, just past them.
        desktop.scheduler().advance(std::chrono::seconds(299));
        // Draining the pool and handling the events it posted lets a reload that came too early
        // show its result. Without this the size of 1 could merely mean that the result was still
        // on its way.
        platform::Calendars::fetchPool().waitForDone();
        QCoreApplication::processEvents();
        EXPECT_EQ(face.layout().events.size(), 1);
        desktop.scheduler().advance(std::chrono::seconds(2));
        ASSERT_TRUE(test::waitUntil([&] { return face.layout().events.size() == 2; }));
        Q_EMIT face.visibility().visibilityChanged(false);
        EXPECT_FALSE(desktop.scheduler().nextDueTime().has_value()) << "nothing runs while hidden";
    }
    // Waits while the calendar is still there to be read, then uninstalls it, so the next test
    // does not find a pointer to this fixture's member.
    platform::Calendars::fetchPool().waitForDone();
    CalendarFamilyShared::install(nullptr);
}

} // namespace
} // namespace quayline
