/*
 * Loads a dock's settings snapshot, then lets the change source trigger reload(), which compares,
 * replaces and signals in that order.
 */
#include "dock/DockSettingsHolder.h"

#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

DockSettingsHolder::DockSettingsHolder(QObject* parent)
    : QObject(parent)
    , m_settings(DockSettings::load())
    , m_changes(SettingsStore::changes(DockSettings::observedKeys(), false)) {
    connect(m_changes.get(), &SettingsChanges::changed, this, &DockSettingsHolder::reload);
}

DockSettingsHolder::~DockSettingsHolder() = default;

void DockSettingsHolder::reload() {
    DockSettings fresh = DockSettings::load();
    if (fresh == m_settings) return;
    // Replaced before the signal, so a slot calling settings() already reads the new values.
    m_settings = std::move(fresh);
    Q_EMIT settingsChanged();
}

} // namespace quayline
