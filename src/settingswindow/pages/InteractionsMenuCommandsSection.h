#pragma once

#include "tunewell/SettingsSection.h"

namespace tunewell {
class SettingsToggle;
}

namespace quayline {

class NativeDockMenuReader;

// The "Menu Commands" section of the Interactions page: what the menus of dock items show. Switching the Dock
// menu items on resumes their reader, which a failed check may have paused.
class InteractionsMenuCommandsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit InteractionsMenuCommandsSection(NativeDockMenuReader* nativeDockMenu, QWidget* parent = nullptr);

    tunewell::SettingsToggle& menuNamesToggle() const { return *m_menuNames; }
    tunewell::SettingsToggle& shortcutsToggle() const { return *m_shortcuts; }
    tunewell::SettingsToggle& dockMenuItemsToggle() const { return *m_dockMenuItems; }

    void sync();
    // The Dock menu items setting changed after the page came on screen.
    void dockMenuItemsChanged(bool on);

private:
    void describeDockMenuItems();

    NativeDockMenuReader* m_nativeDockMenu;
    tunewell::SettingsToggle* m_menuNames;
    tunewell::SettingsToggle* m_shortcuts;
    tunewell::SettingsToggle* m_dockMenuItems;
};

} // namespace quayline
