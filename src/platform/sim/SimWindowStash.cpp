/*
 * Keeps numbered spaces, each with a level and a list of windows, in a hash guarded by one mutex,
 * and passes a carried-out move on to the window server it was given. The scripted switches are
 * tested before any state changes, so a call can be refused or faked without leaving a trace. Ids
 * come from a counter that only goes up, which lets a destroyed space still be recognised.
 */
#include "platform/sim/SimWindowStash.h"

#include "platform/sim/SimWindowServer.h"

namespace platform::sim {

SimWindowStash::SimWindowStash(SimWindowServer& windows)
    : m_windows(windows) {}

std::optional<SpaceId> SimWindowStash::createSpace() {
    if (!m_available) return std::nullopt;
    if (m_createGivesZero) return SpaceId(0);
    QMutexLocker locker(&m_lock);
    // The first space made gets 0x50000001, which is also m_firstSpace. Until then m_firstSpace
    // lies above m_nextSpace, so madeSpace() is false for any id.
    const SpaceId space = ++m_nextSpace;
    m_spaces.insert(space, {});
    return space;
}

bool SimWindowStash::setAbsoluteLevel(SpaceId space, int level) {
    QMutexLocker locker(&m_lock);
    if (!m_available || m_setLevelFails || !m_spaces.contains(space)) return false;
    m_spaces[space].level = level;
    return true;
}

bool SimWindowStash::moveWindows(const QList<WindowId>& windowIDs, SpaceId space) {
    {
        QMutexLocker locker(&m_lock);
        if (!m_available || !m_spaces.contains(space)) return false;
        if (m_ignoresMoves) return true;
        m_spaces[space].windows.append(windowIDs);
    }
    // The stash's own lock is released by now, so the window server is called without it held.
    for (WindowId window : windowIDs)
        m_windows.changeWindow(window, [space](WindowInfo& info) {
            info.space = space;
            info.isOnAllSpaces = false;
            info.isOnScreen = false;
        });
    return true;
}

bool SimWindowStash::destroySpace(SpaceId space) {
    QMutexLocker locker(&m_lock);
    if (!m_available || !m_spaces.remove(space)) return false;
    ++m_destroyCount;
    return true;
}

QList<SpaceId> SimWindowStash::spaces() const {
    QMutexLocker locker(&m_lock);
    return m_spaces.keys();
}

std::optional<int> SimWindowStash::level(SpaceId space) const {
    QMutexLocker locker(&m_lock);
    if (!m_spaces.contains(space)) return std::nullopt;
    return m_spaces.value(space).level;
}

QList<WindowId> SimWindowStash::windows(SpaceId space) const {
    QMutexLocker locker(&m_lock);
    return m_spaces.value(space).windows;
}

bool SimWindowStash::madeSpace(SpaceId space) const {
    QMutexLocker locker(&m_lock);
    return space >= m_firstSpace && space <= m_nextSpace;
}

int SimWindowStash::destroyCount() const {
    QMutexLocker locker(&m_lock);
    return m_destroyCount;
}

} // namespace platform::sim
