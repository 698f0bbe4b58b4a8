#include "support/XvfbSession.h"

#include "support/EndProcess.h"
#include "support/ReportPipe.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"
#include "support/X11ServerProbe.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

namespace quayline::test {

XvfbSession::XvfbSession(Options options)
    : m_picom(options.picom) {
    if (!startXvfb(options) || (!options.monitorsAfterManager && !splitIntoMonitors(options.monitors))) return;
    // fluxbox sets _NET_WORKAREA once it manages the screen.
    const auto workAreaSet = [this] {
        const auto out = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
        return out && out->contains("=");
    };
    // openbox sets its root properties, _NET_WORKAREA among them, before it manages the screen's windows and
    // enters its event loop; a map request that comes meanwhile can be read then and left unhandled while the loop
    // sleeps, until some later event wakes it. It is ready once it answers from its loop.
    X11ServerProbe managerProbe(m_display);
    const auto openboxReady = [&] { return workAreaSet() && managerProbe.managerAnsweredFrameExtents(); };
    using Manager = Options::Manager;
    if (options.windowManager && options.manager != Manager::openbox) {
        m_windowManagerHome = std::make_unique<QTemporaryDir>();
        const X11ServerProbe probe(m_display);
        const auto composites = [&] { return probe.hasSelectionOwner("_NET_WM_CM_S0"); };
        std::optional<ScopedEnvironmentVariable> settingsHome;
        const bool started = [&] {
            switch (options.manager) {
            case Manager::fluxbox:
                if (!writeFluxboxHome(options.managerAltTab)) return false;
                return startHelperAndWait(QStringLiteral("fluxbox"), {}, QStringLiteral("fluxbox to finish starting"),
                                          workAreaSet, m_windowManagerHome->path());
            case Manager::icewm:
                return startHelperAndWait(QStringLiteral("icewm"), {}, QStringLiteral("icewm to finish starting"),
                                          workAreaSet, m_windowManagerHome->path());
            case Manager::kwin:
                return startHelperAndWait(QStringLiteral("kwin_x11"), {QStringLiteral("--replace")},
                                          QStringLiteral("kwin_x11 to own _NET_WM_CM_S0"), composites,
                                          m_windowManagerHome->path());
            case Manager::mutter: {
                // Its key bindings come from GSettings: without its Alt+Tab, a settings file of its own home says so.
                std::optional<ScopedEnvironmentVariable> config;
                std::optional<ScopedEnvironmentVariable> backend;
                if (!options.managerAltTab) {
                    const QString folder = m_windowManagerHome->filePath(QStringLiteral(".config"));
                    if (!writeMutterKeyBindingsWithoutAltTab(folder)) return false;
                    config.emplace("XDG_CONFIG_HOME", QFile::encodeName(folder));
                    backend.emplace("GSETTINGS_BACKEND", QByteArray("keyfile"));
                }
                return startHelperAndWait(
                    QStringLiteral("mutter"), {QStringLiteral("--x11"), QStringLiteral("--replace")},
                    QStringLiteral("mutter to own _NET_WM_CM_S0"), [&] { return composites() && workAreaSet(); },
                    m_windowManagerHome->path());
            }
            case Manager::xfwm4:
                // Without its settings service xfwm4 does not start; the tests' own buses come later and go first.
                // Without its Alt+Tab its settings live in the manager's own home, where its shortcuts are written
                // first.
                if (!options.managerAltTab) {
                    settingsHome.emplace("XDG_CONFIG_HOME",
                                         QFile::encodeName(m_windowManagerHome->filePath(QStringLiteral(".config"))));
                    if (!writeXfwm4ShortcutsWithoutAltTab()) return false;
                }
                m_windowManagerBus = std::make_unique<PrivateSessionBus>(
                    QStringList{QStringLiteral("/usr/share/dbus-1/services/org.xfce.Xfconf.service")});
                settingsHome.reset();
                if (!m_windowManagerBus->isRunning()) {
                    m_error = m_windowManagerBus->errorMessage();
                    return false;
                }
                if (!options.managerCompositor)
                    return startHelperAndWait(
                        QStringLiteral("xfwm4"), {QStringLiteral("--replace"), QStringLiteral("--compositor=off")},
                        QStringLiteral("xfwm4 to finish starting"), workAreaSet, m_windowManagerHome->path());
                return startHelperAndWait(
                    QStringLiteral("xfwm4"),
                    {QStringLiteral("--replace"), QStringLiteral("--compositor=on"), QStringLiteral("--vblank=off")},
                    QStringLiteral("xfwm4 to own _NET_WM_CM_S0"), [&] { return composites() && workAreaSet(); },
                    m_windowManagerHome->path());
            case Manager::openbox:
                break;
            }
            return false;
        }();
        if (!started) return;
    } else if (options.windowManager && !options.managerAltTab && options.windowManagerConfigFile.isEmpty()) {
        m_windowManagerHome = std::make_unique<QTemporaryDir>();
        const QString config = openboxConfigWithoutAltTab(m_windowManagerHome->path());
        if (config.isEmpty()) {
            m_error = QStringLiteral("openbox's configuration without Alt+Tab could not be written");
            return;
        }
        if (!startHelperAndWait(QStringLiteral("openbox"),
                                {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), config},
                                QStringLiteral("openbox to answer from its event loop"), openboxReady))
            return;
    } else if (options.windowManager &&
               !startHelperAndWait(QStringLiteral("openbox"),
                                   options.windowManagerConfigFile.isEmpty()
                                       ? QStringList{QStringLiteral("--sm-disable")}
                                       : QStringList{QStringLiteral("--sm-disable"), QStringLiteral("--config-file"),
                                                     options.windowManagerConfigFile},
                                   QStringLiteral("openbox to answer from its event loop"), openboxReady))
        return;
    if (options.monitorsAfterManager && !splitIntoMonitors(options.monitors)) return;
    if (options.compositor && !startCompositor()) return;
    if (options.tray && !startTray()) return;
    m_ready = true;
}

