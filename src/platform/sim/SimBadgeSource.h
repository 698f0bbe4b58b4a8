#pragma once

#include "platform/BadgeSource.h"

#include <QHash>
#include <QMutex>

namespace platform::sim {

class SimSystemDock;

// Badges as the simulated Dock shows them on its application tiles, by the tiles' bundle identifiers
// (nothing from a Dock that is unavailable or not running), and badges that tests push for an app as
// it would over a launcher entry, which come first.
class SimBadgeSource : public BadgeSource {
    Q_OBJECT
public:
    explicit SimBadgeSource(SimSystemDock& dock);

    bool isAvailable() const override;
    std::optional<LauncherBadge> badge(const QString& appId) const override;
    // The tile's own text.
    std::optional<QString> badgeLabel(const QString& appId) const override;

    // Scripting (main thread): the app's pushed badge; nothing removes it.
    void setPushedBadge(const QString& appId, std::optional<LauncherBadge> badge);

private:
    void onBadgesChanged();

    SimSystemDock& m_dock;
    mutable QMutex m_lock;
    QHash<QString, std::optional<QString>> m_labels; // by bundle identifier, the first tile's; main thread writes
    QHash<QString, LauncherBadge> m_pushed;
};

} // namespace platform::sim
