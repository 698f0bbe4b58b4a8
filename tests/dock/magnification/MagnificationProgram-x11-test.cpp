// The quayline program magnifying its bar under openbox, its icons plain squares of one colour so the screen shows
// how large each is drawn: the last icon magnifies under a pointer that rested there while the bar shrank, the end
// icons at three times their size keep magnifying and take a click where they are drawn past the bar's ends but
// (under a compositing manager too) leave one beside them to the window there, and the Trash at the dock's end
// magnifies itself and its neighbour.

#include "support/PressRecordingTerminal.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>

namespace quayline {
namespace {

using test::waitUntil;

const QColor red(0xe0, 0x20, 0x20);
const QColor green(0x20, 0xc0, 0x40);
const QColor blue(0x20, 0x40, 0xe0);
const QColor desktop(0x30, 0x70, 0xa0); // the root window's, which no part of the dock has

std::string describe(const QRect& r) {
    std::ostringstream out;
    out << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
    return out.str();
}

class MagnificationProgramX11Test : public test::ProgramDockTest {
protected:
    void SetUp() override {
        ProgramDockTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_scratch.isValid());
        moveTo({640, 100});
    }

    // A pin of a link whose icon is a square of one colour.
    QJsonObject linkPin(const QColor& colour) {
        return QJsonObject{{"url", QJsonObject{{"urlString", QStringLiteral("https://example.org/") + colour.name()},
                                               {"name", colour.name()},
                                               {"customIconPath", squareIcon(colour)}}}};
    }
    // The desktop entry of an xterm of its own class, its icon a square of one colour.
    bool writeXtermEntry(const QString& windowClass, const QColor& colour) {
        const QString applications = m_folder.fileLocations().roots().dataHome + QStringLiteral("/applications");
        QFile entry(applications + QStringLiteral("/org.example.%1.desktop").arg(windowClass));
        if (!QDir().mkpath(applications) || !entry.open(QIODevice::WriteOnly)) return false;
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\n"
                                   "Exec=xterm -class %1 -geometry 30x5+10+10\nIcon=%2\nStartupWMClass=%1\n")
                        .arg(windowClass, squareIcon(colour))
                        .toUtf8());
        return true;
    }
    // A pin of an app whose launch shows an xterm of the class MagnifyProbe.
    QJsonObject probePin(const QColor& colour) {
        if (!writeXtermEntry(QStringLiteral("MagnifyProbe"), colour)) return {};
        return QJsonObject{{"app", QJsonObject{{"bundleIdentifier", QStringLiteral("org.example.MagnifyProbe")},
                                               {"name", QStringLiteral("MagnifyProbe")}}}};
    }
    QString squareIcon(const QColor& colour) {
        QImage icon(64, 64, QImage::Format_RGB32);
        icon.fill(colour);
        const QString path = m_scratch.filePath(colour.name().mid(1) + QStringLiteral(".png"));
        return icon.save(path) ? path : QString();
    }
    // Starts the program with these pins and the settings `entries` (Python dictionary items), and waits for its
    // bar to settle (composited, its window has no shape to tell where: the suite waits for its icons).
    void start(const QJsonArray& pinned, const QString& entries) {
        m_dock = launch(test::defaultProfileEntry(pinned) + QStringLiteral(", ") + entries);
        ASSERT_FALSE(m_dock.isEmpty());
        if (m_composited) return;
        const std::optional<QRect> bar = test::settledBar(session(), m_dock);
        ASSERT_TRUE(bar) << "the bar does not settle";
        m_bar = *bar;
    }

    void moveTo(QPoint point) {
        session().run(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
        m_pointer = point;
    }
    // The screen as it shows.
    QImage screenNow() const {
        return m_composited ? test::grabFramebuffer(session()) : test::grabRootWindow(session());
    }
    // Where a colour is drawn once two looks in a row agree (an empty rectangle when it does not show).
    QRect settled(const QColor& colour) const {
        QRect last(-1, -1, 0, 0);
        QRect found;
        waitUntil([&] {
            const QImage screen = screenNow();
            if (screen.isNull()) return false;
            found = test::colourBounds(screen, screen.rect(), colour, 16);
            const bool steady = found == last;
            last = found;
            return steady;
        });
        return found;
    }
    // Waits until the colour is drawn, and holds still, at least `factor` times as wide as `rest`; false (with
    // `drawn` as last seen) when it is not in time.
    bool drawnWider(const QColor& colour, const QRect& rest, double factor, QRect& drawn) const {
        return waitUntil([&] {
            drawn = settled(colour);
            return drawn.width() >= factor * rest.width();
        });
    }

    bool m_composited = false;
    QTemporaryDir m_scratch;
    QString m_dock;
    QRect m_bar;
    QPoint m_pointer;
};

