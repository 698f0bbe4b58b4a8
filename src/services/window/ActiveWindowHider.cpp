#include "services/window/ActiveWindowHider.h"

#include "paneforge/facade/Paneforge.h"
#include "platform/Platform.h"
#include "platform/Spaces.h"
#include "platform/WindowServer.h"
#include "platform/WindowStash.h"
#include "platform/Workspace.h"

namespace quayline {

ActiveWindowHider::ActiveWindowHider(platform::Platform& platform)
    : m_platform(platform) {}

ActiveWindowHider::~ActiveWindowHider() = default;

std::optional<ActiveWindowHiderFailure> ActiveWindowHider::hideActiveWindows() {
    const paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    const std::optional<platform::RunningApp> front =
        facade ? facade->frontmostApplication() : m_platform.workspace().frontmostApplication();
    if (!front) return ActiveWindowHiderFailure::noFrontmostApp;
    QList<platform::WindowInfo> visible;
    for (const platform::WindowInfo& window : m_platform.windowServer().windows())
        if (window.ownerPid == front->pid && window.isOnScreen && window.level == platform::WindowLevel::normal)
            visible.append(window);
    if (visible.isEmpty()) return ActiveWindowHiderFailure::noVisibleWindow;
    platform::WindowStash& stash = m_platform.windowStash();
    if (!stash.isAvailable()) return ActiveWindowHiderFailure::stashUnavailable;
    if (!m_stashSpaceID) m_stashSpaceID = stash.createSpace();
    if (!m_stashSpaceID) return ActiveWindowHiderFailure::stashFailed;
    QList<platform::WindowId> ids;
    QList<HiddenWindow> hidden;
    for (const platform::WindowInfo& window : visible) {
        const QList<platform::SpaceId> spaces = m_platform.spaces().spacesOfWindow(window.id);
        if (spaces.isEmpty()) continue;
        ids.append(window.id);
        hidden.append({window.id, spaces.first(), window.ownerPid});
    }
    if (ids.isEmpty()) return ActiveWindowHiderFailure::notOnDesktop;
    if (!stash.moveWindows(ids, *m_stashSpaceID)) return ActiveWindowHiderFailure::stashFailed;
    m_hiddenWindows.append(hidden);
    return std::nullopt;
}

void ActiveWindowHider::restoreHiddenWindows() {
    const QList<HiddenWindow> hidden = std::exchange(m_hiddenWindows, {});
    for (const HiddenWindow& window : hidden)
        m_platform.spaces().moveWindows({window.windowNumber}, window.spaceID);
}

void ActiveWindowHider::restoreWindow(quint32 windowNumber) {
    for (qsizetype i = 0; i < m_hiddenWindows.size(); ++i) {
        if (m_hiddenWindows[i].windowNumber != windowNumber) continue;
        m_platform.spaces().moveWindows({windowNumber}, m_hiddenWindows[i].spaceID);
        m_hiddenWindows.removeAt(i);
        return;
    }
}

QList<quint32> ActiveWindowHider::stashedWindowIDs(pid_t pid) const {
    QList<quint32> ids;
    for (const HiddenWindow& window : m_hiddenWindows)
        if (window.ownerPid == pid) ids.append(window.windowNumber);
    return ids;
}

void ActiveWindowHider::restoreWindowsOfProcess(pid_t pid) {
    for (quint32 id : stashedWindowIDs(pid))
        restoreWindow(id);
}

} // namespace quayline
