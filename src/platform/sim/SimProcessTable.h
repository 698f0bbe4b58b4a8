#pragma once

#include "platform/ProcessTable.h"

#include <QHash>
#include <QMutex>

namespace platform::sim {

// A scripted process table. Tests add and remove processes; any thread may read it.
class SimProcessTable : public ProcessTable {
public:
    struct Process {
        pid_t pid = 0;
        pid_t parent = 0; // 0: none
        std::optional<QDateTime> startTime;
        QStringList arguments;
        QString executablePath; // empty: unreadable
        std::optional<std::uint64_t> resourceCoalition;
        std::optional<TaskUsage> usage = std::nullopt; // none: unreadable
        std::optional<uid_t> owner = std::nullopt;     // none: the user the program runs as
    };

    SimProcessTable() = default;

    QList<pid_t> allProcessIDs() const override;
    std::optional<pid_t> parent(pid_t pid) const override;
    std::optional<QDateTime> startTime(pid_t pid) const override;
    QStringList arguments(pid_t pid) const override;
    std::optional<QString> executablePath(pid_t pid) const override;
    bool isAlive(pid_t pid) const override;
    std::optional<std::uint64_t> resourceCoalition(pid_t pid) const override;
    std::optional<TaskUsage> taskUsage(pid_t pid) const override;

    // The owner set for the process, else the user the program runs as; none for a process that is not listed.
    std::optional<uid_t> owner(pid_t pid) const override;

    // Adds the process, or replaces the one with the same pid (a reused identifier).
    void addProcess(Process process);
    bool removeProcess(pid_t pid);
    // Changes what a listed process has used; false when it is not listed.
    bool setTaskUsage(pid_t pid, std::optional<TaskUsage> usage);

private:
    std::optional<Process> find(pid_t pid) const;

    mutable QMutex m_mutex;
    QList<Process> m_processes; // in the order they were added
};

} // namespace platform::sim
