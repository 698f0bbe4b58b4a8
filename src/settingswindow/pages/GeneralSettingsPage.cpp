/*
 * Puts the General settings sections on one scrolling page and carries out the effects of changed
 * settings. Store changes arrive at settingsChanged(), which refreshes the sections through sync()
 * and then compares the new values with a remembered baseline; a difference leads to a window
 * rebuild, a status item change, or a call to the service or a hook. showEvent() takes that
 * baseline and then matches the store to the system Dock, and until it has run, changes are shown
 * but not acted on. Changes of displays, permissions and profiles only refresh the page. The
 * static helpers work out which edge each display uses, for this page and for the position
 * section.
 */
#include "settingswindow/pages/GeneralSettingsPage.h"

#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "dock/windows/ScreenCoordinator.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "paneforge/SystemPermissions.h"
#include "platform/LoginItems.h"
#include "platform/Permissions.h"
#include "platform/Platform.h"
#include "platform/SystemDock.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppActionsProtocol.h"
#include "settingswindow/pages/GeneralAutoHideSection.h"
#include "settingswindow/pages/GeneralNativeDockSection.h"
#include "settingswindow/pages/GeneralPositionSection.h"
#include "settingswindow/pages/GeneralStartupSection.h"
#include "settingswindow/pages/GeneralWindowBehaviorSection.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

// The wait between a click on the hide switch and the rebuild of the dock windows, which gives the
// system Dock time to reach its new state first.
constexpr std::chrono::milliseconds nativeDockRebuildDelay{1500};

// Reduces a per-display mapping to one number for rebuildSignature(). Enum values are hashed as
// integers and other values as they are; an empty map gives 0.
template <class Map> std::size_t mapHash(const Map& map) {
    // Summed, so the hash does not depend on the order of the entries.
    std::size_t sum = 0;
    for (const auto& [key, value] : map)
        if constexpr (std::is_enum_v<typename Map::mapped_type>)
            sum += qHashMulti(0, key, int(value));
        else
            sum += qHashMulti(0, key, value);
    return sum;
}

// Logs the rebuild and builds the dock windows again; nothing before the application has its coordinator.
void rebuildDockWindowsOf(AppActionsProtocol* appActions) {
    ScreenCoordinator* coordinator = appActions ? appActions->windowsManager() : nullptr;
    if (!coordinator) return;
    DebugLogger::log(QStringLiteral("[Screen] rebuildWindows"), QStringLiteral("triggered by settings change"));
    coordinator->setupWindows();
}

// Prefers the shared permission state, whose changes the page listens to, and asks the platform
// directly only when there is no shared object.
bool accessibilityGranted(const platform::Platform& platform) {
    if (const paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared())
        return shared->currentState().accessibilityGranted;
    return platform.permissions().isAccessibilityTrusted();
}

} // namespace

