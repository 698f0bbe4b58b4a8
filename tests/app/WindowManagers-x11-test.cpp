// The built `quayline` program, started with empty preference folders as a new user's are, under several window
// managers on a 1600 x 900 screen: where its dock goes beside the manager's own panel, that a maximized window keeps
// its state with overlap avoidance on, how it steps aside for a full-screen window that is also kept above, how a
// left-edge dock under a compositor closes its preview once the pointer leaves, that magnifying without a compositor
// leaves no black, that a right click reaches the dock while a slow manager has yet to shrink its window after a
// panel, that the bar takes clicks while a panel is open under a manager that frames windows, and that clicks beside
// and above the bar reach the window there under every manager.

#include "QuaylineProgramRun.h"
#include "platform/x11/X11Connection.h"
#include "support/FullScreenRequest.h"
#include "support/OutsidePreferencesEdit.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"
#include "support/X11ServerProbe.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace quayline::test {
namespace {

using Manager = XvfbSession::Options::Manager;

const QString quaylineExecutable = QStringLiteral(QUAYLINE_EXECUTABLE);

class ProgramUnderAManager : public X11Test {
protected:
    static void startUnder(Manager manager) { startSession({.width = 1600, .height = 900, .manager = manager}); }

    void SetUp() override {
        X11Test::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
    }
    // The clients a test started go with it, so that no window of one test lies under the next.
    void TearDown() override {
        for (const XvfbSession::StartedClient& client : m_clients)
            if (client.process && client.process->state() != QProcess::NotRunning) {
                client.process->kill();
                client.process->waitForFinished(5000);
            }
        m_clients.clear();
        if (!m_process || m_process->state() == QProcess::NotRunning) return;
        m_process->kill();
        m_process->waitForFinished(5000);
    }

    XvfbSession::StartedClient startXterm(const QColor& paper) {
        const XvfbSession::StartedClient xterm =
            session().startClientWindow(QStringLiteral("xterm"), {QStringLiteral("-bg"), paper.name()});
        m_clients.push_back(xterm);
        return xterm;
    }

    void startDock() {
        ASSERT_TRUE(writeFinishedOnboardingUnlessWritten(m_folder.fileLocations().roots().configHome));
        m_process = std::make_unique<QProcess>();
        m_process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        m_process->setStandardOutputFile(QProcess::nullDevice());
        m_process->start(quaylineExecutable, {});
        ASSERT_TRUE(m_process->waitForStarted(int(helperStartTimeout.count())));
        ASSERT_TRUE(waitUntil([&] { return dockWindow(session()).has_value(); }, helperStartTimeout))
            << "no dock window";
    }

    // The current desktop's work area as the window manager wrote it (top-left origin).
    QRect workArea() const {
        const auto out =
            session().run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
        const auto match = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
                               .match(out ? QString::fromLatin1(*out) : QString());
        if (!match.hasMatch()) return {};
        return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                     match.captured(4).toInt());
    }

    // Two links on the dock: a right click on the first opens its panel, and one on the second while that panel is
    // open opens the second's, drawn. While a panel is open the dock's window covers the screen and takes every
    // click; a frame the manager keeps around it must take them too, or the click passes through to the desktop.
    // `clickFirst` makes the first right click (a manager of the test's own holds its resizes around it).
    void rightClickOnAnotherIconWhileAPanelIsOpen(const std::function<void(quint32 dock, QPoint icon)>& clickFirst) {
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        const QColor first(0x20, 0xc0, 0x40);
        const QColor second(0x20, 0x60, 0xe0);
        const auto link = [&](const char* name, const QColor& colour) {
            return QJsonObject{{"url", QJsonObject{{"urlString", QStringLiteral("https://example.org/") + name},
                                                   {"name", name},
                                                   {"customIconPath", solidIconFile(scratch.path(), name, colour)}}}};
        };
        ASSERT_TRUE(writeDefaultProfile(m_folder.fileLocations().roots().configHome,
                                        {link("first", first), link("second", second)}));
        ASSERT_NO_FATAL_FAILURE(startDock());
        std::optional<WindowGeometry> dock;
        const std::optional<QPoint> one = iconOnDock(session(), first, dock, grabFramebuffer);
        const std::optional<QPoint> two = iconOnDock(session(), second, dock, grabFramebuffer);
        ASSERT_TRUE(one && two) << "the pinned icons do not show";
        const QRect resting = dock->frame;
        const QImage withoutPanel = grabFramebuffer(session());
        // The panel that stands over this icon, nearer to it than to the other.
        const auto panelOver = [&](QPoint icon, QPoint other) -> std::optional<QRect> {
            for (const quint32 window : windowsOfQuayline(session(), true))
                if (const auto frame = geometryOf(session(), window);
                    window != dock->window && frame && frame->frame.width() >= 40 && frame->frame.height() >= 40 &&
                    frame->frame.bottom() < icon.y() &&
                    std::abs(frame->frame.center().x() - icon.x()) < std::abs(frame->frame.center().x() - other.x()))
                    return frame->frame;
            return std::nullopt;
        };
        const auto dockHeight = [&] {
            const auto now = geometryOf(session(), dock->window);
            return now ? now->frame.height() : 0;
        };
        ASSERT_NO_FATAL_FAILURE(clickFirst(dock->window, *one));
        ASSERT_TRUE(waitUntil([&] { return panelOver(*one, *two).has_value(); })) << "no panel on a right click";
        ASSERT_TRUE(waitUntil([&] { return dockHeight() > resting.height(); })) << "the dock's window does not grow";

        ASSERT_TRUE(clickAt(session(), *two, 3));
        std::optional<QRect> panel;
        EXPECT_TRUE(waitUntil([&] { return (panel = panelOver(*two, *one)).has_value(); }))
            << "a right click on the other icon while a panel was open opened nothing";
        if (!panel) return;
        // Drawn, not only mapped: most of its pixels differ from the screen before any panel.
        const QRect inside = panel->adjusted(8, 8, -8, -8);
        int changed = 0;
        EXPECT_TRUE(waitUntil([&] {
            changed = differingPixels(withoutPanel.copy(inside), grabFramebuffer(session()).copy(inside));
            return changed > inside.width() * inside.height() / 2;
        })) << changed << " of the panel's " << inside.width() * inside.height() << " pixels drawn";
    }

    // The manager's own panel along the bottom is announced only through the work area: the dock rests on its
    // top edge, over no part of it.
    // The dock on `monitor` (the whole 1600 x 900 screen by default) ends where the work area does.
    void restsAboveTheManagersPanel(const QRect& monitor = QRect(0, 0, 1600, 900)) {
        const QRect work = workArea();
        ASSERT_TRUE(work.isValid());
        ASSERT_LT(work.bottom(), 899) << "the manager shows no panel along the bottom";
        const QImage plain = grabFramebuffer(session());
        ASSERT_FALSE(plain.isNull());
        ASSERT_NO_FATAL_FAILURE(startDock());
        std::optional<WindowGeometry> dock;
        EXPECT_TRUE(waitUntil([&] {
            dock = dockWindow(session(), true, monitor);
            return dock && dock->frame.bottom() == work.bottom();
        })) << "the dock window ends at y = "
            << (dock ? dock->frame.bottom() + 1 : -1) << ", the work area at " << work.bottom() + 1;
        ASSERT_TRUE(dock) << "the dock window can't be read";
        EXPECT_TRUE(work.contains(dock->frame)) << "the dock window leaves the work area";
        // The panel still shows beneath the dock: its top edge is as it was before the dock started (what the panel
        // holds changes, its clock and task buttons).
        const QRect panel(dock->frame.left(), work.bottom() + 1, dock->frame.width(), 1);
        int changed = -1;
        EXPECT_TRUE(waitUntil(
            [&] {
                changed = differingPixels(plain.copy(panel), grabFramebuffer(session()).copy(panel));
                return changed == 0;
            },
            helperStartTimeout))
            << changed << " of the panel's pixels under the dock changed";
    }

    // The client window's frame on the root, as xwininfo reads it (xdotool's position is off by the frame under
    // some managers).
    std::optional<QRect> clientFrame(quint32 window) const {
        const auto out = session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
        if (!out) return std::nullopt;
        const QString text = QString::fromLatin1(*out);
        const auto value = [&](const char* label) {
            const auto match = QRegularExpression(QLatin1String(label) + QStringLiteral(":\\s+(-?\\d+)")).match(text);
            return match.hasMatch() ? std::optional(match.captured(1).toInt()) : std::nullopt;
        };
        const auto x = value("Absolute upper-left X"), y = value("Absolute upper-left Y"), w = value("Width"),
                   h = value("Height");
        if (!x || !y || !w || !h) return std::nullopt;
        return QRect(*x, *y, *w, *h);
    }

