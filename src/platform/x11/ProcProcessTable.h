#pragma once

#include "platform/ProcessTable.h"

namespace platform::x11 {

// The process table read from /proc. Linux keeps no resource coalitions.
class ProcProcessTable : public ProcessTable {
public:
    ProcProcessTable();

    QList<pid_t> allProcessIDs() const override;
    std::optional<pid_t> parent(pid_t pid) const override;
    std::optional<QDateTime> startTime(pid_t pid) const override;
    QStringList arguments(pid_t pid) const override;
    std::optional<QString> executablePath(pid_t pid) const override;
    bool isAlive(pid_t pid) const override;
    std::optional<std::uint64_t> resourceCoalition(pid_t) const override { return std::nullopt; }
    std::optional<TaskUsage> taskUsage(pid_t pid) const override;

private:
    // Read once: /proc/stat's boot time moves by a second now and then as the clock is adjusted,
    // and start times must compare equal from one read to the next.
    qint64 m_bootTimeMsecs = 0;
    long m_ticksPerSecond = 100;
    long m_pageSize = 4096;
};

} // namespace platform::x11
