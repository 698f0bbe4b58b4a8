/*
 * Checks the calendar widgets' views, text helpers and symbols, mostly by reading values back from
 * an object built with known input. Tests on the CalendarViewsTest fixture run with a simulated
 * desktop and a fake event source installed as shared state, so clicks, launches and opened panes
 * are read from that desktop's records. Row tests pass the current time in as an argument, while
 * the live events test uses the simulated clock. The default locale is shared by the whole
 * process, so code that sets it also puts the system locale back.
 */
#include "widgets/calendar/CalendarFamilyViews.h"

#include "FakeCalendarEventSource.h"
#include "core/SymbolCatalog.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimWorkspace.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "widgets/calendar/CalendarFamilyLiveEvents.h"
#include "widgets/calendar/CalendarFamilyPanelRows.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetVisibilityView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace quayline {
namespace {

// The date block test depends on this exact date, since it expects MON and 9. The row tests pass
// it as the current time, which keeps them independent of the machine's clock.
const QDateTime noon(QDate(2026, 3, 9), QTime(12, 0)); // a Monday

// Both offsets count minutes from noon and may be negative, so makeEvent(-30, 0) runs from 11:30
// to 12:00. The green value of 200 is read back from a drawn pixel in the bar test, so change both
// together.
CalendarFamilyEvent makeEvent(qint64 startMinutes, qint64 endMinutes, bool allDay = false,
                              std::optional<QString> location = std::nullopt,
                              std::optional<MeetingLink> meeting = std::nullopt) {
    CalendarFamilyEvent event;
    event.id = QStringLiteral("e|1");
    event.title = QStringLiteral("Design review");
    event.start = noon.addSecs(startMinutes * 60);
    event.end = noon.addSecs(endMinutes * 60);
    event.isAllDay = allDay;
    event.color = QColor(0, 200, 0);
    event.location = std::move(location);
    event.meeting = std::move(meeting);
    return event;
}

// The fixture puts the family over a simulated desktop, in English.
class CalendarViewsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the desktop and event source already exist when
    // their addresses are installed.
    CalendarViewsTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        CalendarFamilyShared::install(&desktop.platform(), &calendars);
    }
    // This body runs before the members are destroyed, so the shared state lets go of the desktop
    // and event source while they still exist.
    ~CalendarViewsTest() override {
        CalendarFamilyShared::install(nullptr);
        QLocale::setDefault(QLocale::system());
    }
    platform::sim::SimFileViewer& files() { return desktop.fileViewer(); }

    // Declaration order matters: the settings store is built before the simulated desktop and
    // destroyed after it.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    test::FakeCalendarEventSource calendars;
};

// The first three values after the name are input and the rest are the expected face. A message of
// nullopt means no message at all, which differs from an empty string.
struct PlaceholderCase {
    const char* name;
    CalendarFamilyAccess access;
    bool hasLoaded;
    CalendarFamilyApp entity;
    QString symbol;
    std::optional<QString> message;
    double opacity;
};

class PlaceholderTable : public ::testing::TestWithParam<PlaceholderCase> {};

TEST_P(PlaceholderTable, chooses_the_denied_loading_or_empty_face) {
    const PlaceholderCase& c = GetParam();
    // The symbol and text passed here belong to the empty face. The denied face replaces both, and
    // the loading face keeps the symbol but drops the text.
    const CalendarFamilyPlaceholder placeholder{c.access,      c.hasLoaded,         c.entity,
                                                "video.slash", "No upcoming calls", {{44, 44}, false}};
    const WidgetEmptyState state = placeholder.emptyState();
    EXPECT_EQ(state.symbol, c.symbol);
    EXPECT_EQ(state.message, c.message);
    EXPECT_DOUBLE_EQ(placeholder.opacity(), c.opacity);
}

