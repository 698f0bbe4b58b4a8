/*
 * Wraps the platform's stash operations, turning an unavailable stash or a refused operation into
 * an exception. Around each space creation it also keeps a record per stash, with the number in
 * flight and the time the last one ended. The record lives in a process-wide map guarded by one
 * mutex, which is held only for the bookkeeping and not while the window server works.
 */
#include "paneforge/WindowStash.h"

#include "paneforge/windowserver/WindowSpaceError.h"
#include "platform/Platform.h"
#include "platform/WindowStash.h"

#include <QMutex>

#include <unordered_map>

namespace paneforge {

namespace {

// Not recursive: code that holds it must not take it again, nor destroy a stash that has an entry,
// because the destroyed handler locks it too.
QMutex& activityLock() {
    static QMutex lock;
    return lock;
}

// By the desktop's stash, for as long as it lives. Under the activity lock.
std::unordered_map<const platform::WindowStash*, WindowStash::SpaceCreationActivity>& activities() {
    static std::unordered_map<const platform::WindowStash*, WindowStash::SpaceCreationActivity> byStash;
    return byStash;
}

// The caller holds the activity lock. The handler is connected only when the entry is new, so once
// per entry, and erases it so that a later stash at the same address doesn't inherit old counts.
WindowStash::SpaceCreationActivity& activityOf(const platform::WindowStash& stash) {
    auto [entry, added] = activities().try_emplace(&stash);
    if (added)
        QObject::connect(&stash, &QObject::destroyed, [key = &stash] {
            QMutexLocker locker(&activityLock());
            activities().erase(key);
        });
    return entry->second;
}

constexpr int32_t stashLevel = 400;

// Checked anew for each operation, so the error names the operation that was asked for.
platform::WindowStash& stashOf(platform::Platform& platform, const char* operation) {
    platform::WindowStash& stash = platform.windowStash();
    if (!stash.isAvailable()) throw WindowSpaceError::operationUnavailable(QLatin1String(operation));
    return stash;
}

} // namespace

double WindowStash::absoluteTime(const platform::Platform& platform) {
    return platform.clock().continuousSeconds();
}

WindowStash::SpaceCreationActivity WindowStash::spaceCreationActivity(const platform::Platform& platform) {
    QMutexLocker locker(&activityLock());
    // Looks up without inserting: a stash that has created nothing reads as 0 in flight and none
    // finished.
    const auto found = activities().find(&platform.windowStash());
    return found == activities().end() ? SpaceCreationActivity{} : found->second;
}

uint64_t WindowStash::createSpace(platform::Platform& platform) {
    {
        QMutexLocker locker(&activityLock());
        // Counted before the availability check, so a failing attempt shows up as well. Two
        // overlapping creations read 1, 2, 1, 0.
        ++activityOf(platform.windowStash()).inFlight;
    }
    // Whatever happens below, the creation counts as ended.
    const auto ended = qScopeGuard([&platform] {
        QMutexLocker locker(&activityLock());
        SpaceCreationActivity& activity = activityOf(platform.windowStash());
        --activity.inFlight;
        // The clock is read under the lock, so with overlapping creations the last one to end
        // leaves the time.
        activity.lastFinished = absoluteTime(platform);
        activity.hasFinished = true;
    });
    platform::WindowStash& stash = stashOf(platform, "SLSBridgedSpaceCreateOperation");
    const std::optional<uint64_t> space = stash.createSpace();
    if (!space) throw WindowSpaceError::operationUnavailable(QStringLiteral("SLSBridgedSpaceCreateOperation"));
    if (*space == 0) throw WindowSpaceError::operationUnavailable(QStringLiteral("SLSBridgedSpaceCreateOperation"));
    setAbsoluteLevel(platform, *space, stashLevel);
    return *space;
}

void WindowStash::setAbsoluteLevel(platform::Platform& platform, uint64_t space, int32_t level) {
    if (!stashOf(platform, "SLSBridgedSpaceSetAbsoluteLevelOperation").setAbsoluteLevel(space, level))
        throw WindowSpaceError::operationUnavailable(QStringLiteral("SLSBridgedSpaceSetAbsoluteLevelOperation"));
}

void WindowStash::moveWindows(platform::Platform& platform, const QList<uint32_t>& ids, uint64_t space) {
    // Comes before the availability check, so an empty list doesn't throw even without a stash.
    if (ids.isEmpty()) return;
    if (!stashOf(platform, "SLSBridgedSpaceAddWindowsAndRemoveFromSpacesOperation").moveWindows(ids, space))
        throw WindowSpaceError::operationUnavailable(
            QStringLiteral("SLSBridgedSpaceAddWindowsAndRemoveFromSpacesOperation"));
}

void WindowStash::destroySpace(platform::Platform& platform, uint64_t space) {
    if (!stashOf(platform, "SLSBridgedSpaceDestroyOperation").destroySpace(space))
        throw WindowSpaceError::operationUnavailable(QStringLiteral("SLSBridgedSpaceDestroyOperation"));
}

} // namespace paneforge
