/*
 * Builds the settings page from the profiles panel and the sections below it, and turns what the
 * user does there into calls on the shared DockProfileManager. The selection is kept as ids, and
 * the profile or item behind an id is looked up in the manager's stored profiles when it is
 * needed. Changes of the selected profile, the selected item or the edit mode end in
 * selectionMoved(), which emits selectionChanged for the views. The manager and the platform may
 * both be null, so the methods check before they use them. A search target runs through
 * handleScrollTarget() to revealItem(), which leaves a pending item id that scrollToPendingItem()
 * takes up once the list holds the item.
 */
#include "settingswindow/pages/DockSettingsPage.h"

#include "core/ScreenIdentity.h"
#include "kit/ActionMenuItem.h"
#include "kit/Dialogs.h"
#include "kit/SettingsSheetMinSize.h"
#include "model/CustomIconManager.h"
#include "model/DockItemFromURL.h"
#include "model/DockItemIconPresentation.h"
#include "model/DockProfileManager.h"
#include "model/DockProfileTransferError.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/DesktopEntries.h"
#include "platform/Platform.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppActionsProtocol.h"
#include "settingswindow/pages/AppPickerSheet.h"
#include "settingswindow/pages/DockContentSettingsSection.h"
#include "settingswindow/pages/DockProfilesPanel.h"
#include "settingswindow/pages/ExcludedAppsSection.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/ParseItemSearchTarget.h"
#include "settingswindow/pages/SettingsScrollTargetModifier.h"
#include "settingswindow/pages/UngroupedWindowAppsSection.h"
#include "tunewell/SettingsItemList.h"
#include "settingswindow/pages/TransferFileDialog.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsMotion.h"
#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsSheet.h"
#include "tunewell/SettingsTextField.h"
#include "tunewell/SettingsViewMarks.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

using namespace generalSettingsRows;
namespace Keys = SettingsKeys;

namespace {

// The time between finding the pending item in the list and starting the scroll to it. The item's
// place is worked out after the wait, not before it.
constexpr std::chrono::milliseconds pendingScrollDelay{350};
constexpr double revealResponse = 0.2;
constexpr double pendingScrollResponse = 0.25;

// Without a manager this gives a shared empty vector, so callers can iterate or search without a
// check of their own. The static is needed because the function returns a reference, which must
// outlive the call.
const std::vector<DockProfile>& managedProfiles() {
    static const std::vector<DockProfile> none;
    const DockProfileManager* manager = DockProfileManager::shared();
    return manager ? manager->profiles() : none;
}

// The pointer leads into the manager's own vector: use it before the profiles change next, and do
// not keep it. It is null for an id that no stored profile has, and also when there is no manager.
const DockProfile* profileWithId(const QString& profileId) {
    const std::vector<DockProfile>& profiles = managedProfiles();
    const auto found = std::find_if(profiles.begin(), profiles.end(),
                                    [&profileId](const DockProfile& profile) { return profile.id == profileId; });
    return found == profiles.end() ? nullptr : &*found;
}

// One holder for the whole process, made on first use. While it is empty, chooseProfileFile()
// opens the standard dialog.
DockSettingsPage::ProfileFilePanel& installedProfileFilePanel() {
    static DockSettingsPage::ProfileFilePanel panel;
    return panel;
}

// The standard panel, run without a loop of its own over the settings window.
void openProfileFileDialog(const DockSettingsPage::ProfileFileRequest& request,
                           std::function<void(const std::optional<QString>&)> chosen) {
    openTransferFileDialog({.parent = request.parent,
                            .save = request.save,
                            .title = request.title,
                            .nameFilter = text("JSON (*.json)", "Dock profiles file type"),
                            .defaultSuffix = QStringLiteral("json"),
                            .suggestedName = QLatin1String(DockSettingsPage::profilesFileName)},
                           std::move(chosen));
}

// Export and import both come through here. The answer may arrive after the page is gone, so it is
// wrapped: `chosen` runs only while `context` lives and only with a path that is not empty. A
// callback given to this function therefore needs no check for a cancelled panel.
void chooseProfileFile(const DockSettingsPage::ProfileFileRequest& request, const QObject* context,
                       std::function<void(const QString&)> chosen) {
    auto answer = [guard = QPointer<const QObject>(context), chosen = std::move(chosen)](
                      const std::optional<QString>& path) {
        if (guard && path && !path->isEmpty()) chosen(*path);
    };
    if (const auto& panel = installedProfileFilePanel())
        panel(request, std::move(answer));
    else
        openProfileFileDialog(request, std::move(answer));
}


} // namespace

void DockSettingsPage::setProfileFilePanel(ProfileFilePanel panel) {
    installedProfileFilePanel() = std::move(panel);
}

// The new profile gets the default pinned items and is selected through the id the manager
// returns, so it must be created before the selection can move to it.
void DockSettingsPage::createNewProfile() {
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager) return;
    DockConfiguration configuration;
    // This desktop has no system dock to take default apps from.
    configuration.pinnedItems = DockConfiguration::defaultPinnedItems({});
    setSelectedProfileId(manager->createProfile(text("New Profile", "Default profile name"), configuration).id);
}

// Offsets index the stored profile list and are taken from the highest down, because a deletion
// shifts the profiles behind it. With {1, 3} in a list of five, 3 goes first and 1 still names the
// same profile; the other way round, offset 3 would by then name the former fourth. Offsets out of
// range and the profile with the id "default" are passed over.
void DockSettingsPage::deleteProfiles(const std::set<int>& offsets) {
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager) return;
    for (auto offset = offsets.rbegin(); offset != offsets.rend(); ++offset) {
        const std::vector<DockProfile>& profiles = manager->profiles();
        if (*offset < 0 || std::size_t(*offset) >= profiles.size()) continue;
        // Copied out of the list, since the deletion below removes the profile this id belongs to.
        const QString profileId = profiles[std::size_t(*offset)].id;
        if (profileId == QLatin1String("default")) continue;
        // The selection leaves the profile while it is still stored, so the selected id does not
        // name a deleted profile during the deletion.
        if (profileId == m_selectedProfileId) setSelectedProfileId(QStringLiteral("default"));
        manager->deleteProfile(profileId);
    }
}

// Works from a copy of the selected profile: duplicating adds to the list the original stands in,
// and a reference into a growing vector may not stay valid.
void DockSettingsPage::duplicateProfileAndSelect() {
    DockProfileManager* manager = DockProfileManager::shared();
    const std::optional<DockProfile> source = selectedProfile();
    if (!manager || !source) return;
    setSelectedProfileId(manager->duplicateProfile(*source).id);
}

