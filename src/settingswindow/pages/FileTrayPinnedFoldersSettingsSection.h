#pragma once

#include "model/FileTrayPinnedFolder.h"
#include "tunewell/SettingsSection.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QComboBox;

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsItemList;
class SettingsListAddButton;
class SettingsPicker;
} // namespace tunewell

namespace quayline {

class SettingsChanges;

// "Pinned Folders" of the File Tray page: up to three folders shown beside the file tray (`fileTrayPinnedFolders`),
// added through a folder chooser, reordered and removed in the list, and for the selected one its zone size and
// its sort (`folderSortOrders`, `folderSortReversed`, `folderSortDisabled`, keyed by the folder's path, which the
// dock's folder panels read too). Every edit reads the stored list and writes it in the same turn.
class FileTrayPinnedFoldersSettingsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    static constexpr int maximumFolders = 3;
    static constexpr int maximumZoneSlots = 12;

    struct Services {
        platform::Platform* platform = nullptr;               // the folders' icons; none draws a plain symbol
        std::function<std::optional<QString>()> chooseFolder; // a folder's path; none when cancelled
        std::function<QString()> revealTitle;                 // the file manager's "Show in ..."
        std::function<void(const QString& path)> reveal;      // shows the folder in the file manager
    };

    explicit FileTrayPinnedFoldersSettingsSection(Services services, QWidget* parent = nullptr);
    ~FileTrayPinnedFoldersSettingsSection() override;

    void addFolder();
    // Appends the folder unless one is pinned under exactly this path, and selects it.
    void addFolderAt(const QString& path);
    void deleteFolders(const std::set<int>& offsets);
    void moveFolders(const std::set<int>& offsets, int destination);

    std::optional<QString> selectedFolderId() const { return m_selectedFolderId; }
    void select(const std::optional<QString>& id);
    std::optional<FileTrayPinnedFolder> selectedFolder() const;

    // The selected folder's zone size: 0 for no cap.
    int zoneSize() const;
    void setZoneSize(int slots);

    tunewell::SettingsItemList& list() const { return *m_list; }
    tunewell::SettingsListAddButton& addButton() const { return *m_add; }
    QWidget* detail() const { return m_detail; }
    // The detail's controls while a folder is selected.
    tunewell::SettingsPicker* zoneSizePicker() const { return m_zoneSize; }
    QComboBox* sortOrderPicker() const { return m_sortOrder; }
    QComboBox* directionPicker() const { return m_direction; }
    QString placeholderText() const;

private:
    void refresh();
    void showDetail();
    void store(const std::vector<FileTrayPinnedFolder>& folders);

    Services m_services;
    std::optional<QString> m_selectedFolderId;
    tunewell::SettingsItemList* m_list;
    tunewell::SettingsListAddButton* m_add;
    QWidget* m_detail;
    tunewell::SettingsPicker* m_zoneSize = nullptr;
    QComboBox* m_sortOrder = nullptr;
    QComboBox* m_direction = nullptr;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