bool XvfbSession::startTray() {
    // trayer takes the tray selection only after it has created (and maybe mapped) its panel: clients that dock before
    // that find no tray, so wait for both. xprop cannot read selection owners; the owner is the one sure sign that the
    // tray is ready.
    const X11ServerProbe tray(m_display);
    const auto owned = [&] { return tray.hasSelectionOwner("_NET_SYSTEM_TRAY_S0"); };
    const auto panel = [&](bool onlyVisible) {
        QStringList arguments{QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("^trayer$")};
        if (onlyVisible) arguments.insert(1, QStringLiteral("--onlyvisible"));
        return run(QStringLiteral("xdotool"), arguments).has_value();
    };
    const QString errors = m_framebufferFolder.filePath(QStringLiteral("trayer.log"));
    if (startHelperAndWait(
            QStringLiteral("trayer"),
            {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right")},
            QStringLiteral("trayer to own _NET_SYSTEM_TRAY_S0 and map its panel"),
            [&] { return owned() && panel(true); }, {}, errors))
        return true;
    // Which half never came, and what the session's helpers were doing meanwhile.
    m_error += QStringLiteral(": the selection %1, the panel %2;")
                   .arg(owned() ? QStringLiteral("owned") : QStringLiteral("not owned"),
                        panel(true)    ? QStringLiteral("shown")
                        : panel(false) ? QStringLiteral("made but not shown")
                                       : QStringLiteral("not made"));
    for (const auto& process : m_processes) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process->processId()));
        QFile channel(QStringLiteral("/proc/%1/wchan").arg(process->processId()));
        const QByteArray state = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
        const qsizetype end = state.lastIndexOf(')');
        m_error +=
            QStringLiteral(" %1 %2 %3")
                .arg(process->program(), end > 0 ? QString::fromLatin1(state.mid(end + 2, 1)) : QStringLiteral("ended"),
                     channel.open(QIODevice::ReadOnly) ? QString::fromLatin1(channel.readAll()) : QString());
    }
    QFile log(errors);
    if (log.open(QIODevice::ReadOnly)) m_error += QStringLiteral("; trayer said: ") + QString::fromUtf8(log.read(2000));
    return false;
}

bool XvfbSession::stopTray() {
    const X11ServerProbe probe(m_display);
    for (const auto& process : m_processes)
        if (process->program() == QLatin1String("trayer") && process->state() != QProcess::NotRunning)
            endProcess(*process);
    return waitUntil([&] { return !probe.hasSelectionOwner("_NET_SYSTEM_TRAY_S0"); });
}