void DockSettingsPage::runProfileExport() {
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager) return;
    const QString failed = text("Export Failed", "Export error alert title");
    try {
        manager->exportProfiles(); // a profile without a file form fails before a panel opens
    } catch (const DockProfileTransferError& error) {
        showTransferAlert(QMessageBox::Warning, failed, error.message);
        return;
    }
    // The callback captures the alert title but not the page, and asks for the manager again,
    // because it runs later than this method. The export is also made anew at that point, so the
    // file holds the profiles as they are when the path is chosen, not as they were at the trial
    // run above.
    chooseProfileFile({.parent = this, .save = true, .title = text("Export Dock Profiles", "Export save panel title")},
                      this, [failed](const QString& path) {
                          DockProfileManager* manager = DockProfileManager::shared();
                          if (!manager) return;
                          try {
                              manager->exportProfilesToFile(path);
                          } catch (const DockProfileTransferError& error) {
                              showTransferAlert(QMessageBox::Warning, failed, error.message);
                              return;
                          }
                          showTransferAlert(QMessageBox::Information,
                                           text("Export Successful", "Export success alert title"),
                                           text("Dock profiles exported to %1. Note: exports may not be compatible "
                                                "with future versions.",
                                                "Export success alert message")
                                               .arg(QFileInfo(path).fileName()));
                      });
}

// Nothing is checked before the panel opens, as there is no file to check yet. A transfer error
// ends in the failure alert, and the success message is put together only after the import has
// returned.
void DockSettingsPage::runProfileImport() {
    chooseProfileFile(
        {.parent = this, .save = false, .title = text("Import Dock Profiles", "Import open panel title")}, this,
        [](const QString& path) {
            DockProfileManager* manager = DockProfileManager::shared();
            if (!manager) return;
            DockProfileManager::ImportResult result;
            try {
                result = manager->importProfilesFromFile(path);
            } catch (const DockProfileTransferError& error) {
                showTransferAlert(QMessageBox::Warning, text("Import Failed", "Import error alert title"), error.message);
                return;
            }
            // The message grows by parts. Three imported and two skipped read "Imported 3 dock
            // profile(s). Skipped 2 already existing."; with none skipped the second sentence is
            // left out.
            QString message = text("Imported %1 dock profile(s).", "Import success alert message").arg(result.count);
            if (result.skipped > 0)
                message += text(" Skipped %1 already existing.", "Import skipped profiles note").arg(result.skipped);
            // The version note needs both the mismatch and a version to name. A mismatch without a
            // recorded version adds no note, yet it still turns the alert below into a warning.
            if (result.versionMismatch && result.exportedAppVersion)
                message += text("\nThis file was exported from v%1 and may contain incomplete data.",
                                "Import version mismatch note")
                               .arg(*result.exportedAppVersion);
            showTransferAlert(result.versionMismatch ? QMessageBox::Warning : QMessageBox::Information,
                             text("Import Complete", "Import success alert title"), message);
        });
}

// The panel receives the page while the page is still being built, when m_content does not exist
// yet. setSelectedProfileId() uses m_content without a check, so nothing may move the profile
// selection before the content section has been made. Services are read from m_services here,
// because the parameter has been moved from.
DockSettingsPage::DockSettingsPage(AppActionsProtocol* appActions, Services services, QWidget* parent)
    : QWidget(parent)
    , m_appActions(appActions)
    , m_services(std::move(services))
    , m_page(new tunewell::SettingsScrollablePage(10, 8)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);

    auto* profiles = new tunewell::SettingsSection(text("Dock Profiles", "Settings section title"));
    m_profilesPanel = new DockProfilesPanel(*this);
    profiles->addRow(m_profilesPanel);
    m_page->addRow(profiles);
    // Handoff comes from the system Dock's tiles: a desktop without one has none to show.
    m_content = new DockContentSettingsSection(appActions, selectedConfiguration(), showsEdgeZoneControls(),
                                               !m_services.platform || m_services.platform->systemDock().isAvailable());
    m_page->addRow(m_content);
    m_excludedApps = new ExcludedAppsSection(m_services.platform);
    m_page->addRow(m_excludedApps);
    m_ungroupedWindowApps = new UngroupedWindowAppsSection(m_services.platform);
    m_page->addRow(m_ungroupedWindowApps);

    // This motion's value is the position of the pinned list's scroll bar, and each step writes it
    // there rounded to a whole pixel.
    m_pendingScroll = new tunewell::SettingsMotion(0, this);
    connect(m_pendingScroll, &tunewell::SettingsMotion::valueChanged, this, [this](double value) {
        if (QScrollArea* scroll = m_profilesPanel->pinnedItemList().scrollArea())
            scroll->verticalScrollBar()->setValue(int(std::lround(value)));
        // The item's place is worked out again at each step, as rows may change while the list
        // scrolls. The spring is aimed anew only when the rounded target differs; otherwise it
        // would be restarted on every frame. Values that come while the motion is at rest only set
        // the bar.
        if (!m_scrollingToItemId || !m_pendingScroll->isMoving()) return;
        const std::optional<int> to = scrollPositionOf(*m_scrollingToItemId, m_scrollingToOffset);
        if (to && *to != int(std::lround(m_pendingScroll->target())))
            m_pendingScroll->animateTo(*to, tunewell::SettingsTiming::spring(pendingScrollResponse, 0.85));
    });
    // With the item forgotten, later values of the motion no longer follow it. The offset goes
    // too, since it is only a remembered place of that item.
    connect(m_pendingScroll, &tunewell::SettingsMotion::settled, this, [this] {
        m_scrollingToItemId.reset();
        m_scrollingToOffset.reset();
    });
    // This motion's value is the greatest height the pinned items editor may take. It is applied
    // only while the motion is moving, so the jump to 0 that prepares a reveal does not fold the
    // editor up by itself.
    m_editorReveal = new tunewell::SettingsMotion(0, this);
    connect(m_editorReveal, &tunewell::SettingsMotion::valueChanged, this, [this](double height) {
        if (m_editorReveal->isMoving()) m_profilesPanel->pinnedItemsEditor().setMaximumHeight(int(std::lround(height)));
    });
    // The cap is lifted at the end. If it stayed, the editor would be held at the height measured
    // when the reveal began and could not grow with its content.
    connect(m_editorReveal, &tunewell::SettingsMotion::settled, this,
            [this] { m_profilesPanel->pinnedItemsEditor().setMaximumHeight(QWIDGETSIZE_MAX); });

    // The first showing selects the main display's profile, then hands over the target it opens on.
    new SettingsScrollTargetModifier(this, [this](const std::optional<QString>& target) {
        // This block runs once. The excluded apps are read again to give the baseline that later
        // changes are compared with; until the first showing, changes are recorded but not passed
        // on to Paneforge.
        if (!m_appeared) {
            m_appeared = true;
            m_accessibilityExcludedApps = SettingsStore::read(Keys::accessibilityExcludedApps());
            initialSelection();
        }
        handleScrollTarget(target);
    });

    m_accessibilityExcludedApps = SettingsStore::read(Keys::accessibilityExcludedApps());
    // The first two keys are the ones showsEdgeZoneControls() reads, the third is the set of
    // excluded apps. The object is kept in a member because the connection below lasts only as
    // long as it does.
    m_changes = SettingsStore::changes(
        {&Keys::dockStyle(), &Keys::forceIdealIconSize(), &Keys::accessibilityExcludedApps()}, false);
    connect(m_changes.get(), &SettingsChanges::changed, this, [this] {
        m_content->setShowsEdgeZoneControls(showsEdgeZoneControls());
        const std::set<QString> excluded = SettingsStore::read(Keys::accessibilityExcludedApps());
        // The signal does not say which of the three keys changed, so the set is compared. A
        // change of the dock style alone stops here and does not reach Paneforge.
        if (excluded == m_accessibilityExcludedApps) return;
        m_accessibilityExcludedApps = excluded;
        // The window package stops observing isolated apps at once; the setting alone waits for a restart.
        paneforge::Paneforge* facade = m_appActions && m_appeared ? paneforge::Paneforge::shared() : nullptr;
        if (facade) facade->setExcludedBundleIdentifiers(QSet<QString>(excluded.begin(), excluded.end()));
    });
    // The content section is handed a configuration rather than looking it up itself, so each
    // change of the stored profiles has to push the selected one to it again.
    if (DockProfileManager* manager = DockProfileManager::shared())
        connect(manager, &DockProfileManager::profilesChanged, this,
                [this] { m_content->setSelectedConfiguration(selectedConfiguration()); });
}