    // How many rows along the screen's bottom the dock's band asks the manager to keep, 0 while it asks for none.
    int reservedRowsAtTheBottom() const {
        const auto windows =
            session().run(QStringLiteral("xdotool"),
                          {QStringLiteral("search"), QStringLiteral("--classname"), QStringLiteral("^reserved-band$")});
        if (!windows) return 0;
        for (const QByteArray& line : windows->split('\n')) {
            if (line.trimmed().isEmpty()) continue;
            const auto strut =
                session().run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::fromLatin1(line.trimmed()),
                                                        QStringLiteral("_NET_WM_STRUT_PARTIAL")});
            // left, right, top, bottom, then the spans.
            const auto match = QRegularExpression(QStringLiteral("= \\d+, \\d+, \\d+, (\\d+)"))
                                   .match(strut ? QString::fromLatin1(*strut) : QString());
            if (match.hasMatch()) return match.captured(1).toInt();
        }
        return 0;
    }

    QString debugLog() const { return QString::fromUtf8(m_folder.debugLog()); }
    // What the program's debug log says of its overlap avoidance.
    QString overlapLog() const { return debugLog().split(u'\n').filter(QStringLiteral("verlap")).join(u'\n'); }

    // The maximize button of a title bar: the manager's toggle, both ways at once.
    static void toggleMaximized(quint32 window) {
        platform::x11::X11Connection x;
        ASSERT_TRUE(x.isValid());
        constexpr uint32_t toggle = 2;
        constexpr uint32_t sourceApplication = 1;
        x.sendRootMessage(window, x.atom("_NET_WM_STATE"),
                          {toggle, x.atom("_NET_WM_STATE_MAXIMIZED_VERT"), x.atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
                           sourceApplication, 0});
        x.sync();
    }

    QByteArray stateOf(quint32 window) const {
        return session()
            .run(QStringLiteral("xprop"),
                 {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")})
            .value_or(QByteArray());
    }

    static std::string describe(const std::optional<QRect>& frame) {
        if (!frame) return "unreadable";
        return std::to_string(frame->width()) + " x " + std::to_string(frame->height()) + " at (" +
               std::to_string(frame->x()) + ", " + std::to_string(frame->y()) +
               "), ending at y = " + std::to_string(frame->bottom() + 1);
    }

    // The default profile with one link, its icon a square of `colour` in `folder`.
    bool writeOneLink(const QString& folder, const QColor& colour, const QString& more = {}) {
        return writeDefaultProfile(
            m_folder.fileLocations().roots().configHome,
            {QJsonObject{{"url", QJsonObject{{"urlString", "https://example.org"},
                                             {"name", "Example"},
                                             {"customIconPath", solidIconFile(folder, "link", colour)}}}}},
            more);
    }

    // With overlap avoidance on, a maximized xterm stays maximized: the dock looks at it and leaves it (the manager
    // would take a resize for an un-maximize, and the window would keep the fitted size). Un-maximized, it gets back
    // the frame it had before.
    void aMaximizedWindowKeepsItsState() {
        // The dock's check follows the window's settle: seconds on a loaded machine.
        constexpr std::chrono::milliseconds overlapTimeout(30000);
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        const QColor colour(0x20, 0xc0, 0x40);
        const QColor paper(0xd0, 0x40, 0x90);
        ASSERT_TRUE(
            writeOneLink(scratch.path(), colour, QStringLiteral("'avoidDockOverlap': True, 'debugModeEnabled': True")));
        const XvfbSession::StartedClient xterm = startXterm(paper);
        ASSERT_NE(xterm.window, 0u) << session().errorMessage().toStdString();
        ASSERT_NO_FATAL_FAILURE(startDock());
        std::optional<WindowGeometry> dock;
        ASSERT_TRUE(iconOnDock(session(), colour, dock, grabFramebuffer)) << "the pinned icon does not show";
        // The manager fits a maximized window to the work area it has then: one without the dock's band yet would
        // be fitted again once the band comes.
        int band = 0;
        QRect work;
        ASSERT_TRUE(waitUntil(
            [&] {
                band = reservedRowsAtTheBottom();
                work = workArea();
                return band > 0 && work.isValid() && work.bottom() < 900 - band;
            },
            overlapTimeout))
            << "the work area ends at y = " << work.bottom() + 1 << ", the dock's band keeps " << band << " rows";

        // Read once the manager has placed it.
        const std::optional<QRect> before = clientFrame(xterm.window);
        ASSERT_TRUE(before);
        const auto maximizedState = [&] {
            const QByteArray state = stateOf(xterm.window);
            return state.contains("_NET_WM_STATE_MAXIMIZED_VERT") && state.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
        };
        const auto resizes = [&] { return overlapLog().count(QLatin1String("resizeOverlap - ")); };
        const int resizesBefore = resizes();

        ASSERT_NO_FATAL_FAILURE(toggleMaximized(xterm.window));
        std::optional<QRect> now;
        ASSERT_TRUE(waitUntil(
            [&] {
                now = clientFrame(xterm.window);
                return now && now->width() >= 1500 && maximizedState();
            },
            overlapTimeout))
            << "never maximized: " << describe(now) << "; " << stateOf(xterm.window).toStdString();
        const QRect maximized = *now;
        ASSERT_TRUE(
            waitUntil([&] { return overlapLog().contains(QLatin1String("overlapMaximizedSkip - ")); }, overlapTimeout))
            << "the dock never looked at the maximized window\n"
            << overlapLog().toStdString();
        // Whatever the dock did with its look is done once its queue has run: the window is as the manager left it.
        EXPECT_TRUE(maximizedState()) << stateOf(xterm.window).toStdString() << "\n" << overlapLog().toStdString();
        // As large as the manager made it (give or take a text row, which some managers settle on afterwards).
        now = clientFrame(xterm.window);
        EXPECT_TRUE(now && now->width() == maximized.width() && now->height() >= maximized.height() - 16)
            << describe(now) << ", maximized " << describe(maximized);
        EXPECT_EQ(resizes(), resizesBefore) << overlapLog().toStdString();

        ASSERT_NO_FATAL_FAILURE(toggleMaximized(xterm.window));
        // Its size exactly, and where it was up to a border's width (icewm puts a frame asked at x to x minus its
        // left border).
        EXPECT_TRUE(waitUntil(
            [&] {
                now = clientFrame(xterm.window);
                return now && now->size() == before->size() && std::abs(now->x() - before->x()) <= 8 &&
                       std::abs(now->y() - before->y()) <= 8 && !maximizedState();
            },
            overlapTimeout))
            << "un-maximized, the xterm is " << describe(now) << ", not " << describe(before) << "; "
            << stateOf(xterm.window).toStdString() << "\n"
            << overlapLog().toStdString();
    }

    // An xterm along the bottom of the screen, under the dock's window (one over the whole screen would count as
    // full screen, and the dock would step aside), whose shell keeps what the terminal reads, raw, in `file`: with
    // mouse reports on, each button press the xterm gets arrives there as ESC [ M and three bytes.
    XvfbSession::StartedClient startPressRecordingXterm(const QColor& paper, const QString& file,
                                                        const QString& geometry = QStringLiteral("266x46+0-0")) {
        const XvfbSession::StartedClient xterm = session().startClientWindow(
            QStringLiteral("xterm"),
            {QStringLiteral("-bg"), paper.name(), QStringLiteral("-geometry"), geometry, QStringLiteral("-e"),
             QStringLiteral("sh"), QStringLiteral("-c"),
             QStringLiteral("stty raw -echo; printf '\\033[?1000h'; exec cat > \"$0\""), file});
        m_clients.push_back(xterm);
        return xterm;
    }
    static int pressesIn(const QString& file) {
        QFile recorded(file);
        if (!recorded.open(QIODevice::ReadOnly)) return 0;
        const QByteArray bytes = recorded.readAll();
        int presses = 0;
        for (qsizetype at = bytes.indexOf("\033[M"); at >= 0 && at + 6 <= bytes.size();
             at = bytes.indexOf("\033[M", at + 6))
            if (((uchar(bytes[at + 3]) - 32) & 3) != 3) ++presses; // 3: a release
        return presses;
    }

    // One pinned link on the dock and an xterm under the whole dock window: clicks beside the bar, left and right at
    // its middle row, and above it, where magnified icons show, reach the xterm; a right click on the icon is the
    // dock's. The dock's window spans the screen's width and rises above the bar, and a frame a manager kept around
    // it would take what its input shape lets through.
    void clicksBesideAndAboveTheBarReachTheWindowThere() {
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        const QColor colour(0x20, 0xc0, 0x40);
        const QColor paper(0x30, 0x90, 0xc0);
        ASSERT_TRUE(writeOneLink(scratch.path(), colour));
        const QString file = scratch.filePath(QStringLiteral("presses"));
        const XvfbSession::StartedClient xterm = startPressRecordingXterm(paper, file);
        ASSERT_NE(xterm.window, 0u) << session().errorMessage().toStdString();
        ASSERT_NO_FATAL_FAILURE(startDock());
        std::optional<WindowGeometry> dock;
        const std::optional<QPoint> icon = iconOnDock(session(), colour, dock, grabFramebuffer);
        ASSERT_TRUE(icon) << "the pinned icon does not show";
        // The bar along the icon's row: where the xterm's plain paper no longer shows, even through glass. Read once
        // the screen has settled: while a compositor fades the dock in, its glass is still close to the paper and
        // the bar looks narrower than it is.
        int left = icon->x(), right = icon->x();
        std::optional<std::pair<int, int>> span;
        int screenWidth = 0;
        // The whole screen alike in two looks as well: one row of pixels near the paper's colour can stay alike
        // while a busy compositor is still fading the glass in.
        QImage lastScreen;
        const bool settled = waitUntil([&] {
            const QImage screen = grabFramebuffer(session());
            const bool screenSteady = screen == lastScreen;
            lastScreen = screen;
            screenWidth = screen.width();
            const auto differs = [&](const QColor& seen, const QColor& from, int by) {
                return std::abs(seen.red() - from.red()) + std::abs(seen.green() - from.green()) +
                           std::abs(seen.blue() - from.blue()) >
                       by;
            };
            const auto covered = [&](int x) { return differs(screen.pixelColor(x, icon->y()), paper, 12); };
            left = icon->x();
            right = icon->x();
            while (left > 0 && covered(left - 1))
                --left;
            while (right < screen.width() - 1 && covered(right + 1))
                ++right;
            const std::optional<std::pair<int, int>> previous = span;
            span = std::pair(left, right);
            // The bar's glass fades in under icons drawn at full strength at once, and a dock or compositor slow to
            // draw its next frame holds the first one, glass unseen, for many looks: the glass must show beside the
            // icon as well.
            const QRect drawnIcon = colourBounds(screen, dock->frame, colour, 12);
            const bool glassShows = left < drawnIcon.left() - 8 && right > drawnIcon.right() + 8;
            // The icon drawn at full strength (its centre may be a badge's: count its colour instead), and the bar
            // the same two looks in a row.
            return colourCount(screen, dock->frame, colour, 12) >= 16 * 16 && glassShows && previous == span &&
                   screenSteady;
        });
        ASSERT_TRUE(settled) << "the dock does not settle: the bar spans " << left << ".." << right;
        ASSERT_GT(left, 100) << "the bar reaches the screen's left edge";
        ASSERT_LT(right, screenWidth - 100) << "the bar reaches the screen's right edge";
        const int above = dock->frame.top() + 10;
        ASSERT_LT(above, icon->y() - 40) << "the dock's window does not rise above its bar";
        const QList<QPoint> points{
            {left - 60, icon->y()}, {right + 60, icon->y()}, {icon->x(), above}, {left - 60, above}};
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                                  {QStringLiteral("mousemove"), QStringLiteral("800"), QStringLiteral("100")}));
        for (const QPoint& point : points) {
            // Where the manager has placed it by now.
            std::optional<QRect> terminal;
            ASSERT_TRUE(waitUntil([&] {
                terminal = clientFrame(xterm.window);
                return terminal && terminal->contains(point);
            })) << "the xterm does not reach "
                << point.x() << "," << point.y() << ": " << describe(terminal);
            const int before = pressesIn(file);
            ASSERT_TRUE(clickAt(session(), point));
            EXPECT_TRUE(waitUntil([&] { return pressesIn(file) > before; }, std::chrono::seconds(10)))
                << "a click at " << point.x() << "," << point.y() << " did not reach the xterm (the bar spans " << left
                << ".." << right << ", the dock's window starts at y = " << dock->frame.top() << ")";
        }

        // The dock's own click: a right click on the icon opens its panel, and the xterm gets nothing.
        const int before = pressesIn(file);
        ASSERT_TRUE(clickAt(session(), *icon, 3));
        const auto panel = [&] {
            for (const quint32 window : windowsOfQuayline(session(), true))
                if (const auto frame = geometryOf(session(), window);
                    window != dock->window && frame && frame->frame.width() >= 40 && frame->frame.bottom() < icon->y())
                    return true;
            return false;
        };
        EXPECT_TRUE(waitUntil(panel)) << "no panel on a right click on the icon";
        EXPECT_EQ(pressesIn(file), before) << "the icon's right click reached the xterm";
    }

    // A window made "above" and then full screen, as a pager or wmctrl asks: the dock steps aside (nothing of it
    // left over the window, an edge window of its own along the bottom), and resting the pointer on the bottom edge
    // brings it over the window. fluxbox drops the above state of a window it makes full screen: there the window
    // is made full screen first.
    enum class Order { aboveFirst, fullScreenFirst };
    void stepsAsideForAnAboveWindowMadeFullScreen(Order order) {
        const QColor paper(0xd0, 0x40, 0x90);
        const XvfbSession::StartedClient xterm = startXterm(paper);
        ASSERT_NE(xterm.window, 0u) << session().errorMessage().toStdString();
        ASSERT_NO_FATAL_FAILURE(startDock());
        std::optional<WindowGeometry> dock = dockWindow(session());
        ASSERT_TRUE(dock);
        // The bar's middle row, near the bottom of the dock window.
        const int row = dock->frame.bottom() - 20;
        const QRect barRow(dock->frame.center().x() - 100, row, 200, 1);
        const auto covered = [&] { return colourCount(grabFramebuffer(session()), barRow, paper, 40); };
        ASSERT_TRUE(waitUntil([&] { return covered() == 0; }, helperStartTimeout)) << "the bar does not show";

        platform::x11::X11Connection x;
        ASSERT_TRUE(x.isValid());
        const auto request = [&](const char* state) {
            requestWindowState(x, xterm.window, state, true);
            return waitUntil([&] { return stateOf(xterm.window).contains(state); }, helperStartTimeout);
        };
        if (order == Order::aboveFirst) {
            ASSERT_TRUE(request("_NET_WM_STATE_ABOVE"));
            ASSERT_TRUE(request("_NET_WM_STATE_FULLSCREEN"));
        } else {
            ASSERT_TRUE(request("_NET_WM_STATE_FULLSCREEN"));
            ASSERT_TRUE(request("_NET_WM_STATE_ABOVE"));
        }
        ASSERT_TRUE(waitUntil(
            [&] {
                const QByteArray state = stateOf(xterm.window);
                return state.contains("_NET_WM_STATE_FULLSCREEN") && state.contains("_NET_WM_STATE_ABOVE");
            },
            helperStartTimeout))
            << stateOf(xterm.window).toStdString();
        EXPECT_TRUE(waitUntil([&] { return covered() == barRow.width(); }, helperStartTimeout))
            << "the bar still shows over the full-screen window";
        const auto edgeWindow = [&]() -> std::optional<WindowGeometry> {
            for (const quint32 window : windowsOfQuayline(session(), true))
                if (const auto geometry = geometryOf(session(), window);
                    geometry && geometry->frame.height() <= 8 && geometry->frame.top() >= 890)
                    return geometry;
            return std::nullopt;
        };
        EXPECT_TRUE(waitUntil([&] { return edgeWindow().has_value(); }, helperStartTimeout)) << "no edge window";

        ASSERT_TRUE(
            session().run(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(barRow.center().x()), QStringLiteral("899")}));
        EXPECT_TRUE(waitUntil([&] { return covered() == 0; }, helperStartTimeout))
            << "resting at the edge, the pointer does not bring the dock over the full-screen window";
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                                  {QStringLiteral("mousemove"), QStringLiteral("800"), QStringLiteral("300")}));
    }

    // A left-edge dock with window previews: resting on a running terminal's icon opens its preview; moving the
    // pointer away to the middle of the screen closes it, and the dock's window goes back to its resting frame.
    // (While a panel is open the dock's window covers the visible frame, and the bar learned of the pointer leaving
    // only from the window moving under it, which on the left edge it never does.)
    void aLeftEdgePreviewClosesOnceThePointerLeaves() {
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        const QColor icon(255, 0, 0);
        const QString applications = m_folder.fileLocations().roots().dataHome + QStringLiteral("/applications");
        ASSERT_TRUE(QDir().mkpath(applications));
        QFile entry(applications + QStringLiteral("/org.example.EdgeTerm.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Term\nExec=xterm -class EdgeTerm\n"
                                   "StartupWMClass=EdgeTerm\nIcon=%1\n")
                        .arg(solidIconFile(scratch.path(), "term", icon))
                        .toUtf8());
        entry.close();
        ASSERT_TRUE(writeDefaultProfile(
            m_folder.fileLocations().roots().configHome,
            {QJsonObject{{"app", QJsonObject{{"bundleIdentifier", "org.example.EdgeTerm"}, {"name", "Term"}}}}},
            QStringLiteral("'dockPosition': '\"left\"', 'enableWindowPreviews': True, 'hoverToActivate': True")));
        const XvfbSession::StartedClient xterm = session().startClientWindow(
            QStringLiteral("xterm"), {QStringLiteral("-class"), QStringLiteral("EdgeTerm"), QStringLiteral("-geometry"),
                                      QStringLiteral("40x12+700+60")});
        m_clients.push_back(xterm);
        ASSERT_NE(xterm.window, 0u) << session().errorMessage().toStdString();
        ASSERT_NO_FATAL_FAILURE(startDock());
        std::optional<WindowGeometry> dock;
        const std::optional<QPoint> at = iconOnDock(session(), icon, dock, grabFramebuffer);
        ASSERT_TRUE(at) << "the terminal's icon is not on the dock";
        const QRect resting = dock->frame;
        ASSERT_LT(resting.width(), 400) << "not a left-edge dock";
        // The preview: a window of the program's beside the icon, the dock's own excepted.
        const auto preview = [&]() -> std::optional<WindowGeometry> {
            for (const quint32 window : windowsOfQuayline(session(), true))
                if (const auto geometry = geometryOf(session(), window);
                    geometry && window != dock->window && geometry->frame.width() >= 100 &&
                    geometry->frame.height() >= 100 && geometry->frame.left() > at->x())
                    return geometry;
            return std::nullopt;
        };
        const auto move = [&](QPoint to) {
            return session()
                .run(QStringLiteral("xdotool"),
                     {QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())})
                .has_value();
        };
        ASSERT_TRUE(move(*at));
        ASSERT_TRUE(waitUntil([&] { return preview().has_value(); }, helperStartTimeout)) << "no preview opened";
        ASSERT_TRUE(move(QPoint(800, 450)));
        EXPECT_TRUE(waitUntil([&] { return !preview().has_value(); }, helperStartTimeout))
            << "the preview stays open with the pointer away from the dock";
        std::optional<WindowGeometry> now;
        EXPECT_TRUE(waitUntil(
            [&] {
                now = geometryOf(session(), dock->window);
                return now && now->frame == resting;
            },
            helperStartTimeout))
            << "the dock's window stays " << (now ? now->frame.width() : -1) << " px wide";
    }

    // Without a compositing manager the dock's window is cut to the bar, the name pill and the icons magnified past
    // it, and what the cut takes in shows what the window last held there unless it is painted: a sweep along the
    // icons with the pointer leaves no pixel black over the bar that was not black before the dock started.
    void aMagnifyingSweepLeavesNoBlackOnTheBar() {
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        const QList<QColor> colours{QColor(0xe0, 0x20, 0x20), QColor(0x20, 0xc0, 0x40), QColor(0x20, 0x60, 0xe0)};
        QJsonArray pinned;
        for (qsizetype i = 0; i < colours.size(); ++i)
            pinned.append(QJsonObject{
                {"url", QJsonObject{{"urlString", QStringLiteral("https://example.org/%1").arg(i)},
                                    {"name", QStringLiteral("Example %1").arg(i)},
                                    {"customIconPath", solidIconFile(scratch.path(), QStringLiteral("link%1").arg(i),
                                                                     colours[i])}}}});
        ASSERT_TRUE(writeDefaultProfile(m_folder.fileLocations().roots().configHome, pinned));
        const QImage plain = grabFramebuffer(session());
        ASSERT_FALSE(plain.isNull());
        ASSERT_NO_FATAL_FAILURE(startDock());
        std::optional<WindowGeometry> dock;
        const std::optional<QPoint> first = iconOnDock(session(), colours.front(), dock, grabFramebuffer);
        const std::optional<QPoint> last = iconOnDock(session(), colours.back(), dock, grabFramebuffer);
        ASSERT_TRUE(first && last) << "the pinned icons do not show";
        // The bar's ends along the icons' row, as far as the dock changed the screen (gaps between icons included).
        const QImage withDock = grabFramebuffer(session());
        const auto changed = [&](int x) {
            const QColor a = plain.pixelColor(x, first->y()), b = withDock.pixelColor(x, first->y());
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 30;
        };
        const auto end = [&](int from, int step) {
            int x = from, reached = from;
            for (int gap = 0; x >= 0 && x < plain.width() && gap < 30; x += step)
                if (changed(x))
                    reached = x, gap = 0;
                else
                    ++gap;
            return reached;
        };
        const QRect bar(QPoint(end(first->x(), -1) - 40, dock->frame.top()),
                        QPoint(end(last->x(), 1) + 40, dock->frame.bottom()));
        const auto isBlack = [](const QColor& c) { return std::max({c.red(), c.green(), c.blue()}) <= 8; };
        // Xvfb draws the pointer into its framebuffer: its square is left out.
        const auto blackOverTheBar = [&](const QImage& screen, const QPoint& pointer) {
            int count = 0;
            for (int y = bar.top(); y <= bar.bottom(); ++y)
                for (int x = std::max(bar.left(), 0); x <= std::min(bar.right(), screen.width() - 1); ++x)
                    if (!QRect(pointer - QPoint(4, 4), QSize(40, 40)).contains(x, y) &&
                        isBlack(screen.pixelColor(x, y)) && !isBlack(plain.pixelColor(x, y)))
                        ++count;
            return count;
        };
        // An icon's size on screen: its pixels over the bar and the room above it where magnified icons grow.
        const QRect grown(QPoint(bar.left(), std::max(0, bar.top() - 200)), bar.bottomRight());
        const auto areaOf = [&](const QImage& screen, const QColor& colour) {
            int count = 0;
            for (int y = grown.top(); y <= grown.bottom(); ++y)
                for (int x = std::max(grown.left(), 0); x <= std::min(grown.right(), screen.width() - 1); ++x) {
                    const QColor c = screen.pixelColor(x, y);
                    if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                            std::abs(c.blue() - colour.blue()) <
                        60)
                        ++count;
                }
            return count;
        };
        // The sweep stops on each icon until it is magnified: with nothing magnified no black could show.
        QMap<int, qsizetype> iconAt;
        for (qsizetype i = 0; i < colours.size(); ++i) {
            const auto centre = iconOnDock(session(), colours[i], dock, grabFramebuffer);
            ASSERT_TRUE(centre) << "icon " << i << " does not show";
            iconAt.insert(centre->x(), i);
        }
        QList<int> steps = iconAt.keys();
        for (int x = first->x() - 40; x <= last->x() + 40; x += 8)
            steps.append(x);
        std::sort(steps.begin(), steps.end());
        steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
        int worst = 0;
        QPoint worstAt;
        QList<qsizetype> grew;
        for (const int x : std::as_const(steps)) {
            const QPoint pointer(x, first->y());
            ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x),
                                                                 QString::number(pointer.y())}));
            QImage screen;
            if (const auto icon = iconAt.constFind(x); icon != iconAt.cend()) {
                const int resting = areaOf(withDock, colours[*icon]);
                if (waitUntil(
                        [&] {
                            screen = grabFramebuffer(session());
                            return !screen.isNull() && areaOf(screen, colours[*icon]) > resting * 5 / 4;
                        },
                        std::chrono::seconds(20)))
                    grew.append(*icon);
            } else {
                screen = grabFramebuffer(session());
            }
            ASSERT_FALSE(screen.isNull());
            if (const int count = blackOverTheBar(screen, pointer); count > worst) worst = count, worstAt = pointer;
        }
        EXPECT_EQ(grew.size(), colours.size()) << "only " << grew.size() << " of the icons grew under the pointer";
        EXPECT_EQ(blackOverTheBar(withDock, QPoint(-100, -100)), 0) << "black over the bar at rest";
        EXPECT_EQ(worst, 0) << worst << " black pixels over the bar with the pointer at (" << worstAt.x() << ", "
                            << worstAt.y() << ")";
    }

    PrivatePreferencesFolder m_folder;
    PrivateSessionBus m_bus;
    std::unique_ptr<QProcess> m_process;
    std::vector<XvfbSession::StartedClient> m_clients;
};