bool XvfbSession::startCompositor(EventLoop loop) {
    const X11ServerProbe probe(m_display);
    // picom's xrender backend leaves the last frame of an unmapped window on Xvfb's screen; its glx one (Mesa's
    // software renderer) does not. No configuration file: the machine's own may fade or shadow.
    const QString program = m_picom ? QStringLiteral("picom") : QStringLiteral("xcompmgr");
    const QStringList arguments = m_picom ? QStringList{QStringLiteral("--config"), QStringLiteral("/dev/null"),
                                                        QStringLiteral("--backend"), QStringLiteral("glx")}
                                          : QStringList{};
    if (loop == EventLoop::waits) {
        if (!startHelper(program, arguments)) return false;
        for (const QDeadlineTimer deadline(helperStartTimeout); !probe.hasSelectionOwner("_NET_WM_CM_S0");
             QThread::msleep(2))
            if (deadline.hasExpired()) return false;
        return true;
    }
    return startHelperAndWait(program, arguments, program + QStringLiteral(" to own _NET_WM_CM_S0"),
                              [&] { return probe.hasSelectionOwner("_NET_WM_CM_S0"); });
}

bool XvfbSession::stopCompositor(EventLoop loop) {
    const X11ServerProbe probe(m_display);
    for (const auto& process : m_processes)
        if ((process->program() == QLatin1String("xcompmgr") || process->program() == QLatin1String("picom")) &&
            process->state() != QProcess::NotRunning)
            endProcess(*process);
    const auto gone = [&] { return !probe.hasSelectionOwner("_NET_WM_CM_S0"); };
    if (loop == EventLoop::runs) return waitUntil(gone);
    for (const QDeadlineTimer deadline(5000); !gone(); QThread::msleep(2))
        if (deadline.hasExpired()) return false;
    return true;
}

XvfbSession::~XvfbSession() {
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it)
        endProcess(**it);
}

// The server keeps monitors only while a client is connected or, as here, when it never resets.
bool XvfbSession::splitIntoMonitors(const QList<QRect>& monitors) {
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        const QRect& r = monitors[i];
        // Xvfb's one output is called "screen"; millimetres at about 100 dpi.
        const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                     .arg(r.width())
                                     .arg(r.width() / 4)
                                     .arg(r.height())
                                     .arg(r.height() / 4)
                                     .arg(r.x())
                                     .arg(r.y());
        const QString name = QStringLiteral("MONITOR-%1").arg(i + 1);
        if (!run(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"), name, geometry,
                                            i == 0 ? QStringLiteral("screen") : QStringLiteral("none")})) {
            m_error = QStringLiteral("xrandr could not make monitor %1").arg(name);
            return false;
        }
    }
    return true;
}

bool XvfbSession::removeMonitor(int index, std::optional<QSize> rootSize) {
    const QString name = QStringLiteral("MONITOR-%1").arg(index + 1);
    if (!run(QStringLiteral("xrandr"), {QStringLiteral("--delmonitor"), name})) {
        m_error = QStringLiteral("xrandr could not take monitor %1 away").arg(name);
        return false;
    }
    if (!rootSize) return true;
    // Xvfb's output has one mode, the screen's first size: a smaller screen needs a mode of its own first.
    const QString mode = QStringLiteral("%1x%2").arg(rootSize->width()).arg(rootSize->height());
    const QStringList line{
        QStringLiteral("0"), QString::number(rootSize->width()),  QStringLiteral("0"), QStringLiteral("0"),
        QStringLiteral("0"), QString::number(rootSize->height()), QStringLiteral("0"), QStringLiteral("0"),
        QStringLiteral("0")};
    if (!run(QStringLiteral("xrandr"), QStringList{QStringLiteral("--newmode"), mode} + line) ||
        !run(QStringLiteral("xrandr"), {QStringLiteral("--addmode"), QStringLiteral("screen"), mode}) ||
        !run(QStringLiteral("xrandr"), {QStringLiteral("--output"), QStringLiteral("screen"), QStringLiteral("--mode"),
                                        mode, QStringLiteral("--fb"), mode})) {
        m_error = QStringLiteral("xrandr could not shrink the screen to %1").arg(mode);
        return false;
    }
    return true;
}

