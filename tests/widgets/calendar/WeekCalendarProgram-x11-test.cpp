// The quayline program with the calendar's Week style on a two-slot tile of its bar, started as a new user is, with
// a magenta accent colour: the tile draws the week with today in an accent circle, and a right click on it opens
// the week's agenda panel. This desktop gives the dock no calendar access, so the week has no event dots.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>

#include <algorithm>
#include <optional>

namespace quayline {
namespace {

class WeekCalendarProgramX11Test : public test::ProgramDockTest {};

TEST_F(WeekCalendarProgramX11Test, the_tile_draws_the_week_with_today_circled_and_a_right_click_opens_its_agenda) {
    const QString window = launch("'customAccentColor': '{\"red\": 1, \"green\": 0, \"blue\": 1}', "
                                  "'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"double\", "
                                  "\"widgetInstances\": [{\"id\": \"week-1\", \"typeId\": \"calendar\", "
                                  "\"options\": {\"variant\": {\"string\": \"weekCalendar\"}}}]}']");
    ASSERT_FALSE(window.isEmpty());
    // The bar slides in and lays out: two looks in a row agree once it has settled.
    std::optional<QRect> bar;
    QImage screen;
    ASSERT_TRUE(test::waitForSettledBarAndScreen(session(), window, bar, screen));
    // The two-slot tile after the drawer's button.
    const QRect tile(bar->left() + bar->height() / 2, bar->top(), 5 * bar->height() / 2, bar->height());
    const QColor magenta(255, 0, 255);
    const QRect circle = test::colourBounds(screen, tile, magenta, 40);
    ASSERT_GT(circle.width(), 8) << "no accent circle on the tile";
    EXPECT_NEAR(circle.width(), circle.height(), 3) << "today's mark is round";
    EXPECT_GT(test::colourCount(screen, circle, Qt::white, 60), 4) << "today's number is written in white on it";
    // The other six days: their numbers and weekday letters on both sides of the week's middle, in text darker than
    // the tile (the days gone by are faded, so which side holds them depends on the day the test runs).
    const QColor dark(30, 30, 30);
    // Inside the card: the bar's outline along its edges is darker than the card too.
    const QRect card = tile.adjusted(0, tile.height() / 5, 0, -tile.height() / 5);
    const QRect left(card.left(), card.top(), card.width() / 2, card.height());
    const QRect right(card.center().x(), card.top(), card.width() / 2, card.height());
    QList<int> grays;
    for (int y = card.top(); y <= card.bottom(); ++y)
        for (int x = card.left(); x <= card.right(); ++x)
            grays << qGray(screen.pixel(x, y));
    std::nth_element(grays.begin(), grays.begin() + grays.size() / 2, grays.end());
    const int background = grays.at(grays.size() / 2);
    const QRect todays = circle.adjusted(-2, -2, 2, 2);
    const auto textPixels = [&](const QRect& half) {
        int count = 0;
        for (int y = half.top(); y <= half.bottom(); ++y)
            for (int x = half.left(); x <= half.right(); ++x)
                count += !todays.contains(x, y) && qGray(screen.pixel(x, y)) < background - 30;
        return count;
    };
    EXPECT_GT(textPixels(left), 20);
    EXPECT_GT(textPixels(right), 20);

    const QSet<QString> before = visibleWindows();
    ASSERT_TRUE(session().run("xdotool", {"mousemove", QString::number(circle.center().x()),
                                          QString::number(circle.center().y()), "click", "3"}));
    const QString panel = waitForNewWindow(before);
    EXPECT_FALSE(panel.isEmpty()) << "a right click opens the week's agenda";
    ASSERT_FALSE(panel.isEmpty());
    // Once it has asked, its first section is the access row, in the primary text colour.
    EXPECT_GE(test::windowFrame(session(), panel).width(), 300);
    EXPECT_TRUE(test::waitUntil([&] {
        const QRect frame = test::windowFrame(session(), panel);
        const QRect firstSection(frame.left(), frame.top(), frame.width(), frame.height() * 45 / 100);
        return test::colourCount(test::grabRootWindow(session()), firstSection, dark, 40) > 40;
    })) << "no access row";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
