#pragma once

#include "kit/SettingsAddItemMenu.h"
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

class QMenu;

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
        // The Add Item menu's folder and file panels; without them those entries add nothing.
        SettingsAddItemMenu::Choosers choosers;
    };

    DockSettingsPage(AppActionsProtocol* appActions, Services services, QWidget* parent = nullptr);
    ~DockSettingsPage() override;

    // The search ids whose rows sit inside the profile editor, so they need a selected profile.
    static const QSet<QString>& profileScopedSearchIDs();
    // The separator rows for edge widgets are offered for the taskbar style, or when the ideal icon size is forced.
    static bool showsEdgeZoneControls();
    // The pinned item a search for the custom icon scale opens: the first top-level item whose custom picture file
    // is there (the scale slider shows only then), in `preferredProfileId` first, then in the profiles' order.
    struct PinnedItemPlace {
        QString profileId;
        QString itemId;
    };
    static std::optional<PinnedItemPlace> customIconScaleItem(const std::vector<DockProfile>& profiles,
                                                              const QString& preferredProfileId);

    const QString& selectedProfileId() const { return m_selectedProfileId; }
    const std::optional<QString>& selectedItemId() const { return m_selectedItemId; }
    void setSelectedItemId(const std::optional<QString>& itemId);
    std::optional<DockProfile> selectedProfile() const;
    // The same as the manager stores it, without a copy of its items; valid until the profiles change.
    const DockProfile* storedSelectedProfile() const;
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
    // The pinned items list's delete: offsets into the editable list; the selection goes when it is deleted.
    void deletePinnedItems(const std::set<int>& offsets);
    // A separator, spacer or position marker at the end of the center zone; a marker is then selected.
    void appendToCenterZone(const DockItem& item);
    // The add menu's insertions grow their row in on the pinned list's spring.
    void animatePinnedInsertion();
    // A web link with an address of its own, selected so that the inspector opens on it.
    void addWebLink();
    void addChosenItem(const std::function<std::optional<DockItem>()>& chooser);
    // Adds a library stack unless the profile holds it, and selects its reference either way.
    void addWidgetStackFromMenu(const QString& stackId);
    // The "Add Item" menu, built anew at each opening from the profile and the stack library as they stand.
    void buildAddItemMenu(QMenu& menu);
    DockConfiguration::AppKeyLocation appKeyLocation(const QString& appKey) const;
    void moveAppIntoGroup(const QString& appKey, const DockItem& group);
    // The profile list's edits. A new profile holds the default items and is selected; deleting never takes
    // "default", and a deleted shown profile leaves "default" shown.
    void createNewProfile();
    void deleteProfiles(const std::set<int>& offsets);
    // A copy of the shown profile at the end of the list, then shown.
    void duplicateProfileAndSelect();
    // Export and import through a file panel, reporting in an alert; a cancelled panel says nothing.
    void runProfileExport();
    void runProfileImport();
    static constexpr const char* profilesFileName = "VovudidaZov-DockProfiles.json";
    struct ProfileFileRequest {
        QWidget* parent = nullptr;
        bool save = false;
        QString title;
    };
    using ProfileFilePanel =
        std::function<void(const ProfileFileRequest&, std::function<void(const std::optional<QString>&)>)>;
    // Tests put their own panel in place; none puts the standard one back.
    static void setProfileFilePanel(ProfileFilePanel panel);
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
    // Where the pinned items list scrolls to show the item: the last at the bottom edge, any other in the middle.
    // `offset` is the item's offset in the list where it was last found, kept up to date.
    std::optional<int> scrollPositionOf(const QString& itemId, std::optional<int>& offset) const;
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
    // The item the list scrolls to: rows measured on the way move its place, and the scroll follows it.
    std::optional<QString> m_scrollingToItemId;
    std::optional<int> m_scrollingToOffset;
    tunewell::SettingsMotion* m_editorReveal;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
