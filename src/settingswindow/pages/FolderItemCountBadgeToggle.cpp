/*
 * Mirrors whether one path is in a stored set of paths. Toggling edits a fresh copy of the set and
 * writes it back, while stored changes and a new path both lead to showStored().
 */
#include "settingswindow/pages/FolderItemCountBadgeToggle.h"

#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>

namespace quayline {

FolderItemCountBadgeToggle::FolderItemCountBadgeToggle(const QString& path, QWidget* parent)
    : tunewell::SettingsToggle(
          QCoreApplication::translate("Quayline", "Show Item Count Badge", "Settings control title"),
          QCoreApplication::translate("Quayline", "Shows the number of items in this folder",
                                      "Settings control description"),
          parent)
    , m_path(path) {
    connect(this, &tunewell::SettingsToggle::toggled, this, &FolderItemCountBadgeToggle::store);
    m_changes = SettingsStore::changes({&SettingsKeys::folderBadgeEnabledPaths()}, false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &FolderItemCountBadgeToggle::showStored);
    showStored();
}

// Placed here because deleting m_changes needs the full SettingsChanges type.
FolderItemCountBadgeToggle::~FolderItemCountBadgeToggle() = default;

// The path must change first, as showStored() looks it up.
void FolderItemCountBadgeToggle::setPath(const QString& path) {
    m_path = path;
    showStored();
}

// Should setChecked() emit toggled, store() finds the set already matching and writes nothing.
void FolderItemCountBadgeToggle::showStored() {
    setChecked(SettingsStore::read(SettingsKeys::folderBadgeEnabledPaths()).count(m_path) > 0);
}

void FolderItemCountBadgeToggle::store(bool on) {
    std::set<QString> paths = SettingsStore::read(SettingsKeys::folderBadgeEnabledPaths());
    // True only if the set really changed: switching on a path already held makes insert() report
    // false.
    const bool changed = on ? paths.insert(m_path).second : paths.erase(m_path) > 0;
    // Switching off a path the set does not hold writes nothing.
    if (changed) SettingsStore::write(SettingsKeys::folderBadgeEnabledPaths(), paths);
}

} // namespace quayline