bool XvfbSession::startXvfb(const Options& options) {
    auto xvfb = std::make_unique<QProcess>();
    xvfb->setStandardOutputFile(QProcess::nullDevice());
    xvfb->setStandardErrorFile(QProcess::nullDevice());
    const auto number = startAndReadReport(
        *xvfb, QStringLiteral("Xvfb"),
        [&](int fd) {
            return QStringList{QStringLiteral("-displayfd"),
                               QString::number(fd),
                               QStringLiteral("-screen"),
                               QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(options.width).arg(options.height),
                               QStringLiteral("-nolisten"),
                               QStringLiteral("tcp"),
                               QStringLiteral("-noreset"),
                               // A key xdotool presses is let go a few milliseconds later, but a loaded
                               // machine can leave the release unsent for longer than the server's repeat
                               // delay: the server then types the key again ("ttest" for "test"). A user
                               // holding a key means it; the tests never do.
                               QStringLiteral("-r"),
                               QStringLiteral("-fbdir"),
                               m_framebufferFolder.path()};
        },
        helperStartTimeout);
    m_processes.push_back(std::move(xvfb));
    if (!number || number->trimmed().isEmpty()) {
        m_error = QStringLiteral("Xvfb did not report a display");
        return false;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number->trimmed());
    // The tests type and click through XTEST, whose devices are not the server's own. The first key from another
    // keyboard device hands the core keyboard over to it, and window managers take that for a new keyboard and
    // let go of their key bindings to grab them again: a chord typed then misses them. Handed over now, before
    // any manager runs, it stays with XTEST.
    if (!run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift")})) {
        m_error = QStringLiteral("xdotool could not type on the display");
        return false;
    }
    return true;
}

QString XvfbSession::framebufferFile() const {
    return m_framebufferFolder.path() + QStringLiteral("/Xvfb_screen0");
}

qint64 XvfbSession::serverProcessId() const {
    // The server is the first process started.
    return m_processes.empty() ? 0 : m_processes.front()->processId();
}

QProcess* XvfbSession::startHelper(const QString& program, const QStringList& arguments, const QString& home,
                                   const QString& errorFile) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    if (!home.isEmpty()) environment.insert(QStringLiteral("HOME"), home);
    process->setProcessEnvironment(environment);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(errorFile.isEmpty() ? QProcess::nullDevice() : errorFile);
    // Some are stopped on purpose (SIGSTOP), as a client or server that hangs is.
    startInOwnProcessGroup(*process);
    process->start(program, arguments);
    const bool started = process->waitForStarted(int(helperStartTimeout.count()));
    m_processes.push_back(std::move(process));
    if (!started) {
        m_error = QStringLiteral("%1 did not start: %2").arg(program, m_processes.back()->errorString());
        return nullptr;
    }
    return m_processes.back().get();
}

bool XvfbSession::startHelperAndWait(const QString& program, const QStringList& arguments, const QString& readyWhen,
                                     const std::function<bool()>& ready, const QString& home,
                                     const QString& errorFile) {
    QProcess* process = startHelper(program, arguments, home, errorFile);
    if (!process) return false;
    if (waitUntil([&] { return ready() || process->state() == QProcess::NotRunning; }, helperStartTimeout) &&
        process->state() != QProcess::NotRunning)
        return true;
    m_error = process->state() == QProcess::NotRunning ? QStringLiteral("%1 exited early").arg(program)
                                                       : QStringLiteral("timed out waiting for %1").arg(readyWhen);
    return false;
}

QProcess* XvfbSession::startClient(const QString& program, const QStringList& arguments,
                                   std::chrono::milliseconds timeout) {
    return startClientWindow(program, arguments, timeout).process;
}

std::optional<QByteArray> XvfbSession::run(const QString& program, const QStringList& arguments) const {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(environment);
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(program, arguments);
    if (!tool.waitForFinished(int(helperStartTimeout.count()))) {
        tool.kill();
        tool.waitForFinished(1000);
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return std::nullopt;
    return tool.readAllStandardOutput();
}

// The window the wait found is the one handed back: a search made again can fail on its own, as xdotool ends with an
// error when a window it reads goes meanwhile.
XvfbSession::StartedClient XvfbSession::startClientWindow(const QString& program, const QStringList& arguments,
                                                          std::chrono::milliseconds timeout) {
    QProcess* process = startHelper(program, arguments);
    if (!process) return {};
    const qint64 pid = process->processId();
    std::optional<quint32> window;
    if (waitUntil(
            [&] {
                return (window = visibleWindowOf(pid)).has_value() || process->state() == QProcess::NotRunning;
            },
            timeout) &&
        window && process->state() != QProcess::NotRunning)
        return {process, pid_t(pid), *window};
    m_error = QStringLiteral("%1 showed no window").arg(program);
    return {};
}

std::optional<quint32> XvfbSession::visibleWindowOf(qint64 pid) const {
    const auto out = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                     QStringLiteral("--pid"), QString::number(pid)});
    if (!out) return std::nullopt;
    bool ok = false;
    const quint32 window = out->split('\n').value(0).trimmed().toUInt(&ok);
    if (!ok) return std::nullopt;
    return window;
}