// Both sheets are opened over window() rather than this page, and their callbacks hold a pointer
// to the page. They are deleted here so that none of them is left to call into a page that is
// gone. Deleting a null pointer does nothing, so neither needs to be open.
DockSettingsPage::~DockSettingsPage() {
    delete m_renameSheet;
    delete m_pickerSheet;
}

// Search targets that can be shown only while some profile is selected. handleScrollTarget() uses
// the set to select one when none is.
const QSet<QString>& DockSettingsPage::profileScopedSearchIDs() {
    static const QSet<QString> ids{QStringLiteral("dock.profile"),
                                   QStringLiteral("dock.pinnedItems"),
                                   QStringLiteral("dock.appGroup"),
                                   QStringLiteral("dock.profileCustomIcon"),
                                   QStringLiteral("dock.customIconScale"),
                                   QStringLiteral("dock.showSeparatorAfterLeadingWidgets"),
                                   QStringLiteral("dock.showSeparatorBeforeTrailingWidgets")};
    return ids;
}

// Finds an item for the icon scale slider: the first top-level item whose custom icon path
// resolves and whose file exists. The preferred profile is searched first, then all of them in
// stored order. With A, B, C and C preferred, an item in C wins even when A has one. An unknown
// preferred id just leaves the first pass without a result. Members inside groups are not looked
// at.
std::optional<DockSettingsPage::PinnedItemPlace>
DockSettingsPage::customIconScaleItem(const std::vector<DockProfile>& profiles, const QString& preferredProfileId) {
    const auto inProfile = [](const DockProfile& profile) -> std::optional<PinnedItemPlace> {
        for (const DockItem& item : profile.configuration.pinnedItems)
            if (const std::optional<QString> path = resolvedCustomIconPath(item);
                path && CustomIconManager::iconFileExists(*path))
                return PinnedItemPlace{profile.id, item.id()};
        return std::nullopt;
    };
    for (const DockProfile& profile : profiles)
        if (profile.id == preferredProfileId)
            if (std::optional<PinnedItemPlace> found = inProfile(profile)) return found;
    for (const DockProfile& profile : profiles)
        if (std::optional<PinnedItemPlace> found = inProfile(profile)) return found;
    return std::nullopt;
}

// Reads the store on each call. The constructor listens to these two keys to refresh the controls,
// so another setting used here has to be added to that list as well.
bool DockSettingsPage::showsEdgeZoneControls() {
    return SettingsStore::read(Keys::dockStyle()) == DockStyle::taskbar ||
           SettingsStore::read(Keys::forceIdealIconSize());
}

// A copy, so it stays usable while the profiles change. storedSelectedProfile() saves the copying,
// but its pointer holds only until the next change of the list.
std::optional<DockProfile> DockSettingsPage::selectedProfile() const {
    const DockProfile* profile = profileWithId(m_selectedProfileId);
    return profile ? std::optional<DockProfile>(*profile) : std::nullopt;
}

const DockProfile* DockSettingsPage::storedSelectedProfile() const {
    return profileWithId(m_selectedProfileId);
}

// An id without a stored profile yields the built-in default's configuration, so readers have
// something to show. That result belongs to no stored profile, which is why methods that write
// check profileWithId() first.
DockConfiguration DockSettingsPage::selectedConfiguration() const {
    const DockProfile* profile = profileWithId(m_selectedProfileId);
    return profile ? profile->configuration : DockProfile::builtInDefault().configuration;
}

// Replaces the whole stored configuration, so the argument should come from a fresh read: a change
// stored after that read would be overwritten. The lambda holds the argument by reference and
// relies on being run before updateConfiguration() returns.
void DockSettingsPage::setSelectedConfiguration(const DockConfiguration& configuration) {
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager || !profileWithId(m_selectedProfileId)) return;
    manager->updateConfiguration(m_selectedProfileId,
                                 [&configuration](DockConfiguration& stored) { stored = configuration; });
}

std::optional<DockItem> DockSettingsPage::selectedItem() const {
    const std::optional<int> index = selectedItemIndex();
    // The index was found in the stored items or, without a profile, in the built-in default's.
    // The same choice has to be made again below, or the index could point into a different and
    // shorter list.
    if (!index) return std::nullopt;
    const DockProfile* profile = profileWithId(m_selectedProfileId);
    return profile ? profile->configuration.pinnedItems[std::size_t(*index)]
                   : DockProfile::builtInDefault().configuration.pinnedItems[std::size_t(*index)];
}