// True when no client holds the keyboard: a grab of it succeeds (and is let go at once).
bool keyboardIsFree() {
    platform::x11::X11Connection x;
    if (!x.isValid()) return false;
    auto* reply = xcb_grab_keyboard_reply(x.connection(),
                                          xcb_grab_keyboard(x.connection(), 0, x.rootWindow(), XCB_CURRENT_TIME,
                                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                          nullptr);
    const bool free = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    if (free) xcb_ungrab_keyboard(x.connection(), XCB_CURRENT_TIME);
    x.sync();
    return free;
}

class ProgramUnderOpenbox : public ProgramUnderAManager {
public:
    static void SetUpTestSuite() { startUnder(Manager::openbox); }
};

TEST_F(ProgramUnderOpenbox, the_dock_steps_aside_for_a_window_made_above_then_full_screen_and_the_edge_brings_it_back) {
    stepsAsideForAnAboveWindowMadeFullScreen(Order::aboveFirst);
}

// fluxbox's toolbar along the bottom.
class ProgramUnderFluxbox : public ProgramUnderAManager {
public:
    static void SetUpTestSuite() { startUnder(Manager::fluxbox); }
};

TEST_F(ProgramUnderFluxbox, the_dock_rests_above_the_toolbar) {
    restsAboveTheManagersPanel();
}

// icewm's taskbar along the bottom.
class ProgramUnderIcewm : public ProgramUnderAManager {
public:
    static void SetUpTestSuite() { startUnder(Manager::icewm); }
};

TEST_F(ProgramUnderIcewm, the_dock_rests_above_the_taskbar) {
    restsAboveTheManagersPanel();
}

TEST_F(ProgramUnderIcewm, a_maximized_window_keeps_its_state_and_gets_its_frame_back) {
    aMaximizedWindowKeepsItsState();
}

// With a second monitor, 800 x 600 to the right, the work area spans both: its bottom edge is the panel's on the first.
class TwoMonitorPanel : public ProgramUnderAManager, public ::testing::WithParamInterface<Manager> {
public:
    static void SetUpTestSuite() {}

protected:
    void SetUp() override {
        endSession();
        startSession({.width = 2400,
                      .height = 900,
                      .manager = GetParam(),
                      .monitors = {QRect(0, 0, 1600, 900), QRect(1600, 0, 800, 600)}});
        ProgramUnderAManager::SetUp();
    }
    void TearDown() override {
        ProgramUnderAManager::TearDown();
        endSession();
    }
};

TEST_P(TwoMonitorPanel, the_dock_on_the_first_monitor_rests_above_the_managers_panel) {
    restsAboveTheManagersPanel();
}

INSTANTIATE_TEST_SUITE_P(Managers, TwoMonitorPanel, ::testing::Values(Manager::fluxbox, Manager::icewm),
                         [](const auto& info) {
                             return std::string(info.param == Manager::fluxbox ? "fluxbox" : "icewm");
                         });

// A new user's first launch, again and again: icewm leaves a dialog unfocused when it maps before its window is
// active. The permissions sheet must be the active window once it shows, and keys typed then reach it (Escape
// closes it, which finishes onboarding).
class FirstLaunchUnderIcewm : public ProgramUnderIcewm, public ::testing::WithParamInterface<int> {};

TEST_P(FirstLaunchUnderIcewm, the_permissions_sheet_takes_the_focus_when_it_maps) {
    const QString configHome = m_folder.fileLocations().roots().configHome;
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->start(quaylineExecutable, {});
    ASSERT_TRUE(m_process->waitForStarted(int(helperStartTimeout.count())));
    std::optional<quint32> sheet;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const quint32 shown : windowsOfQuayline(session(), true))
                if (windowNameOf(session(), shown) == QLatin1String("Permissions")) sheet = shown;
            return sheet.has_value();
        },
        helperStartTimeout))
        << "no permissions sheet";
    const auto activeWindow = [&]() -> quint32 {
        const auto out = session().run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
        return out ? out->trimmed().toUInt() : 0;
    };
    quint32 active = 0;
    EXPECT_TRUE(waitUntil([&] { return (active = activeWindow()) == *sheet; }, helperStartTimeout))
        << "the active window is 0x" << std::hex << active << ", the sheet 0x" << *sheet << " ("
        << windowNameOf(session(), active).toStdString() << " is active)";
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(waitUntil([&] {
        return storedPreference(configHome, QStringLiteral("hasCompletedOnboarding")) == QLatin1String("True");
    })) << "Escape did not reach the sheet";
}

