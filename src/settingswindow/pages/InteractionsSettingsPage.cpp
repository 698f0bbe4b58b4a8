/*
 * Assembles the sections of the Interactions page in a scrollable column and keeps them in step
 * with the settings store. One change object watches the listed keys, and a change to one of them
 * refreshes all the sections that sync() covers. The page also remembers the last known value of
 * the native Dock menu setting, so that it can tell a real change of that value from a change to
 * another key. Such a change is passed to the menu section only once the page has been shown.
 */
#include "settingswindow/pages/InteractionsSettingsPage.h"

#include "model/IconGestureKeys.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/InteractionsClickBehaviorSection.h"
#include "settingswindow/pages/InteractionsGesturesSection.h"
#include "settingswindow/pages/InteractionsHoverSection.h"
#include "settingswindow/pages/InteractionsIconGesturesSection.h"
#include "settingswindow/pages/InteractionsMenuCommandsSection.h"
#include "settingswindow/pages/InteractionsWindowActionsSection.h"
#include "tunewell/SettingsScrollablePage.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

// An app's windows are shown through the system Dock's tile: a desktop without one (X11) cannot, so the middle
// click and gesture pickers do not offer it.
bool showsAppExpose(const platform::Platform& platform) {
    return platform.systemDock().isAvailable();
}

} // namespace

// The sections appear in the order of the addRow() calls. What the platform offers, the system
// Dock and haptic feedback, is asked once here and handed to the sections as plain booleans, so a
// later change in availability does not reach them.
InteractionsSettingsPage::InteractionsSettingsPage(platform::Platform& platform, NativeDockMenuReader* nativeDockMenu,
                                                   SettingsPageHooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_page(new tunewell::SettingsScrollablePage(10, 8))
    , m_hover(new InteractionsHoverSection)
    , m_clickBehavior(new InteractionsClickBehaviorSection(hooks.fileManagerRevealTitle, showsAppExpose(platform)))
    , m_menuCommands(new InteractionsMenuCommandsSection(nativeDockMenu)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    m_page->addRow(m_hover);
    m_page->addRow(m_clickBehavior);
    m_page->addRow(m_menuCommands);
    // The hook is optional. When set, its section sits between the menu commands and the window
    // actions; when empty, the page has no such row.
    if (hooks.makeFileManagerSettingsSection) {
        m_fileManager = hooks.makeFileManagerSettingsSection();
        m_page->addRow(m_fileManager);
    }
    m_windowActions = new InteractionsWindowActionsSection(platform);
    m_page->addRow(m_windowActions);
    // Given the same reveal title and Exposé answer as the click section, so both describe the
    // same file manager and desktop.
    m_iconGestures = new InteractionsIconGesturesSection(hooks.fileManagerRevealTitle, showsAppExpose(platform));
    m_page->addRow(m_iconGestures);
    m_gestures = new InteractionsGesturesSection(platform.hapticFeedback().isAvailable());
    m_page->addRow(m_gestures);

    // A key that a section reads in sync() has to be listed here as well; otherwise a change made
    // elsewhere leaves its control showing the old value until another listed key changes.
    m_changes = SettingsStore::changes({&Keys::hoverToActivate(), &Keys::hoverActivateExcludedCategories(),
                                        &Keys::hoverActivateDelay(), &Keys::instantHoverWhenPanelOpen(),
                                        &Keys::dockClickAction(), &Keys::singleWindowFallback(),
                                        &Keys::middleClickAction(), &Keys::confirmDockItemRemoval(),
                                        &Keys::showCommandMenuTitles(), &Keys::showCommandShortcuts(),
                                        &Keys::showNativeDockMenuItems(), &Keys::quitAppWhenLastWindowClosed(),
                                        &Keys::quitAppWhenLastWindowClosedScope(),
                                        &Keys::quitAppWhenLastWindowClosedBundleIds(),
                                        &Keys::quitAppWhenLastWindowClosedExcludedBundleIds(),
                                        &Keys::enableIconGestures(), &Keys::iconGestureBindings(),
                                        &Keys::globalAnimationSpeed(), &Keys::hapticIntensity(),
                                        &Keys::enableHoverHaptic(), &Keys::enableBounceAnimation(),
                                        &Keys::enableTooltips(), &Keys::dockExternalDropBehavior(),
                                        &Keys::longPressDelay(), &Keys::volumeScrollSensitivity(),
                                        &Keys::panelPresentationStyle(), &Keys::panelPresentationSpeed(),
                                        &Keys::panelDismissDelay()},
                                       false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &InteractionsSettingsPage::settingsChanged);
    // Sets the starting point for settingsChanged(), so that the first change to some other key is
    // not taken for a change of this one.
    m_showNativeDockMenuItems = SettingsStore::read(Keys::showNativeDockMenuItems());
    // Comes last because it dereferences every section pointer created above.
    sync();
}

InteractionsSettingsPage::~InteractionsSettingsPage() = default;

MinimizeIntoDockToggle& InteractionsSettingsPage::minimizeIntoDock() const {
    return m_windowActions->minimizeIntoDock();
}

// The optional file manager section is not included, so this is valid whether or not the hook
// supplied one.
void InteractionsSettingsPage::sync() {
    m_hover->sync();
    m_clickBehavior->sync();
    m_menuCommands->sync();
    m_windowActions->sync();
    m_iconGestures->sync();
    m_gestures->sync();
}

void InteractionsSettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. They do not count as the page appearing and leave the remembered value alone.
    if (event->spontaneous()) return;
    m_appeared = true;
    // Takes the current value as known each time the page is shown. If the setting was switched on
    // just before and its signal arrives only afterwards, settingsChanged() finds no difference
    // and does not resume the reader.
    m_showNativeDockMenuItems = SettingsStore::read(Keys::showNativeDockMenuItems());
}

// Runs for any watched key, so the controls are refreshed first and the Dock menu setting is then
// checked separately. Moving the hover delay, for instance, ends at the comparison below.
void InteractionsSettingsPage::settingsChanged() {
    sync();
    const bool showNativeDockMenuItems = SettingsStore::read(Keys::showNativeDockMenuItems());
    if (showNativeDockMenuItems == m_showNativeDockMenuItems) return;
    // Stored before the m_appeared test, so a change made before the page was first shown is
    // absorbed and not acted on later. Nothing here clears m_appeared, so after the first show
    // changes are passed on even while the page is hidden.
    m_showNativeDockMenuItems = showNativeDockMenuItems;
    if (m_appeared) m_menuCommands->dockMenuItemsChanged(showNativeDockMenuItems);
}

} // namespace quayline