// The result counts all the stored items, zone boundaries among them. It is not an offset into
// editablePinnedItems(), whose rows leave those boundaries out.
std::optional<int> DockSettingsPage::selectedItemIndex() const {
    if (!m_selectedItemId) return std::nullopt;
    // Looked up where the items are stored: a profile may hold a hundred thousand.
    const DockProfile* profile = profileWithId(m_selectedProfileId);
    const std::vector<DockItem>& items =
        profile ? profile->configuration.pinnedItems : DockProfile::builtInDefault().configuration.pinnedItems;
    const auto found = std::find_if(items.begin(), items.end(),
                                    [this](const DockItem& item) { return item.id() == *m_selectedItemId; });
    if (found == items.end()) return std::nullopt;
    return int(found - items.begin());
}

// An unchanged id stops here, so views that set the selection in answer to selectionChanged do not
// go round in a loop. The id is not checked against the profile; one that is not pinned simply
// gives no selectedItemIndex().
void DockSettingsPage::setSelectedItemId(const std::optional<QString>& itemId) {
    if (m_selectedItemId == itemId) return;
    m_selectedItemId = itemId;
    selectionMoved();
}

std::vector<DockItem> DockSettingsPage::editablePinnedItems() const {
    return DockProfileManager::editablePinnedItems(selectedConfiguration().pinnedItems);
}

void DockSettingsPage::movePinnedItems(const std::set<int>& sourceOffsets, int destination) {
    if (DockProfileManager* manager = DockProfileManager::shared())
        manager->movePinnedItems(m_selectedProfileId, sourceOffsets, destination);
}

// Makes one group out of all the apps found in `items`, each key once and in the order of first
// appearance: a, b, a gives the members a, b. Items that yield no app add nothing, and when no app
// is left no group is made. The selection moves only if the manager returns the id of a new group.
void DockSettingsPage::createAppGroup(const std::vector<DockItem>& items) {
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager) return;
    QSet<QString> keys;
    std::vector<DockItem> apps;
    // An app without a key counts under the empty string, so at most one such app is taken in.
    for (const DockItem& item : items)
        for (const DockItem& app : item.appItems())
            if (const QString key = app.appKey().value_or(QString()); !keys.contains(key)) {
                keys.insert(key);
                apps.push_back(app);
            }
    if (apps.empty()) return;
    if (const std::optional<QString> group = manager->addAppGroup(m_selectedProfileId, keys, apps))
        setSelectedItemId(*group);
}

void DockSettingsPage::moveGroupMembers(const std::set<int>& sourceOffsets, int destination, const DockItem& group) {
    if (DockProfileManager* manager = DockProfileManager::shared())
        manager->moveGroupMembers(m_selectedProfileId, sourceOffsets, destination, group);
}

// Because the offsets refer to a copy that does not shrink, they keep their meaning throughout the
// loop. Offsets outside the group are skipped, and items of other kinds are refused at the start.
void DockSettingsPage::removeGroupMembers(const std::set<int>& offsets, const DockItem& passedGroup) {
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager || passedGroup.kind != DockItem::Kind::appGroup) return;
    // Each removal redraws the views, and the caller's group may be one of theirs: the offsets keep to this copy.
    const DockItem group = passedGroup;
    for (auto offset = offsets.rbegin(); offset != offsets.rend(); ++offset) {
        if (*offset < 0 || std::size_t(*offset) >= group.items.size()) continue;
        // The manager reports when a removal has taken the group itself away. The selection is
        // cleared then, so that it does not go on naming a group the profile no longer holds.
        if (manager->removeItemFromGroup(m_selectedProfileId, group.items[std::size_t(*offset)], group) ==
            DockProfileManager::MemberRemoval::groupRemoved)
            setSelectedItemId(std::nullopt);
    }
}

void DockSettingsPage::ungroupAppGroup(const DockItem& group) {
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager || group.kind != DockItem::Kind::appGroup) return;
    // A group that is no longer pinned in the selected profile is left alone. Without this check
    // the selection would move on to a member even though nothing had been ungrouped.
    const std::vector<DockItem> items = selectedConfiguration().pinnedItems;
    if (std::none_of(items.begin(), items.end(), [&group](const DockItem& item) { return item.id() == group.id(); }))
        return;
    manager->ungroupAppGroup(m_selectedProfileId, group, group.items);
    setSelectedItemId(group.items.empty() ? std::nullopt : std::optional(group.items.front().id()));
}

// Offsets refer to editablePinnedItems(), the rows as listed. They are turned into ids before
// anything is removed, since each removal shifts the rows behind it. With a, b, c, d and {1, 2}
// the ids are b and c; working by offset, 2 would name d once b is gone.
void DockSettingsPage::deletePinnedItems(const std::set<int>& offsets) {
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager) return;
    const std::vector<DockItem> listed = editablePinnedItems();
    QStringList ids;
    for (const int offset : offsets)
        if (offset >= 0 && std::size_t(offset) < listed.size()) ids << listed[std::size_t(offset)].id();
    // Cleared before the removals, so the views are not asked to show the detail of an item that
    // is about to go.
    if (m_selectedItemId && ids.contains(*m_selectedItemId)) setSelectedItemId(std::nullopt);
    for (const QString& id : ids) manager->removeFromDock(id, m_selectedProfileId);
}

void DockSettingsPage::appendToCenterZone(const DockItem& item) {
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager || !profileWithId(m_selectedProfileId)) return;
    // Has to come before the change is stored: it only prepares the list to animate the next
    // change it sees. The other methods that call it keep the same order.
    animatePinnedInsertion();
    manager->updateConfiguration(m_selectedProfileId, [&item](DockConfiguration& configuration) {
        // The item goes to the end of the center, not to the end of the whole list. With a
        // leading, b in the center and c trailing, adding s gives a, then b and s, then c, with
        // the zone boundaries put back between them.
        DockConfiguration::Zones zones = DockConfiguration::splitZones(configuration.pinnedItems);
        zones.center.push_back(item);
        // Rebuilt from the zones: a stored boundary whose zone is empty goes.
        configuration.pinnedItems = DockConfiguration::joinZones(zones.leading, zones.center, zones.trailing);
    });
    // Only the two markers are selected after being added. A separator or a spacer leaves the
    // selection where it was.
    if (item.kind == DockItem::Kind::runningAppsAnchor || item.kind == DockItem::Kind::handoffAnchor)
        setSelectedItemId(item.id());
}

