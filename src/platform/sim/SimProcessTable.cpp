/*
 * Answers process queries from a scripted list guarded by a mutex, so tests can change it while
 * other threads read. Most queries go through find(), which returns a copy, and then work on that
 * copy without the lock. addProcess() keeps one entry per pid, which lets the lookups stop at the
 * first match.
 */
#include "platform/sim/SimProcessTable.h"

#include <QMutexLocker>

#include <unistd.h>

namespace platform::sim {

// Returns a copy and not a pointer, since an entry may be replaced or removed as soon as the lock
// is released.
std::optional<SimProcessTable::Process> SimProcessTable::find(pid_t pid) const {
    QMutexLocker lock(&m_mutex);
    for (const Process& process : m_processes)
        if (process.pid == pid) return process;
    return std::nullopt;
}

std::optional<uid_t> SimProcessTable::owner(pid_t pid) const {
    const auto process = find(pid);
    if (!process) return std::nullopt;
    // A process scripted without an owner counts as belonging to the user running this program.
    return process->owner.value_or(::getuid());
}

QList<pid_t> SimProcessTable::allProcessIDs() const {
    QMutexLocker lock(&m_mutex);
    QList<pid_t> pids;
    for (const Process& process : m_processes)
        if (process.pid > 0) pids.append(process.pid);
    return pids;
}

std::optional<pid_t> SimProcessTable::parent(pid_t pid) const {
    const auto process = find(pid);
    // A parent of 0 or less means none was scripted, and reads the same as an unknown process.
    if (!process || process->parent <= 0) return std::nullopt;
    return process->parent;
}

std::optional<QDateTime> SimProcessTable::startTime(pid_t pid) const {
    const auto process = find(pid);
    // Nothing can mean an unknown process or one without a start time; isAlive() separates the
    // cases.
    return process ? process->startTime : std::nullopt;
}

QStringList SimProcessTable::arguments(pid_t pid) const {
    const auto process = find(pid);
    return process ? process->arguments : QStringList();
}

std::optional<QString> SimProcessTable::executablePath(pid_t pid) const {
    const auto process = find(pid);
    if (!process || process->executablePath.isEmpty()) return std::nullopt;
    return process->executablePath;
}

bool SimProcessTable::isAlive(pid_t pid) const {
    return find(pid).has_value();
}

std::optional<std::uint64_t> SimProcessTable::resourceCoalition(pid_t pid) const {
    const auto process = find(pid);
    return process ? process->resourceCoalition : std::nullopt;
}

std::optional<ProcessTable::TaskUsage> SimProcessTable::taskUsage(pid_t pid) const {
    const auto process = find(pid);
    return process ? process->usage : std::nullopt;
}

bool SimProcessTable::setTaskUsage(pid_t pid, std::optional<TaskUsage> usage) {
    // Locks for itself instead of using find(), whose copy would lose the change.
    QMutexLocker lock(&m_mutex);
    for (Process& existing : m_processes)
        if (existing.pid == pid) {
            existing.usage = usage;
            return true;
        }
    return false;
}

void SimProcessTable::addProcess(Process process) {
    QMutexLocker lock(&m_mutex);
    for (Process& existing : m_processes) {
        if (existing.pid == process.pid) {
            // Replaces the whole entry in place: fields not set in the new one are lost, while its
            // position in the list stays.
            existing = std::move(process);
            return;
        }
    }
    m_processes.append(std::move(process));
}

bool SimProcessTable::removeProcess(pid_t pid) {
    QMutexLocker lock(&m_mutex);
    return m_processes.removeIf([pid](const Process& process) { return process.pid == pid; }) > 0;
}

} // namespace platform::sim
