#include "support/XvfbSession.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace quayline::test {

XvfbSession::XvfbSession(Options options) {
    if (!startXvfb(options)) return;
    if (options.windowManager) startHelper(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (options.compositor) startHelper(QStringLiteral("xcompmgr"), {});
    if (options.tray)
        startHelper(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"),
                                               QStringLiteral("--align"), QStringLiteral("right")});
    // Let the window manager take the root window before clients map.
    QThread::msleep(options.windowManager ? 150 : 0);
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
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("pipe failed");
        return false;
    }
    auto xvfb = std::make_unique<QProcess>();
    const int writeEnd = fds[1];
    xvfb->setChildProcessModifier([writeEnd] { fcntl(writeEnd, F_SETFD, 0); });
    xvfb->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xvfb->start(QStringLiteral("Xvfb"),
                {QStringLiteral("-displayfd"), QString::number(writeEnd), QStringLiteral("-screen"), QStringLiteral("0"),
                 QStringLiteral("%1x%2x24").arg(options.width).arg(options.height), QStringLiteral("-nolisten"),
                 QStringLiteral("tcp"), QStringLiteral("-noreset")});
    close(writeEnd);
    QByteArray number;
    pollfd readable{fds[0], POLLIN, 0};
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000 && !number.endsWith('\n')) {
        if (poll(&readable, 1, 100) <= 0) continue;
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, n);
    }
    close(fds[0]);
    m_processes.push_back(std::move(xvfb));
    if (!number.endsWith('\n')) {
        m_error = QStringLiteral("Xvfb did not report a display");
        return false;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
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
    process->waitForStarted(5000);
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

QProcess* XvfbSession::startClient(const QString& program, const QStringList& arguments) {
    return startHelper(program, arguments);
}

} // namespace quayline::test