INSTANTIATE_TEST_SUITE_P(FourRuns, FirstLaunchUnderIcewm, ::testing::Range(1, 5));

class ProgramUnderKwin : public ProgramUnderAManager {
public:
    static void SetUpTestSuite() { startUnder(Manager::kwin); }
};

TEST_F(ProgramUnderKwin, a_maximized_window_keeps_its_state_and_gets_its_frame_back) {
    aMaximizedWindowKeepsItsState();
}

TEST_F(ProgramUnderFluxbox, a_maximized_window_keeps_its_state_and_gets_its_frame_back) {
    aMaximizedWindowKeepsItsState();
}

TEST_F(ProgramUnderFluxbox, the_dock_steps_aside_for_a_window_made_above_then_full_screen_and_the_edge_brings_it_back) {
    stepsAsideForAnAboveWindowMadeFullScreen(Order::fullScreenFirst);
}

TEST_F(ProgramUnderFluxbox, a_magnifying_sweep_leaves_no_black_on_the_bar) {
    aMagnifyingSweepLeavesNoBlackOnTheBar();
}

// mutter takes Alt+Tab with XInput2 grabs, which stand beside the dock's: whichever grab came last gets the key. Here
// mutter switches applications with Super+Tab alone, so Alt+Tab is the dock's: its switcher opens, nothing is logged
// as held by another client, and no grab is left behind.
class ProgramUnderMutter : public ProgramUnderAManager {
public:
    static void SetUpTestSuite() {
        startSession({.width = 1600, .height = 900, .manager = Manager::mutter, .managerAltTab = false});
    }
};