// An xterm runs and quits: its icon goes, the bar shrinks, and the last pin lands under a pointer that rests where
// it now lies; it magnifies there without another move.
TEST_F(MagnificationProgramX11Test, the_last_icon_magnifies_under_a_pointer_resting_where_the_shrunk_bar_puts_it) {
    ASSERT_NO_FATAL_FAILURE(
        start({linkPin(red), linkPin(green)}, QStringLiteral("'showProfileButton': False, 'showDockEndTrash': False")));
    // Where the last pin lies on the bar without the xterm.
    const QRect restingLast = settled(green);
    ASSERT_GE(restingLast.width(), 16) << "the last pin does not show";

    ASSERT_TRUE(writeXtermEntry(QStringLiteral("MagnifyRunner"), blue));
    const test::XvfbSession::StartedClient xterm = session().startClientWindow(
        QStringLiteral("xterm"), {QStringLiteral("-class"), QStringLiteral("MagnifyRunner"),
                                  QStringLiteral("-geometry"), QStringLiteral("40x5+40+40")});
    ASSERT_NE(xterm.window, 0u) << session().errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return settled(blue).width() >= 16 && settled(green).center().x() < restingLast.center().x() - 10;
    })) << "the xterm's icon does not join the bar";

    // The pointer rests where the last pin will lie, then the xterm quits.
    moveTo(restingLast.center());
    settled(green);
    xterm.process->terminate();
    ASSERT_TRUE(xterm.process->waitForFinished(10000));
    ASSERT_TRUE(waitUntil([&] { return settled(blue).isEmpty(); })) << "the xterm's icon stays on the bar";
    QRect drawn;
    EXPECT_TRUE(waitUntil([&] {
        drawn = settled(green);
        return drawn.width() >= 1.3 * restingLast.width() && drawn.contains(m_pointer);
    })) << "under the pointer the last pin is drawn "
        << describe(drawn) << ", at rest " << describe(restingLast);
}

// At three times their size the end icons grow past the bar's ends: the pointer on the part of the first drawn past
// the bar, and moving up over it, keeps it magnified; a click on the part of the last drawn past the bar launches
// its app.
TEST_F(MagnificationProgramX11Test,
       the_end_icons_at_three_times_their_size_keep_magnifying_and_take_clicks_past_the_bar) {
    ASSERT_NO_FATAL_FAILURE(start({linkPin(red), probePin(green)},
                                  QStringLiteral("'showProfileButton': False, 'showDockEndTrash': False, "
                                                 "'enableMagnification': True, 'magnificationScale': 3.0")));
    for (const QColor& colour : {red, green}) {
        SCOPED_TRACE(colour == red ? "the first icon" : "the last icon");
        const QRect rest = settled(colour);
        ASSERT_GE(rest.width(), 16) << "the icon does not show";
        moveTo(rest.center());
        QRect drawn;
        ASSERT_TRUE(drawnWider(colour, rest, 2.5, drawn)) << "not magnified: " << describe(drawn);
        // Outwards along the row, a few pixels at a time, for as long as the icon stays magnified under the pointer:
        // past the bar's end, to near the side it is drawn to.
        const int outwards = colour == red ? -3 : 3;
        const auto magnifiedUnder = [&](const QRect& found, QPoint point) {
            return found.width() >= 2 * rest.width() && found.left() + 4 <= point.x() && point.x() <= found.right() - 4;
        };
        QPoint at = m_pointer;
        for (;;) {
            const QPoint next = at + QPoint(outwards, 0);
            moveTo(next);
            const QRect found = settled(colour);
            if (!magnifiedUnder(found, next)) {
                moveTo(at);
                break;
            }
            at = next;
            drawn = found;
        }
        const bool pastBar = colour == red ? at.x() < m_bar.left() : at.x() > m_bar.right();
        EXPECT_TRUE(pastBar) << "collapsed at x = " << at.x() + outwards << ", before the bar's end " << describe(m_bar)
                             << "; drawn " << describe(drawn);
        // Up over the part drawn above the bar.
        moveTo({at.x(), drawn.top() + drawn.height() / 5});
        const QRect up = settled(colour);
        EXPECT_TRUE(magnifiedUnder(up, m_pointer) && up.contains(m_pointer))
            << "collapsed above the bar at " << m_pointer.y() << ": " << describe(up);
        if (colour == green && pastBar) {
            moveTo(at);
            ASSERT_TRUE(magnifiedUnder(settled(colour), m_pointer));
            session().run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
            EXPECT_TRUE(waitUntil([&] {
                return !session()
                            .run(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                  QStringLiteral("^MagnifyProbe$")})
                            .value_or(QByteArray())
                            .trimmed()
                            .isEmpty();
            })) << "the click on the drawn icon past the bar launched nothing";
        }
        moveTo({640, 100});
        ASSERT_TRUE(waitUntil([&] { return settled(colour).width() < 1.2 * rest.width(); }));
    }
}

