/*
 * Merges labels copied from the simulated Dock's tiles with badges pushed by tests, which win.
 * When the Dock reports a change, onBadgesChanged() builds a new label table, swaps it in under
 * the lock and announces the ids whose label differs. Signals go out after the lock is released,
 * so a slot can call badge() at once.
 */
#include "platform/sim/SimBadgeSource.h"

#include "platform/sim/SimSystemDock.h"

#include <QSet>

namespace platform::sim {

SimBadgeSource::SimBadgeSource(SimSystemDock& dock)
    : m_dock(dock) {
    // The Dock is held by reference and must outlive this object.
    connect(&m_dock, &SimSystemDock::badgesChanged, this, &SimBadgeSource::onBadgesChanged);
}

bool SimBadgeSource::isAvailable() const {
    return true;
}

void SimBadgeSource::setPushedBadge(const QString& appId, std::optional<LauncherBadge> badge) {
    {
        QMutexLocker lock(&m_lock);
        // An empty badge acts like nullopt: it removes the pushed one and uncovers the Dock's
        // label.
        if (badge && !badge->isEmpty())
            m_pushed.insert(appId, *badge);
        else
            m_pushed.remove(appId);
    }
    Q_EMIT badgeChanged(appId);
}

std::optional<QString> SimBadgeSource::badgeLabel(const QString& appId) const {
    bool pushed = false;
    {
        QMutexLocker lock(&m_lock);
        pushed = m_pushed.contains(appId);
    }
    if (pushed) return BadgeSource::badgeLabel(appId);
    if (!m_dock.isAvailable()) return std::nullopt;
    QMutexLocker lock(&m_lock);
    // An unknown app gives nullopt, as a tile without a label does.
    return m_labels.value(appId);
}

std::optional<LauncherBadge> SimBadgeSource::badge(const QString& appId) const {
    {
        QMutexLocker lock(&m_lock);
        if (const auto pushed = m_pushed.constFind(appId); pushed != m_pushed.cend()) return *pushed;
    }
    const auto label = badgeLabel(appId);
    if (!label) return std::nullopt;
    bool isNumber = false;
    const qint64 count = label->trimmed().toLongLong(&isNumber);
    // Labels that parse as whole numbers become counts, the rest only mark urgency: " 3 " gives
    // count 3, "new" gives urgent.
    if (isNumber) return LauncherBadge{.count = count};
    return LauncherBadge{.urgent = true};
}

// Main thread, after the Dock's tiles changed.
void SimBadgeSource::onBadgesChanged() {
    QHash<QString, std::optional<QString>> now;
    // With the Dock not running the table stays empty, so every label shown before is announced as
    // changed below.
    if (m_dock.isRunning()) {
        for (SimSystemDock::TileId id : m_dock.tiles(SimSystemDock::TileKind::application)) {
            const auto tile = m_dock.tile(id);
            if (tile && !tile->bundleIdentifier.isEmpty() && !now.contains(tile->bundleIdentifier))
                now.insert(tile->bundleIdentifier, tile->statusLabel);
        }
    }
    QHash<QString, std::optional<QString>> previous;
    {
        QMutexLocker lock(&m_lock);
        previous = std::exchange(m_labels, now);
    }
    // Ids from both tables are needed, or a badge whose tile went away would not be announced. A
    // tile that comes or goes without a label compares nullopt with nullopt and stays silent.
    QSet<QString> ids(now.keyBegin(), now.keyEnd());
    for (auto it = previous.cbegin(); it != previous.cend(); ++it)
        ids.insert(it.key());
    for (const QString& id : std::as_const(ids))
        if (previous.value(id) != now.value(id)) Q_EMIT badgeChanged(id);
}

} // namespace platform::sim
