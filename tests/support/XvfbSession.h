#pragma once

#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <sys/types.h>

namespace quayline::test {

// A private X server with a window manager, for one test suite. Xvfb picks its own display
// number (-displayfd), so suites can run side by side. The constructor returns once every
// requested helper is ready: openbox has finished starting, xcompmgr owns the compositing
// selection, trayer owns the tray selection and its panel is mapped.
class XvfbSession {
public:
    struct Options {
        int width = 1280;
        int height = 800;
        bool windowManager = true;       // the manager below
        QString windowManagerConfigFile; // an rc.xml of openbox's in place of its default one
        // The others run with a home folder of their own. kwin, mutter and xfwm4 (its compositor on) composite
        // themselves, and the session is ready once they own the compositing selection.
        enum class Manager { openbox, fluxbox, icewm, kwin, mutter, xfwm4 };
        Manager manager = Manager::openbox;
        bool managerCompositor = true; // false: xfwm4 with its compositor off (the session waits for its work area)
        // false: openbox, fluxbox, mutter and xfwm4 start without their own Alt+Tab and Alt+Shift+Tab bindings, so that
        // the dock's switcher can take those chords (openbox with its own configuration, unless one is given above).
        bool managerAltTab = true;
        bool compositor = false; // xcompmgr
        bool picom = false;      // with `compositor`: picom (its glx backend, no configuration) in place of xcompmgr
        bool tray = false;       // trayer, a panel along the top edge (it reserves a strut)
        // RandR monitors that split the one screen (`xrandr --setmonitor`), as on a split ultrawide screen: the
        // first holds the screen's output, the others none. Empty: the screen is one monitor.
        QList<QRect> monitors;
        // The screen split once the manager runs, as displays plugged in after it started are: xfwm4 keeps windows
        // inside the monitors that have an output when it starts with them, and inside the whole screen otherwise.
        bool monitorsAfterManager = false;
    };

    explicit XvfbSession(Options options);
    XvfbSession()
        : XvfbSession(Options{}) {}
    ~XvfbSession(); // ends every client and helper, then the server
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    // False when the server or a requested helper did not come up; errorMessage() says which.
    bool isRunning() const { return m_ready; }
    const QString& display() const { return m_display; } // ":N"
    // The X server's own process, for tests that end it under its clients; 0 when it did not start.
    qint64 serverProcessId() const;
    const QString& errorMessage() const { return m_error; }
    // Xvfb's own framebuffer (an XWD file), which holds the screen as it shows, composited or not.
    QString framebufferFile() const;

    // Starts an X client (xterm, xclock, …) on this display and waits until it has a visible
    // window; nothing (and errorMessage()) when it did not show one in time. Ended with the session.
    QProcess* startClient(const QString& program, const QStringList& arguments,
                          std::chrono::milliseconds timeout = helperStartTimeout);

    // A started client with its pid and visible window; all zero when it did not start.
    struct StartedClient {
        QProcess* process = nullptr;
        pid_t pid = 0;
        quint32 window = 0;
    };
    StartedClient startClientWindow(const QString& program, const QStringList& arguments,
                                    std::chrono::milliseconds timeout = helperStartTimeout);

    // xcompmgr (or picom), until it owns the compositing selection; and ended, until the selection has no owner. A test
    // that must see the stop before anything already queued runs stops it without running the event loop.
    enum class EventLoop { runs, waits };
    bool startCompositor(EventLoop loop = EventLoop::runs);
    bool stopCompositor(EventLoop loop = EventLoop::runs);

    // trayer, until it owns the tray selection and its panel shows (a session of `tray` starts it at once); and ended,
    // until the selection has no owner.
    bool startTray();
    bool stopTray();

    // Takes away the monitor made of `options.monitors[index]` (`xrandr --delmonitor`), as when a display is unplugged;
    // with `rootSize` the screen shrinks to that size too, as a laptop's does when its second display goes (its output
    // given a mode of that size). False, with errorMessage(), when xrandr refused.
    bool removeMonitor(int index, std::optional<QSize> rootSize = std::nullopt);

    // Runs a tool (xprop, xdotool, xwininfo) on this display; its output when it exits with 0.
    std::optional<QByteArray> run(const QString& program, const QStringList& arguments) const;
    // The visible top-level window of a client, by its _NET_WM_PID.
    std::optional<quint32> visibleWindowOf(qint64 pid) const;

private:
    bool startXvfb(const Options& options);
    bool splitIntoMonitors(const QList<QRect>& monitors);
    bool writeFluxboxHome(bool managerAltTab);
    bool writeXfwm4ShortcutsWithoutAltTab();
    bool writeMutterKeyBindingsWithoutAltTab(const QString& config);
    // `errorFile`: where the helper's standard error goes; nowhere by default.
    QProcess* startHelper(const QString& program, const QStringList& arguments, const QString& home = {},
                          const QString& errorFile = {});
    bool startHelperAndWait(const QString& program, const QStringList& arguments, const QString& readyWhen,
                            const std::function<bool()>& ready, const QString& home = {},
                            const QString& errorFile = {});

    QString m_display;
    QString m_error;
    bool m_ready = false;
    bool m_picom = false;
    std::vector<std::unique_ptr<QProcess>> m_processes;    // ended in reverse order
    std::unique_ptr<QTemporaryDir> m_windowManagerHome;    // where a manager but openbox writes its configuration
    std::unique_ptr<PrivateSessionBus> m_windowManagerBus; // xfwm4 reads its settings through a bus service
    QTemporaryDir m_framebufferFolder;
};

// openbox's own configuration without its Alt+Tab and Alt+Shift+Tab bindings, written as rc.xml into the folder,
// for the window switcher to take those chords; its path, or empty when it could not be written.
QString openboxConfigWithoutAltTab(const QString& folder);

} // namespace quayline::test