void DockSettingsPage::animatePinnedInsertion() {
    if (m_profilesPanel)
        m_profilesPanel->pinnedItemList().animateNextChange(DockProfilesPanel::pinnedInsertResponse,
                                                            DockProfilesPanel::pinnedSpringDamping);
}

// The link is selected once it has been appended, so its detail opens beside the list. The id is
// taken from the item made here, which is why it is built before the call and not inside it.
void DockSettingsPage::addWebLink() {
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager || !profileWithId(m_selectedProfileId)) return;
    const DockItem link = SettingsAddItemMenu::newLink();
    animatePinnedInsertion();
    manager->appendPinnedItems(m_selectedProfileId, {link});
    setSelectedItemId(link.id());
}

// An empty chooser makes the menu entry do nothing, and a chooser that returns no item adds
// nothing. The manager is asked for after the choice, when it is needed. Unlike a web link, the
// added item is not selected.
void DockSettingsPage::addChosenItem(const std::function<std::optional<DockItem>()>& chooser) {
    if (!chooser) return;
    const std::optional<DockItem> item = chooser();
    DockProfileManager* manager = DockProfileManager::shared();
    if (item && manager) manager->appendPinnedItems(m_selectedProfileId, {*item});
}

// The stack's own id is not the id of its pinned item. The reference is built again from the stack
// id to learn which item to select.
void DockSettingsPage::addWidgetStackFromMenu(const QString& stackId) {
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager || !profileWithId(m_selectedProfileId)) return;
    animatePinnedInsertion();
    manager->addWidgetStackToProfile(stackId, m_selectedProfileId);
    setSelectedItemId(DockItem::widgetStackReference(stackId).id());
}

// Entries act later, when they are clicked, but what is offered is decided now: the stacks listed
// and the markers left to add follow the profile as it stands during this call. A menu kept for
// longer would show an old choice.
void DockSettingsPage::buildAddItemMenu(QMenu& menu) {
    const auto entry = [&menu](const QString& title, std::function<void()> action) {
        menu.addAction(new ActionMenuItem(title, std::move(action), &menu));
    };
    entry(text("Application...", "Add application menu item"),
          [this] { setPickerContext(AppPickerContext::addTopLevel()); });
    entry(text("Folder...", "Add folder menu item"), [this] { addChosenItem(m_services.choosers.chooseFolderItem); });
    entry(text("File...", "Add file menu item"), [this] { addChosenItem(m_services.choosers.chooseFileItem); });
    entry(text("Web Link", "Add web link menu item"), [this] { addWebLink(); });
    entry(text("App Group...", "Add app group menu item"), [this] { setPickerContext(AppPickerContext::newGroup()); });
    QMenu* stacks = menu.addMenu(text("Widget Stack", "Add widget stack submenu title"));
    const DockProfileManager* manager = DockProfileManager::shared();
    bool anyStack = false;
    if (manager)
        for (const WidgetStackConfig& stack : manager->widgetStackLibrary()) {
            // Stacks without widgets and the one with the id "default-trash" are not offered. If
            // they are the only ones in the library, the hint below appears as if it were empty.
            if (stack.widgetInstances.empty() || stack.id == QLatin1String("default-trash")) continue;
            const QString name = stack.name.value_or(QString()).trimmed();
            // The click handler keeps a copy of the id, as `stack` refers to the manager's library
            // only within this loop.
            const QString stackId = stack.id;
            stacks->addAction(new ActionMenuItem(name.isEmpty() ? stack.generatedTitle() : name,
                                                 [this, stackId] { addWidgetStackFromMenu(stackId); }, stacks));
            anyStack = true;
        }
    // A disabled line explains the empty submenu. It can never be triggered, so it has no handler.
    if (!anyStack)
        stacks->addAction(text("Create a stack in Settings ▸ Widgets first", "Empty widget stack add-menu hint"))
            ->setEnabled(false);
    menu.addSeparator();
    // The id is made on each click rather than once a menu. Items are found, selected and removed
    // by id, so two separators sharing one could not be told apart.
    entry(text("Separator", "Add separator menu item"),
          [this] { appendToCenterZone(DockItem::separator(QUuid::createUuid().toString(QUuid::WithoutBraces))); });
    entry(text("Spacer", "Add spacer menu item"),
          [this] { appendToCenterZone(DockItem::spacer(QUuid::createUuid().toString(QUuid::WithoutBraces))); });
    // Each marker goes in once a profile.
    const std::vector<DockItem> items = selectedConfiguration().pinnedItems;
    const auto holds = [&items](DockItem::Kind kind) {
        return std::any_of(items.begin(), items.end(), [kind](const DockItem& item) { return item.kind == kind; });
    };
    const bool offersRunningApps = !holds(DockItem::Kind::runningAppsAnchor);
    // Handoff comes from the system Dock's tiles: a desktop without one has nothing for the marker to show.
    const bool offersHandoff = !holds(DockItem::Kind::handoffAnchor) &&
                               (!m_services.platform || m_services.platform->systemDock().isAvailable());
    // The dividing line is added only if at least one marker follows, so the menu does not end on
    // a bare separator once the profile holds both.
    if (offersRunningApps || offersHandoff) menu.addSeparator();
    if (offersRunningApps)
        entry(text("Running Apps & Minimized Windows", "Add running-apps position marker menu item"),
              [this] { appendToCenterZone(DockItem::runningAppsAnchor()); });
    if (offersHandoff)
        entry(text("Handoff Tile", "Add Handoff position marker menu item"),
              [this] { appendToCenterZone(DockItem::handoffAnchor()); });
}

DockConfiguration::AppKeyLocation DockSettingsPage::appKeyLocation(const QString& appKey) const {
    return DockConfiguration::appKeyLocation(selectedConfiguration().pinnedItems, appKey);
}

void DockSettingsPage::moveAppIntoGroup(const QString& appKey, const DockItem& group) {
    DockProfileManager* manager = DockProfileManager::shared();
    if (manager && manager->moveAppIntoGroup(m_selectedProfileId, appKey, group)) setSelectedItemId(group.id());
}

// An empty selection in the list is ignored: the page keeps its profile while the list has no
// current row.
void DockSettingsPage::setProfileListSelection(const std::optional<QString>& profileId) {
    if (profileId) setSelectedProfileId(*profileId);
}

// The item selection is dropped with the profile, since it named an item of the old one. It is
// reset directly and not through setSelectedItemId(), so listeners get one selectionChanged for
// the whole move. The content section is updated before that signal, and listeners find it already
// on the new profile.
void DockSettingsPage::setSelectedProfileId(const QString& profileId) {
    if (m_selectedProfileId == profileId) return;
    m_selectedProfileId = profileId;
    m_selectedItemId.reset();
    m_content->setSelectedConfiguration(selectedConfiguration());
    selectionMoved();
}

