// The quayline program with a next-meeting tile on its bar, started as a new user is. This desktop gives the dock
// no calendar access, so the tile shows the access placeholder and a click on it opens its panel (no call to join).

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>

#include <optional>

namespace quayline {
namespace {

class NextMeetingProgramX11Test : public test::ProgramDockTest {};

TEST_F(NextMeetingProgramX11Test, without_calendar_access_a_click_on_the_tile_opens_its_panel) {
    const QString window = launch("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"double\", "
                                  "\"widgetIds\": [\"nextMeeting\"]}']");
    ASSERT_FALSE(window.isEmpty());
    // The bar slides in and lays out: two looks in a row agree once it has settled.
    std::optional<QRect> bar;
    QImage screen;
    ASSERT_TRUE(test::waitForSettledBarAndScreen(session(), window, bar, screen));
    const QSet<QString> before = visibleWindows();
    // The tile after the drawer's button, whose placeholder says in dark text that access is off.
    const QRect nearTile(bar->left() + bar->height(), bar->top(), bar->width() / 2 - bar->height(), bar->height());
    const QRect text = test::colourBounds(screen, nearTile, QColor(30, 30, 30), 40);
    ASSERT_GT(text.width(), 20) << "no placeholder text on the tile";
    ASSERT_TRUE(session().run("xdotool", {"mousemove", QString::number(text.center().x()),
                                          QString::number(text.center().y()), "click", "1"}));
    const QString panel = waitForNewWindow(before);
    EXPECT_FALSE(panel.isEmpty());
    // The panel of the calls, at least its 300 points wide. Once it has asked, its first section is the access row,
    // whose title is in the primary text colour, where the loading line was in the secondary one.
    const auto panelFrame = [&] { return test::windowFrame(session(), panel); };
    EXPECT_GE(panelFrame().width(), 300);
    EXPECT_TRUE(test::waitUntil([&] {
        const QRect frame = panelFrame();
        const QRect firstSection(frame.left(), frame.top(), frame.width(), frame.height() * 45 / 100);
        return test::colourCount(test::grabRootWindow(session()), firstSection, QColor(30, 30, 30), 40) > 40;
    })) << "no access row";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
