#pragma once

#include "kit/SettingsAddItemMenu.h"
#include "model/DockItem.h"
#include "tunewell/SettingsSection.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsItemList;
class SettingsPicker;
} // namespace tunewell

namespace quayline {

class SettingsObservation;

// The "Pinned Items" section of the Control Center page: the sort order of the drawer's pinned items, and the
// items themselves (`drawerApps`) as a list with the selected item's details beside it. Items come from the add
// menu's app entries and a folder chooser, are reordered by dragging and removed from the list or the details.
// Every change writes the whole list at once; the list always shows the stored order.
class DrawerAppsSettingsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    struct Services {
        platform::Platform* platform = nullptr;                // the items' icons; none draws a plain symbol
        SettingsAddItemMenu::Choosers choosers;                // the add menu's "Browse Apps..."
        std::function<std::optional<DockItem>()> chooseFolder; // "Add Folder"; none when cancelled
    };

    explicit DrawerAppsSettingsSection(Services services, QWidget* parent = nullptr);
    ~DrawerAppsSettingsSection() override;

    // Appends the item unless one with its id is pinned already.
    void addItem(const DockItem& item);
    void addFolder();
    // Clears the selection, then removes every item with this one's id.
    void removeItem(const DockItem& item);
    void deleteItems(const std::set<int>& offsets);
    void moveItems(const std::set<int>& offsets, int destination);

    std::optional<QString> selectedAppId() const { return m_selectedAppId; }
    void select(const std::optional<QString>& identifier);
    std::optional<DockItem> selectedItem() const;

    tunewell::SettingsPicker* sortOrderPicker() const { return m_sortOrder; }
    tunewell::SettingsItemList* list() const { return m_list; }
    QWidget* detail() const { return m_detail; }

private:
    void refresh();
    void showDetail();
    void store(const std::vector<DockItem>& items);
    QWidget* iconOf(const DockItem& item, int side) const;

    Services m_services;
    std::optional<QString> m_selectedAppId;
    tunewell::SettingsPicker* m_sortOrder;
    tunewell::SettingsItemList* m_list;
    QWidget* m_detail;
    std::unique_ptr<SettingsObservation> m_observation;
};

} // namespace quayline
