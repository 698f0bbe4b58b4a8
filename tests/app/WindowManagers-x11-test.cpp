// The built `quayline` program, started with empty preference folders as a new user's are, under window managers
// other than the openbox the other suites use, on a 1600 x 900 screen: where its dock goes beside the manager's own
// panel, and how it keeps a maximized window off the bar.

#include "QuaylineProgramRun.h"
#include "platform/x11/X11Connection.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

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
    void TearDown() override {
        if (!m_process || m_process->state() == QProcess::NotRunning) return;
        m_process->kill();
        m_process->waitForFinished(5000);
    }

    void startDock() {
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

    // The manager's own panel along the bottom is announced only through the work area: the dock rests on its
    // top edge, over no part of it.
    void restsAboveTheManagersPanel() {
        const QRect work = workArea();
        ASSERT_TRUE(work.isValid());
        ASSERT_LT(work.bottom(), 899) << "the manager shows no panel along the bottom";
        ASSERT_NO_FATAL_FAILURE(startDock());
        std::optional<WindowGeometry> dock;
        EXPECT_TRUE(waitUntil([&] {
            dock = dockWindow(session());
            return dock && dock->frame.bottom() == work.bottom();
        })) << "the dock window ends at y = "
            << (dock ? dock->frame.bottom() + 1 : -1) << ", the work area at " << work.bottom() + 1;
        EXPECT_TRUE(work.contains(dock->frame)) << "the dock window leaves the work area";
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

    // What the program's debug log says of its overlap avoidance.
    QString overlapLog() const {
        QFile file(m_folder.fileLocations().roots().runtimeDir + QStringLiteral("/VovudidaZov-Debug.log"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        return lines.filter(QStringLiteral("verlap")).join(u'\n');
    }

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

    // With overlap avoidance on, a maximized xterm ends above the dock's bar, full width; maximized again (which on
    // these managers is how the window looks) it gets back the frame it had before.
    void aMaximizedWindowEndsAboveTheBar() {
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        const QColor colour(0x20, 0xc0, 0x40);
        ASSERT_TRUE(writeDefaultProfile(
            m_folder.fileLocations().roots().configHome,
            {QJsonObject{{"url", QJsonObject{{"urlString", "https://example.org"},
                                             {"name", "Example"},
                                             {"customIconPath", solidIconFile(scratch.path(), "link", colour)}}}}},
            QStringLiteral("'avoidDockOverlap': True, 'debugModeEnabled': True")));
        const XvfbSession::StartedClient xterm = session().startClientWindow(QStringLiteral("xterm"), {});
        ASSERT_NE(xterm.window, 0u) << session().errorMessage().toStdString();
        const std::optional<QRect> before = clientFrame(xterm.window);
        ASSERT_TRUE(before);
        ASSERT_NO_FATAL_FAILURE(startDock());
        std::optional<WindowGeometry> dock;
        ASSERT_TRUE(iconOnDock(session(), colour, dock, grabFramebuffer)) << "the pinned icon does not show";
        const QRect icon = colourBounds(grabFramebuffer(session()), dock->frame, colour, 40);
        ASSERT_FALSE(icon.isEmpty());

        ASSERT_NO_FATAL_FAILURE(toggleMaximized(xterm.window));
        std::optional<QRect> now;
        // The manager's maximized frame first; the dock's resize follows.
        ASSERT_TRUE(waitUntil([&] {
            now = clientFrame(xterm.window);
            return now && now->width() >= 1500;
        }));
        const QRect maximized = *now;
        EXPECT_TRUE(waitUntil([&] {
            now = clientFrame(xterm.window);
            return now && now->width() >= 1500 && now->bottom() < icon.center().y() &&
                   now->bottom() < maximized.bottom() - 8;
        })) << "maximized, the xterm is "
            << now->width() << " x " << now->height() << " and ends at y = " << now->bottom() + 1
            << " (the manager's frame ended at " << maximized.bottom() + 1
            << "), the dock's icon spans y = " << icon.top() << " to " << icon.bottom() + 1 << "\n"
            << overlapLog().toStdString();

        // A user's next click comes after the dock has done with the window: its log's last word on it is a result.
        EXPECT_TRUE(waitUntil([&] {
            const QString last = overlapLog().section(u'\n', -1);
            return last.contains(QLatin1String("resizeOverlapResult - ")) ||
                   last.contains(QLatin1String("resizeOverlapCorrection - ")) ||
                   last.contains(QLatin1String("overlapFightStrike - "));
        }));
        ASSERT_NO_FATAL_FAILURE(toggleMaximized(xterm.window));
        EXPECT_TRUE(waitUntil([&] {
            now = clientFrame(xterm.window);
            return now && now->size() == before->size();
        })) << "un-maximized, the xterm is "
            << now->width() << " x " << now->height() << ", not " << before->width() << " x " << before->height()
            << "\n"
            << overlapLog().toStdString();
    }

    PrivatePreferencesFolder m_folder;
    PrivateSessionBus m_bus;
    std::unique_ptr<QProcess> m_process;
};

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

TEST_F(ProgramUnderIcewm, a_maximized_window_ends_above_the_bar_and_gets_its_frame_back) {
    aMaximizedWindowEndsAboveTheBar();
}

class ProgramUnderKwin : public ProgramUnderAManager {
public:
    static void SetUpTestSuite() { startUnder(Manager::kwin); }
};

TEST_F(ProgramUnderKwin, a_maximized_window_ends_above_the_bar_and_gets_its_frame_back) {
    aMaximizedWindowEndsAboveTheBar();
}

TEST_F(ProgramUnderFluxbox, a_maximized_window_ends_above_the_bar_and_gets_its_frame_back) {
    aMaximizedWindowEndsAboveTheBar();
}

} // namespace
} // namespace quayline::test