// fluxbox copies its default files into a home that lacks them and keeps those that are there. Its style's wallpaper
// does not load under Xvfb, and the message saying so is a window of its own that comes and goes with the timing: the
// overlay keeps the style from setting any.
bool XvfbSession::writeFluxboxHome(bool managerAltTab) {
    const QString folder = m_windowManagerHome->filePath(QStringLiteral(".fluxbox"));
    QFile overlay(folder + QStringLiteral("/overlay"));
    if (!QDir().mkpath(folder) || !overlay.open(QIODevice::WriteOnly) || overlay.write("background: none\n") < 0) {
        m_error = QStringLiteral("fluxbox's overlay could not be written");
        return false;
    }
    if (managerAltTab) return true;
    QFile original(QStringLiteral("/etc/X11/fluxbox/keys"));
    QFile written(folder + QStringLiteral("/keys"));
    if (!original.open(QIODevice::ReadOnly) || !written.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("fluxbox's keys without Alt+Tab could not be written");
        return false;
    }
    const QRegularExpression altTab(QStringLiteral("^Mod1 (Shift )?Tab "));
    for (const QByteArray& line : original.readAll().split('\n'))
        if (!altTab.match(QString::fromUtf8(line)).hasMatch()) written.write(line + '\n');
    return true;
}

// xfwm4's own shortcuts (the "custom" set, which overrides the defaults) as its defaults are, without the two cycling
// bindings, in the settings folder that XDG_CONFIG_HOME names.
bool XvfbSession::writeXfwm4ShortcutsWithoutAltTab() {
    const QString channel = QStringLiteral("xfce4/xfconf/xfce-perchannel-xml/xfce4-keyboard-shortcuts.xml");
    QFile original(QStringLiteral("/etc/xdg/") + channel);
    const QString path = qEnvironmentVariable("XDG_CONFIG_HOME") + u'/' + channel;
    QFile written(path);
    if (!original.open(QIODevice::ReadOnly) || !QDir().mkpath(QFileInfo(path).path()) ||
        !written.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("xfwm4's shortcuts without Alt+Tab could not be written");
        return false;
    }
    QString text = QString::fromUtf8(original.readAll());
    const QString defaults = QStringLiteral("<property name=\"default\" type=\"empty\">");
    const qsizetype xfwm4 = text.indexOf(QStringLiteral("<property name=\"xfwm4\" type=\"empty\">"));
    const qsizetype at = xfwm4 < 0 ? -1 : text.indexOf(defaults, xfwm4);
    if (at < 0) {
        m_error = QStringLiteral("xfwm4's default shortcuts were not found");
        return false;
    }
    text.replace(at, defaults.size(),
                 QStringLiteral("<property name=\"custom\" type=\"empty\">"
                                "<property name=\"override\" type=\"bool\" value=\"true\"/>"));
    text.remove(QRegularExpression(QStringLiteral("<property [^>]*value=\"cycle_(reverse_)?windows_key\"/>")));
    written.write(text.toUtf8());
    return true;
}

// mutter's application switching moved to Super+Tab alone, in GSettings' key file under `config`, which the
// keyfile backend reads.
bool XvfbSession::writeMutterKeyBindingsWithoutAltTab(const QString& config) {
    QFile keyfile(config + QStringLiteral("/glib-2.0/settings/keyfile"));
    if (!QDir().mkpath(QFileInfo(keyfile).path()) || !keyfile.open(QIODevice::WriteOnly) ||
        keyfile.write("[org/gnome/desktop/wm/keybindings]\n"
                      "switch-applications=['<Super>Tab']\n"
                      "switch-applications-backward=['<Shift><Super>Tab']\n"
                      "switch-windows=@as []\n"
                      "switch-windows-backward=@as []\n") < 0) {
        m_error = QStringLiteral("mutter's key bindings without Alt+Tab could not be written");
        return false;
    }
    return true;
}

QString openboxConfigWithoutAltTab(const QString& folder) {
    QFile original(QStringLiteral("/etc/xdg/openbox/rc.xml"));
    if (!original.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(original.readAll());
    text.remove(QRegularExpression(QStringLiteral("<keybind key=\"A-(S-)?Tab\">.*?</keybind>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    const QString path = folder + QStringLiteral("/rc.xml");
    QFile written(path);
    if (!written.open(QIODevice::WriteOnly)) return {};
    written.write(text.toUtf8());
    return path;
}

} // namespace quayline::test