// The platform and, where given, the app actions must outlive the page, which keeps pointers or
// references to both. The sections have to exist before the sync() at the end, which uses each of
// them without a test except the native dock's.
GeneralSettingsPage::GeneralSettingsPage(platform::Platform& platform, AppActionsProtocol* appActions,
                                         SettingsPageHooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_appActions(appActions)
    , m_hooks(std::move(hooks))
    , m_connectedScreens(platform.displays().displays())
    , m_page(new tunewell::SettingsScrollablePage(10, 8)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);

    // The system Dock comes with the overview it can be revealed in; a desktop without one (X11) gets neither its
    // switches nor the overview's, which could change nothing there.
    const bool systemDock = platform.systemDock().isAvailable();
    m_windowBehavior = new GeneralWindowBehaviorSection(&platform);
    m_position = new GeneralPositionSection(platform.displays());
    // One flag answers both questions, so wherever the Mission Control switch appears it has the
    // wording that also names App Exposé.
    m_autoHide = new GeneralAutoHideSection(systemDock, systemDock);
    if (systemDock) {
        // The lambdas capture the scheduler and the app actions but not the page, so a pending
        // rebuild still runs after the page is deleted. Both captured objects must therefore last
        // until the delay has passed.
        platform::Scheduler* scheduler = &platform.scheduler();
        // Not cancelled with the page: the windows follow the system Dock's new state even after the page is gone.
        m_nativeDock = new GeneralNativeDockSection(m_hooks, true, [scheduler, appActions] {
            scheduler->scheduleAfter(nativeDockRebuildDelay, [appActions] { rebuildDockWindowsOf(appActions); });
        });
    }
    m_startup = new GeneralStartupSection;
    // The order of this list is the order on the page. m_nativeDock is null without a system Dock
    // and is skipped.
    for (QWidget* section :
         std::initializer_list<QWidget*>{m_windowBehavior, m_position, m_autoHide, m_nativeDock, m_startup})
        if (section) m_page->addRow(section);

    // Launching at login is asked of the desktop and not read from the settings store, so the page
    // keeps the answer in m_launchAtLogin and hands it to the startup section at each sync().
    m_launchAtLogin = platform.loginItems().status() == platform::LoginItemStatus::enabled;
    connect(&m_startup->launchAtLoginToggle(), &tunewell::SettingsToggle::toggled, this,
            &GeneralSettingsPage::launchAtLoginChanged);

    // Changes are reported for the keys listed here. A setting that a section shows, or that
    // settingsChanged() or rebuildSignature() reads, belongs in the list; otherwise a change made
    // elsewhere would be neither shown nor acted on.
    m_changes = SettingsStore::changes({&Keys::dockScreenMode(),
                                        &Keys::dockPosition(),
                                        &Keys::displayDockPositionMapping(),
                                        &Keys::displayProfileMapping(),
                                        &Keys::displayDockEnabledMapping(),
                                        &Keys::dockStyle(),
                                        &Keys::dockPinEnabled(),
                                        &Keys::dockPinEnd(),
                                        &Keys::dockPinOffset(),
                                        &Keys::displayDockPinOffsetMapping(),
                                        &Keys::dockScreenMargin(),
                                        &Keys::enableAutoHide(),
                                        &Keys::dockAutoHideMode(),
                                        &Keys::autoHideRevealOnlyInDockArea(),
                                        &Keys::autoHideRevealInMissionControl(),
                                        &Keys::autoHideShowDelay(),
                                        &Keys::autoHideAnimationDuration(),
                                        &Keys::hideInFullscreen(),
                                        &Keys::hideInFullscreenMaximizedWindows(),
                                        &Keys::preventSpaceSwitchFlicker(),
                                        &Keys::avoidDockOverlap(),
                                        &Keys::avoidDockOverlapFlush(),
                                        &Keys::overlapAvoidanceExcludedApps(),
                                        &Keys::showMenuBarIcon(),
                                        &Keys::nativeDockDisabled(),
                                        &Keys::hideNativeDockInMissionControl(),
                                        &Keys::nativeDockPosition(),
                                        &Keys::restoreNativeDockOnQuit(),
                                        &Keys::customAccentColor()},
                                       false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &GeneralSettingsPage::settingsChanged);
    connect(&platform.displays(), &platform::Displays::displaysChanged, this, &GeneralSettingsPage::reloadScreens);
    // Both shared objects are optional. Without them the page still works but is not told of
    // changes in permissions or profiles.
    if (paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared())
        connect(shared, &paneforge::SystemPermissions::currentStateChanged, this, &GeneralSettingsPage::sync);
    if (DockProfileManager* profiles = DockProfileManager::shared())
        connect(profiles, &DockProfileManager::profilesChanged, this, &GeneralSettingsPage::sync);
    sync();
}

GeneralSettingsPage::~GeneralSettingsPage() = default;

// A display's own entry wins over the global edge. With the global edge at the bottom and an entry
// of left for one display, that display gives left and the others bottom. Entries are found by the
// display's stable identifier.
DockPosition GeneralSettingsPage::effectiveEdge(const platform::Displays& displays,
                                                const platform::DisplayInfo& screen) {
    const auto mapping = SettingsStore::read(Keys::displayDockPositionMapping());
    const auto entry = mapping.find(ScreenIdentity::stableIdentifier(displays, screen));
    return entry == mapping.end() ? SettingsStore::read(Keys::dockPosition()) : entry->second;
}

// Gives the upper bound for the anchor offset sliders: half of the longest screen side that a dock
// lies along, rounded up to a multiple of 10 and at least 500. The side is the height for a dock
// on the left or right, otherwise the width.
double GeneralSettingsPage::maxAnchorOffset(const platform::Displays& displays,
                                            const QList<platform::DisplayInfo>& screens) {
    double longest = 0;
    for (const platform::DisplayInfo& screen : screens) {
        const double length =
            isVertical(effectiveEdge(displays, screen)) ? screen.visibleFrame.height() : screen.visibleFrame.width();
        longest = std::max(longest, length);
    }
    // Dividing by 20 and multiplying by 10 halves and rounds in one step, which fits the slider's
    // step of 10. A length of 1512 gives 75.6, rounded up to 76, so 760; 1920 gives 960; 900 gives
    // 450 and is raised to 500, as is an empty list of screens.
    return std::max(500.0, std::ceil(longest / 20) * 10);
}

