// The quayline program with a daily agenda tile on its bar: a press held on the tile opens the agenda panel, and
// a click on a reminders tile opens the reminders panel. Without a calendar service on the private bus the day
// reads as empty and reminders access as off.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>

#include <optional>

namespace quayline {
namespace {

class DailyAgendaProgramX11Test : public test::ProgramDockTest {};

TEST_F(DailyAgendaProgramX11Test, a_long_press_on_the_agenda_tile_opens_its_panel) {
    const QString window = launch("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
                                  "\"widgetIds\": [\"dailyAgenda\"]}']");
    ASSERT_FALSE(window.isEmpty());
    // The bar comes to rest before its first item is found: half a thickness in is the edge between the profile
    // tile and the agenda tile, where a press may reach neither.
    const std::optional<QRect> bar = test::settledBar(session(), window);
    ASSERT_TRUE(bar);
    const QSet<QString> before = visibleWindows();
    const QPoint firstTile = test::firstItemCentre(*bar);
    // The pointer first, and the bar's magnification at rest, so the held press does not move over the tile.
    ASSERT_TRUE(
        session().run("xdotool", {"mousemove", QString::number(firstTile.x()), QString::number(firstTile.y())}));
    ASSERT_TRUE(test::settledBar(session(), window));
    ASSERT_TRUE(session().run("xdotool", {"mousedown", "1"}));
    const QString panel = waitForNewWindow(before);
    EXPECT_FALSE(panel.isEmpty()) << "the held press opens the panel";
    ASSERT_TRUE(session().run("xdotool", {"mouseup", "1"}));
    // The release that ends the long press is no click: the panel stays.
    ASSERT_TRUE(
        session().run("xdotool", {"mousemove", QString::number(firstTile.x() + 1), QString::number(firstTile.y())}));
    EXPECT_FALSE(test::waitUntil([&] { return !visibleWindows().contains(panel); }, std::chrono::seconds(2)))
        << "the release closed the panel";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(DailyAgendaProgramX11Test, a_click_on_the_reminders_tile_opens_its_panel) {
    const QString window = launch("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
                                  "\"widgetIds\": [\"reminders\"]}']");
    ASSERT_FALSE(window.isEmpty());
    const std::optional<QRect> bar = test::settledBar(session(), window);
    ASSERT_TRUE(bar);
    const QSet<QString> before = visibleWindows();
    const QPoint firstTile = test::firstItemCentre(*bar);
    ASSERT_TRUE(session().run(
        "xdotool", {"mousemove", QString::number(firstTile.x()), QString::number(firstTile.y()), "click", "1"}));
    EXPECT_FALSE(waitForNewWindow(before).isEmpty());
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