// The common end of every change of selection or edit mode on this page. A method that sets those
// members directly, as revealItem() does, has to call it, or the views keep showing the old state.
void DockSettingsPage::selectionMoved() {
    // Scroll bars would flash over the items while they are being edited.
    m_page->setVerticalScrollBarPolicy(m_isManagingItems ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    Q_EMIT selectionChanged();
}

void DockSettingsPage::editDoneToggle() {
    m_isManagingItems = !m_isManagingItems;
    selectionMoved();
}

// Can be called as often as the list changes: it does nothing without a pending item, and
// m_isScrollingToPending keeps a second wait from starting while one is running.
void DockSettingsPage::scrollToPendingItem() {
    if (!m_pendingScrollItemId || m_isScrollingToPending) return;
    // A pending item the list does not hold stays pending: a later change of the list tries again.
    if (!m_profilesPanel->pinnedItemList().items().contains(*m_pendingScrollItemId)) return;
    m_isScrollingToPending = true;
    tunewell::SettingsKit::after(pendingScrollDelay, this, [this] {
        // The id is read after the wait, so if another item became pending meanwhile the list
        // scrolls to that one. The offset starts out empty, which makes scrollPositionOf() search
        // the list.
        std::optional<int> offset;
        const std::optional<int> to =
            m_pendingScrollItemId ? scrollPositionOf(*m_pendingScrollItemId, offset) : std::nullopt;
        QScrollArea* scroll = m_profilesPanel->pinnedItemList().scrollArea();
        if (scroll && to) {
            // Reached on the spring.
            m_pendingScroll->jumpTo(scroll->verticalScrollBar()->value());
            // Set after the jump and before the spring starts: the motion's settled handler clears
            // both, while its steps need them to follow the item.
            m_scrollingToItemId = m_pendingScrollItemId;
            m_scrollingToOffset = offset;
            m_pendingScroll->animateTo(*to, tunewell::SettingsTiming::spring(pendingScrollResponse, 0.85));
        }
        // The pending item is given up after this one attempt, even when no position was found,
        // and the flag is released for the next one.
        m_pendingScrollItemId.reset();
        m_isScrollingToPending = false;
    });
}

// `offset` is both a hint and a result. The caller keeps it between calls: while it still points
// at the item no search is made, otherwise the item is looked up and the new place stored. An item
// no longer listed empties it and gives no position.
std::optional<int> DockSettingsPage::scrollPositionOf(const QString& itemId, std::optional<int>& offset) const {
    const tunewell::SettingsItemList& list = m_profilesPanel->pinnedItemList();
    QScrollArea* scroll = list.scrollArea();
    const QStringList items = list.items();
    // Asked on every frame of the scroll: the item is looked for among all only when the list changed under it.
    if (!offset || *offset >= items.size() || items.at(*offset) != itemId) {
        const qsizetype found = items.indexOf(itemId);
        offset = found < 0 ? std::nullopt : std::optional<int>(int(found));
    }
    if (!scroll || !offset) return std::nullopt;
    const int index = *offset;
    // The row need not be built: the list knows where every row stands.
    const QRect place = list.rowRect(index);
    const QScrollBar& bar = *scroll->verticalScrollBar();
    const int viewport = scroll->viewport()->height();
    // The row is centered in the viewport, but the last row is aligned to its bottom edge. With a
    // viewport 400 high and a row 40 high at 1000, the row's center is 1019 and the bar goes to
    // 819; as the last row it would go to 640. The 1 is added because QRect::bottom() is the last
    // pixel inside the rectangle. Rows near the top give negative values, which the clamp below
    // brings back into the bar's range.
    const int wanted = index == items.size() - 1 ? place.bottom() + 1 - viewport : place.center().y() - viewport / 2;
    return std::clamp(wanted, bar.minimum(), bar.maximum());
}

// The sheet starts from the stored name, or from an empty text when the selected id has no
// profile.
void DockSettingsPage::renameAction() {
    const std::optional<DockProfile> profile = selectedProfile();
    m_renameText = profile ? profile->name : QString();
    m_isRenaming = true;
    presentRenameSheet();
}

void DockSettingsPage::setRenameText(const QString& text) {
    m_renameText = text;
    // The field is written only when its text differs, because QLineEdit::setText() moves the
    // cursor to the end and drops the selection.
    if (m_renameField && m_renameField->text() != text) m_renameField->setText(text);
}

void DockSettingsPage::saveRename() {
    // The name is stored as typed, empty included; a profile gone meanwhile changes nothing.
    if (DockProfileManager* manager = DockProfileManager::shared())
        manager->renameProfile(m_selectedProfileId, m_renameText);
    closeRenameSheet();
}

void DockSettingsPage::cancelRename() {
    closeRenameSheet();
}

void DockSettingsPage::presentRenameSheet() {
    // Only one rename sheet exists at a time. Asking again while it is open puts the current
    // m_renameText into its field and leaves the sheet standing.
    if (m_renameSheet) {
        setRenameText(m_renameText);
        return;
    }
    auto* content = new QWidget;
    content->setMinimumWidth(360);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(16);
    m_renameField = new tunewell::SettingsTextField(QString(), text("Name", "Rename profile field placeholder"));
    m_renameField->setText(m_renameText);
    // m_renameText follows the typing, so saveRename() can read it without the field.
    connect(m_renameField, &tunewell::SettingsTextField::textEdited, this,
            [this](const QString& typed) { m_renameText = typed; });
    connect(m_renameField->field(), &QLineEdit::returnPressed, this, &DockSettingsPage::saveRename);
    column->addWidget(m_renameField);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new tunewell::SettingsSecondaryButton(text("Cancel", "Rename profile sheet button"),
                                                             [this] { cancelRename(); }));
    buttons->addWidget(
        new tunewell::SettingsPrimaryButton(text("Save", "Rename profile sheet button"), [this] { saveRename(); }));
    column->addLayout(buttons);
    settingsSheetMinSize(content, 360, 140);
    m_renameSheet = new tunewell::SettingsSheet(text("Rename Dock Profile", "Rename profile sheet title"), content,
                                                window(), [this] {
                                                    m_isRenaming = false;
                                                    // Gone at once for the page: the next Rename opens a new sheet.
                                                    m_renameField = nullptr;
                                                    // The member is cleared before the sheet is
                                                    // released, so nothing reaches the sheet through it
                                                    // afterwards. Deletion is deferred because this
                                                    // callback is run by the sheet itself, which must
                                                    // still exist when the callback returns.
                                                    if (tunewell::SettingsSheet* sheet = m_renameSheet) {
                                                        m_renameSheet = nullptr;
                                                        sheet->deleteLater();
                                                    }
                                                });
    m_renameSheet->open();
    // Focus and selection come after opening, so that typing at once replaces the old name.
    m_renameField->field()->setFocus();
    m_renameField->field()->selectAll();
}

