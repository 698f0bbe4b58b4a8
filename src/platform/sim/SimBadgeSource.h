#pragma once

#include "platform/BadgeSource.h"

#include <QHash>
#include <QMutex>

namespace platform::sim {

class SimSystemDock;

// Badges as the simulated Dock shows them on its application tiles, by the tiles' bundle identifiers;
// nothing while the Dock is unavailable or not running.
class SimBadgeSource : public BadgeSource {
    Q_OBJECT
public:
    explicit SimBadgeSource(SimSystemDock& dock);

    bool isAvailable() const override;
    std::optional<LauncherBadge> badge(const QString& appId) const override;
    // The tile's own text.
    std::optional<QString> badgeLabel(const QString& appId) const override;

private:
    void onBadgesChanged();

    SimSystemDock& m_dock;
    mutable QMutex m_lock;
    QHash<QString, std::optional<QString>> m_labels; // by bundle identifier, the first tile's; main thread writes
};

} // namespace platform::sim
