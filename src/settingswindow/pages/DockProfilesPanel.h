#pragma once

#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"
#include "model/DockProfile.h"
#include "model/WidgetStackConfig.h"
#include "platform/Appearance.h"
#include "settingswindow/pages/DockPinnedItemRow.h"
#include "tunewell/SettingsShownText.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QListWidget;
class QStackedLayout;

namespace tunewell {
class SettingsCard;
class SettingsEmptyState;
class SettingsItemList;
class SettingsRow;
class SettingsSecondaryButton;
class SettingsSwitch;
} // namespace tunewell

namespace quayline {

class BackgroundImageSettingsRows;
class CustomIconPickerRow;
class DockAppGroupEditor;
class DockItemInspectorColumn;
class DockPinnedItemInspector;
class DockSettingsPage;
class RovOzuviLinkedAppPicker;
class SettingsChanges;
class SettingsListAddMenu;
class SymbolPickerButton;

// The "Dock Profiles" content of the Apps & Profiles page: the profiles in their stored order (dragged to
// reorder) beside the editor of the selected one, which renames it, edits its top-level pinned items (each shown
// with its icon, a group's as the grid of its members, dragged to reorder; the chosen item's inspector beside them)
// and, while RovOzuvi is on, the apps linked to it. It holds no state of its own: the page's selection drives it.
class DockProfilesPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int listWidth = 220;
    static constexpr int minimumHeight = 300;

    explicit DockProfilesPanel(DockSettingsPage& page, QWidget* parent = nullptr);
    ~DockProfilesPanel() override;

    // One row a profile: its name (the item's text), the pinned item count below it, its icon and a chevron;
    // a disabled profile's row is drawn at half opacity.
    QListWidget& profileList() const { return *m_profiles; }
    static constexpr int profileSubtitleRole = Qt::UserRole + 1;
    // The opacity the row is drawn at, 1 or 0.5.
    static constexpr int profileOpacityRole = Qt::UserRole + 2;
    // The symbol the row's icon shows; empty while the profile's custom image does.
    static constexpr int profileSymbolRole = Qt::UserRole + 3;
    static constexpr double disabledProfileOpacity = 0.5;
    // "No items pinned", "1 item" or "%lld items".
    static QString pinnedItemCountText(qsizetype count);
    // The selected profile's pinned items but the zone boundaries, by id, in stored order.
    tunewell::SettingsItemList& pinnedItemList() const { return *m_pinnedItems; }
    QWidget& pinnedItemsEditor() const { return *m_pinnedEditor; }
    // The card of the profile's symbol, name, Rename and switch; the search target "dock.profile".
    tunewell::SettingsCard& profileHeader() const { return *m_header; }
    tunewell::SettingsElidedLabel& profileName() const { return *m_name; }
    // "Dock profile", under the name.
    QLabel& profileSubtitle() const { return *m_subtitle; }
    // On while the shown profile is enabled; a click flips the stored flag.
    tunewell::SettingsSwitch& enabledSwitch() const { return *m_enabled; }
    tunewell::SettingsSecondaryButton& renameButton() const { return *m_rename; }
    SymbolPickerButton& symbolButton() const { return *m_symbol; }
    tunewell::SettingsSecondaryButton& duplicateButton() const { return *m_duplicate; }
    tunewell::SettingsSecondaryButton& editDoneButton() const { return *m_editDone; }
    // The "Pinned Items" row; its description is the shown profile's item count.
    tunewell::SettingsRow& pinnedItemsRow() const { return *m_pinnedItemsRow; }
    tunewell::SettingsSecondaryButton& addApplicationsButton() const { return *m_addApplications; }
    tunewell::SettingsSecondaryButton& newGroupButton() const { return *m_newGroup; }
    // The members of the chosen group, in the inspector beside the pinned items.
    DockAppGroupEditor& groupEditor() const { return *m_groupEditor; }
    // The chosen pinned item's detail, in the column beside the list.
    DockPinnedItemInspector& inspector() const { return *m_inspector; }
    DockItemInspectorColumn& inspectorColumn() const { return *m_inspectorColumn; }
    QLabel& pinnedItemsInstruction() const { return *m_instruction; }
    static constexpr int pinnedListWidth = 240;
    static constexpr int pinnedPanelHeight = 420;
    // The selected profile's custom icon; none without a platform to keep its files.
    CustomIconPickerRow* profileCustomIconRow() const { return m_profileCustomIcon; }
    // The selected profile's background picture, its opacity and scale.
    BackgroundImageSettingsRows& backgroundImageRows() const { return *m_backgroundImage; }
    // The selected profile's linked apps; none without a platform to name them.
    RovOzuviLinkedAppPicker* linkedAppPicker() const { return m_linkedApps; }
    static constexpr int pinnedItemIconSide = 22;
    // The spring a deleted pinned item's row leaves on.
    static constexpr double pinnedDeleteResponse = 0.15;
    // The spring an item added from the add menu grows in on, and the damping of both.
    static constexpr double pinnedInsertResponse = 0.225;
    static constexpr double pinnedSpringDamping = 0.85;
    // Whether the editor (rather than its empty state) shows.
    bool showsEditor() const;
    // Whether the pinned items editor is open.
    bool showsPinnedItemsEditor() const;

