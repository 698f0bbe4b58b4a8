#include "platform/x11/ProcProcessTable.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <climits>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

namespace platform::x11 {

namespace {

QByteArray procPath(pid_t pid, const char* entry) {
    return "/proc/" + QByteArray::number(pid) + '/' + entry;
}

// /proc files report a size of 0, so read until the end, but no further than a bound: another program's
// argument list can run to megabytes, and only its start names it.
constexpr qsizetype procFileLimit = 64 * 1024;

std::optional<QByteArray> readProcFile(const QByteArray& path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
    QByteArray contents;
    char buffer[4096];
    while (contents.size() < procFileLimit) {
        const qint64 read = file.read(buffer, sizeof buffer);
        if (read < 0) return std::nullopt;
        if (read == 0) break;
        contents.append(buffer, read);
    }
    return contents;
}

// The fields of /proc/PID/stat after the command name, which may itself hold blanks and
// parentheses: fields[0] is the state (field 3 of proc(5)).
std::optional<QList<QByteArray>> statFields(pid_t pid) {
    if (pid <= 0) return std::nullopt;
    const auto stat = readProcFile(procPath(pid, "stat"));
    if (!stat) return std::nullopt;
    const qsizetype close = stat->lastIndexOf(')');
    if (close < 0) return std::nullopt;
    return stat->mid(close + 1).simplified().split(' ');
}

constexpr int parentField = 1;      // field 4
constexpr int startTimeField = 19;  // field 22, in clock ticks since boot
constexpr int userTimeField = 11;   // field 14, in clock ticks
constexpr int systemTimeField = 12; // field 15, in clock ticks

} // namespace

ProcProcessTable::ProcProcessTable() {
    const long ticks = sysconf(_SC_CLK_TCK);
    if (ticks > 0) m_ticksPerSecond = ticks;
    const long page = sysconf(_SC_PAGESIZE);
    if (page > 0) m_pageSize = page;
    if (const auto stat = readProcFile("/proc/stat")) {
        for (const QByteArray& line : stat->split('\n')) {
            if (line.startsWith("btime ")) m_bootTimeMsecs = line.mid(6).trimmed().toLongLong() * 1000;
        }
    }
}

QList<pid_t> ProcProcessTable::allProcessIDs() const {
    QList<pid_t> pids;
    DIR* proc = opendir("/proc");
    if (!proc) return pids;
    while (const dirent* entry = readdir(proc)) {
        bool numeric = false;
        const long pid = QByteArray(entry->d_name).toLong(&numeric);
        if (numeric && pid > 0 && pid <= INT_MAX) pids.append(pid_t(pid));
    }
    closedir(proc);
    return pids;
}

std::optional<pid_t> ProcProcessTable::parent(pid_t pid) const {
    const auto fields = statFields(pid);
    if (!fields || fields->size() <= parentField) return std::nullopt;
    bool ok = false;
    const int parent = fields->at(parentField).toInt(&ok);
    if (!ok || parent <= 0) return std::nullopt;
    return parent;
}

std::optional<QDateTime> ProcProcessTable::startTime(pid_t pid) const {
    const auto fields = statFields(pid);
    if (!fields || fields->size() <= startTimeField || m_bootTimeMsecs == 0) return std::nullopt;
    bool ok = false;
    const qulonglong ticks = fields->at(startTimeField).toULongLong(&ok);
    if (!ok) return std::nullopt;
    const qint64 sinceBoot =
        qint64(ticks / m_ticksPerSecond) * 1000 + qint64(ticks % m_ticksPerSecond) * 1000 / m_ticksPerSecond;
    return QDateTime::fromMSecsSinceEpoch(m_bootTimeMsecs + sinceBoot, Qt::UTC);
}

QStringList ProcProcessTable::arguments(pid_t pid) const {
    if (pid <= 0) return {};
    const auto cmdline = readProcFile(procPath(pid, "cmdline"));
    if (!cmdline || cmdline->isEmpty()) return {};
    QByteArray block = *cmdline;
    if (block.endsWith('\0')) block.chop(1);
    QStringList arguments;
    for (const QByteArray& argument : block.split('\0'))
        arguments.append(QString::fromUtf8(argument));
    return arguments;
}

std::optional<QString> ProcProcessTable::executablePath(pid_t pid) const {
    if (pid <= 0) return std::nullopt;
    char buffer[PATH_MAX];
    const ssize_t length = readlink(procPath(pid, "exe").constData(), buffer, sizeof buffer);
    if (length <= 0 || size_t(length) >= sizeof buffer) return std::nullopt;
    QByteArray path(buffer, length);
    // The kernel marks an executable that was replaced on disk since the process started.
    static const QByteArray deleted = " (deleted)";
    if (path.endsWith(deleted)) path.chop(deleted.size());
    return QFile::decodeName(path);
}

std::optional<ProcessTable::TaskUsage> ProcProcessTable::taskUsage(pid_t pid) const {
    const auto fields = statFields(pid);
    if (!fields || fields->size() <= systemTimeField) return std::nullopt;
    bool userOk = false, systemOk = false;
    const qulonglong ticks =
        fields->at(userTimeField).toULongLong(&userOk) + fields->at(systemTimeField).toULongLong(&systemOk);
    if (!userOk || !systemOk) return std::nullopt;
    // statm: total program size, then the resident set, both in pages.
    const auto statm = readProcFile(procPath(pid, "statm"));
    const QList<QByteArray> pages = statm ? statm->simplified().split(' ') : QList<QByteArray>();
    bool residentOk = false;
    const qulonglong resident = pages.size() > 1 ? pages[1].toULongLong(&residentOk) : 0;
    if (!residentOk) return std::nullopt;
    TaskUsage usage;
    usage.busyNanoseconds =
        std::uint64_t(ticks / m_ticksPerSecond) * 1'000'000'000ull +
        std::uint64_t(ticks % m_ticksPerSecond) * 1'000'000'000ull / std::uint64_t(m_ticksPerSecond);
    usage.residentBytes = std::uint64_t(resident) * std::uint64_t(m_pageSize);
    return usage;
}

bool ProcProcessTable::isAlive(pid_t pid) const {
    if (pid <= 0) return false;
    return kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace platform::x11