// mutter rewrites the states of an override-redirect window as it takes it in, without ABOVE: the dock puts its own
// back. A window clicked, raised and focused over the bar stays beneath it.
TEST_F(ProgramUnderMutter, the_dock_reports_itself_above_and_stays_over_a_window_raised_over_the_bar) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QColor colour(0x20, 0xc0, 0x40);
    ASSERT_TRUE(writeDefaultProfile(
        m_folder.fileLocations().roots().configHome,
        {QJsonObject{{"url", QJsonObject{{"urlString", QStringLiteral("https://example.org/")},
                                         {"name", QStringLiteral("Example")},
                                         {"customIconPath", solidIconFile(scratch.path(), "link", colour)}}}}}));
    ASSERT_NO_FATAL_FAILURE(startDock());
    std::optional<WindowGeometry> dock;
    const std::optional<QPoint> icon = iconOnDock(session(), colour, dock, grabFramebuffer);
    ASSERT_TRUE(icon && dock) << "the pinned icon does not show";
    const auto states = [&] {
        const auto out = session().run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(dock->window),
                                                                 QStringLiteral("_NET_WM_STATE")});
        return out ? QString::fromLatin1(*out) : QString();
    };
    const QStringList wanted{"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                             "_NET_WM_STATE_SKIP_PAGER"};
    const auto whole = [&] {
        const QString text = states();
        return std::all_of(wanted.begin(), wanted.end(), [&](const QString& state) { return text.contains(state); });
    };
    EXPECT_TRUE(waitUntil(whole)) << states().toStdString();

    // An xterm across the screen's bottom, its top above the dock's window, clicked there: mutter raises it.
    const XvfbSession::StartedClient xterm = session().startClientWindow(
        QStringLiteral("xterm"), {QStringLiteral("-bg"), QStringLiteral("#3050d0"), QStringLiteral("-geometry"),
                                  QStringLiteral("266x24+0-0")});
    m_clients.push_back(xterm);
    ASSERT_NE(xterm.window, 0u) << session().errorMessage().toStdString();
    const auto xtermFrame = clientFrame(xterm.window);
    ASSERT_TRUE(xtermFrame && xtermFrame->top() < dock->frame.top() - 10 && xtermFrame->contains(*icon))
        << "the xterm does not cover the bar";
    ASSERT_TRUE(clickAt(session(), QPoint(dock->frame.center().x(), xtermFrame->top() + 5)));
    const auto active = [&] {
        const auto out =
            session().run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
        return out && QString::fromLatin1(*out).contains(QStringLiteral("0x%1").arg(xterm.window, 0, 16));
    };
    ASSERT_TRUE(waitUntil(active)) << "the clicked xterm was not made active";
    // The icon shows over the xterm's paper for a few frames in a row after the raise, and the states stay.
    int shown = 0;
    EXPECT_TRUE(waitUntil([&] {
        const QImage screen = grabFramebuffer(session());
        const QColor pixel = screen.pixelColor(*icon);
        shown = std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                            std::abs(pixel.blue() - colour.blue()) <
                        60
                    ? shown + 1
                    : 0;
        return shown >= 3;
    })) << "the raised xterm covers the dock's icon";
    EXPECT_TRUE(whole()) << states().toStdString();
}

TEST_F(ProgramUnderMutter, without_its_alt_tab_alt_tab_opens_the_docks_switcher_and_leaves_no_grab) {
    ASSERT_TRUE(writePreferences(m_folder.fileLocations().roots().configHome,
                                 QStringLiteral("{'hasCompletedOnboarding': True, 'debugModeEnabled': True, "
                                                "'enableAltTabWindowSwitcher': True}")));
    ASSERT_NE(startXterm(QColor(0x30, 0x90, 0x90)).window, 0u) << session().errorMessage().toStdString();
    ASSERT_NO_FATAL_FAILURE(startDock());
    const auto dock = dockWindow(session());
    ASSERT_TRUE(dock);
    const auto switcher = [&] {
        for (const quint32 window : windowsOfQuayline(session(), true))
            if (const auto panel = geometryOf(session(), window);
                window != dock->window && panel && panel->frame.width() >= 200 && panel->frame.height() >= 100 &&
                panel->frame.bottom() < dock->frame.top())
                return true;
        return false;
    };
    const auto refusals = [&] {
        return debugLog().count(QRegularExpression(
            QStringLiteral("shortcut held by another client - chord=Alt\\+\\S+ keyCode=48\\b")));
    };
    const auto xdotool = [&](const QStringList& arguments) {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    };
    constexpr quint32 tabKeysym = 0xff09;
    constexpr quint16 altModifier = 0x8; // Mod1
    const bool grabbed = holdModifierUntilGrabbed(session(), QStringLiteral("alt"), tabKeysym, altModifier);
    const bool sent = grabbed && xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
    const bool shown = sent && waitUntil(switcher);
    xdotool({QStringLiteral("keyup"), QStringLiteral("alt")});
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(grabbed) << "the dock did not grab Alt+Tab once Alt was down";
    EXPECT_TRUE(shown) << "no switcher after one Alt+Tab";
    EXPECT_TRUE(waitUntil(keyboardIsFree)) << "a keyboard grab stays";
    EXPECT_EQ(refusals(), 0) << debugLog().toStdString();
}

// A compositing manager: the dock's window is translucent and unshaped, so the pointer leaving the bar stays in it
// while it covers the visible frame.
class ProgramUnderOpenboxWithACompositor : public ProgramUnderAManager {
public:
    static void SetUpTestSuite() {
        startSession({.width = 1600, .height = 900, .manager = Manager::openbox, .compositor = true});
    }
};

TEST_F(ProgramUnderOpenboxWithACompositor, a_left_edge_docks_preview_closes_once_the_pointer_leaves) {
    aLeftEdgePreviewClosesOnceThePointerLeaves();
}

