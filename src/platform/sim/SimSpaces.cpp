/*
 * Keeps the displays, their spaces and each display's current space under m_lock, while the space
 * of a window is read from and written to the window server. Moves are checked here first and then
 * either applied to the server or queued until released. Signals are emitted after the lock is let
 * go: QMutex is not recursive by default, so a directly connected slot that calls
 * managedDisplays() would otherwise deadlock.
 */
#include "platform/sim/SimSpaces.h"

#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWindowStash.h"

#include <QMutexLocker>
#include <QThread>

#include <algorithm>

namespace platform::sim {

SimSpaces::SimSpaces(SimWindowServer& windows)
    : m_windows(windows) {}

std::optional<QList<DisplaySpaces>> SimSpaces::managedDisplays() const {
    QMutexLocker locker(&m_lock);
    if (!m_available) return std::nullopt;
    return m_displays;
}

QList<SpaceId> SimSpaces::allSpaceIds() const {
    QList<SpaceId> ids;
    for (const DisplaySpaces& display : m_displays)
        for (const SpaceInfo& space : display.spaces)
            if (!ids.contains(space.id)) ids.append(space.id);
    return ids;
}

bool SimSpaces::spaceExists(SpaceId space) const {
    return allSpaceIds().contains(space);
}

QList<SpaceId> SimSpaces::spacesOfWindow(WindowId window) const {
    const std::optional<WindowInfo> info = m_windows.window(window);
    if (!info) return {};
    // Answered from the displays, so the result is empty while no display has a space.
    if (info->isOnAllSpaces) {
        QMutexLocker locker(&m_lock);
        return allSpaceIds();
    }
    if (info->space && !(m_stash && m_stash->madeSpace(*info->space))) return {*info->space};
    return {};
}

// The id is not checked against the known spaces: for an unknown one, windows that are on all
// spaces are still returned.
QList<WindowId> SimSpaces::windowsInSpace(SpaceId space) const {
    QList<WindowId> ids;
    for (const WindowInfo& window : m_windows.windows())
        if (window.isOnAllSpaces || window.space == space) ids.append(window.id);
    return ids;
}

bool SimSpaces::moveWindows(const QList<WindowId>& windows, SpaceId space) {
    {
        QMutexLocker locker(&m_lock);
        // Refusal covers the whole list: no window is moved or queued when the space is unknown or
        // moving is off.
        if (!m_available || !m_movingAvailable || !spaceExists(space)) return false;
        if (m_holdsMoves) {
            // Kept in request order, so when one window is queued for space 2 and then for space
            // 3, the release leaves it in 3.
            for (WindowId window : windows)
                m_heldMoves.append({window, space});
            return true;
        }
    }
    for (WindowId window : windows)
        m_windows.setSpace(window, space);
    return true;
}

bool SimSpaces::showSpaces(const QList<SpaceId>& spaces) {
    bool shown = false;
    {
        QMutexLocker locker(&m_lock);
        if (!m_available) return false;
        // Only the first wanted space that a display holds is shown. With spaces 3 and 4 known, a
        // request for 9, 3, 4 skips 9, shows 3 and never reaches 4.
        for (SpaceId wanted : spaces) {
            for (DisplaySpaces& display : m_displays) {
                const bool holds = std::any_of(display.spaces.cbegin(), display.spaces.cend(),
                                               [&](const SpaceInfo& s) { return s.id == wanted; });
                if (!holds) continue;
                display.currentSpaceId = wanted;
                shown = true;
            }
            if (shown) break;
        }
    }
    // Emitted even when the space was already current, unlike in setCurrentSpace().
    if (shown) Q_EMIT currentSpaceChanged();
    return shown;
}

void SimSpaces::addSpace(const QString& displayIdentifier, const SpaceInfo& space) {
    {
        QMutexLocker locker(&m_lock);
        m_available = true;
        auto display = std::find_if(m_displays.begin(), m_displays.end(),
                                    [&](const DisplaySpaces& d) { return d.displayIdentifier == displayIdentifier; });
        if (display == m_displays.end()) {
            m_displays.append(DisplaySpaces{displayIdentifier, space.id, {}});
            display = m_displays.end() - 1;
        }
        display->spaces.append(space);
    }
    Q_EMIT spacesChanged();
}

bool SimSpaces::removeSpace(SpaceId space) {
    bool removed = false;
    {
        QMutexLocker locker(&m_lock);
        for (DisplaySpaces& display : m_displays) {
            if (display.spaces.removeIf([&](const SpaceInfo& s) { return s.id == space; }) == 0) continue;
            removed = true;
            // Removing current space 2 from 1, 2, 3 makes 1 current; removing 3 instead leaves 2
            // current. A display that loses its last space stays listed with current space 0.
            if (display.currentSpaceId == space)
                display.currentSpaceId = display.spaces.isEmpty() ? 0 : display.spaces.first().id;
        }
    }
    if (removed) Q_EMIT spacesChanged();
    return removed;
}

bool SimSpaces::setCurrentSpace(const QString& displayIdentifier, SpaceId space) {
    {
        QMutexLocker locker(&m_lock);
        auto display = std::find_if(m_displays.begin(), m_displays.end(),
                                    [&](const DisplaySpaces& d) { return d.displayIdentifier == displayIdentifier; });
        if (display == m_displays.end()) return false;
        const bool holds = std::any_of(display->spaces.cbegin(), display->spaces.cend(),
                                       [&](const SpaceInfo& s) { return s.id == space; });
        if (!holds) return false;
        // Already current counts as success, but no signal follows.
        if (display->currentSpaceId == space) return true;
        display->currentSpaceId = space;
    }
    Q_EMIT currentSpaceChanged();
    return true;
}

void SimSpaces::setAvailable(bool available) {
    QMutexLocker locker(&m_lock);
    m_available = available;
}

void SimSpaces::setMovingAvailable(bool available) {
    QMutexLocker locker(&m_lock);
    m_movingAvailable = available;
}

// Turning holding off does not apply the moves already queued; they wait for releaseHeldMoves().
void SimSpaces::setHoldsMoves(bool holds) {
    QMutexLocker locker(&m_lock);
    m_holdsMoves = holds;
}

void SimSpaces::releaseHeldMoves() {
    QList<QPair<WindowId, SpaceId>> held;
    {
        QMutexLocker locker(&m_lock);
        // Swapping empties the queue under the lock, so each move is applied once and the server
        // is called without the lock held. The target space is not checked again here.
        held.swap(m_heldMoves);
    }
    for (const auto& [window, space] : held)
        m_windows.setSpace(window, space);
}

} // namespace platform::sim
