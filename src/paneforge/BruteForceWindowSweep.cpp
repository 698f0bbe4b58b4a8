#include "paneforge/BruteForceWindowSweep.h"

#include "paneforge/Logger.h"
#include "paneforge/windowserver/WindowServerQueries.h"
#include "platform/Platform.h"

#include <algorithm>
#include <chrono>

namespace paneforge {

double BruteForceWindowSweep::uptime() const {
    return m_platform.clock().monotonicSeconds();
}

QList<AXUIElement> BruteForceWindowSweep::windowElementsIncludingSweep(int32_t pid, QSet<uint32_t> expected) {
    QList<AXUIElement> elements;
    try {
        if (const auto windows = AXUIElement::application(m_platform.accessibility(), pid).windows())
            for (const AXUIElement& window : *windows)
                if (!elements.contains(window)) elements.append(window);
    } catch (const AccessibilityError&) {
    }
    for (const AXUIElement& element : std::as_const(elements))
        if (const auto number = absentWhenUnanswered([&] { return element.windowID(); }); number && *number != 0)
            expected.remove(*number);
    expected = removeKnownUnreachable(pid, std::move(expected));
    if (expected.isEmpty() || !isSweepDue(pid)) return elements;

    const SweepResult result = sweepWindowElements(pid, expected, sweepResumeToken(pid));
    recordSweep(pid, result.resumeIdentifier, result.missing);
    for (const AXUIElement& element : result.found)
        if (!elements.contains(element)) elements.append(element);
    return elements;
}

QSet<uint32_t> BruteForceWindowSweep::removeKnownUnreachable(int32_t pid, QSet<uint32_t> numbers) const {
    QMutexLocker lock(&m_lock);
    if (auto it = m_unreachableWindowIDs.constFind(pid); it != m_unreachableWindowIDs.cend()) numbers.subtract(*it);
    return numbers;
}

bool BruteForceWindowSweep::isSweepDue(int32_t pid) const {
    const double now = uptime();
    QMutexLocker lock(&m_lock);
    auto it = m_lastSweepUptime.constFind(pid);
    return it == m_lastSweepUptime.cend() || now - *it > minimumSweepInterval;
}

uint64_t BruteForceWindowSweep::sweepResumeToken(int32_t pid) const {
    QMutexLocker lock(&m_lock);
    return m_sweepResumeTokens.value(pid, 0);
}

void BruteForceWindowSweep::recordSweep(int32_t pid, std::optional<uint64_t> resumeIdentifier,
                                        const QSet<uint32_t>& stillMissing) {
    const double now = uptime();
    QMutexLocker lock(&m_lock);
    if (m_lastSweepUptime.size() > pruneThreshold) {
        const QList<int32_t> pids = m_lastSweepUptime.keys();
        for (int32_t known : pids) {
            if (m_platform.processTable().isAlive(known)) continue;
            m_lastSweepUptime.remove(known);
            m_sweepResumeTokens.remove(known);
            m_unreachableWindowIDs.remove(known);
        }
    }
    m_lastSweepUptime.insert(pid, now);
    if (resumeIdentifier) {
        m_sweepResumeTokens.insert(pid, *resumeIdentifier);
        return;
    }
    m_sweepResumeTokens.remove(pid);
    if (stillMissing.isEmpty()) return;
    QSet<uint32_t> unreachable = m_unreachableWindowIDs.value(pid);
    unreachable.unite(stillMissing);
    if (unreachable.size() > unreachableCap) {
        QList<uint32_t> sorted(unreachable.cbegin(), unreachable.cend());
        std::sort(sorted.begin(), sorted.end());
        sorted = sorted.mid(sorted.size() - unreachableCap);
        unreachable = QSet<uint32_t>(sorted.cbegin(), sorted.cend());
    }
    m_unreachableWindowIDs.insert(pid, unreachable);
}

BruteForceWindowSweep::SweepResult BruteForceWindowSweep::sweepWindowElements(int32_t pid, QSet<uint32_t> missing,
                                                                              uint64_t start) const {
    platform::Accessibility& accessibility = m_platform.accessibility();
    const double deadline = uptime() + timeBudgetSeconds;
    uint64_t identifier = start <= lastIdentifier ? start : 0;
    int counter = 0;
    SweepResult result;
    for (;;) {
        if (missing.isEmpty()) {
            result.missing.clear();
            return result;
        }
        if (counter >= clockCheckInterval) {
            if (uptime() >= deadline) {
                Logger::debug(
                    QStringLiteral("Brute-force sweep paused on time budget"),
                    QStringLiteral("pid=%1, token=%2, unreached=%3").arg(pid).arg(identifier).arg(missing.size()));
                result.missing = missing;
                result.resumeIdentifier = identifier;
                return result;
            }
            counter = 0;
        }
        if (counter < clockCheckInterval) ++counter;

        if (const auto element = WindowServerQueries::remoteTokenElement(accessibility, pid, identifier)) {
            const AXUIElement candidate(accessibility, *element);
            try {
                const auto subrole = candidate.subrole();
                if (subrole == QLatin1String("AXStandardWindow") || subrole == QLatin1String("AXDialog")) {
                    if (const auto number = candidate.windowID(); number && *number != 0 && missing.remove(*number))
                        result.found.append(candidate);
                }
            } catch (const AccessibilityError&) {
            }
        }
        if (identifier == lastIdentifier) {
            result.missing = missing;
            return result;
        }
        ++identifier;
    }
}

qsizetype BruteForceWindowSweep::recordedProcessCount() const {
    QMutexLocker lock(&m_lock);
    return m_lastSweepUptime.size();
}

QSet<uint32_t> BruteForceWindowSweep::unreachableWindowIDs(int32_t pid) const {
    QMutexLocker lock(&m_lock);
    return m_unreachableWindowIDs.value(pid);
}

} // namespace paneforge
