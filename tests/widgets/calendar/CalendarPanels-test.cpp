/*
 * Drives two calendar widgets, their panels and dock faces, and the row that picks a calendar app,
 * all against a simulated desktop and a fake event source. The main concern is when events are
 * fetched: not on construction, but once something is shown, and no more after it is hidden. The
 * fixture registers the desktop and the source as shared state before each test and takes them out
 * again afterwards. Two kinds of time are involved: waitUntil lets real work finish, while
 * advancing the desktop moves its simulated clock and scheduler. Panels are also rendered to
 * images to check that the expected colours appear.
 */
#include "widgets/calendar/CalendarWidgetOptions.h"

#include "FakeCalendarEventSource.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "support/MainThreadWakeUps.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsPicker.h"
#include "widgets/calendar/CalendarFamilyEventHero.h"
#include "widgets/calendar/CalendarFamilyPanelRows.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/calendar/NextMeetingPanel.h"
#include "widgets/calendar/NextMeetingWidget.h"
#include "widgets/calendar/WeekAgendaPanel.h"
#include "widgets/calendar/WeekCalendarWidget.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

class CalendarPanelsTest : public ::testing::Test {
protected:
    CalendarPanelsTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The shared state receives the addresses of fixture members, so it must not outlive them;
        // the destructor undoes this.
        CalendarFamilyShared::install(&desktop.platform(), &calendars);
        // This id is also the key under which the cached events are looked up later.
        context.instanceId = "stack-1";
        context.services.clock = &desktop.platform().clock();
        context.services.scheduler = &desktop.platform().scheduler();
    }
    ~CalendarPanelsTest() override {
        // A destructor body runs before the members are destroyed, so the shared pointers are
        // dropped while the desktop and the calendars still exist.
        CalendarFamilyShared::install(nullptr);
        QLocale::setDefault(QLocale::system());
    }
    QDateTime wall() const { return desktop.platform().clock().wallNow(); }
    // Builds a half-hour call starting the given number of seconds after the simulated now. The
    // meeting link is what the join button depends on, and the green is what the picture check
    // counts.
    CalendarStoreEvent call(const QString& id, qint64 startsIn) const {
        return test::FakeCalendarEventSource::event(id, wall().addSecs(startsIn), wall().addSecs(startsIn + 1800),
                                                    "Call " + id, QColor(0, 160, 0), "Join at https://zoom.us/j/42");
    }
    // What the panel draws, on a white window.
    static QImage grab(QWidget& panel) {
        // Sizing comes first because the image is allocated from the panel's size.
        panel.adjustSize();
        QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        // Only children are drawn, without the window background, so untouched pixels stay white
        // and can be told from ink.
        panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    // Each channel must differ by less than the tolerance: with 30, a green of 160 matches values
    // from 131 to 189.
    static int pixelsLike(const QImage& image, const QColor& colour, int tolerance = 30) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += std::abs(c.red() - colour.red()) < tolerance &&
                         std::abs(c.green() - colour.green()) < tolerance &&
                         std::abs(c.blue() - colour.blue()) < tolerance;
            }
        return count;
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    test::FakeCalendarEventSource calendars;
    BuiltInWidgetContext context;
};

TEST_F(CalendarPanelsTest, a_panel_built_only_to_ask_whether_there_is_one_loads_nothing) {
    const NextMeetingWidget meeting;
    const WeekCalendarWidget week;
    EXPECT_TRUE(meeting.hasPanel(context));
    EXPECT_TRUE(week.hasPanel(context));
    // Gives a load that was merely queued the chance to run before the fetches are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(calendars.fetches, 0);
}

TEST_F(CalendarPanelsTest, the_next_meeting_panel_loads_when_shown_and_draws_the_call_with_its_join_button) {
    // Call a starts in 5 minutes and becomes the hero; call b in 2 hours is the single row of the
    // later list.
    calendars.setEvents({call("a", 300), call("b", 7200)});
    const NextMeetingWidget meeting;
    std::unique_ptr<QWidget> panel(meeting.panelView(context, [] {}));
    ASSERT_NE(panel, nullptr);
    auto& live = static_cast<CalendarFamilyLivePanel&>(*panel);
    // Building the panel must not fetch; the fetch belongs to showing it.
    EXPECT_EQ(calendars.fetches, 0);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    ASSERT_TRUE(test::waitUntil([&] {
        // The content may be absent or lack a hero until the events have arrived, so both are
        // tested on each poll.
        auto* content = qobject_cast<NextMeetingPanel*>(live.content());
        return content && content->hero();
    }));
    auto* content = static_cast<NextMeetingPanel*>(live.content());
    ASSERT_NE(content->laterList(), nullptr);
    EXPECT_EQ(content->laterList()->rows().size(), 1);
    const QImage image = grab(*panel);
    EXPECT_GE(image.width(), 300);
    EXPECT_LE(image.width(), 360);
    // The join button in the provider's colour, and the hero's colour bar.
    EXPECT_GT(pixelsLike(image, meetingProviderTint(MeetingProvider::zoom)), 1500);
    EXPECT_GT(pixelsLike(image, QColor(0, 160, 0)), 100);
    // Hidden, it loads no more.
    panel->hide();
    const int fetched = calendars.fetches;
    // An hour passes the start of call a at 300 s and its end at 2100 s, so a timer left for
    // either moment would have fired by then.
    desktop.advance(std::chrono::seconds(3600));
    EXPECT_EQ(calendars.fetches, fetched);
}

