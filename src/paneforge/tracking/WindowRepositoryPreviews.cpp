/*
 * Stores window pictures in the repository's records, limits them by age and by total size, and
 * takes windows out by suppression or by a presence test. A picture and its time are set and
 * cleared together here. Expiry runs either directly, or from store() through
 * purgePreviewsIfDue(), which limits how often the records are scanned. Steps that ask other
 * processes work on a copy without the lock, and check again under the lock before they remove a
 * record.
 */
#include "paneforge/tracking/WindowRepository.h"

#include "paneforge/Logger.h"
#include "paneforge/WindowEnumerator.h"
#include "platform/Platform.h"

#include <QStringList>

#include <limits>

namespace paneforge {

namespace {
double ageInSeconds(const QDateTime& stamp, const QDateTime& now) {
    return double(stamp.msecsTo(now)) / 1000.0;
}
} // namespace

// The limit is inclusive: with a duration of 30 seconds, a picture aged exactly 30.0 is still
// fresh and one aged 30.001 is expired. A picture without a time is neither, so it stays stored
// but is not offered as fresh.
bool WindowRepository::isFresh(const CapturedWindow& window, const QDateTime& now) const {
    return window.cachedPreview && window.previewTimestamp &&
           ageInSeconds(*window.previewTimestamp, now) <= previewCacheDuration();
}

bool WindowRepository::isExpired(const CapturedWindow& window, const QDateTime& now) const {
    return window.previewTimestamp && ageInSeconds(*window.previewTimestamp, now) > previewCacheDuration();
}

void WindowRepository::setPreview(const QImage& image, std::uint32_t id) {
    {
        std::lock_guard lock(m_cacheLock);
        // The first match in pid order gets the picture. An id that is not stored returns early,
        // without calling the handler.
        CapturedWindow* found = nullptr;
        for (auto& [pid, set] : m_entries)
            for (CapturedWindow& window : set)
                if (!found && window.id == id) found = &window;
        if (!found) return;
        found->cachedPreview = image;
        found->previewTimestamp = now();
        // Runs after the new picture is in place, so that its bytes count; the id protects it from
        // being dropped in the same call.
        keepPreviewsWithinLimit(id);
    }
    // Called after the block has let go of the lock, so the handler may query the repository.
    if (m_previewStored) m_previewStored();
}

bool WindowRepository::holdsPreviews() const {
    std::lock_guard lock(m_cacheLock);
    return lockedHoldsPreviews();
}

// For callers that already hold the lock, where holdsPreviews() would block on itself.
bool WindowRepository::lockedHoldsPreviews() const {
    for (const auto& [pid, set] : m_entries)
        for (const CapturedWindow& window : set)
            if (window.cachedPreview) return true;
    return false;
}

// Each round adds up the bytes held and drops one picture, the oldest, until the total fits.
// Example: with a limit of 192 MiB and three pictures of 80 MiB, 240 is too much; one goes, 160
// fits. The picture of `kept` is counted but never chosen, so it stays even if it alone exceeds
// the limit.
void WindowRepository::keepPreviewsWithinLimit(std::uint32_t kept) {
    const qint64 limit = m_previewBytesLimit.load();
    // Undated pictures count as the oldest.
    const auto older = [](const CapturedWindow& a, const CapturedWindow& b) {
        // An undated picture is older than a dated one, and two undated ones are equal, so the
        // first one met is chosen.
        if (!a.previewTimestamp) return b.previewTimestamp.has_value();
        return b.previewTimestamp && *a.previewTimestamp < *b.previewTimestamp;
    };
    for (;;) {
        qint64 held = 0;
        CapturedWindow* oldest = nullptr;
        for (auto& [pid, set] : m_entries)
            for (CapturedWindow& window : set) {
                if (!window.cachedPreview) continue;
                held += window.cachedPreview->sizeInBytes();
                if (window.id == kept) continue;
                if (!oldest || older(window, *oldest)) oldest = &window;
            }
        if (held <= limit || !oldest) return;
        oldest->cachedPreview.reset();
        oldest->previewTimestamp.reset();
    }
}

// Ignores age: a picture past the cache duration is still returned until a purge drops it.
std::optional<QImage> WindowRepository::storedPreview(std::uint32_t id) const {
    std::lock_guard lock(m_cacheLock);
    for (const auto& [pid, set] : m_entries)
        if (const CapturedWindow* window = windowset::findID(set, id)) return window->cachedPreview;
    return std::nullopt;
}

// The first record with this id decides. If its picture is too old the answer is empty, but the
// picture stays stored.
std::optional<QImage> WindowRepository::freshPreview(std::uint32_t id) const {
    std::lock_guard lock(m_cacheLock);
    const QDateTime now = this->now();
    for (const auto& [pid, set] : m_entries) {
        if (const CapturedWindow* window = windowset::findID(set, id))
            return isFresh(*window, now) ? window->cachedPreview : std::nullopt;
    }
    return std::nullopt;
}

QSet<std::uint32_t> WindowRepository::freshPreviewWindowIDs() const {
    std::lock_guard lock(m_cacheLock);
    const QDateTime now = this->now();
    QSet<std::uint32_t> ids;
    for (const auto& [pid, set] : m_entries)
        for (const CapturedWindow& window : set)
            if (isFresh(window, now)) ids.insert(window.id);
    return ids;
}

QSet<std::uint32_t> WindowRepository::freshPreviewWindowIDs(std::int32_t pid) const {
    std::lock_guard lock(m_cacheLock);
    const QDateTime now = this->now();
    QSet<std::uint32_t> ids;
    auto entry = m_entries.find(pid);
    if (entry == m_entries.end()) return ids;
    for (const CapturedWindow& window : entry->second)
        if (isFresh(window, now)) ids.insert(window.id);
    return ids;
}

void WindowRepository::purgeExpiredPreviews() {
    std::lock_guard lock(m_cacheLock);
    expirePreviews(now());
}

// Clears the time even of a record that holds no picture, but counts only the pictures, so that
// the caller knows whether memory was let go.
int WindowRepository::expirePreviews(const QDateTime& now) {
    int expired = 0;
    for (auto& [pid, set] : m_entries) {
        for (CapturedWindow& window : set) {
            if (!isExpired(window, now)) continue;
            if (window.cachedPreview) ++expired;
            window.cachedPreview.reset();
            window.previewTimestamp.reset();
        }
    }
    return expired;
}

void WindowRepository::purgePreviewsIfDue(const QDateTime& now) {
    // An invalid last time counts as infinitely long ago, so the first call purges.
    const double elapsed =
        m_lastPreviewPurge.isValid() ? ageInSeconds(m_lastPreviewPurge, now) : std::numeric_limits<double>::infinity();
    // Example: with a duration of 30, a purge 20 seconds after the last one is skipped. The floor
    // of 1.0 keeps a duration of 0 from scanning the records on each store().
    if (elapsed <= std::max(previewCacheDuration(), 1.0)) return;
    m_lastPreviewPurge = now;
    expirePreviews(now);
}

// Takes the record out now and keeps store() from putting it back until the recovery interval has
// passed. Suppressing the id again restarts that interval.
void WindowRepository::suppressWindow(std::uint32_t id, std::int32_t pid) {
    std::lock_guard lock(m_cacheLock);
    const QDateTime now = this->now();
    m_suppressedWindowIDs[pid].insert(id);
    m_suppressionTimestamps[pid].insert(id, now);
    auto entry = m_entries.find(pid);
    if (entry != m_entries.end()) windowset::removeID(entry->second, id);
    Logger::debug(QStringLiteral("Suppressed window"), QStringLiteral("pid=%1, windowID=%2").arg(pid).arg(id));
}

// Time alone does not end a suppression: the answer stays true until store() meets the window
// again after the interval, or until the pid's suppressions are cleared.
bool WindowRepository::isSuppressed(std::uint32_t id, std::int32_t pid) const {
    std::lock_guard lock(m_cacheLock);
    return m_suppressedWindowIDs.value(pid).contains(id);
}

void WindowRepository::clearSuppressions(std::int32_t pid) {
    std::lock_guard lock(m_cacheLock);
    const bool existed = m_suppressedWindowIDs.remove(pid) > 0;
    m_suppressionTimestamps.remove(pid);
    if (existed) Logger::debug(QStringLiteral("Cleared suppressions"), QStringLiteral("pid=%1").arg(pid));
}

// Ids in `confirmedIDs` are not tested at all, so each one saves a query to the application.
WindowSet WindowRepository::purify(std::int32_t pid, const QSet<std::uint32_t>& confirmedIDs) {
    return purify(pid, confirmedIDs, [this](const CapturedWindow& window) { return isWindowPresent(window); });
}

WindowSet WindowRepository::purify(std::int32_t pid, const QSet<std::uint32_t>& confirmedIDs,
                                   const PresenceTest& isPresent) {
    // windows() takes and releases the lock, so it has to come before the lock further down.
    const WindowSet cached = windows(pid);
    if (cached.isEmpty()) return {};
    Logger::debug(QStringLiteral("Purify checking"), QStringLiteral("pid=%1, cached=%2").arg(pid).arg(cached.size()));
    // The presence tests ask other processes, so they run without the lock.
    std::map<std::uint32_t, platform::AccessibilityElement> candidates;
    for (const CapturedWindow& window : cached) {
        if (confirmedIDs.contains(window.id)) continue;
        // The element is kept along with the id, so that the second pass can tell the tested
        // window from a later one with the same id.
        if (!isPresent(window)) candidates.insert_or_assign(window.id, window.axElement);
    }
    std::lock_guard lock(m_cacheLock);
    QStringList removed;
    auto entry = m_entries.find(pid);
    if (entry != m_entries.end()) {
        for (const auto& [id, element] : candidates) {
            const CapturedWindow* current = windowset::findID(entry->second, id);
            // A window rediscovered meanwhile with another element stays.
            if (!current || current->axElement != element) continue;
            windowset::removeID(entry->second, id);
            removed.append(QString::number(id));
        }
    }
    if (!removed.isEmpty())
        Logger::debug(QStringLiteral("Purging invalid windows"), QStringLiteral("pid=%1, count=%2, ids=[%3]")
                                                                     .arg(pid)
                                                                     .arg(removed.size())
                                                                     .arg(removed.join(QStringLiteral(", "))));
    // Gives the set as it is now, which includes windows that were added while the tests ran.
    return lockedSet(pid);
}

bool WindowRepository::isWindowPresent(const CapturedWindow& window) const {
    // Whatever cannot be learnt keeps the window: only a clear verdict removes it.
    const WindowEnumerator enumerator(m_platform);
    const AXUIElement element(m_platform.accessibility(), window.axElement);
    // The answer can be empty, and empty is not equal to true, so an application that does not
    // answer goes on to the next test instead of losing its window.
    if (enumerator.isWindowGone(element, false, false) == true) return false;
    return !enumerator.isStrandedWindow(window.id, element, window.isOwnerHidden);
}

} // namespace paneforge
