// The quayline program with a background sounds tile on its bar. The desktop has no background sounds to drive,
// so the tile shows its unavailable state and a click on it opens the panel that says so, instead of toggling.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>

#include <optional>

namespace quayline {
namespace {

class BackgroundSoundsProgramX11Test : public test::ProgramDockTest {};

TEST_F(BackgroundSoundsProgramX11Test, a_click_on_the_unavailable_tile_opens_its_panel) {
    const QString window = launch("'widgetStackLibrary': ['{\"id\": \"default-now-playing\", \"slotSize\": \"single\", "
                                  "\"widgetIds\": [\"backgroundSounds\"]}']");
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    ASSERT_TRUE(test::waitUntil([&] {
        bar = test::drawnPart(session(), window);
        return bar && bar->width() > bar->height();
    }));
    const QSet<QString> before = visibleWindows();
    const QPoint firstTile = test::firstItemCentre(*bar);
    ASSERT_TRUE(session().run(
        "xdotool", {"mousemove", QString::number(firstTile.x()), QString::number(firstTile.y()), "click", "1"}));
    const QString panel = waitForNewWindow(before);
    EXPECT_FALSE(panel.isEmpty());
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
