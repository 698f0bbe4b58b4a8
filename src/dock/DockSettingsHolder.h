#pragma once

#include "dock/DockSettings.h"

#include <QObject>

#include <memory>

namespace quayline {

class SettingsChanges;

// The dock settings snapshot of one dock: loaded at construction and again after every change of an
// observed key, and replaced only when the new one differs, so an unchanged write costs no view work.
class DockSettingsHolder final : public QObject {
    Q_OBJECT
public:
    explicit DockSettingsHolder(QObject* parent = nullptr);
    ~DockSettingsHolder() override;

    const DockSettings& settings() const { return m_settings; }

Q_SIGNALS:
    // After the snapshot was replaced by a different one.
    void settingsChanged();

private:
    void reload();

    DockSettings m_settings;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