// Only asks the sheet to close; its pointers are cleaned up in the callback given to it in
// presentRenameSheet(). Without an open sheet just the flag is reset.
void DockSettingsPage::closeRenameSheet() {
    m_isRenaming = false;
    if (m_renameSheet) m_renameSheet->close();
}

// The one way to open, switch or close the app picker; std::nullopt closes it. The comparison with
// the old context has to be made before that is overwritten. For the same identity the open sheet
// stays and only the stored context is renewed.
void DockSettingsPage::setPickerContext(const std::optional<AppPickerContext>& context) {
    const bool sameSheet = context && m_pickerContext && context->identity() == m_pickerContext->identity();
    m_pickerContext = context;
    if (sameSheet && m_pickerSheet) return;
    if (SearchableAppPickerView* old = m_pickerSheet) {
        // Closed from one of its own callbacks: it goes once they have returned.
        m_pickerSheet = nullptr;
        // m_pickerSheet is already null at this point. If dismissing leads to the close action,
        // which calls this method again, that call finds no sheet and does not dismiss it twice.
        old->dismiss();
        old->deleteLater();
    }
    if (!context) return;
    if (SearchableAppPickerView* sheet = appPickerSheet(*context)) {
        m_pickerSheet = sheet;
        sheet->open();
    }
}

SearchableAppPickerView* DockSettingsPage::appPickerSheet(const AppPickerContext& context) {
    // Without a platform there are no apps to pick from, and setPickerContext() then opens
    // nothing.
    if (!m_services.platform) return nullptr;
    AppPickerSheetActions actions;
    // Looked up in the selected profile at each call, not captured when the sheet opens, so the
    // answer follows changes made while the sheet is up.
    actions.location = [this](const QString& appKey) {
        return DockConfiguration::appKeyLocation(selectedConfiguration().pinnedItems, appKey);
    };
    // Picked results become app items. A missing bundle identifier turns into an empty string,
    // while an empty path turns into no path at all.
    actions.add = [this](const AppPickerContext& forContext, const QList<AppLauncherResult>& chosen) {
        std::vector<DockItem> apps;
        for (const AppLauncherResult& result : chosen)
            apps.push_back(
                DockItem::app(result.bundleIdentifier.value_or(QString()), result.name, std::nullopt,
                              result.bundlePath.isEmpty() ? std::nullopt : std::optional(result.bundlePath)));
        addChosenApps(forContext, apps);
    };
    actions.useFinder = [this, context] { useFinder(context); };
    actions.moveHere = [this](const AppPickerContext& forContext, const QString& appKey) {
        moveAppHere(forContext, appKey);
    };
    actions.close = [this] { setPickerContext(std::nullopt); };
    return makeAppPickerSheet(*m_services.platform, context, std::move(actions), window());
}

void DockSettingsPage::useFinder(const AppPickerContext& context) {
    // The sheet goes first; the panel answers on a later turn, and only while the page lives.
    setPickerContext(std::nullopt);
    // The platform is used without a check because the picker that leads here is only made when
    // there is one. value(0) gives an empty string for an empty list, where at(0) would not be
    // allowed.
    const QStringList folders = m_services.platform->desktopEntries().applicationFolders();
    // Opens in the user's own applications folder, the first of them.
    Dialogs::chooseDesktopEntries({.parent = this,
                                   .message = text("Select Applications", "Open panel message for adding applications"),
                                   .directory = folders.value(0)},
                                  this,
                                  [this, context](const QStringList& paths) { addDesktopEntries(context, paths); });
}

void DockSettingsPage::addDesktopEntries(const AppPickerContext& context, const QStringList& paths) {
    if (paths.isEmpty() || !m_services.platform) return;
    const platform::DesktopEntries& entries = m_services.platform->desktopEntries();
    std::vector<DockItem> apps;
    // All or nothing: items are only collected in this loop and added after it. With a.desktop
    // followed by b.txt, the second stops the method and the first is dropped along with it.
    for (const QString& path : paths) {
        // Anything but an application's entry would become a file item: refused whole, so nothing is half added.
        const QFileInfo file(path);
        if (file.suffix() != QLatin1String("desktop") || !entries.read(path)) {
            QMessageBox alert(QMessageBox::Warning, text("Not an Application", "Use Finder alert title"),
                              text("\"%1\" is not the desktop entry of an application, or it cannot be read. "
                                   "Nothing was added.",
                                   "Use Finder alert message")
                                  .arg(file.fileName()),
                              QMessageBox::Ok, window());
            // A file name is shown as it is, never read as markup.
            alert.setTextFormat(Qt::PlainText);
            tunewell::SettingsKit::runAlert(alert);
            return;
        }
        apps.push_back(dockItemFromURL(entries, QUrl::fromLocalFile(path)));
    }
    // As in the picker, an app the dock holds already is not added a second time; linking takes any app.
    if (context.kind != AppPickerContext::Kind::rovOzuvi) {
        // Binding the reference to a member of the returned configuration keeps that temporary
        // alive to the end of the block. An app without a key cannot be compared and stays in. If
        // every app is removed here, addChosenApps() returns without a change.
        const std::vector<DockItem>& pinned = selectedConfiguration().pinnedItems;
        std::erase_if(apps, [&pinned](const DockItem& app) {
            const std::optional<QString> key = app.appKey();
            return key && DockConfiguration::appKeyLocation(pinned, *key).kind !=
                              DockConfiguration::AppKeyLocation::Kind::none;
        });
    }
    addChosenApps(context, apps);
}