// A window manager of the test's own, answering on a thread of its own: it takes the root's redirect and hands each
// event to handle().
class OwnWindowManager {
public:
    virtual ~OwnWindowManager() {
        stop();
        xcb_disconnect(m_connection);
    }
    bool isRunning() const { return m_running; }

protected:
    explicit OwnWindowManager(const QString& display)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {
        if (!xcb_connection_has_error(m_connection))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    // Called last in the subclass's constructor, once handle() can run; fails while another manager runs.
    void start() {
        if (xcb_connection_has_error(m_connection)) return;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            m_connection, xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask));
        m_running = error == nullptr;
        std::free(error);
        if (m_running) m_thread = std::thread([this] { run(); });
    }
    // Called first in the subclass's destructor, before what handle() reads goes.
    void stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    virtual void handle(const xcb_generic_event_t& event) = 0;

    // The values a configure request gives for these of its bits, in the order of the bits.
    static std::vector<uint32_t> askedValues(const xcb_configure_request_event_t& e, uint16_t bits) {
        const std::pair<uint16_t, uint32_t> fields[] = {
            {XCB_CONFIG_WINDOW_X, uint32_t(e.x)},           {XCB_CONFIG_WINDOW_Y, uint32_t(e.y)},
            {XCB_CONFIG_WINDOW_WIDTH, e.width},             {XCB_CONFIG_WINDOW_HEIGHT, e.height},
            {XCB_CONFIG_WINDOW_BORDER_WIDTH, e.border_width}, {XCB_CONFIG_WINDOW_SIBLING, e.sibling},
            {XCB_CONFIG_WINDOW_STACK_MODE, e.stack_mode}};
        std::vector<uint32_t> values;
        for (const auto& [bit, value] : fields)
            if (bits & bit) values.push_back(value);
        return values;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;

private:
    void run() {
        const int fd = xcb_get_file_descriptor(m_connection);
        while (!m_stop) {
            pollfd readable{fd, POLLIN, 0};
            ::poll(&readable, 1, 50);
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                handle(*event);
                std::free(event);
            }
            xcb_flush(m_connection);
            if (xcb_connection_has_error(m_connection)) return;
        }
    }

    bool m_running = false;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// A window manager that takes its time: it maps what asks to be mapped and makes the moves and resizes that clients
// ask of it, but while held it keeps them until it is let go, as a busy compositing manager does for a moment.
class SlowWindowManager : public OwnWindowManager {
public:
    explicit SlowWindowManager(const QString& display)
        : OwnWindowManager(display) {
        start();
    }
    ~SlowWindowManager() override {
        release();
        stop();
    }

    void hold() { m_holding = true; }
    // Makes the moves kept meanwhile, in the order asked.
    void release() {
        std::lock_guard lock(m_mutex);
        m_holding = false;
        for (const Request& request : m_held)
            apply(request);
        m_held.clear();
        xcb_flush(m_connection);
    }
    bool holdsARequestOf(quint32 window) const {
        std::lock_guard lock(m_mutex);
        return std::any_of(m_held.cbegin(), m_held.cend(), [&](const Request& r) { return r.window == window; });
    }

private:
    struct Request {
        xcb_window_t window;
        uint16_t mask;
        std::vector<uint32_t> values;
    };

    void apply(const Request& request) {
        xcb_configure_window(m_connection, request.window, request.mask, request.values.data());
    }

    void handle(const xcb_generic_event_t& event) override {
        switch (event.response_type & 0x7f) {
        case XCB_MAP_REQUEST:
            xcb_map_window(m_connection, reinterpret_cast<const xcb_map_request_event_t&>(event).window);
            return;
        case XCB_CONFIGURE_REQUEST: {
            const auto& e = reinterpret_cast<const xcb_configure_request_event_t&>(event);
            Request request{e.window, e.value_mask, askedValues(e, e.value_mask)};
            std::lock_guard lock(m_mutex);
            if (m_holding)
                m_held.push_back(std::move(request));
            else
                apply(request);
            return;
        }
        default:
            return;
        }
    }

    std::atomic<bool> m_holding = false;
    mutable std::mutex m_mutex;
    std::vector<Request> m_held;
};

// The program under a window manager of the test's own, started for each test.
template <typename OwnManager>
class ProgramUnderOwnManager : public ProgramUnderAManager {
public:
    static void SetUpTestSuite() { startSession({.width = 1600, .height = 900, .windowManager = false}); }

protected:
    void SetUp() override {
        ProgramUnderAManager::SetUp();
        if (HasFatalFailure()) return;
        m_manager = std::make_unique<OwnManager>(session().display());
        ASSERT_TRUE(m_manager->isRunning()) << "another window manager runs, or the server lacks what it needs";
    }
    void TearDown() override {
        ProgramUnderAManager::TearDown();
        m_manager.reset();
    }

    std::unique_ptr<OwnManager> m_manager;
};

using ProgramUnderASlowManager = ProgramUnderOwnManager<SlowWindowManager>;

// While a panel is open the dock's window covers the screen; once it closes the window goes back to the bar. The
// window is never the manager's (a frame would take the clicks its shape lets through), so a busy manager holds
// nothing of it, and a right click on an icon meanwhile opens the icon's panel as any other does.
TEST_F(ProgramUnderASlowManager, a_right_click_while_the_manager_is_busy_opens_the_panel_and_the_window_never_waits) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QColor colour(0x20, 0xc0, 0x40);
    ASSERT_TRUE(writeDefaultProfile(
        m_folder.fileLocations().roots().configHome,
        {QJsonObject{{"url", QJsonObject{{"urlString", "https://example.org"},
                                         {"name", "Example"},
                                         {"customIconPath", solidIconFile(scratch.path(), "link", colour)}}}}}));
    ASSERT_NO_FATAL_FAILURE(startDock());
    std::optional<WindowGeometry> dock;
    const std::optional<QPoint> icon = iconOnDock(session(), colour, dock, grabFramebuffer);
    ASSERT_TRUE(icon) << "the pinned icon does not show";
    const QRect resting = dock->frame;
    const auto panel = [&] {
        for (const quint32 window : windowsOfQuayline(session(), true))
            if (const auto frame = geometryOf(session(), window);
                window != dock->window && frame && frame->frame.width() >= 40 && frame->frame.height() >= 40 &&
                frame->frame.bottom() < icon->y())
                return true;
        return false;
    };
    const auto dockFrame = [&] {
        const auto now = geometryOf(session(), dock->window);
        return now ? now->frame : QRect();
    };
    ASSERT_TRUE(clickAt(session(), *icon, 3));
    ASSERT_TRUE(waitUntil(panel)) << "no panel on a right click";
    ASSERT_TRUE(waitUntil([&] { return dockFrame().height() > resting.height(); })) << "the dock's window does not grow";

    m_manager->hold();
    ASSERT_TRUE(clickAt(session(), QPoint(800, 300)));
    ASSERT_TRUE(waitUntil([&] { return !panel() && dockFrame() == resting; }))
        << "the panel does not close, or the dock's window does not go back to the bar while the manager is busy";
    EXPECT_FALSE(m_manager->holdsARequestOf(dock->window));
    ASSERT_TRUE(clickAt(session(), *icon, 3));
    EXPECT_TRUE(waitUntil([&] { return panel() && dockFrame().height() > resting.height(); }))
        << "a right click on the icon opened nothing";
    m_manager->release();
}

// A reparenting window manager in the way of xfwm4: each client goes into a frame window of the manager's own, moves
// and resizes are made on the frame and the client together, and whenever the client changes a shape the frame takes
// a copy of it at once, so that the frame passes the pointer through where the client does (a client without an
// input shape has its size of that moment copied). While held, it keeps the moves and resizes asked of it until it
// is let go, as a busy manager does for a moment. A cleared bounding shape is copied the same way, which under a
// compositor would cut the grown frame too; the session has none, and there the dock sets its window's shape itself.
class FramingWindowManager : public OwnWindowManager {
public:
    explicit FramingWindowManager(const QString& display)
        : OwnWindowManager(display) {
        if (xcb_connection_has_error(m_connection)) return;
        const xcb_query_extension_reply_t* shape = xcb_get_extension_data(m_connection, &xcb_shape_id);
        if (!shape || !shape->present) return;
        m_shapeEvent = shape->first_event + XCB_SHAPE_NOTIFY;
        start();
    }
    ~FramingWindowManager() override {
        release();
        stop();
    }
    // The frame that holds this client; none while it is not framed.
    quint32 frameOf(quint32 client) const {
        std::lock_guard lock(m_mutex);
        return m_frames.value(client);
    }

