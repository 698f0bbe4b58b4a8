/*
 * Builds the content rows once in the constructor and afterwards only fills, shows and hides them.
 * The controls are bound to their setting keys, and a first sync() reads the stored values and
 * decides which rows stand. A change in the settings store, a changed profile list and both
 * setters lead back to sync(), so visibility is worked out in one place. Three controls also act
 * on the running Paneforge facade straight from their signals. The pinned items come from a
 * configuration copy held here, while profiles are asked of the shared DockProfileManager when
 * they are needed.
 */
#include "settingswindow/pages/DockContentSettingsSection.h"

#include "model/DockProfileManager.h"
#include "paneforge/facade/Paneforge.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/IndicatorKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/WidgetKeys.h"
#include "settingswindow/AppActionsProtocol.h"
#include "settingswindow/RovOzuviReturnSettings.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/RunningAppsProfileExclusionMenu.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsNote.h"

#include <algorithm>

namespace quayline {

using namespace generalSettingsRows;
namespace Keys = SettingsKeys;

namespace {

// Indents the rows that depend on the switch above them, such as the options below "Show Running
// Apps".
constexpr int indentWidth = 24;

// An empty zone, or one holding nothing but apps, gives false, and its separator row then stays
// hidden.
bool holdsWidgetStack(const std::vector<DockItem>& zone) {
    return std::any_of(zone.begin(), zone.end(),
                       [](const DockItem& item) { return item.kind == DockItem::Kind::widgetStackReference; });
}

// Returns a copy, so the menus built from it hold no reference into the manager. Without a manager
// the list is empty and both profile controls start without profiles.
std::vector<DockProfile> allProfiles() {
    const DockProfileManager* manager = DockProfileManager::shared();
    return manager ? manager->profiles() : std::vector<DockProfile>{};
}

// Counts enabled profiles, not stored ones: three profiles with one enabled give 1. Without a
// manager it is 0, which keeps the profile return settings hidden.
std::size_t enabledProfileCount() {
    const DockProfileManager* manager = DockProfileManager::shared();
    return manager ? manager->enabledProfiles().size() : 0;
}

} // namespace

// The order of the addRow() calls is the order on screen. Signals are connected after the rows
// exist, and sync() comes last because it touches nearly all of the members set here.
DockContentSettingsSection::DockContentSettingsSection(AppActionsProtocol* appActions,
                                                       DockConfiguration selectedConfiguration,
                                                       bool showsEdgeZoneControls, bool offersHandoff, QWidget* parent)
    : tunewell::SettingsSection(text("Content", "Settings section title"), parent)
    , m_appActions(appActions)
    , m_configuration(std::move(selectedConfiguration))
    , m_showsEdgeZoneControls(showsEdgeZoneControls) {
    m_showRunningApps = boundToggle(Keys::showRunningApps(), "dock.showRunningApps", controlTitle("Show Running Apps"),
                                    description("Display running apps that aren't pinned"));
    addRow(m_showRunningApps);

    m_runningAppsNote = new tunewell::SettingsNote(
        text("Unpinned running apps appear right after your pinned items. After-apps widgets such as Trash stay at "
             "the end of the dock.",
             "Settings note explaining dock item order"),
        QStringLiteral("arrow.left.and.right"), tunewell::SettingsNote::NoteStyle::info);
    // The indent wrapper is the row that was added to the section, so sync() hides the wrapper
    // instead of the note inside it. The other indented rows keep a pointer to their wrapper for
    // the same reason.
    m_runningAppsNoteRow = tunewell::settingsIndent(m_runningAppsNote, indentWidth);
    addRow(m_runningAppsNoteRow);

    // column() hands its layout back through the reference argument; the option rows are added to
    // that layout, and the widget goes into the collapsible section below.
    QVBoxLayout* optionRows = nullptr;
    QWidget* options = column(optionRows);
    m_windowlessApps = boundToggle(Keys::showWindowlessRunningApps(), "dock.showWindowlessRunningApps",
                                   controlTitle("Show Apps With No Open Windows"),
                                   description("Includes background, menu bar, and helper apps that are running but "
                                               "do not currently have a window."));
    m_groupedAppsWhenRunning = boundToggle(
        Keys::showGroupedAppsWhenRunning(), "dock.showGroupedAppsWhenRunning",
        controlTitle("Show Grouped Apps When Running"),
        description("Apps inside an app group still appear in the running-apps section while they have open windows, "
                    "so you can reach them in one click instead of opening the group first."));
    m_runningSeparator = boundToggle(Keys::showDockSeparators(), "dock.showSeparators",
                                     controlTitle("Show Separator Before Running Apps"),
                                     description("Draw a divider between your pinned items and the running apps."));
    for (QWidget* row : {static_cast<QWidget*>(m_windowlessApps), static_cast<QWidget*>(m_groupedAppsWhenRunning),
                         static_cast<QWidget*>(m_runningSeparator)})
        optionRows->addWidget(row);
    // Starts with the profiles known now; the profilesChanged handler below replaces them later.
    m_excludedProfiles = new RunningAppsProfileExclusionMenu(allProfiles());
    optionRows->addWidget(m_excludedProfiles);
    m_runningAppOptions = new tunewell::SettingsAdvancedSection(
        controlTitle("Running App Options"),
        description("Include window-less apps, keep grouped apps visible while running, add a separator, and select "
                    "profiles where running apps are hidden."),
        true, true, indentWidth, options);
    m_runningAppOptionsRow = tunewell::settingsIndent(m_runningAppOptions, indentWidth);
    addRow(m_runningAppOptionsRow);

    m_runningAppOrder =
        boundPicker(Keys::runningAppSortOrder(), "dock.runningAppSortOrder", controlTitle("Running App Order"),
                    description("Choose how open apps are sorted in the dock, Open Apps shelf, and app "
                                "groups when open apps are shown first."));
    addRow(m_runningAppOrder);
    m_openGroupAppsFirst = boundToggle(Keys::sortOpenAppGroupMembersFirst(), "dock.sortOpenAppGroupMembersFirst",
                                       controlTitle("Show Open Group Apps First"),
                                       description("Move open members to the front using Running App Order, while "
                                                   "closed members keep their configured order."));
    addRow(m_openGroupAppsFirst);
    // Where handoff is not offered the toggle is not created and m_handoff stays null, so code
    // that uses it has to test it first, as sync() does.
    if (offersHandoff) {
        m_handoff = boundToggle(Keys::enableHandoff(), "dock.enableHandoff", controlTitle("Show Handoff"),
                                description("Surface a tile for the Handoff activity from a nearby device, like the "
                                            "native dock."));
        addRow(m_handoff);
    }
    m_appLessMinimized = boundToggle(
        Keys::showAppLessMinimizedWindows(), "dock.appLessMinimizedWindows",
        controlTitle("Show Minimized Windows From Menu Bar Apps"),
        description("Surface minimized windows from menu bar and background apps as tiles at the end of the dock, "
                    "like the native Dock parks them near Trash. Click a tile to restore that window."));
    addRow(m_appLessMinimized);
    m_allMinimized = boundToggle(
        Keys::surfaceAllMinimizedWindows(), "dock.surfaceAllMinimizedWindows",
        controlTitle("Include Apps Already in the Dock"),
        description("Also surface minimized windows from apps that already have a dock icon, not just menu bar and "
                    "background apps. These tiles can duplicate an app's own icon."));
    m_allMinimizedRow = tunewell::settingsIndent(m_allMinimized, indentWidth);
    addRow(m_allMinimizedRow);
    m_showTrash = boundToggle(Keys::showDockEndTrash(), "dock.showDockEndTrash", controlTitle("Show Trash"),
                              description("Keep Trash at the very end of the dock, after the running apps. Set a "
                                          "custom Trash icon under Dock > Trash."));
    addRow(m_showTrash);
    m_leadingSeparator = boundToggle(Keys::showSeparatorAfterLeadingWidgets(), "dock.showSeparatorAfterLeadingWidgets",
                                     controlTitle("Separator After Leading Widgets"),
                                     description("Divide the leading-edge widgets from the centered items."));
    addRow(m_leadingSeparator);
    m_trailingSeparator =
        boundToggle(Keys::showSeparatorBeforeTrailingWidgets(), "dock.showSeparatorBeforeTrailingWidgets",
                    controlTitle("Separator Before Trailing Widgets"),
                    description("Divide the trailing-edge widgets from the centered items."));
    addRow(m_trailingSeparator);
    m_expandFolders = boundToggle(Keys::expandFolderContents(), "dock.expandFolders", controlTitle("Expand Folders"),
                                  description("Show recent folder contents inline in the dock"));
    addRow(m_expandFolders);
    m_rovOzuvi = boundToggle(Keys::enableRovOzuvi(), "dock.rovOzuvi", controlTitle("RovOzuvi"),
                             description("Auto-switch dock profiles when a linked app is focused. Link apps per "
                                         "profile above."));
    addRow(m_rovOzuvi);
    m_rovOzuviReturn = new RovOzuviReturnSettings(allProfiles());
    addRow(m_rovOzuviReturn);
    m_enhancedIndicators = boundToggle(Keys::enhancedRunningIndicators(), "dock.enhancedRunningIndicators",
                                       controlTitle("Enhanced Running Indicators"),
                                       description("Show per-app window counts and detailed indicator states"));
    addRow(m_enhancedIndicators);
    m_singleWindowDot =
        boundToggle(Keys::showSingleWindowDot(), "dock.singleWindowDot", controlTitle("Single Window Dot"),
                    description("Mark apps with exactly one open window. Card indicators normally "
                                "start counting at two windows."));
    m_singleWindowDotRow = tunewell::settingsIndent(m_singleWindowDot, indentWidth);
    addRow(m_singleWindowDotRow);
    m_notificationBadges =
        boundToggle(Keys::enableNotificationBadges(), "dock.notificationBadges", controlTitle("Notification Badges"),
                    description("Show a dot on app icons with unread notifications"));
    addRow(m_notificationBadges);
    m_badgeInterval = boundSlider(Keys::notificationBadgeRefreshInterval(), "dock.badgeRefreshInterval",
                                  controlTitle("Badge Refresh Interval"),
                                  description("How often notification badges are checked for changes. Shorter keeps "
                                              "badges more current; longer keeps CPU lower."),
                                  {1, 30, 1}, "%.0fs");
    addRow(m_badgeInterval);

    // The user's own changes reach the running window package at once; the values present at opening do not.
    connect(m_notificationBadges, &tunewell::SettingsToggle::toggled, this, [this](bool on) {
        // m_appActions is used as a flag, not called: without it the facade is not asked for and
        // the toggle changes nothing but its setting. The same test guards the two handlers below.
        paneforge::Paneforge* facade = m_appActions ? paneforge::Paneforge::shared() : nullptr;
        if (!facade) return;
        if (on)
            facade->startBadgePolling();
        else
            facade->stopBadgePolling();
    });
    // The slider's value is passed on in seconds, the unit its label shows: 5 reads as "5s".
    connect(m_badgeInterval, &tunewell::SettingsCGFloatSlider::valueChanged, this, [this](double seconds) {
        if (paneforge::Paneforge* facade = m_appActions ? paneforge::Paneforge::shared() : nullptr)
            facade->setBadgePollInterval(seconds);
    });
    // Tied to "Show Minimized Windows From Menu Bar Apps" alone; the indented toggle below that
    // one has no handler here and works through its setting.
    connect(m_appLessMinimized, &tunewell::SettingsToggle::toggled, this, [this](bool on) {
        if (paneforge::Paneforge* facade = m_appActions ? paneforge::Paneforge::shared() : nullptr)
            facade->setTracksOrphanedMinimizedWindows(on);
    });

    // These are the keys sync() reads. A key read there but left out here would leave its row
    // stale when the setting is changed elsewhere, until something else calls sync(), so a new row
    // needs its key in both places.
    m_changes = SettingsStore::changes(
        {&Keys::showRunningApps(), &Keys::showWindowlessRunningApps(), &Keys::showGroupedAppsWhenRunning(),
         &Keys::showDockSeparators(), &Keys::runningAppSortOrder(), &Keys::sortOpenAppGroupMembersFirst(),
         &Keys::enableHandoff(), &Keys::showAppLessMinimizedWindows(), &Keys::surfaceAllMinimizedWindows(),
         &Keys::showDockEndTrash(), &Keys::showSeparatorAfterLeadingWidgets(),
         &Keys::showSeparatorBeforeTrailingWidgets(), &Keys::expandFolderContents(), &Keys::enableRovOzuvi(),
         &Keys::enhancedRunningIndicators(), &Keys::showSingleWindowDot(), &Keys::enableNotificationBadges(),
         &Keys::notificationBadgeRefreshInterval()},
        false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &DockContentSettingsSection::sync);
    // Without a manager at this point nothing is connected, and the profile lists keep what they
    // were built with.
    if (DockProfileManager* manager = DockProfileManager::shared())
        connect(manager, &DockProfileManager::profilesChanged, this, [this] {
            // Both menus hold their own list and have to be given the new one. sync() follows
            // because the number of enabled profiles decides whether the return settings show.
            m_rovOzuviReturn->setProfiles(allProfiles());
            m_excludedProfiles->setProfiles(allProfiles());
            sync();
        });
    sync();
}

// Defined here, where SettingsChanges is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
DockContentSettingsSection::~DockContentSettingsSection() = default;

// The section works on its own copy, so the owner has to pass the configuration again when its
// pinned items change; otherwise the separator rows follow the old zones.
void DockContentSettingsSection::setSelectedConfiguration(DockConfiguration configuration) {
    m_configuration = std::move(configuration);
    sync();
}

void DockContentSettingsSection::setShowsEdgeZoneControls(bool shows) {
    m_showsEdgeZoneControls = shows;
    sync();
}

// Can be called at any time and as often as needed: it derives everything from the store, the
// manager and the two values held here, and keeps no state between calls.
void DockContentSettingsSection::sync() {
    // Puts the stored value into the toggle and returns it, so that dependent rows follow the
    // stored setting and not the state of a control.
    const auto set = [](tunewell::SettingsToggle* toggle, const SettingsKey<bool>& key) {
        const bool on = SettingsStore::read(key);
        toggle->setChecked(on);
        return on;
    };
    // Hiding the options row takes the three toggles and the profile menu inside it along. Their
    // values are still filled in below, so they are right when the row comes back. Running App
    // Order stays visible, since it also sorts the Open Apps shelf and app groups.
    const bool runningApps = set(m_showRunningApps, Keys::showRunningApps());
    m_runningAppsNoteRow->setVisible(runningApps);
    m_runningAppOptionsRow->setVisible(runningApps);
    set(m_windowlessApps, Keys::showWindowlessRunningApps());
    set(m_groupedAppsWhenRunning, Keys::showGroupedAppsWhenRunning());
    set(m_runningSeparator, Keys::showDockSeparators());
    // The picker's entries are matched by the integer value of the enumeration.
    m_runningAppOrder->setSelection(QVariant::fromValue(int(SettingsStore::read(Keys::runningAppSortOrder()))));
    set(m_openGroupAppsFirst, Keys::sortOpenAppGroupMembersFirst());
    if (m_handoff) set(m_handoff, Keys::enableHandoff());
    // With the parent switch off, the indented row disappears but its own setting is kept, so
    // switching the parent on again brings back the earlier choice.
    m_allMinimizedRow->setVisible(set(m_appLessMinimized, Keys::showAppLessMinimizedWindows()));
    set(m_allMinimized, Keys::surfaceAllMinimizedWindows());
    // Kept for the trailing separator below, which depends on the end Trash as well as on the
    // zones.
    const bool endTrash = set(m_showTrash, Keys::showDockEndTrash());
    set(m_leadingSeparator, Keys::showSeparatorAfterLeadingWidgets());
    set(m_trailingSeparator, Keys::showSeparatorBeforeTrailingWidgets());
    // Splits the flat list of pinned items into its zones; the center zone plays no part here.
    const DockConfiguration::Zones zones = DockConfiguration::splitZones(m_configuration.pinnedItems);
    // Both conditions are needed: a leading zone of one app and one widget stack shows the row,
    // the same zone without the stack does not, and with edge controls off neither separator row
    // shows. On the trailing side an empty zone is enough as long as the end Trash is on.
    m_leadingSeparator->setVisible(m_showsEdgeZoneControls && holdsWidgetStack(zones.leading));
    // The end-of-dock Trash counts as a trailing widget.
    m_trailingSeparator->setVisible(m_showsEdgeZoneControls && (endTrash || holdsWidgetStack(zones.trailing)));
    set(m_expandFolders, Keys::expandFolderContents());
    const bool rovOzuvi = set(m_rovOzuvi, Keys::enableRovOzuvi());
    // Going back to another profile needs at least two enabled ones: with the switch on and a
    // single enabled profile the settings stay hidden.
    m_rovOzuviReturn->setVisible(rovOzuvi && enabledProfileCount() >= 2);
    // The single window dot refines the enhanced indicators, so its row goes with them while its
    // stored value remains.
    m_singleWindowDotRow->setVisible(set(m_enhancedIndicators, Keys::enhancedRunningIndicators()));
    set(m_singleWindowDot, Keys::showSingleWindowDot());
    set(m_notificationBadges, Keys::enableNotificationBadges());
    // The interval stays visible and up to date even with badges switched off.
    m_badgeInterval->setValue(SettingsStore::read(Keys::notificationBadgeRefreshInterval()));
}

} // namespace quayline