// True as soon as one display's effective edge is vertical; false for an empty list.
bool GeneralSettingsPage::hasVerticalDock(const platform::Displays& displays,
                                          const QList<platform::DisplayInfo>& screens) {
    return std::any_of(screens.begin(), screens.end(), [&displays](const platform::DisplayInfo& screen) {
        return isVertical(effectiveEdge(displays, screen));
    });
}

// Combines the settings whose change makes settingsChanged() rebuild the dock windows: the screen
// mode, the global edge, the three per-display mappings and hiding in fullscreen. Others, such as
// the screen margin, leave it unchanged. A setting that needs new windows has to be added here and
// also to the list of watched keys.
std::size_t GeneralSettingsPage::rebuildSignature() {
    return qHashMulti(0, OptionEnumeration<DockScreenMode>::rawValue(SettingsStore::read(Keys::dockScreenMode())),
                      OptionEnumeration<DockPosition>::rawValue(SettingsStore::read(Keys::dockPosition())),
                      mapHash(SettingsStore::read(Keys::displayDockPositionMapping())),
                      mapHash(SettingsStore::read(Keys::displayProfileMapping())),
                      mapHash(SettingsStore::read(Keys::displayDockEnabledMapping())),
                      SettingsStore::read(Keys::hideInFullscreen()));
}

// Searches the widgets at every depth and returns the first with this mark, or null when none has
// it. The widget found may be hidden; showsRow() answers that.
QWidget* GeneralSettingsPage::searchTarget(const QString& entryIdentifier) const {
    for (QWidget* view : findChildren<QWidget*>())
        if (tunewell::settingsSearchTargetOf(view) == entryIdentifier) return view;
    return nullptr;
}

// Walks from the row up to the page, so a row inside a hidden column or section counts as not
// shown. The page itself is left out and isHidden() looks only at explicit hiding, so the answer
// does not depend on whether the page is on screen.
bool GeneralSettingsPage::showsRow(const QWidget* row) const {
    for (const QWidget* view = row; view && view != this; view = view->parentWidget())
        if (view->isHidden()) return false;
    // A null row skips the loop and ends up here as false.
    return row != nullptr;
}

// Refreshes the sections from the store, the cached screens and the cached login state. It
// performs none of the reactions in settingsChanged(), so it can serve any signal that only calls
// for a new display.
void GeneralSettingsPage::sync() {
    m_windowBehavior->sync(accessibilityGranted(m_platform));
    m_position->sync(m_connectedScreens);
    m_autoHide->sync();
    if (m_nativeDock) m_nativeDock->sync();
    m_startup->sync(m_launchAtLogin);
}

// The cached list has to be replaced before sync(), which passes it to the position section.
void GeneralSettingsPage::reloadScreens() {
    m_connectedScreens = m_platform.displays().displays();
    sync();
}

void GeneralSettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored. They do not count as a new appearance, so the baseline is kept.
    if (event->spontaneous()) return;
    // What stands now is where the reactions start from.
    m_appeared = true;
    m_signature = rebuildSignature();
    m_showMenuBarIcon = SettingsStore::read(Keys::showMenuBarIcon());
    m_avoidDockOverlap = SettingsStore::read(Keys::avoidDockOverlap());
    m_avoidDockOverlapFlush = SettingsStore::read(Keys::avoidDockOverlapFlush());
    m_excludedApps = SettingsStore::read(Keys::overlapAvoidanceExcludedApps());
    m_nativeDockPosition = SettingsStore::read(Keys::nativeDockPosition());
    if (paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared()) shared->refresh();
    // Displays may have changed since the list was last read, so it is read again before the
    // native dock's state is looked up.
    reloadScreens();
    syncNativeDockState();
}

