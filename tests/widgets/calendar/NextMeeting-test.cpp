/*
 * Tests the next-meeting widget from its call filtering up to its panel. The pure rules and the
 * drawn faces are checked against one fixed time, with events built as offsets from it; faces are
 * laid out first, then painted into an image whose pixels are compared with the layout's
 * rectangles. The panel tests run on a simulated desktop, installed as shared state for each test,
 * which records opened links and copied text and supplies the clock.
 */
#include "widgets/calendar/NextMeetingWidget.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimPasteboard.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/calendar/CalendarFamilyEventHero.h"
#include "widgets/calendar/CalendarFamilyPanelRows.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/calendar/NextMeetingPanel.h"
#include "widgets/calendar/NextMeetingView.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Every offset in seconds below counts from this noon, so an hour either way stays on the same
// day.
const QDateTime now(QDate(2026, 3, 9), QTime(12, 0));
const MeetingLink zoomLink{MeetingProvider::zoom, QUrl("https://zoom.us/j/123")};

// A negative start means the event has already begun: a start of -600 with a length of 1200 runs
// from 11:50 to 12:10. The title is built from the id, and the tooltip test relies on that text.
CalendarFamilyEvent call(const QString& id, qint64 startSeconds, qint64 lengthSeconds = 1800,
                         std::optional<MeetingLink> meeting = zoomLink, bool allDay = false) {
    CalendarFamilyEvent event;
    event.id = id;
    event.title = QStringLiteral("Call ") + id;
    event.start = now.addSecs(startSeconds);
    event.end = event.start.addSecs(lengthSeconds);
    event.isAllDay = allDay;
    event.color = QColor(0, 120, 255);
    event.meeting = std::move(meeting);
    return event;
}

// Keeps the order of the events, so comparing the result also checks sorting.
QStringList ids(const QList<CalendarFamilyEvent>& events) {
    QStringList list;
    for (const CalendarFamilyEvent& event : events)
        list.append(event.id);
    return list;
}

// The end is exclusive: "ended" runs from 11:30 to 12:00 and is already gone at noon, while
// "running" lasts until 12:10.
TEST(NextMeetingCalls, upcoming_calls_skip_all_day_events_plain_events_and_ended_calls) {
    const QList<CalendarFamilyEvent> events{
        call("allDay", -3600, 86400, zoomLink, true),
        call("plain", 60, 1800, std::nullopt),
        call("ended", -1800, 1800),
        call("running", -600, 1200),
        call("b", 3600),
        call("a", 3600), // the same start as b: the loader's order stays
    };
    EXPECT_EQ(ids(NextMeetingWidget::upcomingCalls(events, now)), QStringList({"running", "b", "a"}));
    // At its end the running call is gone.
    EXPECT_EQ(ids(NextMeetingWidget::upcomingCalls(events, now.addSecs(600))), QStringList({"b", "a"}));
}

// Both edges are pinned to the second: 600 seconds ahead is joinable and 601 is not, and a call
// that began 120 seconds ago with a length of 120 is over. Without a link the time does not
// matter.
TEST(NextMeetingCalls, a_call_is_joinable_from_ten_minutes_before_it_starts_until_it_ends) {
    EXPECT_TRUE(NextMeetingWidget::isJoinable(call("x", 600), now));
    EXPECT_FALSE(NextMeetingWidget::isJoinable(call("x", 601), now));
    EXPECT_TRUE(NextMeetingWidget::isJoinable(call("x", -60, 120), now));
    EXPECT_FALSE(NextMeetingWidget::isJoinable(call("x", -120, 120), now));
    EXPECT_FALSE(NextMeetingWidget::isJoinable(call("x", 60, 600, std::nullopt), now));
}