// Denied access wins whether or not a load has finished, and the entity then picks the symbol and
// message. With unknown access, hasLoaded decides: false gives the half-opaque loading face, true
// gives the empty face. The last argument turns each case name into part of the test name, so
// names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceholderTable,
    ::testing::Values(PlaceholderCase{"deniedEventsIgnoreTheRest", CalendarFamilyAccess::denied, false,
                                      CalendarFamilyApp::calendar, "calendar.badge.exclamationmark",
                                      QString("No calendar access"), 1},
                      PlaceholderCase{"deniedReminders", CalendarFamilyAccess::denied, true,
                                      CalendarFamilyApp::reminders, "exclamationmark.triangle",
                                      QString("No Reminders access"), 1},
                      PlaceholderCase{"loading", CalendarFamilyAccess::unknown, false, CalendarFamilyApp::calendar,
                                      "video.slash", std::nullopt, 0.5},
                      PlaceholderCase{"loadedEmpty", CalendarFamilyAccess::granted, true, CalendarFamilyApp::calendar,
                                      "video.slash", QString("No upcoming calls"), 1},
                      PlaceholderCase{"unknownAfterLoad", CalendarFamilyAccess::unknown, true,
                                      CalendarFamilyApp::calendar, "video.slash", QString("No upcoming calls"), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalendarFamilyHelpers, date_block_puts_the_capital_weekday_one_point_over_the_day) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const CalendarFamilyDateBlock block{noon, 44.0, QFont::DemiBold, 0.6, 0.6};
    EXPECT_EQ(block.weekdayText(), "MON");
    EXPECT_EQ(block.dayText(), "9");
    const auto parts = block.layout(QRectF(0, 0, 44, 44));
    // QRectF::bottom() is top plus height, so the two line boxes overlap by exactly one unit.
    EXPECT_DOUBLE_EQ(parts.day.top(), parts.weekday.bottom() - 1);
    // The sum equals the height only when the gaps above and below match: a weekday starting at 5
    // needs a day ending at 39, and 5 + 39 = 44.
    EXPECT_NEAR(parts.weekday.top() + parts.day.bottom(), 44, 0.01); // centred
    // A narrow block shrinks its lines, never below the minimum scale.
    const auto narrow = block.layout(QRectF(0, 0, 6, 44));
    // QFont reports -1 for the size unit it was not set with, so this picks whichever of the two
    // is in use.
    const auto sizeOf = [](const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF(); };
    EXPECT_LT(sizeOf(narrow.dayFont), sizeOf(block.dayFont()));
    // Pixel sizes are whole numbers, so a scaled font may round to just under 0.6 of the full
    // size. The one unit of slack allows for that.
    EXPECT_GE(sizeOf(narrow.dayFont), 0.6 * sizeOf(block.dayFont()) - 1);
    QLocale::setDefault(QLocale::system());
}

TEST(CalendarFamilyHelpers, clock_time_never_carries_a_day_period) {
    const QDateTime afternoon(QDate(2026, 3, 9), QTime(14, 5));
    // The helper takes no locale, so the default is switched before each call: 14:05 reads 2:05 in
    // US English, without PM, and 14:05 in German.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(compactClockTime(afternoon), "2:05");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(compactClockTime(afternoon), "14:05");
    QLocale::setDefault(QLocale::system());
}

TEST(CalendarFamilyHelpers, line_heights_follow_the_scaled_style) {
    // At 42 a style keeps its own size, so caption gives 1.2 * 11 = 13.2 and headline 1.2 * 13 =
    // 15.6. At 84 caption doubles to 22, the nearest style has 23 points, and the height becomes
    // 27.6.
    EXPECT_NEAR(scaledLineHeight(WidgetTextStyle::caption, 42), 13.2, 1e-9);
    EXPECT_NEAR(scaledLineHeight(WidgetTextStyle::caption, 84), 1.2 * 23, 1e-9); // 22 points: title is nearest
    EXPECT_NEAR(scaledLineHeight(WidgetTextStyle::headline, 42), 15.6, 1e-9);
    for (const auto& [style, size] : textStylePointSizes())
        EXPECT_EQ(scaledWidgetTextStyle(style, 42), style) << size;
}