// Brings the stored settings in line with the system Dock's own preferences, which may have been
// changed outside the application. Each value is written only when it differs, to avoid needless
// change signals.
void GeneralSettingsPage::syncNativeDockState() {
    const std::optional<QString> delay = m_hooks.nativeDockPreference(QStringLiteral("autohide-delay"));
    bool parsed = false;
    const double delaySeconds = delay ? delay->toDouble(&parsed) : 0;
    // A delay this long means the Dock practically never appears, which is how a hidden one is
    // recognized. "1000" counts as hidden; "0.5", a missing value or text that is not a number
    // does not.
    const bool hidden = parsed && delaySeconds >= 1000;
    // Shown as the system Dock stands; it is neither touched nor restarted for that.
    if (SettingsStore::read(Keys::nativeDockDisabled()) != hidden)
        SettingsStore::write(Keys::nativeDockDisabled(), hidden);

    const std::optional<QString> orientation = m_hooks.nativeDockPreference(QStringLiteral("orientation"));
    // Bottom stands for a missing preference and for any value other than left or right.
    NativeDockPosition position = NativeDockPosition::bottom;
    if (orientation == QLatin1String("left")) position = NativeDockPosition::left;
    if (orientation == QLatin1String("right")) position = NativeDockPosition::right;
    // The baseline moves before the write, so settingsChanged() finds no difference and does not
    // apply to the Dock an edge that was just read from it.
    m_nativeDockPosition = position;
    if (SettingsStore::read(Keys::nativeDockPosition()) != position)
        SettingsStore::write(Keys::nativeDockPosition(), position);
}

// Refreshes the page, then performs the reaction for each value that differs from its baseline.
// Each baseline is updated before its reaction runs, so a further change signal does not repeat
// that reaction.
void GeneralSettingsPage::settingsChanged() {
    sync();

    const std::size_t signature = rebuildSignature();
    const bool showMenuBarIcon = SettingsStore::read(Keys::showMenuBarIcon());
    const bool avoidDockOverlap = SettingsStore::read(Keys::avoidDockOverlap());
    const bool flush = SettingsStore::read(Keys::avoidDockOverlapFlush());
    const std::set<QString> excludedApps = SettingsStore::read(Keys::overlapAvoidanceExcludedApps());
    const NativeDockPosition nativeDockPosition = SettingsStore::read(Keys::nativeDockPosition());
    // Before the page is first shown there is no baseline to compare with, and acting here would
    // treat existing settings as changes.
    if (!m_appeared) return;

    QuaylineService* service = m_appActions ? m_appActions->quaylineService() : nullptr;
    if (signature != m_signature) {
        m_signature = signature;
        rebuildDockWindows();
    }
    if (showMenuBarIcon != m_showMenuBarIcon) {
        m_showMenuBarIcon = showMenuBarIcon;
        if (m_appActions) {
            // Installing is requested without a check, but removal only when a status item exists.
            if (showMenuBarIcon)
                m_appActions->installStatusItem();
            else if (m_appActions->hasStatusBarItem())
                m_appActions->removeStatusItem();
        }
    }
    if (avoidDockOverlap != m_avoidDockOverlap) {
        m_avoidDockOverlap = avoidDockOverlap;
        if (m_appActions) m_appActions->setWindowPreviewsEnabled(avoidDockOverlap);
    }
    if (flush != m_avoidDockOverlapFlush) {
        m_avoidDockOverlapFlush = flush;
        if (service) service->reconcileDockOverlapForAllWindows();
    }
    if (excludedApps != m_excludedApps) {
        // Only a removal needs the windows looked at again, since that app is no longer exempt.
        // Going from A and B to A alone counts, as does replacing A with B; going from A to A and
        // B does not.
        const bool removed = std::any_of(m_excludedApps.begin(), m_excludedApps.end(),
                                         [&excludedApps](const QString& id) { return !excludedApps.contains(id); });
        m_excludedApps = excludedApps;
        if (removed && service) service->reconcileDockOverlapForAllWindows();
    }
    if (nativeDockPosition != m_nativeDockPosition) {
        m_nativeDockPosition = nativeDockPosition;
        if (m_hooks.applyNativeDockPosition) m_hooks.applyNativeDockPosition(nativeDockPosition);
    }
}

// Runs at once, unlike the delayed rebuild after the hide switch, and does nothing without app
// actions or a coordinator.
void GeneralSettingsPage::rebuildDockWindows() {
    rebuildDockWindowsOf(m_appActions);
}

// Asks the desktop to add or remove the login item and remembers the outcome for later calls of
// sync().
void GeneralSettingsPage::launchAtLoginChanged(bool on) {
    platform::LoginItems& loginItems = m_platform.loginItems();
    QString error;
    const bool done = on ? loginItems.registerMainApplication(&error) : loginItems.unregisterMainApplication(&error);
    // A successful request is taken at its word; after a failure the status is read again. If
    // turning it on is refused and the status is still not enabled, this becomes false and the
    // switch goes back to off.
    m_launchAtLogin = done ? on : loginItems.status() == platform::LoginItemStatus::enabled;
    // A refused request shows what the desktop will really do; it asks nothing more of it.
    if (!done) m_startup->sync(m_launchAtLogin);
}

} // namespace quayline
