#pragma once

#include "paneforge/tracking/ChangeReport.h"
#include "platform/RunningApp.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

// The package's one store of known windows: per followed pid, the records last discovered for it,
// with their previews and the ids kept out of merges for a while. Not persisted. Every operation
// takes cacheLock for its whole run, except previewCacheDuration; none asks another process while
// holding it.
class WindowRepository {
public:
    using PresenceTest = std::function<bool(const CapturedWindow&)>;

    explicit WindowRepository(platform::Platform& platform);
    WindowRepository(const WindowRepository&) = delete;
    WindowRepository& operator=(const WindowRepository&) = delete;

    // Store and merge. A discovery takes stateSerial() before it reads the windows and hands it to
    // store(): a window whose minimized or hidden flag changed after that keeps its stored flags, so a
    // reading that began before an own minimize or restore cannot undo it, and one that began before the
    // pid's entry was removed stores nothing.
    ChangeReport store(std::int32_t pid, const WindowSet& discovered, std::optional<quint64> readSince = std::nullopt);
    quint64 stateSerial() const;
    ChangeReport update(std::int32_t pid, const std::function<void(WindowSet&)>& body);
    void modify(std::int32_t pid, const std::function<void(WindowSet&)>& body);
    QList<CapturedWindow> windows(std::int32_t pid) const;
    std::optional<CapturedWindow> window(std::uint32_t id) const;
    // Looks only among the windows of `pid`: a window keeps its owner for life.
    std::optional<CapturedWindow> window(std::int32_t pid, std::uint32_t id) const;
    QList<CapturedWindow> allWindows() const;
    QList<CapturedWindow> windowsForBundleIdentifier(const QString& bundleIdentifier) const;
    QSet<std::int32_t> windowedPIDs() const;
    QList<std::int32_t> trackedPIDs() const;
    bool hasEntry(std::int32_t pid) const;
    QList<platform::RunningApp> runningApplications() const;
    std::optional<CapturedWindow> touchWindow(std::int32_t pid, std::uint32_t id);
    void removeWindow(std::int32_t pid, std::uint32_t id);
    void ensureEntry(std::int32_t pid);
    void removeEntries(std::int32_t pid);
    void removeAll();

    QSet<std::int32_t> ignoredPIDs() const;
    void setIgnoredPIDs(const QSet<std::int32_t>& pids);
    QSet<std::int32_t> excludedPIDs() const;
    void setExcludedPIDs(const QSet<std::int32_t>& pids);
    void excludePID(std::int32_t pid);
    void includePID(std::int32_t pid);
    bool isIgnoredOrExcluded(std::int32_t pid) const;

    double previewCacheDuration() const { return m_previewCacheDuration.load(); }
    void setPreviewCacheDuration(double seconds) { m_previewCacheDuration.store(seconds); }

    // The asynchronous query forms: the query runs on a background thread, `done` gets the result there.
    void windowsAsync(std::int32_t pid, std::function<void(WindowSet)> done) const;
    void windowAsync(std::uint32_t id, std::function<void(std::optional<CapturedWindow>)> done) const;
    void allWindowsAsync(std::function<void(QList<CapturedWindow>)> done) const;
    void windowsForBundleIdentifierAsync(const QString& bundleIdentifier,
                                         std::function<void(QList<CapturedWindow>)> done) const;

    // Previews, suppression and purge. The pictures held stay within a byte budget: past it, the oldest go.
    static constexpr qint64 defaultPreviewBytesLimit = qint64(192) * 1024 * 1024;
    void setPreviewBytesLimit(qint64 bytes) { m_previewBytesLimit.store(bytes); }
    void setPreview(const QImage& image, std::uint32_t id);
    // Called after setPreview, or a store() that brings a picture in, has stored one, without the lock held; set
    // before the first store.
    void setPreviewStoredHandler(std::function<void()> handler) { m_previewStored = std::move(handler); }
    bool holdsPreviews() const;
    bool lockedHoldsPreviews() const;
    std::optional<QImage> storedPreview(std::uint32_t id) const;
    std::optional<QImage> freshPreview(std::uint32_t id) const;
    QSet<std::uint32_t> freshPreviewWindowIDs() const;
    QSet<std::uint32_t> freshPreviewWindowIDs(std::int32_t pid) const;
    void purgeExpiredPreviews();
    // Callers hold cacheLock(). Returns how many pictures went.
    int expirePreviews(const QDateTime& now);
    void purgePreviewsIfDue(const QDateTime& now);
    void suppressWindow(std::uint32_t id, std::int32_t pid);
    bool isSuppressed(std::uint32_t id, std::int32_t pid) const;
    void clearSuppressions(std::int32_t pid);
    WindowSet purify(std::int32_t pid, const QSet<std::uint32_t>& confirmedIDs, const PresenceTest& isPresent);
    WindowSet purify(std::int32_t pid, const QSet<std::uint32_t>& confirmedIDs);
    // The standard presence test: gone when the liveness check says so, or when stranded.
    bool isWindowPresent(const CapturedWindow& window) const;

    // For callers that run repository steps of their own under the lock (reconciliation, expiry).
    std::mutex& cacheLock() const { return m_cacheLock; }
    // Lock held: the pid's set, empty when none.
    WindowSet lockedSet(std::int32_t pid) const {
        auto it = m_entries.find(pid);
        return it == m_entries.end() ? WindowSet{} : it->second;
    }
    void lockedStore(std::int32_t pid, const WindowSet& set) {
        noteStateChanges(pid, lockedSet(pid), set);
        m_entries[pid] = set;
    }
    bool lockedIsIgnoredOrExcluded(std::int32_t pid) const {
        return m_excludedPIDs.contains(pid) || m_ignoredPIDs.contains(pid);
    }

private:
    QDateTime now() const;
    // Lock held: stamps the windows whose minimized or hidden flag differs between the two sets.
    void noteStateChanges(std::int32_t pid, const WindowSet& before, const WindowSet& after);
    bool isFresh(const CapturedWindow& window, const QDateTime& now) const;
    bool isExpired(const CapturedWindow& window, const QDateTime& now) const;
    // Lock held: drops the oldest pictures but the one of `kept` until those held fit the budget.
    void keepPreviewsWithinLimit(std::uint32_t kept);

    platform::Platform& m_platform;
    std::atomic<double> m_previewCacheDuration{30.0};
    std::atomic<qint64> m_previewBytesLimit{defaultPreviewBytesLimit};
    std::map<std::int32_t, WindowSet> m_entries; // ordered: lookups across pids scan in pid order
    mutable std::mutex m_cacheLock;
    QDateTime m_lastPreviewPurge; // invalid = the distant past
    std::function<void()> m_previewStored;
    QSet<std::int32_t> m_ignoredPIDs;
    QSet<std::int32_t> m_excludedPIDs;
    QHash<std::int32_t, QSet<std::uint32_t>> m_suppressedWindowIDs;
    QHash<std::int32_t, QHash<std::uint32_t, QDateTime>> m_suppressionTimestamps;
    double m_suppressionRecoveryInterval = 1.0;
    quint64 m_stateSerial = 0;
    QHash<std::int32_t, QHash<std::uint32_t, quint64>> m_stateChangedAt; // serial of each window's last flag change
    QHash<std::int32_t, quint64> m_removedAt; // serial of each pid's last removeEntries (one per pid that ended)
    quint64 m_allRemovedAt = 0;               // serial of the last removeAll
};

} // namespace paneforge
