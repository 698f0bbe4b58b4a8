// The quayline program with a pinned folder shown as a grid, started as a new user is: a click on the folder's
// icon opens the grid panel, and a click on its subfolder's cell slides the subfolder's cells in along the spring
// (slowed down by the animation speed, so that a few looks catch them on their way) until they rest.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <optional>

namespace quayline {
namespace {

using namespace std::chrono_literals;

using FolderGridProgramX11Test = test::ProgramDockTest;

// The leftmost column of the rows looked at that holds part of a cell's icon, or -1 when none shows: pixels
// far from the section's own grey, read at its trailing end.
int leftmostCellColumn(const QImage& screen, const QRect& section) {
    const QColor ground = screen.pixelColor(section.right() - 2, section.center().y());
    for (int x = section.left(); x <= section.right(); ++x)
        for (int y = section.top(); y <= section.bottom(); ++y) {
            const QColor c = screen.pixelColor(x, y);
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                    std::abs(c.blue() - ground.blue()) > 90)
                return x;
        }
    return -1;
}

TEST_F(FolderGridProgramX11Test, a_subfolder_entered_in_the_grid_slides_its_cells_in_and_comes_to_rest) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Sub")));
    QFile file(folder.filePath(QStringLiteral("Sub/inner.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    QJsonArray pinned;
    pinned.append(QJsonObject{{"folder", QJsonObject{{"path", folder.path()}, {"name", QStringLiteral("Pinned")}}}});
    session().run("xdotool", {"mousemove", "640", "100"});
    // At a quarter of the speed the slide takes about 1.2 s.
    const QString window =
        launch(test::defaultProfileEntry(pinned) +
               QStringLiteral(", 'folderViewStyle': 'grid', 'folderClickShowsContents': True, "
                              "'globalAnimationSpeed': 0.25"));
    ASSERT_FALSE(window.isEmpty());
    std::optional<QRect> bar;
    QImage screen;
    ASSERT_TRUE(test::waitForSettledBarAndScreen(session(), window, bar, screen) && bar);
    const QSet<QString> before = visibleWindows();
    const QPoint icon = test::firstItemCentre(*bar);
    session().run("xdotool", {"mousemove", QString::number(icon.x()), QString::number(icon.y())});
    session().run("xdotool", {"click", "1"});
    const QString panel = waitForNewWindow(before);
    ASSERT_FALSE(panel.isEmpty()) << "no folder panel";

    // One cell, "Sub", in the grid section along the panel's bottom (cells of 64 by 60, inset by 8 in a section
    // inset by 8): its icon's rows are looked at, the names differ in width.
    QRect frame;
    QRect section;
    int resting = -1;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            frame = test::windowFrame(session(), panel);
            section = QRect(frame.left() + 16, frame.bottom() - 76, frame.width() - 32, 36);
            const int first = leftmostCellColumn(test::grabRootWindow(session()), section);
            const bool same = first >= 0 && first == resting;
            resting = first;
            return same;
        },
        test::helperStartTimeout))
        << "the grid panel did not settle";
    ASSERT_LT(resting, section.center().x()) << "the cell sits at the leading side";

    session().run("xdotool", {"mousemove", QString::number(frame.left() + 48), QString::number(frame.bottom() - 50)});
    session().run("xdotool", {"click", "1"});
    // Off the cell, over the panel's header, so that no hover marks the cell that comes in.
    session().run("xdotool", {"mousemove", QString::number(frame.left() + 120), QString::number(frame.top() + 28)});
    // The subfolder's one cell comes in from the trailing side and ends where "Sub" was.
    int onTheWay = 0;
    int last = -2;
    int steady = 0;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const int first = leftmostCellColumn(test::grabRootWindow(session()), section);
            if (first > resting + 16) ++onTheWay;
            steady = first == last ? steady + 1 : 0;
            last = first;
            return onTheWay > 0 && steady >= 3;
        },
        10s))
        << "looks on the way: " << onTheWay << ", last leftmost column " << last;
    EXPECT_NEAR(last, resting, 6) << "the cell ends at the grid's first place (the icons differ a little in shape)";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