    // The "Add Profile" menu under the profiles: New Profile, Export..., Import....
    SettingsListAddMenu& profileAddMenu() const { return *m_profileAdd; }
    // Shows the profiles and the selection as they stand.
    void sync();
    // How often the profile list was built anew.
    int profileListBuilds() const { return m_profileListBuilds; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncProfiles();
    // A row's subtitle, icon and opacity, from its profile.
    void decorateProfileRows(const std::vector<DockProfile>& profiles);
    void syncEditor();
    void profilesReordered();
    QWidget* pinnedItemRow(const QString& itemId) const;
    // How a pinned item's row is drawn now: in `zone`, with the stack a reference names.
    DockPinnedItemRow::Inputs rowInputs(const DockItem& item, DockZonePlacement zone, bool showsChevron) const;
    // The stack behind a listed reference, the library's else the built-in one; none for other items.
    static std::optional<WidgetStackConfig> listedStack(const DockItem& item);
    DockZonePlacement listedZone(const QString& itemId) const;
    // The first listed item of this id; none when it is not listed.
    const DockItem* listedItem(const QString& itemId) const;

    DockSettingsPage& m_page;
    QListWidget* m_profiles;
    SettingsListAddMenu* m_profileAdd;
    QStackedLayout* m_detail;
    tunewell::SettingsEmptyState* m_empty;
    QWidget* m_editor;
    tunewell::SettingsElidedLabel* m_name;
    QLabel* m_subtitle = nullptr;
    tunewell::SettingsSwitch* m_enabled = nullptr;
    tunewell::SettingsSecondaryButton* m_rename;
    SymbolPickerButton* m_symbol;
    tunewell::SettingsSecondaryButton* m_duplicate;
    tunewell::SettingsSecondaryButton* m_editDone;
    tunewell::SettingsRow* m_pinnedItemsRow;
    QWidget* m_pinnedEditor;
    QWidget* m_pinnedHelp;
    tunewell::SettingsItemList* m_pinnedItems;
    // The place among the shown items (m_shownPinnedRows) of each id's first listed item: each row looks its item
    // up, so a scan per row grew with the square of the list.
    QHash<QString, std::size_t> m_listedOffsets;
    // The edge of each listed item outside the center, while the dock separates its edges.
    QHash<QString, DockZonePlacement> m_listedEdges;
    int m_rowGeneration = 0;
    tunewell::SettingsSecondaryButton* m_addApplications;
    tunewell::SettingsSecondaryButton* m_newGroup;
    DockAppGroupEditor* m_groupEditor;
    tunewell::SettingsCard* m_header;
    DockPinnedItemInspector* m_inspector;
    DockItemInspectorColumn* m_inspectorColumn;
    QLabel* m_instruction;
    RovOzuviLinkedAppPicker* m_linkedApps = nullptr;
    CustomIconPickerRow* m_profileCustomIcon = nullptr;
    BackgroundImageSettingsRows* m_backgroundImage;
    std::unique_ptr<SettingsChanges> m_changes;
    bool m_syncing = false;

    // What the lists show now, so that a change that leaves a list as it is does not build it again.
    struct PinnedRowsKey {
        QString profileId;
        std::vector<DockItem> items;
        DockItemIconMetrics metrics;
        platform::ColorScheme scheme;
        int customIconVersion;
        qreal pixelRatio;
        // The stacks the listed references name and whether rows show their edge.
        std::vector<std::optional<WidgetStackConfig>> stacks;
        bool edgeZones;
        // All but the items alike.
        bool looksAlike(const PinnedRowsKey& other) const {
            return profileId == other.profileId && metrics == other.metrics && scheme == other.scheme &&
                   customIconVersion == other.customIconVersion && pixelRatio == other.pixelRatio &&
                   stacks == other.stacks && edgeZones == other.edgeZones;
        }
    };
    std::vector<std::pair<QString, QString>> m_shownProfiles;
    // What each row shows besides its name, so that only rows whose profile changed are drawn again.
    struct ProfileRowLook {
        QString subtitle;
        QString symbol;
        std::optional<QString> customIconPath;
        bool enabled = true;
        bool operator==(const ProfileRowLook&) const = default;
    };
    std::vector<ProfileRowLook> m_shownRowLooks;
    int m_shownRowIconVersion = -1;
    std::optional<PinnedRowsKey> m_shownPinnedRows;
    int m_profileListBuilds = 0;
};

} // namespace quayline
