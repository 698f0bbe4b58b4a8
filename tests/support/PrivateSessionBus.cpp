/*
 * Writes a bus configuration and trimmed copies of the given service files into a temporary
 * folder, starts dbus-daemon on them and reads its address back through a pipe. The address
 * doubles as the running flag: a failed start leaves it empty and sets the error text. It also
 * identifies the services the bus has started, which are looked up in /proc. The destructor
 * collects those before it ends the daemon, then ends whichever of them outlive it.
 */
#include "support/PrivateSessionBus.h"

#include "support/EndProcess.h"
#include "support/ProcessHandle.h"
#include "support/ReportPipe.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <optional>
#include <signal.h>
#include <vector>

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
%2</busconfig>
)";

// A service's environment is read up to this much.
constexpr qint64 longestEnvironment = 1 << 20;

// The fields of /proc/<pid>/stat after the command's name: state, parent, ...
QList<QByteArray> statusFields(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = stat.read(4096);
    // The command's name may itself hold spaces and brackets, so the last bracket counts: "42 (a)
    // b) S 7" leaves "S 7", with the state at index 0 and the parent at 1.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return {};
    return line.mid(close + 2).split(' ');
}

// None when the process ended between the listing of /proc and this read, or when its line cannot
// be parsed.
std::optional<qint64> parentOf(qint64 pid) {
    const QList<QByteArray> fields = statusFields(pid);
    bool ok = false;
    const qint64 parent = fields.size() > 1 ? fields[1].toLongLong(&ok) : 0;
    return ok ? std::optional(parent) : std::nullopt;
}

} // namespace

PrivateSessionBus::PrivateSessionBus() {
    start({});
}

PrivateSessionBus::PrivateSessionBus(const QStringList& serviceFiles) {
    start(serviceFiles);
}

// One pass over /proc notes every readable parent link and picks out the services themselves; the
// loop after it then follows the links down to their descendants, whatever programs those run.
QList<qint64> PrivateSessionBus::activatedProcesses() const {
    QList<qint64> found;
    if (m_address.isEmpty() || m_programs.isEmpty()) return found;
    // The bus tells each service it starts where it was started from; only the services' own programs are asked.
    const QByteArray mark = "DBUS_STARTER_ADDRESS=" + m_address.toUtf8();
    QHash<qint64, QList<qint64>> children;
    QList<qint64> pending;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid) continue;
        // Noted before the filters below, since a service's child may run another program or have
        // another environment.
        if (const std::optional<qint64> parent = parentOf(pid)) children[*parent].append(pid);
        // The link gives the resolved path of the running binary, so a service is found when its
        // Exec line names that same path.
        if (!m_programs.contains(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)))) continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        // Entries are separated by NUL and compared whole, so an address that merely begins like
        // this one does not match.
        if (environment.open(QIODevice::ReadOnly) && environment.read(longestEnvironment).split('\0').contains(mark))
            pending.append(pid);
    }
    while (!pending.isEmpty()) {
        const qint64 pid = pending.takeLast();
        found.append(pid);
        pending.append(children.value(pid));
    }
    return found;
}

void PrivateSessionBus::start(const QStringList& serviceFiles) {
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder: %1").arg(m_folder.errorString());
        return;
    }
    QString serviceDirectory;
    if (!serviceFiles.isEmpty()) {
        const QString folder = m_folder.filePath(QStringLiteral("services"));
        QDir().mkpath(folder);
        for (const QString& path : serviceFiles) {
            QFile original(path);
            if (!original.open(QIODevice::ReadOnly)) {
                m_error = QStringLiteral("cannot read %1").arg(path);
                return;
            }
            // Leaving out all other keys, SystemdService among them, makes the bus run the Exec
            // line itself.
            QByteArray copy = "[D-BUS Service]\n";
            for (const QByteArray& line : original.readAll().split('\n'))
                if (line.startsWith("Name=") || line.startsWith("Exec=")) {
                    copy += line + '\n';
                    // "Exec=/usr/bin/foo --bar" is kept as "/usr/bin/foo", to be compared with
                    // /proc/<pid>/exe later.
                    if (line.startsWith("Exec="))
                        m_programs.append(QString::fromUtf8(line.mid(5).trimmed().split(' ').value(0)));
                }
            QFile file(folder + u'/' + QFileInfo(path).fileName());
            if (!file.open(QIODevice::WriteOnly) || file.write(copy) != copy.size()) {
                m_error = QStringLiteral("cannot write %1").arg(file.fileName());
                return;
            }
        }
        // Escaped because the path goes into XML. Without service files this stays empty and the
        // configuration names no service folder.
        serviceDirectory = QStringLiteral("  <servicedir>%1</servicedir>\n").arg(folder.toHtmlEscaped());
    }
    const QString configPath = m_folder.filePath(QStringLiteral("session.conf"));
    QFile config(configPath);
    // Both values go in with one arg() call, so a percent sign in the folder's path is not taken
    // for a place marker.
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(
            QString::fromLatin1(configuration).arg(m_folder.path().toHtmlEscaped(), serviceDirectory).toUtf8()) < 0) {
        m_error = QStringLiteral("cannot write %1").arg(configPath);
        return;
    }
    // Closing flushes the text; the daemon reads the file as soon as it starts.
    config.close();
    m_daemon.setStandardErrorFile(QProcess::nullDevice());
    m_daemon.setStandardOutputFile(QProcess::nullDevice());
    // The pipe's descriptor is known once the pipe exists, so the arguments are built from it in a
    // callback. With --nofork the daemon stays the child that m_daemon can end.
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
    // Set once the bus has reported its address, so a failed start leaves the test's environment
    // alone.
    m_addressVariable = std::make_unique<ScopedEnvironmentVariable>("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}

PrivateSessionBus::~PrivateSessionBus() {
    // Held while they run: one that has ended may have handed its pid to another test's process by the time the
    // rest are signalled.
    std::vector<ProcessHandle> activated;
    // Has to run before the daemon ends, while the services and their parent links are still there
    // to be found.
    for (const qint64 pid : activatedProcesses())
        activated.emplace_back(pid_t(pid));
    m_addressVariable.reset();
    endProcess(m_daemon);
    // Services end when their bus goes; those that do not within a few seconds are ended here.
    const auto anyRunning = [&] {
        return std::any_of(activated.begin(), activated.end(), [](const ProcessHandle& p) { return p.isRunning(); });
    };
    // Each round waits up to five seconds before it signals: first for the services to leave by
    // themselves, then SIGTERM, then another wait, then SIGKILL.
    for (int signal : {SIGTERM, SIGKILL}) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (anyRunning() && std::chrono::steady_clock::now() < deadline)
            QThread::msleep(20);
        if (!anyRunning()) break;
        for (const ProcessHandle& process : activated)
            process.signal(signal);
    }
}

} // namespace quayline::test