// Under a compositing manager, where the dock's window has no shape cut to what it draws.
class MagnificationProgramCompositedX11Test : public MagnificationProgramX11Test {
public:
    static void SetUpTestSuite() { startSession({.compositor = true}); }

protected:
    MagnificationProgramCompositedX11Test() { m_composited = true; }
};

// Beside the magnified last icon and the bar stretched with it, at the bar's height, the dock takes nothing: a window
// there gets a click made just past the farthest the drawn bar's end can reach, while clicks on the bar's drawn
// edges, each made with the icon at its full size, go to the dock.
TEST_F(MagnificationProgramCompositedX11Test, a_click_beside_the_magnified_end_reaches_the_window_there) {
    const double maxSize = 3.0;
    // The terminal's own tile would end the bar instead.
    ASSERT_NO_FATAL_FAILURE(
        start({linkPin(red), linkPin(green)},
              QStringLiteral("'showProfileButton': False, 'showDockEndTrash': False, 'showRunningApps': False, "
                             "'enableMagnification': True, 'magnificationScale': %1")
                  .arg(maxSize, 0, 'f', 1)));
    // A terminal beside the bar's end, under the dock's window, that tells the presses it gets.
    const QColor paper(0x80, 0x80, 0x80);
    test::PressRecordingTerminal beside(
        session(), m_scratch.filePath(QStringLiteral("presses")),
        {QStringLiteral("-bg"), paper.name(), QStringLiteral("-geometry"), QStringLiteral("140x30-0-0")});
    ASSERT_NE(beside.client().window, 0u) << session().errorMessage().toStdString();
    const QRect rest = settled(green);
    ASSERT_GE(rest.width(), 16) << "the last icon does not show";
    const int y = rest.center().y();
    const QRect terminal = test::windowFrame(session(), QString::number(beside.client().window));
    // A point of the terminal's above the dock's window, whose press tells that those before it are in.
    const QPoint marker(terminal.center().x(), terminal.top() + 40);
    const QRect dockWindow = test::windowFrame(session(), m_dock);
    ASSERT_TRUE(terminal.contains(marker) && !dockWindow.contains(marker))
        << "the terminal is at " << describe(terminal) << ", the dock's window at " << describe(dockWindow);

    // The icon's face and where the bar stops drawing at its height (the last pixel before the terminal's paper),
    // both from one picture: the bar stretches with the icon on the same frame.
    struct End {
        QRect icon;
        int x = -1;
    };
    const auto endIn = [&](const QImage& screen) {
        End seen{test::colourBounds(screen, screen.rect(), green, 16)};
        seen.x = seen.icon.right();
        while (seen.x + 1 < screen.width() && test::colourCount(screen, QRect(seen.x + 1, y, 1, 1), paper, 8) == 0)
            ++seen.x;
        return seen;
    };
    // Magnified to its full size in both axes. Each smoothed edge may cost the face a pixel where it is found, at
    // rest and magnified.
    const auto fullSize = [&](const QRect& icon) {
        return icon.width() >= maxSize * rest.width() - 2 && icon.height() >= maxSize * rest.height() - 2;
    };
    End resting;
    ASSERT_TRUE(waitUntil([&] {
        const QImage screen = screenNow();
        resting = endIn(screen);
        return !screen.isNull() && resting.x > rest.right() && resting.x + 1 < screen.width();
    })) << "the bar's end at rest does not show beside the terminal";
    moveTo(rest.center());
    End magnified;
    QPoint past;
    QPoint bottom;
    ASSERT_TRUE(waitUntil([&] {
        const QImage screen = screenNow();
        if (screen.isNull()) return false;
        magnified = endIn(screen);
        if (!fullSize(magnified.icon)) return false;
        // The face may still be a little short of its largest size: the bar's end moves at most twice as far as
        // the icon still grows (its own half and its neighbour's push); the click beside it goes a few pixels past
        // that.
        const int largest = int(maxSize * (rest.width() + 2));
        past = QPoint(magnified.x + 2 * std::max(0, largest - magnified.icon.width()) + 4, y);
        // Down the bar's bottom rows midway along what it stretched by, clear of its rounded corner (whose edge
        // pixels are only partly drawn), to the first row that shows what the column beside the bar does.
        const auto asBeside = [&](int x, int atY) {
            return test::colourCount(screen, QRect(x, atY, 1, 1), QColor(screen.pixel(past.x(), atY)), 8) > 0;
        };
        bottom = QPoint((resting.x + magnified.x) / 2, y);
        while (bottom.y() + 1 < screen.height() && !asBeside(bottom.x(), bottom.y() + 1))
            bottom.ry() += 1;
        return true;
    })) << "not magnified: "
        << describe(magnified.icon);
    ASSERT_GT(magnified.x, magnified.icon.right() + rest.width()) << "the bar is not drawn past the magnified icon";
    ASSERT_GT(bottom.y(), rest.bottom() + 2) << "no bar below the icon";
    ASSERT_TRUE(terminal.adjusted(4, 4, -4, -4).contains(past)) << "the terminal is at " << describe(terminal);

    // Each click with the pointer back on the icon and the icon and the bar at least as large as when read, the
    // pointer on the icon again at once after it; the ones on the bar first.
    struct Click {
        const char* where;
        QPoint point;
        bool reachesTerminal;
    };
    for (const Click& click : {Click{"on the bar's bottom edge", bottom - QPoint(0, 1), false},
                               Click{"on the bar's drawn end", QPoint(magnified.x - 1, y), false},
                               Click{"past the bar's end", past, true}}) {
        SCOPED_TRACE(std::string("the click ") + click.where + " at " + std::to_string(click.point.x()) + ", " +
                     std::to_string(click.point.y()) + ", the bar drawn to " + std::to_string(magnified.x));
        moveTo(rest.center());
        End seen;
        ASSERT_TRUE(waitUntil([&] {
            const QImage screen = screenNow();
            if (screen.isNull()) return false;
            seen = endIn(screen);
            return seen.icon.width() >= magnified.icon.width() && seen.icon.height() >= magnified.icon.height() &&
                   seen.x >= magnified.x;
        })) << "the icon is not magnified again: "
            << describe(seen.icon) << ", the bar drawn to " << seen.x;
        const std::optional<bool> reached = beside.clickReachesBeforeMarker(click.point, rest.center(), marker);
        ASSERT_TRUE(reached) << "a click in the terminal at " << marker.x() << ", " << marker.y()
                             << " did not reach it";
        EXPECT_EQ(*reached, click.reachesTerminal)
            << (click.reachesTerminal ? "the dock took it" : "it reached the terminal");
    }
}