TEST(CalendarFamilyHelpers, provider_symbols) {
    EXPECT_EQ(meetingProviderSymbol(MeetingProvider::teams), "person.2.fill");
    EXPECT_EQ(meetingProviderSymbol(MeetingProvider::faceTime), "video.circle.fill");
    // Zoom and Webex share one symbol, while Teams and FaceTime each have their own.
    EXPECT_EQ(meetingProviderSymbol(MeetingProvider::zoom), "video.fill");
    EXPECT_EQ(meetingProviderSymbol(MeetingProvider::webex), "video.fill");
}

// The last three flags are expectations; relativeDetail tells which of the event's two labels the
// row should show.
struct RowCase {
    const char* name;
    qint64 start, end; // minutes from now
    bool allDay;
    bool showsRelative;
    bool now;
    bool ended;
    bool relativeDetail;
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class EventRowTable : public CalendarViewsTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(EventRowTable, shows_now_fades_ended_events_and_picks_the_detail) {
    const RowCase& c = GetParam();
    const CalendarFamilyEvent event = makeEvent(c.start, c.end, c.allDay);
    CalendarFamilyPanelEventRow row(event, noon, c.showsRelative);
    EXPECT_EQ(row.showsNow(), c.now);
    EXPECT_EQ(row.hasEnded(), c.ended);
    EXPECT_DOUBLE_EQ(row.rowOpacity(), c.ended ? 0.45 : 1.0);
    // The expected text comes from the event's own label methods, so this checks which label is
    // chosen and not its wording.
    EXPECT_EQ(row.detailText(), c.relativeDetail ? event.relativeLabel(noon) : event.timeRangeLabel());
}

// The cases pin the edges: an event ending exactly now has ended, and one starting exactly now is
// running. An ended event shows its time range even when relative text is requested. An all-day
// event spanning noon is neither marked as now nor faded.
INSTANTIATE_TEST_SUITE_P(Cases, EventRowTable,
                         ::testing::Values(RowCase{"endedExactlyNow", -30, 0, false, true, false, true, false},
                                           RowCase{"startsExactlyNow", 0, 30, false, false, true, false, false},
                                           RowCase{"allDayRunsWithoutNow", -60, 600, true, false, false, false, false},
                                           RowCase{"runningRelative", -10, 20, false, true, true, false, true},
                                           RowCase{"laterRelative", 60, 90, false, true, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalendarViewsTest, event_row_detail_adds_the_place_after_a_middle_dot) {
    const CalendarFamilyEvent placed = makeEvent(60, 90, false, QString("Room 4"));
    EXPECT_EQ(CalendarFamilyPanelEventRow(placed, noon, false).detailText(),
              placed.timeRangeLabel() + QString::fromUtf8("  \u00B7  Room 4"));
    // A web link without a call is no place.
    const CalendarFamilyEvent linked = makeEvent(60, 90, false, QString("https://example.com/agenda"));
    EXPECT_EQ(CalendarFamilyPanelEventRow(linked, noon, false).detailText(), linked.timeRangeLabel());
}

TEST_F(CalendarViewsTest, event_row_draws_its_bar_in_the_calendar_colour_and_fades_when_ended) {
    const auto barPixel = [](const CalendarFamilyEvent& event) {
        CalendarFamilyPanelEventRow row(event, noon, false);
        // The row is never shown or put in a layout, so it needs an explicit size before it can be
        // rendered.
        row.resize(280, row.sizeHint().height());
        QImage image(row.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // With DrawChildren alone no window background is painted, and the image starts
        // transparent. The alpha read back is therefore the row's own: 255 while running and about
        // 0.45 of that once ended.
        row.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.pixelColor(row.barRect().center().toPoint());
    };
    const QColor running = barPixel(makeEvent(-10, 20));
    EXPECT_EQ(running.green(), 200);
    EXPECT_EQ(running.alpha(), 255);
    const QColor ended = barPixel(makeEvent(-30, -10));
    EXPECT_NEAR(ended.alphaF(), 0.45, 0.02);
}

TEST_F(CalendarViewsTest, access_row_opens_the_privacy_pane_of_its_entity) {
    // The cast is unchecked and relies on the simulated desktop supplying a SimPermissions, whose
    // record of opened panes is read below.
    auto& permissions = static_cast<platform::sim::SimPermissions&>(desktop.platform().permissions());
    CalendarFamilyAccessRow events(CalendarFamilyApp::calendar, false);
    CalendarFamilyAccessRow reminders(CalendarFamilyApp::reminders, true);
    EXPECT_EQ(events.titleText(), "Calendar access is off");
    EXPECT_EQ(events.explanationText(), "Allow Full Access in System Settings.");
    EXPECT_EQ(reminders.titleText(), "Reminders access is off");
    EXPECT_EQ(reminders.explanationText(), "Allow Full Access in System Settings, then events will appear.");
    // QTest::mouseClick without a position aims at the widget's centre, so both rows get a real
    // size first.
    events.resize(events.sizeHint());
    reminders.resize(reminders.sizeHint());
    QTest::mouseClick(&events, Qt::LeftButton);
    QTest::mouseClick(&reminders, Qt::LeftButton);
    EXPECT_EQ(permissions.openedPanes(), QStringList({"com.apple.preference.security?Privacy_Calendars",
                                                      "com.apple.preference.security?Privacy_Reminders"}));
    // The compact explanation wraps in a narrow row and the row grows for it.
    EXPECT_GT(reminders.heightForWidth(120), reminders.heightForWidth(600));
}

TEST_F(CalendarViewsTest, open_calendar_without_any_calendar_app_opens_the_fallback_address_then_dismisses) {
    int dismissed = 0;
    // No application is installed in this test, yet the button still names a bundle for its icon
    // and the click ends in a URL being opened.
    CalendarFamilyOpenAppButton button("Open Calendar", CalendarFamilyApp::calendar, [&] { ++dismissed; });
    EXPECT_EQ(button.iconBundleIdentifier(), "com.apple.iCal");
    button.resize(button.sizeHint());
    QTest::mouseClick(&button, Qt::LeftButton);
    // This must be an ASSERT, because the next line indexes the first call.
    ASSERT_EQ(files().calls().size(), 1u);
    EXPECT_EQ(files().calls()[0].urls, QList<QUrl>({QUrl("ical://")}));
    EXPECT_EQ(dismissed, 1);
}

TEST_F(CalendarViewsTest, open_app_buttons_launch_the_chosen_calendar_or_the_reminders_app) {
    files().installApplication({"org.example.Planner", "/apps/org.example.Planner.desktop", "Planner"});
    files().installApplication({"com.apple.reminders", "/apps/com.apple.reminders.desktop", "Reminders"});
    // Being the handler for text/calendar makes Planner the calendar application. The reminders
    // application is only installed and handles no type here.
    files().setTypeHandlers("text/calendar", {"org.example.Planner"});
    int dismissed = 0;
    CalendarFamilyOpenAppButton calendar("Open Calendar", CalendarFamilyApp::calendar, [&] { ++dismissed; });
    CalendarFamilyOpenAppButton reminders("Open Reminders", CalendarFamilyApp::reminders, [&] { ++dismissed; });
    EXPECT_EQ(calendar.iconBundleIdentifier(), "org.example.Planner");
    // click() triggers the button directly, so unlike a simulated mouse click it needs no size.
    calendar.click();
    reminders.click();
    QStringList launched;
    for (const auto& request : desktop.workspace().launchRequests())
        launched.append(request.bundleIdentifier);
    EXPECT_EQ(launched, QStringList({"org.example.Planner", "com.apple.reminders"}));
    EXPECT_EQ(dismissed, 2);
}

TEST_F(CalendarViewsTest, open_reminders_without_a_reminders_app_launches_the_calendar_app_holding_the_task_lists) {
    files().installApplication({"org.example.Planner", "/apps/org.example.Planner.desktop", "Planner"});
    files().setTypeHandlers("text/calendar", {"org.example.Planner"});
    int dismissed = 0;
    CalendarFamilyOpenAppButton reminders("Open Reminders", CalendarFamilyApp::reminders, [&] { ++dismissed; });
    // The icon follows the same fallback as the launch, so the button shows the application it
    // will open.
    EXPECT_EQ(reminders.iconBundleIdentifier(), "org.example.Planner");
    reminders.click();
    ASSERT_EQ(desktop.workspace().launchRequests().size(), 1u);
    EXPECT_EQ(desktop.workspace().launchRequests()[0].bundleIdentifier, "org.example.Planner");
    EXPECT_EQ(dismissed, 1);
}

TEST_F(CalendarViewsTest, live_events_load_only_once_visible_and_cache_under_their_key) {
    // The event runs from 10 to 20 minutes ahead on the simulated clock, whatever the real time
    // is.
    calendars.setEvents(
        {test::FakeCalendarEventSource::event("a", desktop.platform().clock().wallNow().addSecs(600),
                                              desktop.platform().clock().wallNow().addSecs(1200), "Standup")});
    WidgetVisibilityView visibility;
    // The last value of the request is the key under which the loaded events are cached, as
    // checked at the end.
    CalendarFamilyLiveEvents live({7, 0, 30, 1800, QString("instance-1")}, visibility, desktop.platform().clock(),
                                  desktop.platform().scheduler());
    EXPECT_EQ(live.loader(), nullptr);
    EXPECT_EQ(calendars.fetches, 0);
    // Reporting the view as off screen must not create a loader either.
    visibility.setOnScreen(false);
    EXPECT_EQ(live.loader(), nullptr);
    // A tile reports visible through its window; a bare view reports on the first change of its flags.
    QWidget window;
    window.show();
    // The window handle attached next exists only once the native window has been created, which
    // show() brings about.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    visibility.attach(window.windowHandle());
    visibility.setOnScreen(true);
    ASSERT_NE(live.loader(), nullptr);
    // The loader exists as soon as the view is visible, but its result may come later, so the
    // state is polled.
    ASSERT_TRUE(test::waitUntil([&] { return live.state().hasLoaded; }));
    EXPECT_EQ(live.state().access, CalendarFamilyAccess::granted);
    ASSERT_EQ(live.state().events.size(), 1);
    EXPECT_EQ(CalendarFamilyShared::cachedEvents("instance-1"), live.state().events);
    EXPECT_TRUE(CalendarFamilyShared::cachedEvents("other").isEmpty());
}

} // namespace
} // namespace quayline

namespace quayline {
namespace {

class CalendarSymbolTable : public ::testing::TestWithParam<const char*> {};

// Both checks are needed: the name must be in the catalog, and drawing it at 16 by 16 must give an
// image.
TEST_P(CalendarSymbolTable, every_symbol_the_calendar_views_draw_resolves) {
    EXPECT_TRUE(SymbolCatalog::has(QString::fromLatin1(GetParam())));
    EXPECT_FALSE(SymbolCatalog::render(QString::fromLatin1(GetParam()), QSize(16, 16), Qt::black).isNull());
}

// The list is kept by hand, so a symbol newly drawn by a calendar view has to be added here to be
// covered.
INSTANTIATE_TEST_SUITE_P(Names, CalendarSymbolTable,
                         ::testing::Values("calendar.badge.exclamationmark", "exclamationmark.triangle", "video.slash",
                                           "video", "video.fill", "video.circle.fill", "person.2", "person.2.fill",
                                           "mappin.and.ellipse", "calendar", "calendar.day.timeline.left", "link",
                                           "checkmark", "chevron.right", "arrow.up.forward"),
                         [](const auto& info) {
                             // Test names may not contain dots, so video.circle.fill becomes
                             // video_circle_fill.
                             std::string name(info.param);
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

} // namespace
} // namespace quayline
