#pragma once

#include "paneforge/AXUIElement.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>

#include <cstdint>
#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

// Finds the Accessibility elements of windows that an application's "AXWindows" leaves out, by
// probing its element ids one by one within a time budget per call, resuming later where it stopped.
// Window discovery keeps one for the process; its memory is shared by every thread under one lock.
class BruteForceWindowSweep {
public:
    static constexpr uint64_t lastIdentifier = 0xFFFF;
    static constexpr double timeBudgetSeconds = 0.5;
    static constexpr int clockCheckInterval = 255;
    static constexpr double minimumSweepInterval = 60;
    static constexpr qsizetype pruneThreshold = 512;
    static constexpr qsizetype unreachableCap = 128;

    struct SweepResult {
        QList<AXUIElement> found;
        QSet<uint32_t> missing;
        std::optional<uint64_t> resumeIdentifier; // present when the sweep paused
    };

    explicit BruteForceWindowSweep(platform::Platform& platform)
        : m_platform(platform) {}

    // The process's window elements: the listed ones, plus those a due sweep found for expected
    // numbers still missing.
    QList<AXUIElement> windowElementsIncludingSweep(int32_t pid, QSet<uint32_t> expected);

    QSet<uint32_t> removeKnownUnreachable(int32_t pid, QSet<uint32_t> numbers) const;
    bool isSweepDue(int32_t pid) const;
    uint64_t sweepResumeToken(int32_t pid) const;
    void recordSweep(int32_t pid, std::optional<uint64_t> resumeIdentifier, const QSet<uint32_t>& stillMissing);
    SweepResult sweepWindowElements(int32_t pid, QSet<uint32_t> missing, uint64_t start) const;

    // For tests.
    qsizetype recordedProcessCount() const;
    QSet<uint32_t> unreachableWindowIDs(int32_t pid) const;

private:
    double uptime() const;

    platform::Platform& m_platform;
    mutable QMutex m_lock;
    QHash<int32_t, double> m_lastSweepUptime;
    QHash<int32_t, uint64_t> m_sweepResumeTokens;
    QHash<int32_t, QSet<uint32_t>> m_unreachableWindowIDs;
};

} // namespace paneforge
