#pragma once

#include "platform/Permissions.h"

#include <QStringList>

namespace platform::sim {

// Records the settings panes asked for, in order.
class SimPermissions : public Permissions {
    Q_OBJECT
public:
    SimPermissions() = default;

    void openSettingsPane(const QString& paneIdentifier) override { m_openedPanes.append(paneIdentifier); }

    const QStringList& openedPanes() const { return m_openedPanes; }

private:
    QStringList m_openedPanes;
};

} // namespace platform::sim
