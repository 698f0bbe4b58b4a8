#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include <sys/types.h>

namespace platform {

// The operating system's process table. Every query may be made from any thread; a process that
// does not exist, or that the user may not inspect, gives the empty answer.
class ProcessTable {
public:
    virtual ~ProcessTable() = default;

    // Identifiers above 0, in the order the system lists them.
    virtual QList<pid_t> allProcessIDs() const = 0;
    // None when the process has no parent above 0.
    virtual std::optional<pid_t> parent(pid_t pid) const = 0;
    virtual std::optional<QDateTime> startTime(pid_t pid) const = 0;
    // The argument vector as the process holds it, empty arguments included; the first is the name
    // it was started under.
    virtual QStringList arguments(pid_t pid) const = 0;
    virtual std::optional<QString> executablePath(pid_t pid) const = 0;
    // True while the process exists, also when it belongs to another user.
    virtual bool isAlive(pid_t pid) const = 0;
    // The group of processes the system accounts together, which processes spawned by an application
    // join; none where the system keeps no such group.
    virtual std::optional<std::uint64_t> resourceCoalition(pid_t pid) const = 0;

    // What a process has used so far: processor time in user and system mode together, and its resident
    // memory now. None when the process cannot be read.
    struct TaskUsage {
        std::uint64_t busyNanoseconds = 0;
        std::uint64_t residentBytes = 0;
        bool operator==(const TaskUsage&) const = default;
    };
    virtual std::optional<TaskUsage> taskUsage(pid_t pid) const = 0;
    // The user the process runs as (its effective user); none when it cannot be read, or where the table cannot
    // tell.
    virtual std::optional<uid_t> owner(pid_t) const { return std::nullopt; }

protected:
    ProcessTable() = default;
};

} // namespace platform
