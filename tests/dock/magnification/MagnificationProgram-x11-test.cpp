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

#include <chrono>
#include <optional>
#include <sstream>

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
// there gets a click made just past the drawn bar's end, at once after one on the bar's drawn edge, which the dock
// takes, while the icon is still drawn magnified.
TEST_F(MagnificationProgramCompositedX11Test, a_click_beside_the_magnified_end_reaches_the_window_there) {
    // The terminal's own tile would end the bar instead.
    ASSERT_NO_FATAL_FAILURE(
        start({linkPin(red), linkPin(green)},
              QStringLiteral("'showProfileButton': False, 'showDockEndTrash': False, 'showRunningApps': False, "
                             "'enableMagnification': True, 'magnificationScale': 3.0")));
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
    // Magnified to three times its size; the background stretches with it on the same frame, so where the dock
    // stops drawing is read off that picture (the last pixels before the terminal's paper): at the bar's height,
    // and in the bar's bottom rows under the icon's tile, a little inside the end (above the terminal's frame).
    moveTo(rest.center());
    QRect drawn;
    int end = -1;
    QPoint bottom;
    ASSERT_TRUE(waitUntil([&] {
        const QImage screen = screenNow();
        if (screen.isNull()) return false;
        drawn = test::colourBounds(screen, screen.rect(), green, 16);
        if (drawn.width() < 3 * rest.width()) return false;
        const auto paperAt = [&](int x, int atY) {
            return test::colourCount(screen, QRect(x, atY, 1, 1), paper, 8) > 0;
        };
        end = drawn.right();
        while (end + 1 < screen.width() && !paperAt(end + 1, y))
            ++end;
        bottom = QPoint(end - rest.width(), y);
        while (bottom.y() < terminal.bottom() && !paperAt(bottom.x(), bottom.y() + 1))
            bottom.ry() += 1;
        return true;
    })) << "not magnified: "
        << describe(drawn);
    ASSERT_GT(end, drawn.right() + rest.width()) << "the bar is not drawn past the magnified icon";
    ASSERT_GT(bottom.y(), rest.bottom() + 2) << "no bar below the icon";
    // On the drawn pixels of the bar's edges, and past its end by a little more than the icon may still grow, far
    // within the whole overflow of the magnified icons.
    const QList<QPoint> onBar{QPoint(bottom.x(), bottom.y() - 1), QPoint(end - 1, y)};
    const QPoint past(end + 5, y);
    ASSERT_TRUE(terminal.adjusted(4, 4, -4, -4).contains(past)) << "the terminal is at " << describe(terminal);
    const int before = beside.presses();
    QStringList clicks;
    for (const QPoint& point : onBar + QList<QPoint>{past})
        clicks << QStringLiteral("mousemove") << QString::number(point.x()) << QString::number(point.y())
               << QStringLiteral("click") << QStringLiteral("--delay") << QStringLiteral("0") << QStringLiteral("1");
    session().run(QStringLiteral("xdotool"), clicks << QStringLiteral("mousemove") << QStringLiteral("640")
                                                    << QStringLiteral("100"));
    // The terminal gets its presses in order: once the one past the end is in, those on the bar would be too.
    EXPECT_TRUE(waitUntil([&] { return beside.presses() > before; }, std::chrono::seconds(5)))
        << "the dock took the click at " << past.x() << ", " << y << ", drawn to " << end;
    EXPECT_EQ(beside.presses(), before + 1)
        << "a click on the bar's drawn edge, at " << onBar.front().x() << ", " << onBar.front().y() << " or "
        << onBar.back().x() << ", " << y << ", reached the terminal";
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
