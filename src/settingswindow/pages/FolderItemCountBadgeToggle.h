#pragma once

#include "tunewell/SettingsToggle.h"

#include <memory>

namespace quayline {

class SettingsChanges;

// "Show Item Count Badge" for one pinned folder: on while its path is in `folderBadgeEnabledPaths` (compared
// exactly, so two items of one path share it), and switching it adds or takes out that path alone.
class FolderItemCountBadgeToggle : public tunewell::SettingsToggle {
    Q_OBJECT
public:
    explicit FolderItemCountBadgeToggle(const QString& path = QString(), QWidget* parent = nullptr);
    ~FolderItemCountBadgeToggle() override;

    const QString& path() const { return m_path; }
    void setPath(const QString& path);

private:
    void showStored();
    void store(bool on);

    QString m_path;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