// The pointer resting on the Trash at the dock's end grows it and the icon beside it, as it does every other tile.
TEST_F(MagnificationProgramX11Test, the_trash_at_the_dock_end_magnifies_itself_and_its_neighbour) {
    ASSERT_TRUE(session().run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), desktop.name()}));
    ASSERT_NO_FATAL_FAILURE(start({linkPin(red)}, QStringLiteral("'showProfileButton': False")));
    const QRect neighbour = settled(red);
    ASSERT_GE(neighbour.width(), 16) << "the pin does not show";
    // The Trash closes the bar, a tile's length after the pin.
    ASSERT_GT(m_bar.right() - neighbour.right(), neighbour.width()) << "no Trash after the pin";
    const QPoint trash((neighbour.right() + m_bar.right()) / 2 + neighbour.width() / 4, neighbour.center().y());
    moveTo(trash);
    QRect drawn;
    EXPECT_TRUE(drawnWider(red, neighbour, 1.15, drawn))
        << "the icon beside the Trash is drawn " << describe(drawn) << ", at rest " << describe(neighbour);
    // Grown itself: over the Trash the dock draws on above the bar, with no gap (a name pill stands clear of it).
    const int above = neighbour.height() / 3;
    int drawnAbove = 0;
    EXPECT_TRUE(waitUntil([&] {
        const QImage screen = test::grabRootWindow(session());
        drawnAbove = 0;
        while (!screen.isNull() && drawnAbove < above &&
               test::colourCount(screen, QRect(trash.x(), m_bar.top() - 1 - drawnAbove, 1, 1), desktop, 8) == 0)
            ++drawnAbove;
        return drawnAbove >= above;
    })) << "over the Trash the dock draws "
        << drawnAbove << " rows above the bar";
}

} // namespace
} // namespace quayline
