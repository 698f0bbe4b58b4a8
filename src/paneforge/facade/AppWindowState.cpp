/*
 * Derives window and badge facts for one process from the repository and the badge store. Each
 * query fetches the list again by pid, so two calls in a row may see different windows. The
 * version counters carry no data and only tell observers to ask again.
 */
#include "paneforge/facade/AppWindowState.h"

#include "paneforge/dock/DockBadgeStore.h"
#include "paneforge/tracking/WindowRepository.h"

#include <algorithm>

namespace paneforge {

AppWindowState::AppWindowState(std::int32_t pid, WindowRepository& repository, DockBadgeStore& badgeStore,
                               QObject* parent)
    : QObject(parent)
    , m_pid(pid)
    , m_repository(repository)
    , m_badgeStore(badgeStore) {}

QList<CapturedWindow> AppWindowState::windows() const {
    QList<CapturedWindow> list = m_repository.windows(m_pid);
    // Stable, so windows with equal interaction times keep the repository's order.
    std::stable_sort(list.begin(), list.end(), [](const CapturedWindow& a, const CapturedWindow& b) {
        return a.lastInteractionTime > b.lastInteractionTime;
    });
    return list;
}

int AppWindowState::windowCount() const {
    return int(m_repository.windows(m_pid).size());
}

bool AppWindowState::allWindowsMinimized() const {
    const QList<CapturedWindow> list = m_repository.windows(m_pid);
    // std::all_of is true for an empty list, so without the first check a process with no windows
    // would count as fully minimized.
    return !list.isEmpty() && std::all_of(list.begin(), list.end(), [](const auto& w) { return w.isMinimized; });
}

bool AppWindowState::allWindowsOwnerHidden() const {
    const QList<CapturedWindow> list = m_repository.windows(m_pid);
    return !list.isEmpty() && std::all_of(list.begin(), list.end(), [](const auto& w) { return w.isOwnerHidden; });
}

// Of three windows, one minimized and another owner-hidden, this counts 1.
int AppWindowState::openWindowCount() const {
    const QList<CapturedWindow> list = m_repository.windows(m_pid);
    return int(
        std::count_if(list.begin(), list.end(), [](const auto& w) { return !w.isMinimized && !w.isOwnerHidden; }));
}

std::optional<QString> AppWindowState::badgeText() const {
    return m_badgeStore.badgeForPID(m_pid);
}

qint64 AppWindowState::badgeCount() const {
    const auto text = badgeText();
    return text ? DockBadgeStore::badgeNumber(*text).value_or(0) : 0;
}

void AppWindowState::bumpWindowVersion() {
    // Raised before the signal, so a slot reads the new value.
    ++m_windowVersion;
    Q_EMIT windowVersionChanged();
}

void AppWindowState::bumpBadgeVersion() {
    ++m_badgeVersion;
    Q_EMIT badgeVersionChanged();
}

} // namespace paneforge