// Both the picker and the file panel end here, and the context decides where the apps go. An empty
// choice changes nothing, so no empty group can come of it.
void DockSettingsPage::addChosenApps(const AppPickerContext& context, const std::vector<DockItem>& apps) {
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager || apps.empty()) return;
    switch (context.kind) {
    case AppPickerContext::Kind::addTopLevel:
        // At the end of the centre zone, leaving out what the profile pins already.
        manager->appendPinnedItems(m_selectedProfileId, apps);
        break;
    case AppPickerContext::Kind::newGroup:
        createAppGroup(apps);
        break;
    case AppPickerContext::Kind::addToGroup: {
        // The group is looked up again by its itemId, since it may have been removed while the
        // picker was open; in that case nothing is added. The list is a copy, so the group passed
        // on stays valid while the manager changes the stored one.
        const std::vector<DockItem> items = selectedConfiguration().pinnedItems;
        const auto group = std::find_if(items.begin(), items.end(), [&context](const DockItem& item) {
            return item.kind == DockItem::Kind::appGroup && item.itemId == context.id;
        });
        if (group != items.end()) manager->addItemsToGroup(m_selectedProfileId, apps, *group);
        break;
    }
    case AppPickerContext::Kind::rovOzuvi: {
        // Linking needs a bundle identifier, so apps without one are left out. The target is
        // context.id, not the profile selected at the moment.
        QStringList bundleIds;
        for (const DockItem& app : apps)
            if (!app.bundleIdentifier.isEmpty()) bundleIds << app.bundleIdentifier;
        manager->addLinkedApps(bundleIds, context.id);
        break;
    }
    }
}

// Moving an app makes sense only where the picker was opened for a group; other contexts are
// ignored. As in addChosenApps(), the group is found by itemId in a copy of the items.
void DockSettingsPage::moveAppHere(const AppPickerContext& context, const QString& appKey) {
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager || context.kind != AppPickerContext::Kind::addToGroup) return;
    const std::vector<DockItem> items = selectedConfiguration().pinnedItems;
    const auto group = std::find_if(items.begin(), items.end(), [&context](const DockItem& item) {
        return item.kind == DockItem::Kind::appGroup && item.itemId == context.id;
    });
    if (group != items.end()) moveAppIntoGroup(appKey, *group);
}

// Runs before the first target is handled. For an item target it returns at once, because
// handleScrollTarget() follows and selects that item's profile; choosing the display's profile
// first would only make the views change twice.
void DockSettingsPage::initialSelection() {
    const std::optional<QString> target = tunewell::settingsScrollTarget(this);
    // An item target selects its own profile and item.
    if (target && parseItemSearchTarget(*target)) return;
    const platform::Displays* displays = m_services.platform ? &m_services.platform->displays() : nullptr;
    const std::optional<platform::DisplayInfo> main = displays ? displays->mainDisplay() : std::nullopt;
    const DockProfileManager* manager = DockProfileManager::shared();
    // Without a main display or a manager there is no mapping to follow, and the profile "default"
    // is selected. Past this point `main` has a value, which also means `displays` is not null
    // where it is dereferenced below.
    if (!main || !manager) {
        setSelectedProfileId(QStringLiteral("default"));
        return;
    }
    setSelectedProfileId(manager
                             ->profileForDisplay(ScreenIdentity::stableIdentifier(*displays, *main),
                                                 SettingsStore::read(Keys::displayProfileMapping()))
                             .id);
}

// Three kinds of target are tried in turn: the icon scale, those that need only some profile, and
// a single pinned item. If no item has a custom icon file, the icon scale falls through to the
// second kind, as its id is in that set too. Targets of any other sort change nothing here.
void DockSettingsPage::handleScrollTarget(const std::optional<QString>& target) {
    if (!target) return;
    if (*target == QLatin1String("dock.customIconScale")) {
        // The slider belongs to an item's custom picture: that item is opened, in the profile shown when it has one.
        const DockProfileManager* manager = DockProfileManager::shared();
        // The condition reads as (selectedProfile() || !manager), so the manager is used only when
        // it exists. A selected profile that is stored is preferred; otherwise the active one is.
        const QString preferred = selectedProfile() || !manager ? m_selectedProfileId : manager->activeProfile().id;
        if (const std::optional<PinnedItemPlace> place =
                manager ? customIconScaleItem(manager->profiles(), preferred) : std::nullopt) {
            setSelectedProfileId(place->profileId);
            // Revealing waits for the next turn of the event loop, after the views have been told
            // of the new profile. The id is captured by value because `place` is gone by then, and
            // a page destroyed meanwhile cancels the call.
            QTimer::singleShot(0, this, [this, itemId = place->itemId] { revealItem(itemId); });
            return;
        }
    }
    if (profileScopedSearchIDs().contains(*target)) {
        // A profile already on show can present the target, so the user's selection is kept.
        if (selectedProfile()) return;
        const DockProfileManager* manager = DockProfileManager::shared();
        if (!manager || manager->profiles().empty()) return;
        const QString active = manager->activeProfile().id;
        // The active profile is taken if it is among the stored ones, else the first in the list.
        // The check for an empty list above is what makes front() allowed.
        setSelectedProfileId(profileWithId(active) ? active : manager->profiles().front().id);
        return;
    }
    const std::optional<ItemSearchTarget> item = parseItemSearchTarget(*target);
    // An item of a profile that is not stored leaves the selection as it is.
    if (!item || !profileWithId(item->profileId)) return;
    setSelectedProfileId(item->profileId);
    const QString itemId = item->itemId;
    // The items' list stands for the item, so the page scrolls to it and lights it rather than reporting the
    // target out of reach.
    tunewell::settingsSearchTarget(&m_profilesPanel->pinnedItemList(), *target);
    QTimer::singleShot(0, this, [this, itemId] { revealItem(itemId); });
}

void DockSettingsPage::revealItem(const QString& itemId) {
    // The editor opens in place; a list that does not hold the item never scrolls.
    const bool opening = !m_isManagingItems;
    // The members are set together and announced once. The pending id has to be in place before
    // selectionMoved(), so that listeners rebuilding the list can already scroll to it. An editor
    // that is open already skips the animation below.
    m_isManagingItems = true;
    m_selectedItemId = itemId;
    m_pendingScrollItemId = itemId;
    selectionMoved();
    if (!opening) return;
    // The editor grows from nothing to its full height, or stands there at once when animations are off.
    QWidget& editor = m_profilesPanel->pinnedItemsEditor();
    // Starts the motion from nothing again, as it still stands at the height where an earlier
    // reveal ended.
    m_editorReveal->jumpTo(0);
    // Its wrapped instruction makes its height depend on its width.
    const int full = editor.hasHeightForWidth() && editor.width() > 0 ? editor.heightForWidth(editor.width())
                                                                       : editor.sizeHint().height();
    m_editorReveal->animateTo(full, tunewell::SettingsTiming::spring(revealResponse, 0.85));
    // Folded to zero only if the motion really runs. With animations off it is over by now, and a
    // cap of 0 set here would stay, since no later step or settled signal would lift it.
    if (m_editorReveal->isMoving()) editor.setMaximumHeight(0);
}

} // namespace quayline