    void hold() {
        std::lock_guard lock(m_mutex);
        m_holding = true;
    }
    // Makes the moves and resizes kept meanwhile, in the order asked, before any asked after.
    void release() {
        std::lock_guard lock(m_mutex);
        m_holding = false;
        for (const xcb_configure_request_event_t& request : m_held)
            configure(request, m_frames.value(request.window));
        m_held.clear();
        xcb_flush(m_connection);
    }
    // Whether a move or resize of this client waits, and whether its frame took a copy of its input shape since the
    // hold began.
    bool holdsARequestOf(quint32 client) const {
        std::lock_guard lock(m_mutex);
        return std::any_of(m_held.cbegin(), m_held.cend(), [&](const auto& r) { return r.window == client; });
    }

private:
    void frame(xcb_window_t client) {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, client), nullptr), &std::free);
        if (!geometry) return;
        const xcb_window_t frame = xcb_generate_id(m_connection);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, frame, m_root, geometry->x, geometry->y,
                          geometry->width, geometry->height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_EVENT_MASK, &mask);
        xcb_shape_select_input(m_connection, client, 1);
        xcb_reparent_window(m_connection, client, frame, 0, 0);
        copyShape(client, frame, XCB_SHAPE_SK_BOUNDING);
        copyShape(client, frame, XCB_SHAPE_SK_INPUT);
        xcb_map_window(m_connection, client);
        xcb_map_window(m_connection, frame);
        std::lock_guard lock(m_mutex);
        m_frames.insert(client, frame);
    }

    void copyShape(xcb_window_t client, xcb_window_t frame, xcb_shape_kind_t kind) {
        xcb_shape_combine(m_connection, XCB_SHAPE_SO_SET, kind, kind, frame, 0, 0, client);
    }

    void configure(const xcb_configure_request_event_t& e, xcb_window_t frame) {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> now(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, frame), nullptr), &std::free);
        if (!now) return;
        const int16_t x = e.value_mask & XCB_CONFIG_WINDOW_X ? e.x : now->x;
        const int16_t y = e.value_mask & XCB_CONFIG_WINDOW_Y ? e.y : now->y;
        const uint16_t width = e.value_mask & XCB_CONFIG_WINDOW_WIDTH ? e.width : now->width;
        const uint16_t height = e.value_mask & XCB_CONFIG_WINDOW_HEIGHT ? e.height : now->height;
        const uint32_t placed[] = {uint32_t(x), uint32_t(y), width, height};
        xcb_configure_window(m_connection, frame,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             placed);
        const uint32_t size[] = {width, height};
        xcb_configure_window(m_connection, e.window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        // The client's place on the root, as a reparenting manager tells it.
        xcb_configure_notify_event_t told{};
        told.response_type = XCB_CONFIGURE_NOTIFY;
        told.event = e.window;
        told.window = e.window;
        told.x = x;
        told.y = y;
        told.width = width;
        told.height = height;
        xcb_send_event(m_connection, 0, e.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&told));
    }

    void handle(const xcb_generic_event_t& event) override {
        const uint8_t type = event.response_type & 0x7f;
        if (type == m_shapeEvent) {
            const auto& e = reinterpret_cast<const xcb_shape_notify_event_t&>(event);
            if (const xcb_window_t frame = frameOf(e.affected_window)) {
                copyShape(e.affected_window, frame, xcb_shape_kind_t(e.shape_kind));
            }
            return;
        }
        switch (type) {
        case XCB_MAP_REQUEST: {
            const xcb_window_t client = reinterpret_cast<const xcb_map_request_event_t&>(event).window;
            if (const xcb_window_t frame = frameOf(client)) {
                xcb_map_window(m_connection, client);
                xcb_map_window(m_connection, frame);
            } else {
                this->frame(client);
            }
            return;
        }
        case XCB_CONFIGURE_REQUEST: {
            const auto& e = reinterpret_cast<const xcb_configure_request_event_t&>(event);
            {
                std::lock_guard lock(m_mutex);
                if (const xcb_window_t frame = m_frames.value(e.window)) {
                    if (m_holding)
                        m_held.push_back(e);
                    else
                        configure(e, frame);
                    return;
                }
            }
            const uint16_t mask = e.value_mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                                  XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_BORDER_WIDTH);
            const std::vector<uint32_t> values = askedValues(e, mask);
            xcb_configure_window(m_connection, e.window, mask, values.data());
            return;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
            if (const xcb_window_t frame = frameOf(e.window)) xcb_unmap_window(m_connection, frame);
            return;
        }
        default:
            return;
        }
    }

    uint8_t m_shapeEvent = 0;
    mutable std::mutex m_mutex;
    QMap<quint32, quint32> m_frames;
    bool m_holding = false;
    std::vector<xcb_configure_request_event_t> m_held;
};

using ProgramUnderAFramingManager = ProgramUnderOwnManager<FramingWindowManager>;

// A manager that frames every client it gets, held while the window grows for the panel: the dock's window is
// never its client, so no frame of it takes the clicks and no grow waits for it.
TEST_F(ProgramUnderAFramingManager, a_right_click_on_another_icon_while_a_panel_is_open_opens_that_icons_panel) {
    rightClickOnAnotherIconWhileAPanelIsOpen([&](quint32 dock, QPoint icon) {
        EXPECT_EQ(m_manager->frameOf(dock), 0u) << "the dock's window is framed";
        m_manager->hold();
        ASSERT_TRUE(clickAt(session(), icon, 3));
        EXPECT_FALSE(m_manager->holdsARequestOf(dock));
        m_manager->release();
    });
}

// xfwm4 frames its clients and copies their input shapes to the frames; the dock's window is not among them.
class ProgramUnderXfwm4WithItsCompositor : public ProgramUnderAManager {
public:
    static void SetUpTestSuite() { startUnder(Manager::xfwm4); }
};

TEST_F(ProgramUnderXfwm4WithItsCompositor, a_right_click_on_another_icon_while_a_panel_is_open_opens_that_icons_panel) {
    // At rest xfwm4 copies a framed window's input shape after the resize, so a framed dock lost only the odd click
    // here: the frame is what takes them, and the dock's window must be the root's child, left alone.
    rightClickOnAnotherIconWhileAPanelIsOpen([&](quint32 dock, QPoint icon) {
        EXPECT_EQ(X11ServerProbe(session().display()).topLevelOf(dock), dock) << "xfwm4 framed the dock's window";
        ASSERT_TRUE(clickAt(session(), icon, 3));
    });
}

// Clicks beside and above the bar, under each manager: composited by the manager itself or by a compositor beside
// it, and not composited.
TEST_F(ProgramUnderOpenboxWithACompositor, clicks_beside_and_above_the_bar_reach_the_window_there) {
    clicksBesideAndAboveTheBarReachTheWindowThere();
}

TEST_F(ProgramUnderXfwm4WithItsCompositor, clicks_beside_and_above_the_bar_reach_the_window_there) {
    clicksBesideAndAboveTheBarReachTheWindowThere();
}

class ProgramUnderFluxboxWithPicom : public ProgramUnderAManager {
public:
    static void SetUpTestSuite() {
        startSession({.width = 1600, .height = 900, .manager = Manager::fluxbox, .compositor = true, .picom = true});
    }
};

TEST_F(ProgramUnderFluxboxWithPicom, clicks_beside_and_above_the_bar_reach_the_window_there) {
    clicksBesideAndAboveTheBarReachTheWindowThere();
}

TEST_F(ProgramUnderIcewm, clicks_beside_and_above_the_bar_reach_the_window_there) {
    clicksBesideAndAboveTheBarReachTheWindowThere();
}

TEST_F(ProgramUnderKwin, clicks_beside_and_above_the_bar_reach_the_window_there) {
    clicksBesideAndAboveTheBarReachTheWindowThere();
}

TEST_F(ProgramUnderMutter, clicks_beside_and_above_the_bar_reach_the_window_there) {
    clicksBesideAndAboveTheBarReachTheWindowThere();
}

TEST_F(ProgramUnderMutter, a_maximized_window_keeps_its_state_and_gets_its_frame_back) {
    aMaximizedWindowKeepsItsState();
}

TEST_F(ProgramUnderOpenbox, a_maximized_window_keeps_its_state_and_gets_its_frame_back) {
    aMaximizedWindowKeepsItsState();
}

TEST_F(ProgramUnderXfwm4WithItsCompositor, a_maximized_window_keeps_its_state_and_gets_its_frame_back) {
    aMaximizedWindowKeepsItsState();
}

// The program under each manager in turn, a session per case: ctest runs every case in a process of its own, and a run
// of the whole binary starts a manager once for its cases in a row.
struct ManagerCase {
    const char* name;
    Manager manager;
};

std::string managerCaseName(const ::testing::TestParamInfo<ManagerCase>& info) {
    return info.param.name;
}

class ProgramUnderEachManager : public ProgramUnderAManager, public ::testing::WithParamInterface<ManagerCase> {
public:
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {
        s_manager.reset();
        endSession();
    }

protected:
    void SetUp() override {
        if (s_manager != GetParam().manager) {
            endSession();
            startUnder(GetParam().manager);
            s_manager = GetParam().manager;
        }
        ProgramUnderAManager::SetUp();
    }

    // The dock over an xterm of `paper`, its one pinned link's icon in `colour`; false when either does not show.
    bool startDockOverAnXterm(const QString& folder, const QColor& colour, const QColor& paper,
                              const QString& more = {}) {
        if (!writeOneLink(folder, colour, more)) return false;
        m_xterm = startXterm(paper);
        if (m_xterm.window == 0) return false;
        startDock();
        if (HasFatalFailure()) return false;
        std::optional<WindowGeometry> dock;
        if (!iconOnDock(session(), colour, dock, grabFramebuffer)) return false;
        m_resting = iconPixels(colour);
        return m_resting > 0;
    }
    int iconPixels(const QColor& colour) const {
        const QImage screen = grabFramebuffer(session());
        return colourCount(screen, screen.rect(), colour, 12);
    }
    bool dockShows(const QColor& colour) const { return iconPixels(colour) >= m_resting * 3 / 4; }
    bool isMaximized() const {
        const QByteArray state = stateOf(m_xterm.window);
        return state.contains("_NET_WM_STATE_MAXIMIZED_VERT") && state.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
    }
    // The manager's own maximize, both ways: true once the state and the frame agree.
    bool setMaximized(bool on) {
        toggleMaximized(m_xterm.window);
        return waitUntil([&] {
            const std::optional<QRect> frame = clientFrame(m_xterm.window);
            return isMaximized() == on && frame && (frame->width() >= 1500) == on;
        });
    }
    bool setFullScreen(bool on) {
        platform::x11::X11Connection x;
        if (!x.isValid()) return false;
        requestFullScreen(x, m_xterm.window, on);
        return waitUntil([&] { return stateOf(m_xterm.window).contains("_NET_WM_STATE_FULLSCREEN") == on; });
    }

    XvfbSession::StartedClient m_xterm;
    int m_resting = 0;

private:
    static inline std::optional<Manager> s_manager;
};

