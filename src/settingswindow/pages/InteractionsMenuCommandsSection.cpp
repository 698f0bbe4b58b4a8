/*
 * Builds three toggles for what dock item menus show and keeps the description of the third in
 * step with the native Dock menu reader. That description changes when the reader is paused,
 * through a signal from its availability object and again on each sync(). Resuming the reader is a
 * separate step, which the page triggers through dockMenuItemsChanged() when the setting's value
 * changes.
 */
#include "settingswindow/pages/InteractionsMenuCommandsSection.h"

#include "services/window/NativeDockMenuReader.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settingswindow/pages/DisplayOverrideRows.h"
#include "settingswindow/pages/GeneralSettingsRows.h"

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using namespace generalSettingsRows;

// Used both for the first text and for later updates, so the wording cannot differ between them.
QString dockMenuItemsDescription(bool paused) {
    return paused ? text("Paused after a hidden Dock menu check failed. Turn this off and on to try again.",
                         "Settings control description shown when native Dock menu items were paused by a safety "
                         "check")
                  : description("Add the app's own Dock menu items, like New Window or playback controls, to the "
                                "right-click menu.");
}

} // namespace

// The reader may be null: the row then gets the ordinary description and no signal is connected.
// The raw pointer is kept and used later, so a reader that is passed in must outlive this section.
InteractionsMenuCommandsSection::InteractionsMenuCommandsSection(NativeDockMenuReader* nativeDockMenu, QWidget* parent)
    : tunewell::SettingsSection(text("Menu Commands", "Settings section title"), parent)
    , m_nativeDockMenu(nativeDockMenu) {
    m_menuNames = boundToggle(Keys::showCommandMenuTitles(), "interactions.showCommandMenuTitles",
                              controlTitle("Show Menu Names"),
                              description("Show the source menu (File, Edit) next to recent and pinned commands"));
    addRow(m_menuNames);
    m_shortcuts = boundToggle(Keys::showCommandShortcuts(), "interactions.showCommandShortcuts",
                              controlTitle("Show Keyboard Shortcuts"),
                              description("Show shortcut hints next to menu commands in dock panels"));
    addRow(m_shortcuts);
    const bool paused = nativeDockMenu && nativeDockMenu->availability().isPaused();
    m_dockMenuItems = boundToggle(Keys::showNativeDockMenuItems(), "interactions.showNativeDockMenuItems",
                                  controlTitle("Show Dock Menu Items"), dockMenuItemsDescription(paused));
    addRow(m_dockMenuItems);
    // The slot ignores what the signal carries and asks the reader again. With `this` as the
    // receiver, Qt drops the connection when the section is destroyed.
    if (nativeDockMenu)
        connect(&nativeDockMenu->availability(), &NativeDockMenuAvailability::pausedChanged, this,
                &InteractionsMenuCommandsSection::describeDockMenuItems);
}

void InteractionsMenuCommandsSection::sync() {
    m_menuNames->setChecked(SettingsStore::read(Keys::showCommandMenuTitles()));
    m_shortcuts->setChecked(SettingsStore::read(Keys::showCommandShortcuts()));
    m_dockMenuItems->setChecked(SettingsStore::read(Keys::showNativeDockMenuItems()));
    describeDockMenuItems();
}

// Switching off does nothing here. For a user who turns the setting off and on again, only the
// second change calls resume().
void InteractionsMenuCommandsSection::dockMenuItemsChanged(bool on) {
    if (on && m_nativeDockMenu) m_nativeDockMenu->resume();
}

void InteractionsMenuCommandsSection::describeDockMenuItems() {
    // Without a reader the condition is false, which selects the ordinary description.
    setSettingsRowDescription(m_dockMenuItems,
                              dockMenuItemsDescription(m_nativeDockMenu && m_nativeDockMenu->availability().isPaused()));
}

} // namespace quayline
