#pragma once

#include "model/DockConfiguration.h"
#include "model/DockItem.h"
#include "model/DockProfile.h"
#include "services/search/AppLauncherResult.h"
#include "settingswindow/pages/AppPickerContext.h"
#include "settingswindow/pages/SearchableAppPickerView.h"
#include "tunewell/SettingsSheet.h"
#include "tunewell/SettingsTextField.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsMotion;
class SettingsScrollablePage;
} // namespace tunewell

namespace quayline {

class AppActionsProtocol;
class DockContentSettingsSection;
class DockProfilesPanel;
class ExcludedAppsSection;
class UngroupedWindowAppsSection;
class SearchableAppPickerView;
class SettingsChanges;

// The "Apps & Profiles" page: the dock profiles with their editor, the dock's content options and the app lists.
// It owns the selection the editor works on (the profile, the pinned item, whether the pinned items are being
// edited, a pending scroll to an item) and the rename and app picker sheets, and it turns a search result that
// names a profile's item into that selection. A new visit starts again from the profile the main display shows.
class DockSettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageID = 0;

    struct Services {
        // The main display and the installed apps; without it the page opens on "default" and offers no picker.
        platform::Platform* platform = nullptr;
    };

    DockSettingsPage(AppActionsProtocol* appActions, Services services, QWidget* parent = nullptr);
    ~DockSettingsPage() override;

    // The search ids whose rows sit inside the profile editor, so they need a selected profile.
    static const QSet<QString>& profileScopedSearchIDs();
    // The separator rows for edge widgets are offered for the taskbar style, or when the ideal icon size is forced.
    static bool showsEdgeZoneControls();

    const QString& selectedProfileId() const { return m_selectedProfileId; }
    const std::optional<QString>& selectedItemId() const { return m_selectedItemId; }
    void setSelectedItemId(const std::optional<QString>& itemId);
    std::optional<DockProfile> selectedProfile() const;
    // The selected profile's configuration, else the built-in default one; setting it stores nothing when no
    // profile has the selected id.
    DockConfiguration selectedConfiguration() const;
    void setSelectedConfiguration(const DockConfiguration& configuration);
    // Searched among the top-level pinned items only.
    std::optional<DockItem> selectedItem() const;
    std::optional<int> selectedItemIndex() const;
    // The pinned-item edits of the selected profile. Each reads the stored list when it runs (an app pinned on the
    // dock meanwhile stays) and moves the selection where the edit leads.
    std::vector<DockItem> editablePinnedItems() const;
    void movePinnedItems(const std::set<int>& sourceOffsets, int destination);
    // The apps inside the items go into one group: the first that holds one of them, else a new one. Selects it.
    void createAppGroup(const std::vector<DockItem>& items);
    void moveGroupMembers(const std::set<int>& sourceOffsets, int destination, const DockItem& group);
    // Offsets into the members of `group` as passed; the highest first, each a change of its own.
    void removeGroupMembers(const std::set<int>& offsets, const DockItem& group);
    // The members take the group's place; the first is selected.
    void ungroupAppGroup(const DockItem& group);
    DockConfiguration::AppKeyLocation appKeyLocation(const QString& appKey) const;
    void moveAppIntoGroup(const QString& appKey, const DockItem& group);
    // The profiles list moves the selection but never clears it.
    std::optional<QString> profileListSelection() const { return m_selectedProfileId; }
    void setProfileListSelection(const std::optional<QString>& profileId);

    bool isManagingItems() const { return m_isManagingItems; }
    // The pinned items editor's Edit / Done.
    void editDoneToggle();
    const std::optional<QString>& pendingScrollItemId() const { return m_pendingScrollItemId; }
    bool isScrollingToPending() const { return m_isScrollingToPending; }
    // The pinned items list's scroll to the pending item, once it holds that item.
    void scrollToPendingItem();

    // The editor's Rename: opens the sheet on the selected profile's name.
    void renameAction();
    bool isRenaming() const { return m_isRenaming; }
    const QString& renameText() const { return m_renameText; }
    void setRenameText(const QString& text);
    void saveRename();
    void cancelRename();
    tunewell::SettingsSheet* renameSheet() const { return m_renameSheet; }

    const std::optional<AppPickerContext>& pickerContext() const { return m_pickerContext; }
    // A context of another identity replaces the open sheet; none closes it.
    void setPickerContext(const std::optional<AppPickerContext>& context);
    // The picker for the context, not yet shown; none without a platform.
    SearchableAppPickerView* appPickerSheet(const AppPickerContext& context);
    SearchableAppPickerView* pickerSheet() const { return m_pickerSheet; }

    // The settings window's scroll target, as the page hears it.
    void handleScrollTarget(const std::optional<QString>& target);

    platform::Platform* platform() const { return m_services.platform; }
    tunewell::SettingsScrollablePage& page() const { return *m_page; }
    DockProfilesPanel& profilesPanel() const { return *m_profilesPanel; }
    DockContentSettingsSection& contentSection() const { return *m_content; }
    ExcludedAppsSection& excludedAppsSection() const { return *m_excludedApps; }
    UngroupedWindowAppsSection& ungroupedWindowAppsSection() const { return *m_ungroupedWindowApps; }

Q_SIGNALS:
    void selectionChanged();

private:
    void setSelectedProfileId(const QString& profileId);
    void initialSelection();
    void revealItem(const QString& itemId);
    void selectionMoved();
    void presentRenameSheet();
    void closeRenameSheet();
    // The pickers' "Use Finder...": desktop entries chosen in an open panel, added as the sheet's own choice.
    void useFinder(const AppPickerContext& context);
    void addDesktopEntries(const AppPickerContext& context, const QStringList& paths);
    void addChosenApps(const AppPickerContext& context, const std::vector<DockItem>& apps);
    void moveAppHere(const AppPickerContext& context, const QString& appKey);

    AppActionsProtocol* m_appActions;
    Services m_services;
    QString m_selectedProfileId = QStringLiteral("default");
    std::optional<QString> m_selectedItemId;
    std::optional<QString> m_pendingScrollItemId;
    bool m_isScrollingToPending = false;
    bool m_isRenaming = false;
    QString m_renameText;
    bool m_isManagingItems = false;
    std::optional<AppPickerContext> m_pickerContext;
    bool m_appeared = false;
    std::set<QString> m_accessibilityExcludedApps;
    tunewell::SettingsScrollablePage* m_page;
    DockProfilesPanel* m_profilesPanel;
    DockContentSettingsSection* m_content;
    ExcludedAppsSection* m_excludedApps;
    UngroupedWindowAppsSection* m_ungroupedWindowApps;
    QPointer<tunewell::SettingsSheet> m_renameSheet;
    QPointer<tunewell::SettingsTextField> m_renameField;
    QPointer<SearchableAppPickerView> m_pickerSheet;
    tunewell::SettingsMotion* m_pendingScroll;
    tunewell::SettingsMotion* m_editorReveal;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