TEST_F(CalendarPanelsTest, without_access_the_week_panel_shows_the_access_row_and_the_open_calendar_row) {
    calendars.access = CalendarEventSource::Status::denied;
    const WeekCalendarWidget week;
    std::unique_ptr<QWidget> panel(week.panelView(context, [] {}));
    auto& live = static_cast<CalendarFamilyLivePanel&>(*panel);
    panel->show();
    ASSERT_TRUE(test::waitUntil([&] {
        auto* content = qobject_cast<WeekAgendaPanel*>(live.content());
        return content && content->accessRow();
    }));
    auto* content = static_cast<WeekAgendaPanel*>(live.content());
    // Without access there is no agenda list at all, rather than an empty one.
    EXPECT_EQ(content->list(), nullptr);
    // The grab also adjusts the panel's size, so the row geometries are read after it.
    const QImage image = grab(*panel);
    const QRect access = content->accessRow()->geometry();
    const QRect open = content->openCalendar()->geometry();
    EXPECT_GT(access.height(), 10);
    EXPECT_GT(open.height(), 10);
    // A row's own geometry is relative to its parent, so both positions are mapped to the panel
    // before their order is compared.
    EXPECT_LT(content->accessRow()->mapTo(panel.get(), QPoint()).y(),
              content->openCalendar()->mapTo(panel.get(), QPoint()).y());
    // Something is drawn in each row.
    const auto inked = [&](QWidget* row) {
        const QRect area(row->mapTo(panel.get(), QPoint()), row->size());
        return pixelsLike(image.copy(area), Qt::white, 10) < area.width() * area.height();
    };
    EXPECT_TRUE(inked(content->accessRow()));
    EXPECT_TRUE(inked(content->openCalendar()));
}

TEST_F(CalendarPanelsTest, placed_faces_out_of_sight_schedule_nothing_and_load_nothing) {
    calendars.setEvents({call("a", 300)});
    const NextMeetingWidget meeting;
    const WeekCalendarWidget week;
    context.size = {120, 44};
    // Two faces that never come on screen are kept alive for the whole test, so anything they
    // schedule would show up in the checks below.
    auto neverSeen = meeting.dockView(context);
    auto weekFace = week.dockView(context);
    auto seen = meeting.dockView(context);
    // One face is seen for a while, loads, then goes out of sight.
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window handle exists only once the window has been created natively, hence the show and
    // the wait before it.
    seen->visibility().attach(window.windowHandle());
    seen->visibility().setOnScreen(true);
    ASSERT_TRUE(test::waitUntil([&] { return calendars.fetches > 0; }));
    // The face goes out of sight as soon as a fetch has begun, and the result must still reach the
    // cache.
    seen->visibility().setOnScreen(false);
    ASSERT_TRUE(test::waitUntil([&] { return !CalendarFamilyShared::cachedEvents("stack-1").isEmpty(); }));
    EXPECT_EQ(desktop.scheduler().nextDueTime(), std::nullopt) << "no timeline or reload left scheduled";
    const int fetched = calendars.fetches;
    desktop.advance(std::chrono::hours(2));
    EXPECT_EQ(calendars.fetches, fetched);
    // The simulated scheduler knows only its own timers. Real ones would show as wake-ups of the
    // main thread, which are counted for a second after things have gone quiet.
    ASSERT_TRUE(test::waitForQuietSecond());
    const test::MainThreadWakeUps wakeUps = test::mainThreadWakeUpsOver(std::chrono::seconds(1));
    EXPECT_EQ(wakeUps.count, 0) << wakeUps.receivers.join(", ").toStdString();
}

TEST_F(CalendarPanelsTest, the_calendar_app_row_lists_the_handlers_and_writes_the_choice) {
    desktop.fileViewer().installApplication({"org.example.Planner", "/apps/org.example.Planner.desktop", "Planner"});
    desktop.fileViewer().installApplication({"org.example.Agenda", "/apps/org.example.Agenda.desktop", "Agenda"});
    desktop.fileViewer().setTypeHandlers("text/calendar", {"org.example.Planner", "org.example.Agenda"});
    // The stored choice is an app that is not among the handlers. It must stay visible as the last
    // option, under its raw id, and stay selected.
    SettingsStore::write(SettingsKeys::preferredCalendarAppBundleId(), QString("gone.app"));
    CalendarWidgetOptions row;
    // Handlers are sorted by name, not in the order registered: Planner was given first but Agenda
    // is listed first.
    EXPECT_EQ(row.picker().optionTexts(), QStringList({"System Default", "Agenda", "Planner", "gone.app"}));
    EXPECT_EQ(row.picker().selection().toString(), "gone.app");
    row.picker().choose(QString("org.example.Planner"));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::preferredCalendarAppBundleId()), "org.example.Planner");
    // Shown again, it reads the handlers again.
    desktop.fileViewer().installApplication({"org.example.Busy", "/apps/org.example.Busy.desktop", "Busy"});
    desktop.fileViewer().setTypeHandlers("text/calendar",
                                         {"org.example.Planner", "org.example.Agenda", "org.example.Busy"});
    row.show();
    // The unknown app has left the list, since it is neither a handler nor the current choice any
    // more.
    EXPECT_EQ(row.picker().optionTexts(), QStringList({"System Default", "Agenda", "Busy", "Planner"}));
    row.picker().choose(QString());
    EXPECT_EQ(SettingsStore::read(SettingsKeys::preferredCalendarAppBundleId()), "");
}

} // namespace
} // namespace quayline