// Sizes scale with the badge's side: for 20, the corner radius is 0.26 of it (5.2) and the glyph
// box 0.52 of it (10.4).
TEST(NextMeetingBadge, shapes_and_glyphs) {
    const MeetingProviderBadge badge{MeetingProvider::teams, 20};
    EXPECT_DOUBLE_EQ(badge.cornerRadius(), 5.2);
    EXPECT_NEAR(badge.glyphBox().width(), 10.4, 1e-9);
    EXPECT_EQ(badge.glyph(), "person.2.fill");
    EXPECT_EQ((MeetingProviderBadge{MeetingProvider::faceTime, 20}.glyph()), "video.circle.fill");
    EXPECT_EQ((MeetingProviderBadge{MeetingProvider::googleMeet, 20}.glyph()), "video.fill");
}

// One image pixel stands for one layout unit, so layout rectangles can index the image directly.
// The transparent fill lets alpha tell painted pixels from untouched ones.
QImage render(const NextMeetingView& view) {
    QImage image(view.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, QApplication::palette());
    return image;
}

// Pixels of the rectangle close to the colour.
int pixelsNear(const QImage& image, const QRectF& rect, const QColor& colour) {
    int count = 0;
    // Rounds outwards to whole pixels, then clips to the image so that pixelColor is not asked for
    // a point outside it. A rectangle wholly outside gives a count of 0.
    const QRect area = rect.toAlignedRect().intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may differ by up to 39, and mostly see-through pixels, such as blended
            // edges, do not count.
            if (c.alpha() > 200 && std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                std::abs(c.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

// One slot and start time with the face expected for them. The name becomes part of the test's
// name, so it has to be unique and made of letters, digits or underscores.
struct FaceCase {
    const char* name;
    QSizeF size;
    bool isVertical;
    // Seconds from `now` until the call starts.
    qint64 startsIn;
    NextMeetingView::Kind kind;
    int lines;
    bool pill;
};

class NextMeetingFaceTable : public ::testing::TestWithParam<FaceCase> {};

// Checks the layout by itself first, then paints the same view and looks for the tint where the
// layout said it would be, so layout and painting cannot drift apart unnoticed.
TEST_P(NextMeetingFaceTable, picks_the_face_by_the_slot_and_draws_inside_it) {
    const FaceCase& c = GetParam();
    CalendarFamilyEvent next = call("n", c.startsIn);
    // Too long for one line in a 44-wide slot, so the bounds and line-limit checks below are put
    // to use.
    next.title = "Weekly planning with the whole design team";
    next.attendeeCount = 3;
    const NextMeetingView view{c.size, c.isVertical, {{next}, CalendarFamilyAccess::granted, true}, now};
    const NextMeetingView::Layout parts = view.layout(QApplication::palette());
    EXPECT_EQ(parts.kind, c.kind);
    EXPECT_EQ(parts.lines.size(), c.lines);
    EXPECT_EQ(parts.pill.has_value(), c.pill);
    const QRectF slot(QPointF(0, 0), c.size);
    EXPECT_TRUE(slot.contains(parts.badge)) << parts.badge.x() << "," << parts.badge.y();
    // Text may overshoot the slot by half a unit on each side; the badge above may not.
    for (const NextMeetingView::Line& line : parts.lines)
        EXPECT_TRUE(slot.adjusted(-0.5, -0.5, 0.5, 0.5).contains(line.rect)) << line.text.toStdString();
    if (c.kind == NextMeetingView::Kind::tall) {
        const NextMeetingView::Line& title = parts.lines[1];
        // For a width of 44 the limit changes above a height of 110: 96 allows 2 title lines, 120
        // allows 4.
        const int lineLimit = c.size.height() > 2.5 * c.size.width() ? 4 : 2;
        EXPECT_EQ(title.maxLines, lineLimit);
        EXPECT_LE(title.rect.height(), lineLimit * QFontMetricsF(title.font).lineSpacing() + 0.01);
    }
    const QImage image = render(view);
    const QColor tint = meetingProviderTint(MeetingProvider::zoom);
    // The badge is filled with the provider's colour, the pill too where there is one.
    EXPECT_GT(pixelsNear(image, parts.badge, tint), int(0.3 * parts.badge.width() * parts.badge.height()));
    // Half of the pill's area has to match, against 0.3 of the badge's, since whatever is drawn
    // over the tint or blended at the edges does not count.
    if (parts.pill)
        EXPECT_GT(pixelsNear(image, *parts.pill, tint), int(0.5 * parts.pill->width() * parts.pill->height()));
    // Nothing spills outside the badge's column in a compact face.
    if (c.kind == NextMeetingView::Kind::compact)
        EXPECT_EQ(pixelsNear(image, QRectF(0, 0, parts.badge.left() - 1, parts.badge.bottom()), tint), 0);
}

// Some rows differ in a single input: at 120x44, going from 600 to 601 seconds removes the pill
// but keeps three lines. The 96x44 row has a joinable call and still no pill, so the width decides
// as well as the time.
INSTANTIATE_TEST_SUITE_P(
    Slots, NextMeetingFaceTable,
    ::testing::Values(FaceCase{"compact44x44", {44, 44}, false, 1800, NextMeetingView::Kind::compact, 1, false},
                      FaceCase{"wide96x44", {96, 44}, false, 300, NextMeetingView::Kind::wide, 2, false},
                      FaceCase{"veryLong120x44Joinable", {120, 44}, false, 600, NextMeetingView::Kind::wide, 3, true},
                      FaceCase{"veryLong120x44Later", {120, 44}, false, 601, NextMeetingView::Kind::wide, 3, false},
                      FaceCase{"tall44x96", {44, 96}, true, 1800, NextMeetingView::Kind::tall, 2, false},
                      FaceCase{"tall44x120", {44, 120}, true, 1800, NextMeetingView::Kind::tall, 4, false},
                      // In a horizontal dock a tall slot is only as long as it is wide.
                      FaceCase{"horizontal44x96", {44, 96}, false, 1800, NextMeetingView::Kind::compact, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NextMeetingFace, label_takes_the_provider_tint_only_while_joinable) {
    const QPalette palette = QApplication::palette();
    // A 44x44 slot gives the compact face, whose only line is the label, hence index 0.
    const auto labelColour = [&](qint64 startsIn) {
        return NextMeetingView{{44, 44}, false, {{call("n", startsIn)}, CalendarFamilyAccess::granted, true}, now}
            .layout(palette)
            .lines[0]
            .color;
    };
    EXPECT_EQ(labelColour(600), meetingProviderTint(MeetingProvider::zoom));
    EXPECT_NE(labelColour(601), meetingProviderTint(MeetingProvider::zoom));
}

TEST(NextMeetingFace, without_calls_it_shows_the_placeholder) {
    const NextMeetingView view{
        {44, 44}, false, {{call("p", 60, 600, std::nullopt)}, CalendarFamilyAccess::denied, true}, now};
    EXPECT_EQ(view.layout(QApplication::palette()).kind, NextMeetingView::Kind::placeholder);
    // The denied face draws its glyph.
    const QImage image = render(view);
    // Each comparison adds 0 or 1, so this counts painted pixels of whatever colour; more than 40
    // of the 1936 are required.
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixelColor(x, y).alpha() > 0;
    EXPECT_GT(drawn, 40);
}

// Panels reach the platform through CalendarFamilyShared, so it is installed before a test body
// builds one.
class NextMeetingPanelTest : public ::testing::Test {
protected:
    NextMeetingPanelTest() { CalendarFamilyShared::install(&desktop.platform()); }
    // A destructor's body runs before the members are destroyed, so the shared state lets go of
    // the platform while the desktop still exists.
    ~NextMeetingPanelTest() override { CalendarFamilyShared::install(nullptr); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
};

// The loading text goes with unknown access and a last flag of false; the empty text needs granted
// access and true.
TEST_F(NextMeetingPanelTest, shows_access_loading_or_empty_states_with_the_open_calendar_row) {
    NextMeetingPanel denied({{}, CalendarFamilyAccess::denied, true}, now, {});
    EXPECT_NE(denied.accessRow(), nullptr);
    EXPECT_EQ(denied.hero(), nullptr);
    EXPECT_NE(denied.openCalendar(), nullptr);
    NextMeetingPanel loading({{}, CalendarFamilyAccess::unknown, false}, now, {});
    ASSERT_NE(loading.message(), nullptr);
    EXPECT_EQ(loading.message()->text(), QString::fromUtf8("Loading events…"));
    // An all-day call counts as none.
    NextMeetingPanel empty({{call("d", 0, 86400, zoomLink, true)}, CalendarFamilyAccess::granted, true}, now, {});
    ASSERT_NE(empty.message(), nullptr);
    EXPECT_EQ(empty.message()->text(), "No video calls in the next 7 days.");
}

// The first call becomes the hero and the rest go to the later list. Eight calls leave 7 rows,
// which is still no scrolling; twelve leave 11, cut to 10, so ids 1 to 10 are listed and "11" is
// dropped.
TEST_F(NextMeetingPanelTest, lists_the_next_call_and_up_to_ten_later_ones_scrolling_past_seven) {
    const auto later = [](int calls) {
        QList<CalendarFamilyEvent> events;
        for (int i = 0; i < calls; ++i)
            events.append(call(QString::number(i), 3600 * (i + 1)));
        return events;
    };
    NextMeetingPanel one({later(1), CalendarFamilyAccess::granted, true}, now, {});
    ASSERT_NE(one.hero(), nullptr);
    EXPECT_EQ(one.laterList(), nullptr);
    NextMeetingPanel eight({later(8), CalendarFamilyAccess::granted, true}, now, {});
    ASSERT_NE(eight.laterList(), nullptr);
    EXPECT_EQ(eight.laterList()->rows().size(), 7);
    EXPECT_FALSE(eight.laterList()->scrolls());
    NextMeetingPanel twelve({later(12), CalendarFamilyAccess::granted, true}, now, {});
    EXPECT_EQ(twelve.hero()->event().id, "0");
    ASSERT_EQ(twelve.laterList()->rows().size(), 10);
    // The cast is unchecked: it holds only while the list's rows are event rows.
    EXPECT_EQ(static_cast<CalendarFamilyPanelEventRow*>(twelve.laterList()->rows().back())->event().id, "10");
    ASSERT_TRUE(twelve.laterList()->scrolls());
    EXPECT_EQ(twelve.laterList()->scrollArea()->height(), 320);
}

TEST_F(NextMeetingPanelTest, join_opens_the_link_and_closes_the_panel_and_copy_marks_for_a_while) {
    int dismissed = 0;
    // Starting in 120 seconds, the call is within the ten minutes in which it can be joined.
    NextMeetingPanel panel({{call("j", 120)}, CalendarFamilyAccess::granted, true}, now, [&] { ++dismissed; });
    ASSERT_NE(panel.hero(), nullptr);
    CalendarFamilyJoinControls* controls = panel.hero()->joinControls();
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->joinButton()->text(), "Join Zoom");
    controls->joinButton()->click();
    ASSERT_EQ(desktop.fileViewer().calls().size(), 1u);
    EXPECT_EQ(desktop.fileViewer().calls()[0].urls, QList<QUrl>({zoomLink.url}));
    EXPECT_EQ(dismissed, 1);

    controls->copyButton()->click();
    EXPECT_EQ(desktop.pasteboard().text(), "https://zoom.us/j/123");
    EXPECT_TRUE(controls->copied());
    // In simulated time the presses come at 0 and 1 s and the check at 1.5 s. Had the second press
    // restarted the timer, the mark would last until 2.5 s.
    desktop.advance(1s);
    controls->copyButton()->click();
    desktop.advance(500ms);
    // 1.5 seconds after the first press the mark goes, though the second press was later.
    EXPECT_FALSE(controls->copied());
    // Copying leaves the panel open: the count is still the one from joining.
    EXPECT_EQ(dismissed, 1);
}

TEST_F(NextMeetingPanelTest, hero_details_follow_the_event) {
    CalendarFamilyEvent event = call("h", 300);
    // A location that is just a link gives no detail, neither here beside the meeting nor below
    // once the meeting is reset.
    event.location = "https://zoom.us/j/123";
    event.attendeeCount = 1;
    event.calendarTitle = "Work";
    CalendarFamilyEventHero hero(event, now, {});
    EXPECT_EQ(hero.details(), QList<CalendarFamilyEventHero::Detail>(
                                  {{"video", "Zoom"}, {"person.2", "1 person"}, {"calendar", "Work"}}));
    // Without a meeting both the video detail and the join controls go, and an empty calendar
    // title drops its detail too.
    event.meeting.reset();
    event.attendeeCount = 2;
    event.calendarTitle.clear();
    EXPECT_EQ(CalendarFamilyEventHero(event, now, {}).details(),
              QList<CalendarFamilyEventHero::Detail>({{"person.2", "2 people"}}));
    EXPECT_EQ(CalendarFamilyEventHero(event, now, {}).joinControls(), nullptr);
    // Runs from 11:00 today to 11:00 tomorrow, so it is under way at noon, yet the text names only
    // the day and no clock times.
    CalendarFamilyEvent allDay = call("a", -3600, 86400, std::nullopt, true);
    CalendarFamilyEventHero allDayHero(allDay, now, {});
    EXPECT_EQ(allDayHero.dayAndTimeText(), "Today");
    EXPECT_TRUE(allDayHero.isRunning());
}

TEST_F(NextMeetingPanelTest, bounded_list_scrolls_only_past_its_threshold_at_exactly_its_height) {
    const auto rows = [](int count) {
        QList<QWidget*> list;
        for (int i = 0; i < count; ++i) {
            auto* row = new QWidget;
            row->setFixedHeight(10);
            list.append(row);
        }
        return list;
    };
    // The arguments are the row count, the threshold, the height used when scrolling and the rows.
    CalendarFamilyBoundedList atThreshold(7, 7, 320, rows(7));
    EXPECT_FALSE(atThreshold.scrolls());
    CalendarFamilyBoundedList past(8, 7, 320, rows(8));
    ASSERT_TRUE(past.scrolls());
    // Eight rows of 10 need only 80, so the row count decides about scrolling, and the height is
    // the given 320 rather than a fit to the contents.
    EXPECT_EQ(past.scrollArea()->height(), 320);
    EXPECT_EQ(past.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// The widget object is const and keeps no events itself: tap and tooltip look them up in the
// shared cache by the context's instance id, which must equal the id given to cacheEvents. With
// nothing cached, a tap opens the panel and there is no tooltip.
TEST_F(NextMeetingPanelTest, tap_and_tooltip_read_what_the_face_last_loaded) {
    const NextMeetingWidget widget;
    BuiltInWidgetContext context;
    context.instanceId = "meeting-1";
    context.services.clock = &desktop.platform().clock();
    context.services.scheduler = &desktop.platform().scheduler();
    EXPECT_EQ(widget.tap(context).kind, BuiltInWidgetTap::Kind::showPanel);
    EXPECT_EQ(widget.tooltip(context), std::nullopt);
    // The widget takes its time from the context's clock, so the event is placed relative to that
    // clock and not to the fixed `now`.
    const QDateTime wall = desktop.platform().clock().wallNow();
    CalendarFamilyEvent soon = call("s", 0);
    soon.start = wall.addSecs(600);
    soon.end = wall.addSecs(1800);
    CalendarFamilyShared::cacheEvents("meeting-1", {soon});
    const BuiltInWidgetTap tap = widget.tap(context);
    EXPECT_EQ(tap.kind, BuiltInWidgetTap::Kind::openURL);
    EXPECT_EQ(tap.url, zoomLink.url);
    EXPECT_EQ(widget.tooltip(context), QString("Click to join Call s"));
    // One second past the ten-minute limit. Caching again under the same id replaces the earlier
    // event, so the tap falls back to the panel and the tooltip to the title with its relative
    // time.
    soon.start = wall.addSecs(601);
    CalendarFamilyShared::cacheEvents("meeting-1", {soon});
    EXPECT_EQ(widget.tap(context).kind, BuiltInWidgetTap::Kind::showPanel);
    EXPECT_EQ(widget.tooltip(context), QString("Call s, ") + soon.relativeLabel(wall));
}

} // namespace
} // namespace quayline
