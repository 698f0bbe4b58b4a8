#include "support/PrivateSessionBus.h"

#include "support/EndProcess.h"
#include "support/ReportPipe.h"
#include "support/WaitUntil.h"

#include <QFile>

namespace quayline::test {

namespace {
// The policy of the standard session bus, without its service folders: no activation.
const char* const configuration = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
} // namespace

PrivateSessionBus::PrivateSessionBus() {
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder: %1").arg(m_folder.errorString());
        return;
    }
    const QString configPath = m_folder.filePath(QStringLiteral("session.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(QString::fromLatin1(configuration).arg(m_folder.path().toHtmlEscaped()).toUtf8()) < 0) {
        m_error = QStringLiteral("cannot write %1").arg(configPath);
        return;
    }
    config.close();
    m_daemon.setStandardErrorFile(QProcess::nullDevice());
    m_daemon.setStandardOutputFile(QProcess::nullDevice());
    const auto address = startAndReadReport(
        m_daemon, QStringLiteral("dbus-daemon"),
        [&](int fd) {
            return QStringList{QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=") + QString::number(fd)};
        },
        helperStartTimeout);
    if (!address || address->trimmed().isEmpty()) {
        m_error = QStringLiteral("dbus-daemon reported no address: %1").arg(m_daemon.errorString());
        return;
    }
    m_address = QString::fromUtf8(address->trimmed());
    m_addressVariable = std::make_unique<ScopedEnvironmentVariable>("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}

PrivateSessionBus::~PrivateSessionBus() {
    m_addressVariable.reset();
    endProcess(m_daemon);
}

} // namespace quayline::test