const auto presenceManagers =
    ::testing::Values(ManagerCase{"openbox", Manager::openbox}, ManagerCase{"xfwm4", Manager::xfwm4},
                      ManagerCase{"mutter", Manager::mutter});

// A maximized window is as large as the display where no panel keeps it smaller: the dock stays over it. Full screen
// moves the dock aside, and back to maximized it shows again; un-maximized nothing changes.
class MaximizedWindowPresence : public ProgramUnderEachManager {};

TEST_P(MaximizedWindowPresence, the_dock_stays_over_a_maximized_window_and_steps_aside_for_full_screen) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QColor colour(0x20, 0xc0, 0x40);
    ASSERT_TRUE(startDockOverAnXterm(scratch.path(), colour, QColor(0xd0, 0x40, 0x90)))
        << "the dock does not show: " << session().errorMessage().toStdString();
    ASSERT_TRUE(setMaximized(true)) << stateOf(m_xterm.window).toStdString();
    ASSERT_TRUE(setFullScreen(true)) << stateOf(m_xterm.window).toStdString();
    EXPECT_TRUE(waitUntil([&] { return iconPixels(colour) == 0; })) << "the dock stays over a full-screen window";
    ASSERT_TRUE(setFullScreen(false)) << stateOf(m_xterm.window).toStdString();
    ASSERT_TRUE(isMaximized()) << stateOf(m_xterm.window).toStdString();
    EXPECT_TRUE(waitUntil([&] { return dockShows(colour); }))
        << "the dock stays aside for a maximized window: " << iconPixels(colour) << " of " << m_resting << " pixels";
    ASSERT_TRUE(setMaximized(false)) << stateOf(m_xterm.window).toStdString();
    EXPECT_TRUE(waitUntil([&] { return dockShows(colour); }));
}

TEST_P(MaximizedWindowPresence, with_maximized_windows_counted_the_dock_steps_aside_while_one_is_maximized) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QColor colour(0x20, 0xc0, 0x40);
    ASSERT_TRUE(startDockOverAnXterm(scratch.path(), colour, QColor(0xd0, 0x40, 0x90),
                                     QStringLiteral("'hideInFullscreenMaximizedWindows': True")))
        << "the dock does not show: " << session().errorMessage().toStdString();
    ASSERT_TRUE(setMaximized(true)) << stateOf(m_xterm.window).toStdString();
    EXPECT_TRUE(waitUntil([&] { return iconPixels(colour) == 0; })) << "the dock stays over a maximized window";
    ASSERT_TRUE(setMaximized(false)) << stateOf(m_xterm.window).toStdString();
    EXPECT_TRUE(waitUntil([&] { return dockShows(colour); })) << "the dock does not come back once un-maximized";
}

INSTANTIATE_TEST_SUITE_P(Managers, MaximizedWindowPresence, presenceManagers, managerCaseName);

// With overlap avoidance on, the desktop keeps other windows out of the bar's resting band: the work area ends at the
// bar's top, and so does a maximized window, whose clicks above the bar still reach it. Switched off, the work area is
// whole again.
class ReservedDockBand : public ProgramUnderEachManager {};

TEST_P(ReservedDockBand, with_overlap_avoidance_the_work_area_and_a_maximized_window_end_at_the_bars_top) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QColor colour(0x20, 0xc0, 0x40);
    const QColor paper(0x30, 0x90, 0xc0);
    // kwin writes no work area: there the maximized window alone tells.
    const QRect whole = workArea();
    const bool written = whole.isValid();
    ASSERT_TRUE(
        writeOneLink(scratch.path(), colour, QStringLiteral("'avoidDockOverlap': True, 'debugModeEnabled': True")));
    const QString file = scratch.filePath(QStringLiteral("presses"));
    // Narrower than the screen, or kwin takes it for maximized across already and the toggle takes that away. At the
    // top, clear of the bar's band, so that the dock has nothing to fit and writes nothing to it: a fit's write that
    // reached the window just after the toggle would race it (fluxbox carries out a move sent to a maximized window,
    // and leaves it maximized where the plain one was).
    m_xterm = startPressRecordingXterm(paper, file, QStringLiteral("120x30+0+0"));
    ASSERT_NE(m_xterm.window, 0u) << session().errorMessage().toStdString();
    ASSERT_NO_FATAL_FAILURE(startDock());
    std::optional<WindowGeometry> dock;
    const std::optional<QPoint> icon = iconOnDock(session(), colour, dock, grabFramebuffer);
    ASSERT_TRUE(icon) << "the pinned icon does not show";
    QRect reserved;
    if (written) {
        EXPECT_TRUE(waitUntil([&] {
            reserved = workArea();
            return reserved.isValid() && reserved.bottom() < whole.bottom() - 30;
        })) << "the work area stays "
            << describe(reserved);
        EXPECT_LT(whole.bottom() - reserved.bottom(), 120) << "more than the bar's band: " << describe(reserved);
        EXPECT_EQ(reserved.top(), whole.top());
        EXPECT_EQ(reserved.width(), whole.width());
    }

    ASSERT_TRUE(setMaximized(true)) << stateOf(m_xterm.window).toStdString();
    // The bar's top: in the icon's column, the first row above the icon where the terminal's paper shows again.
    const auto barTop = [&] {
        const QImage screen = grabFramebuffer(session());
        int y = icon->y();
        while (y > 0 && colourCount(screen, QRect(icon->x(), y - 1, 1, 1), paper, 12) == 0)
            --y;
        return y;
    };
    std::optional<QRect> maximized;
    int top = 0;
    EXPECT_TRUE(waitUntil([&] {
        maximized = clientFrame(m_xterm.window);
        top = barTop();
        return maximized && (!written || std::abs(top - (reserved.bottom() + 1)) <= 3) && maximized->bottom() < top &&
               maximized->bottom() >= top - 20;
    })) << "the bar's top at y = "
        << top << ", the work area " << describe(reserved) << ", the maximized xterm " << describe(maximized) << "\n"
        << overlapLog().toStdString();
    std::cout << "[ figures  ] " << GetParam().name << ": work area " << describe(whole) << " -> " << describe(reserved)
              << "; maximized xterm " << describe(maximized) << "; bar's top at y = " << top << std::endl;

    // Over the maximized window, above the bar, where magnified icons show: the click is the window's.
    const QPoint above(icon->x(), top - 10);
    const int before = pressesIn(file);
    ASSERT_TRUE(clickAt(session(), above));
    EXPECT_TRUE(waitUntil([&] { return pressesIn(file) > before; }, std::chrono::seconds(10)))
        << "a click at " << above.x() << "," << above.y() << " did not reach the maximized xterm";

    QString error;
    const QString preferences = preferencesFile(m_folder.fileLocations().roots().configHome);
    if (written) {
        // Stepped aside for full screen, and hidden, the bar keeps no band; back, it keeps it again.
        QRect now;
        ASSERT_TRUE(setFullScreen(true)) << stateOf(m_xterm.window).toStdString();
        EXPECT_TRUE(waitUntil([&] { return (now = workArea()) == whole; }))
            << "beside a full-screen window the work area stays " << describe(now);
        ASSERT_TRUE(setFullScreen(false)) << stateOf(m_xterm.window).toStdString();
        // Some managers leave full screen for the size before it, not maximized.
        if (!isMaximized()) ASSERT_TRUE(setMaximized(true)) << stateOf(m_xterm.window).toStdString();
        EXPECT_TRUE(waitUntil([&] { return (now = workArea()) == reserved; }))
            << "out of full screen the work area stays " << describe(now) << ", not " << describe(reserved);
        ASSERT_TRUE(editPreferencesOutside(preferences, QStringLiteral("prefs['enableAutoHide'] = True"), {}, &error))
            << error.toStdString();
        EXPECT_TRUE(waitUntil([&] { return (now = workArea()) == whole; }))
            << "with auto-hide on the work area stays " << describe(now);
        ASSERT_TRUE(editPreferencesOutside(preferences, QStringLiteral("prefs['enableAutoHide'] = False"), {}, &error))
            << error.toStdString();
        EXPECT_TRUE(waitUntil([&] { return (now = workArea()) == reserved; }))
            << "with auto-hide off again the work area stays " << describe(now) << ", not " << describe(reserved);
    }

    ASSERT_TRUE(editPreferencesOutside(preferences, QStringLiteral("prefs['avoidDockOverlap'] = False"), {}, &error))
        << error.toStdString();
    // The maximized window takes the band back.
    std::optional<QRect> grown;
    EXPECT_TRUE(waitUntil([&] {
        grown = clientFrame(m_xterm.window);
        return grown && grown->bottom() > top + 30;
    })) << "switched off, the maximized xterm stays "
        << describe(grown);
    if (!written) return;
    QRect now;
    EXPECT_TRUE(waitUntil([&] { return (now = workArea()) == whole; }))
        << "the work area stays " << describe(now) << ", not " << describe(whole);
}

INSTANTIATE_TEST_SUITE_P(Managers, ReservedDockBand,
                         ::testing::Values(ManagerCase{"openbox", Manager::openbox},
                                           ManagerCase{"xfwm4", Manager::xfwm4},
                                           ManagerCase{"fluxbox", Manager::fluxbox}, ManagerCase{"kwin", Manager::kwin},
                                           ManagerCase{"mutter", Manager::mutter}),
                         managerCaseName);

} // namespace
} // namespace quayline::test
