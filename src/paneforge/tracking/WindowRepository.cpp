/*
 * Merges discovered windows into one set per pid and answers queries on those sets, with one mutex
 * around the shared maps. A discovery takes stateSerial() first, then asks the application, then
 * calls store(), which weighs that number against the serials stamped since by flag changes and
 * removals, and so tells stale facts from current ones. store() and update() return the difference
 * between the old and the new set, for the caller to publish. Queries hand out copies. The mutex
 * is not recursive: code that already holds it has to use the locked helpers, not the public
 * methods that lock.
 */
#include "paneforge/tracking/WindowRepository.h"

#include "paneforge/Logger.h"
#include "paneforge/RunningApplicationResolver.h"
#include "platform/Platform.h"

#include <QScopeGuard>
#include <QThreadPool>

#include <algorithm>

namespace paneforge {

namespace {

// Seconds from `since` to `now`; an invalid `since` is the distant past.
double secondsSince(const QDateTime& since, const QDateTime& now) {
    // In store() an infinite age exceeds the recovery interval, so a suppressed id without a time
    // stamp is let back in at once.
    if (!since.isValid()) return std::numeric_limits<double>::infinity();
    return double(since.msecsTo(now)) / 1000.0;
}

// An invalid date sorts before every valid one. Equal dates, or two invalid ones, are not later
// than each other, which gives std::stable_sort in allWindows() the strict order it needs.
bool isLater(const QDateTime& a, const QDateTime& b) {
    if (!a.isValid()) return false;
    if (!b.isValid()) return true;
    return a > b;
}
} // namespace

WindowRepository::WindowRepository(platform::Platform& platform)
    : m_platform(platform) {}

QDateTime WindowRepository::now() const {
    return m_platform.clock().wallNow();
}

quint64 WindowRepository::stateSerial() const {
    std::lock_guard lock(m_cacheLock);
    return m_stateSerial;
}

// Compares only the two flags, so a new title or new bounds leave the stamp alone. A window absent
// from `before` is stamped too. Example: with m_stateSerial at 7, two windows that get minimized
// are stamped 8 and 9; a discovery that took 7 as its readSince then finds both stamps greater and
// leaves their flags as stored.
void WindowRepository::noteStateChanges(std::int32_t pid, const WindowSet& before, const WindowSet& after) {
    for (const CapturedWindow& window : after) {
        const CapturedWindow* previous = windowset::findID(before, window.id);
        if (previous && previous->isMinimized == window.isMinimized && previous->isOwnerHidden == window.isOwnerHidden)
            continue;
        m_stateChangedAt[pid][window.id] = ++m_stateSerial;
    }
}

ChangeReport WindowRepository::store(std::int32_t pid, const WindowSet& discovered, std::optional<quint64> readSince) {
    {
        // This lock ends with its block, because the guard that calls the handler has to be
        // declared before the lock that covers the merge.
        std::lock_guard lock(m_cacheLock);
        if (m_excludedPIDs.contains(pid) || m_ignoredPIDs.contains(pid)) return ChangeReport::empty();
    }
    // A discovery read before a purge may bring back a picture it dropped: told once the lock is let go.
    bool bringsPicture = false;
    // Locals are destroyed in reverse order: the lock declared below goes first, then this guard
    // runs the handler. Were the guard declared after the lock, a handler that calls
    // holdsPreviews() would wait for a mutex its own thread holds.
    const auto tellPictureStored = qScopeGuard([&] {
        if (bringsPicture && m_previewStored) m_previewStored();
    });
    std::lock_guard lock(m_cacheLock);
    // A reading begun before the entry was removed (the application ended meanwhile) would bring back its windows.
    if (readSince && std::max(m_removedAt.value(pid), m_allRemovedAt) > *readSince) {
        Logger::debug(QStringLiteral("Dropped a discovery older than the entry's removal"),
                      QStringLiteral("pid=%1, discovered=%2").arg(pid).arg(discovered.size()));
        return ChangeReport::empty();
    }
    const QDateTime now = this->now();
    const WindowSet old = lockedSet(pid);
    // The merge starts from the stored set, so windows that the discovery does not mention stay.
    // Taking out vanished ones is left to purify() and to the callers of update().
    WindowSet working = old;
    for (const CapturedWindow& found : discovered) {
        auto suppressed = m_suppressedWindowIDs.find(pid);
        if (suppressed != m_suppressedWindowIDs.end() && suppressed->contains(found.id)) {
            const QDateTime since = m_suppressionTimestamps.value(pid).value(found.id);
            // With the interval of 1.0 second, a window suppressed at 10.0 s is skipped when found
            // at 10.4 s and accepted again when found at 11.0 s.
            if (secondsSince(since, now) < m_suppressionRecoveryInterval) continue;
            // The id leaves both maps together, and a pid's inner container is erased once it is
            // empty, so no empty leftovers gather for it.
            suppressed->remove(found.id);
            if (suppressed->isEmpty()) m_suppressedWindowIDs.erase(suppressed);
            auto stamps = m_suppressionTimestamps.find(pid);
            if (stamps != m_suppressionTimestamps.end()) {
                stamps->remove(found.id);
                if (stamps->isEmpty()) m_suppressionTimestamps.erase(stamps);
            }
            Logger::debug(QStringLiteral("Recovered suppressed window"),
                          QStringLiteral("pid=%1, windowID=%2").arg(pid).arg(found.id));
        }
        // The discovered record is the base; the branches below only take back what the stored
        // record knows better.
        CapturedWindow merged = found;
        if (const CapturedWindow* existing = windowset::findID(working, found.id)) {
            // A flag changed after the discovery began is newer than what it read. Without
            // readSince the discovered flags win.
            if (readSince && m_stateChangedAt.value(pid).value(found.id) > *readSince) {
                merged.isMinimized = existing->isMinimized;
                merged.isOwnerHidden = existing->isOwnerHidden;
            }
            // Another element under the same id counts as a new window and brings its own creation
            // time; with the same element the first recorded time stays.
            if (existing->axElement != found.axElement)
                merged.creationTime = found.creationTime;
            else
                merged.creationTime = existing->creationTime;
            // Strictly later: on equal times the discovered record wins, and the stored picture is
            // then carried over only if the discovery brought none.
            const bool storedIsNewer = isLater(existing->lastInteractionTime, found.lastInteractionTime);
            if (storedIsNewer) merged.lastInteractionTime = existing->lastInteractionTime;
            if (storedIsNewer) {
                // A newer stored record keeps its own preview; the discovered one's is dropped.
                merged.cachedPreview = existing->cachedPreview;
                merged.previewTimestamp = existing->cachedPreview ? existing->previewTimestamp : std::nullopt;
            } else if (!found.cachedPreview && existing->cachedPreview) {
                merged.cachedPreview = existing->cachedPreview;
                merged.previewTimestamp = existing->previewTimestamp;
            }
        }
        // Removing before appending keeps each discovered id unique, even if it is listed twice in
        // `discovered`. It also moves the window to the end of the set.
        windowset::removeID(working, found.id);
        working.append(merged);
    }
    // Done after the merge, so that flags kept from the stored record count as unchanged and get
    // no new stamp.
    noteStateChanges(pid, old, working);
    m_entries[pid] = working;
    // Works on m_entries, so the merged set has to be stored first. `working` is a separate copy
    // and keeps its pictures for the report below.
    purgePreviewsIfDue(now);
    // Reads the stored set again, since the purge may just have dropped a picture. One that
    // replaces an earlier picture does not count as brought in.
    for (const CapturedWindow& window : m_entries[pid]) {
        const CapturedWindow* before = windowset::findID(old, window.id);
        if (window.cachedPreview && !(before && before->cachedPreview)) bringsPicture = true;
    }
    Logger::debug(QStringLiteral("Store merge result"), QStringLiteral("pid=%1, old=%2, discovered=%3, merged=%4")
                                                            .arg(pid)
                                                            .arg(old.size())
                                                            .arg(discovered.size())
                                                            .arg(working.size()));
    ChangeReport report = ChangeReport::between(old, working);
    if (report.hasChanges())
        Logger::debug(QStringLiteral("Repository updated"), QStringLiteral("pid=%1, added=%2, removed=%3, modified=%4")
                                                                .arg(pid)
                                                                .arg(report.added.size())
                                                                .arg(report.removed.size())
                                                                .arg(report.modified.size()));
    return report;
}

// `body` edits a copy while the lock is held: it must not call a method that locks, and should not
// do slow work. The result is stored even when nothing changed, so a pid without an entry gets
// one.
ChangeReport WindowRepository::update(std::int32_t pid, const std::function<void(WindowSet&)>& body) {
    std::lock_guard lock(m_cacheLock);
    const WindowSet old = lockedSet(pid);
    WindowSet changed = old;
    body(changed);
    noteStateChanges(pid, old, changed);
    m_entries[pid] = changed;
    return ChangeReport::between(old, changed);
}

// The same rules for `body` as in update(), but without a report. lockedStore() still stamps flag
// changes, so an older discovery cannot undo them.
void WindowRepository::modify(std::int32_t pid, const std::function<void(WindowSet&)>& body) {
    std::lock_guard lock(m_cacheLock);
    WindowSet changed = lockedSet(pid);
    body(changed);
    lockedStore(pid, changed);
}

// An unknown pid and an entry without windows both give an empty list; hasEntry() tells them
// apart.
QList<CapturedWindow> WindowRepository::windows(std::int32_t pid) const {
    std::lock_guard lock(m_cacheLock);
    return lockedSet(pid);
}

// Goes through the pids in ascending order and returns the first match, as a copy.
std::optional<CapturedWindow> WindowRepository::window(std::uint32_t id) const {
    std::lock_guard lock(m_cacheLock);
    for (const auto& [pid, set] : m_entries)
        if (const CapturedWindow* found = windowset::findID(set, id)) return *found;
    return std::nullopt;
}

std::optional<CapturedWindow> WindowRepository::window(std::int32_t pid, std::uint32_t id) const {
    std::lock_guard lock(m_cacheLock);
    const auto entry = m_entries.find(pid);
    if (entry == m_entries.end()) return std::nullopt;
    if (const CapturedWindow* found = windowset::findID(entry->second, id)) return *found;
    return std::nullopt;
}

QList<CapturedWindow> WindowRepository::allWindows() const {
    QList<CapturedWindow> all;
    {
        // Only the copying needs the lock; the sort works on the local list after it is let go.
        std::lock_guard lock(m_cacheLock);
        for (const auto& [pid, set] : m_entries)
            all.append(set);
    }
    // Most recent first, windows without a time last. The stable sort leaves equal times in pid
    // order, then in the order of the set.
    std::stable_sort(all.begin(), all.end(), [](const CapturedWindow& a, const CapturedWindow& b) {
        return isLater(a.lastInteractionTime, b.lastInteractionTime);
    });
    return all;
}

QList<CapturedWindow> WindowRepository::windowsForBundleIdentifier(const QString& bundleIdentifier) const {
    std::lock_guard lock(m_cacheLock);
    QList<CapturedWindow> result;
    for (const auto& [pid, set] : m_entries)
        for (const CapturedWindow& window : set)
            if (window.ownerBundleID && *window.ownerBundleID == bundleIdentifier) result.append(window);
    return result;
}

// Leaves out pids whose entry holds no window; trackedPIDs() includes them.
QSet<std::int32_t> WindowRepository::windowedPIDs() const {
    std::lock_guard lock(m_cacheLock);
    QSet<std::int32_t> pids;
    for (const auto& [pid, set] : m_entries)
        if (!set.isEmpty()) pids.insert(pid);
    return pids;
}

QList<std::int32_t> WindowRepository::trackedPIDs() const {
    std::lock_guard lock(m_cacheLock);
    QList<std::int32_t> pids;
    for (const auto& [pid, set] : m_entries)
        pids.append(pid);
    return pids;
}

bool WindowRepository::hasEntry(std::int32_t pid) const {
    std::lock_guard lock(m_cacheLock);
    return m_entries.count(pid) > 0;
}

QList<platform::RunningApp> WindowRepository::runningApplications() const {
    // The pids are copied under the lock; the workspace is asked without it.
    QList<platform::RunningApp> result;
    for (std::int32_t pid : trackedPIDs()) {
        // An application that cannot be resolved, or that is not regular, is left out here but
        // keeps its entry.
        std::optional<platform::RunningApp> app = RunningApplicationResolver::application(m_platform, pid);
        if (app && app->activationPolicy == platform::ActivationPolicy::regular) result.append(*app);
    }
    return result;
}

// Returns the record as updated, or nothing when the pid or the window is not stored; nothing is
// created.
std::optional<CapturedWindow> WindowRepository::touchWindow(std::int32_t pid, std::uint32_t id) {
    std::lock_guard lock(m_cacheLock);
    auto entry = m_entries.find(pid);
    if (entry == m_entries.end()) return std::nullopt;
    for (CapturedWindow& window : entry->second) {
        if (window.id != id) continue;
        // Windows found in the same millisecond share their time, and a tie keeps the gathering order: the window
        // touched comes after every other one, so that it is the most recent.
        QDateTime latest;
        for (const auto& [otherPid, set] : m_entries)
            for (const CapturedWindow& other : set)
                if (other.id != id && isLater(other.lastInteractionTime, latest)) latest = other.lastInteractionTime;
        const QDateTime current = now();
        // Example: if the latest other time is 1000 ms and the clock also says 1000, or has been
        // set back to 900, the window gets 1001. If the clock says 1005, it gets 1005.
        window.lastInteractionTime = latest.isValid() && !isLater(current, latest) ? latest.addMSecs(1) : current;
        return window;
    }
    return std::nullopt;
}

// The flag stamp goes with the window, but a suppression of the id stays.
void WindowRepository::removeWindow(std::int32_t pid, std::uint32_t id) {
    std::lock_guard lock(m_cacheLock);
    auto entry = m_entries.find(pid);
    if (entry != m_entries.end()) windowset::removeID(entry->second, id);
    if (auto stamps = m_stateChangedAt.find(pid); stamps != m_stateChangedAt.end()) stamps->remove(id);
}

// try_emplace leaves an existing set alone, so this can be called again at no cost to the stored
// windows.
void WindowRepository::ensureEntry(std::int32_t pid) {
    std::lock_guard lock(m_cacheLock);
    m_entries.try_emplace(pid);
}

// The removal serial has to outlive the entry: store() compares it with the start of a discovery
// still under way.
void WindowRepository::removeEntries(std::int32_t pid) {
    std::lock_guard lock(m_cacheLock);
    m_entries.erase(pid);
    m_removedAt.insert(pid, ++m_stateSerial);
    m_suppressedWindowIDs.remove(pid);
    m_suppressionTimestamps.remove(pid);
    m_stateChangedAt.remove(pid);
}

void WindowRepository::removeAll() {
    std::lock_guard lock(m_cacheLock);
    m_entries.clear();
    // The single serial taken next is higher than each one dropped here, so it covers those pids
    // as well.
    m_removedAt.clear();
    m_allRemovedAt = ++m_stateSerial;
    m_suppressedWindowIDs.clear();
    m_suppressionTimestamps.clear();
    m_stateChangedAt.clear();
}

QSet<std::int32_t> WindowRepository::ignoredPIDs() const {
    std::lock_guard lock(m_cacheLock);
    return m_ignoredPIDs;
}

// Replaces the whole set and affects later calls to store(); windows already stored are not
// removed.
void WindowRepository::setIgnoredPIDs(const QSet<std::int32_t>& pids) {
    std::lock_guard lock(m_cacheLock);
    m_ignoredPIDs = pids;
}

QSet<std::int32_t> WindowRepository::excludedPIDs() const {
    std::lock_guard lock(m_cacheLock);
    return m_excludedPIDs;
}

void WindowRepository::setExcludedPIDs(const QSet<std::int32_t>& pids) {
    std::lock_guard lock(m_cacheLock);
    m_excludedPIDs = pids;
}

// Adds to the same set that setExcludedPIDs() replaces, so a later call to that one drops this pid
// unless it is listed again.
void WindowRepository::excludePID(std::int32_t pid) {
    std::lock_guard lock(m_cacheLock);
    m_excludedPIDs.insert(pid);
}

void WindowRepository::includePID(std::int32_t pid) {
    std::lock_guard lock(m_cacheLock);
    m_excludedPIDs.remove(pid);
}

bool WindowRepository::isIgnoredOrExcluded(std::int32_t pid) const {
    std::lock_guard lock(m_cacheLock);
    return lockedIsIgnoredOrExcluded(pid);
}

// The task holds a plain `this`, so the repository has to live until the task has run. The query
// locks for itself, and `done` runs after the lock is let go.
void WindowRepository::windowsAsync(std::int32_t pid, std::function<void(WindowSet)> done) const {
    QThreadPool::globalInstance()->start([this, pid, done = std::move(done)] { done(windows(pid)); });
}

void WindowRepository::windowAsync(std::uint32_t id, std::function<void(std::optional<CapturedWindow>)> done) const {
    QThreadPool::globalInstance()->start([this, id, done = std::move(done)] { done(window(id)); });
}

void WindowRepository::allWindowsAsync(std::function<void(QList<CapturedWindow>)> done) const {
    QThreadPool::globalInstance()->start([this, done = std::move(done)] { done(allWindows()); });
}

void WindowRepository::windowsForBundleIdentifierAsync(const QString& bundleIdentifier,
                                                       std::function<void(QList<CapturedWindow>)> done) const {
    QThreadPool::globalInstance()->start(
        [this, bundleIdentifier, done = std::move(done)] { done(windowsForBundleIdentifier(bundleIdentifier)); });
}

} // namespace paneforge
