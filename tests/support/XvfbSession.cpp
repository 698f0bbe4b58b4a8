#include "support/XvfbSession.h"

#include "support/ReportPipe.h"
#include "support/WaitUntil.h"

#include <QProcessEnvironment>

namespace quayline::test {

namespace {
using namespace std::chrono_literals;
constexpr auto helperTimeout = 10s;
} // namespace

XvfbSession::XvfbSession(Options options) {
    if (!startXvfb(options)) return;
    // openbox sets _NET_SUPPORTING_WM_CHECK early in its start-up and can lose a client's map
    // request made before it finishes; _NET_WORKAREA comes with the last of its root properties.
    if (options.windowManager &&
        !startHelperAndWait(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")},
                            QStringLiteral("openbox to finish starting"), [this] {
                                const auto out = run(QStringLiteral("xprop"),
                                                     {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
                                return out && out->contains("=");
                            }))
        return;
    // xcompmgr names the window that owns _NET_WM_CM_S0 after itself.
    if (options.compositor &&
        !startHelperAndWait(QStringLiteral("xcompmgr"), {}, QStringLiteral("xcompmgr's selection window"), [this] {
            return run(QStringLiteral("xdotool"),
                       {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^xcompmgr$")})
                .has_value();
        }))
        return;
    // trayer maps its panel once the tray selection is taken.
    if (options.tray && !startHelperAndWait(QStringLiteral("trayer"),
                                            {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                             QStringLiteral("right")},
                                            QStringLiteral("trayer's panel"), [this] {
                                                return run(QStringLiteral("xdotool"),
                                                           {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                            QStringLiteral("--class"), QStringLiteral("^trayer$")})
                                                    .has_value();
                                            }))
        return;
    m_ready = true;
}

XvfbSession::~XvfbSession() {
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        QProcess& process = **it;
        if (process.state() == QProcess::NotRunning) continue;
        process.terminate();
        if (!process.waitForFinished(2000)) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
}

bool XvfbSession::startXvfb(const Options& options) {
    auto xvfb = std::make_unique<QProcess>();
    xvfb->setProcessChannelMode(QProcess::ForwardedErrorChannel);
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
                               QStringLiteral("-noreset")};
        },
        helperTimeout);
    m_processes.push_back(std::move(xvfb));
    if (!number || number->trimmed().isEmpty()) {
        m_error = QStringLiteral("Xvfb did not report a display");
        return false;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number->trimmed());
    return true;
}

QProcess* XvfbSession::startHelper(const QString& program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process->setProcessEnvironment(environment);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, arguments);
    const bool started = process->waitForStarted(5000);
    m_processes.push_back(std::move(process));
    if (!started) {
        m_error = QStringLiteral("%1 did not start: %2").arg(program, m_processes.back()->errorString());
        return nullptr;
    }
    return m_processes.back().get();
}

bool XvfbSession::startHelperAndWait(const QString& program, const QStringList& arguments, const QString& readyWhen,
                                     const std::function<bool()>& ready) {
    QProcess* process = startHelper(program, arguments);
    if (!process) return false;
    if (waitUntil([&] { return ready() || process->state() == QProcess::NotRunning; }, helperTimeout) &&
        process->state() != QProcess::NotRunning)
        return true;
    m_error = process->state() == QProcess::NotRunning ? QStringLiteral("%1 exited early").arg(program)
                                                       : QStringLiteral("timed out waiting for %1").arg(readyWhen);
    return false;
}

QProcess* XvfbSession::startClient(const QString& program, const QStringList& arguments,
                                   std::chrono::milliseconds timeout) {
    QProcess* process = startHelper(program, arguments);
    if (!process) return nullptr;
    const qint64 pid = process->processId();
    if (waitUntil([&] { return visibleWindowOf(pid).has_value() || process->state() == QProcess::NotRunning; },
                  timeout) &&
        process->state() != QProcess::NotRunning)
        return process;
    m_error = QStringLiteral("%1 showed no window").arg(program);
    return nullptr;
}

std::optional<QByteArray> XvfbSession::run(const QString& program, const QStringList& arguments) const {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(environment);
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(program, arguments);
    if (!tool.waitForFinished(5000)) {
        tool.kill();
        tool.waitForFinished(1000);
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return std::nullopt;
    return tool.readAllStandardOutput();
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

} // namespace quayline::test
