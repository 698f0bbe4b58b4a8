// The quayline program with a pinned folder shown as a grid, started as a new user is: a click on the folder's
// icon opens the grid panel, and a click on its subfolder's cell slides the subfolder's cells in along the spring
// until they rest where the folder's cells were. The slide's start and rest are read from the program's debug log:
// a loaded machine grabs the screen more slowly than the slide runs, so no look need catch it on the way.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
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

// The lines of the program's debug log that hold `tag`, as it stands.
QList<QByteArray> debugLogLines(const test::PrivatePreferencesFolder& folder, const QByteArray& tag) {
    QList<QByteArray> lines;
    for (const QByteArray& line : folder.debugLog().split('\n'))
        if (line.contains(tag)) lines.append(line);
    return lines;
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
    const QString window =
        launch(test::defaultProfileEntry(pinned) +
               QStringLiteral(", 'folderViewStyle': 'grid', 'folderClickShowsContents': True, "
                              "'debugModeEnabled': True"));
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
    QImage folderLook;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            frame = test::windowFrame(session(), panel);
            section = QRect(frame.left() + 16, frame.bottom() - 76, frame.width() - 32, 36);
            const QImage screen = test::grabRootWindow(session());
            const int first = leftmostCellColumn(screen, section);
            const bool same = first >= 0 && first == resting;
            resting = first;
            folderLook = screen.copy(section);
            return same;
        },
        test::helperStartTimeout))
        << "the grid panel did not settle";
    ASSERT_LT(resting, section.center().x()) << "the cell sits at the leading side";
    const qsizetype slidesBefore = debugLogLines(m_folder, "[FolderPanel] level slide - ").size();

    session().run("xdotool", {"mousemove", QString::number(frame.left() + 48), QString::number(frame.bottom() - 50)});
    session().run("xdotool", {"click", "1"});
    // Off the cell, over the panel's header, so that no hover marks the cell that comes in.
    session().run("xdotool", {"mousemove", QString::number(frame.left() + 120), QString::number(frame.top() + 28)});
    // The subfolder's one cell comes in from the trailing side, and once it rests the screen shows it where "Sub"
    // was (its icon is another than the folder's).
    QList<QByteArray> slides;
    ASSERT_TRUE(test::waitUntil([&] {
        slides = debugLogLines(m_folder, "[FolderPanel] level slide - ");
        return slides.size() > slidesBefore;
    })) << "the subfolder did not slide in";
    EXPECT_TRUE(slides.back().contains(" - from=") && !slides.back().contains(" - from=-") &&
                slides.back().endsWith(" depth=1"))
        << slides.back().toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return !debugLogLines(m_folder, "[FolderPanel] level slide at rest").isEmpty(); }))
        << "the slide did not come to rest";
    int last = -2;
    bool folderShows = true;
    ASSERT_TRUE(test::waitUntil([&] {
        const QImage screen = test::grabRootWindow(session());
        last = leftmostCellColumn(screen, section);
        folderShows = screen.copy(section) == folderLook;
        return !folderShows && std::abs(last - resting) <= 6; // the icons differ a little in shape
    })) << "leftmost column " << last << " (the folder's " << resting << "), the folder's look still shown: "
        << folderShows << "; " << debugLogLines(m_folder, "[FolderPanel] level slide at rest").back().toStdString();
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
} // namespace quayline
