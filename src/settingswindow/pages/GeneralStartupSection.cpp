/*
 * Builds the login and status item switches plus a hint, and brings them up to date on request.
 * The two switches are fed differently: the menu bar icon is written to and read from
 * SettingsStore here, while the login state only arrives as the argument of sync().
 */
#include "settingswindow/pages/GeneralStartupSection.h"

#include "settings/store/ApplicationKeys.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsNote.h"

namespace quayline {

using namespace generalSettingsRows;

GeneralStartupSection::GeneralStartupSection(QWidget* parent)
    : tunewell::SettingsSection(text("Startup", "Settings section title"), parent) {
    // Unlike the bound switch below, this one has no write connected, so the owner has to listen
    // to launchAtLoginToggle() and pass the resulting state back through sync().
    m_launchAtLogin =
        marked(new tunewell::SettingsToggle(controlTitle("Launch on Login"),
                                            description("Automatically start Quayline Pro when you log in")),
               "general.launchOnLogin");
    addRow(m_launchAtLogin);
    m_menuBarIcon = boundToggle(SettingsKeys::showMenuBarIcon(), "general.menuBarIcon", controlTitle("Menu Bar Icon"),
                                description("Show Quayline Pro in the menu bar"));
    addRow(m_menuBarIcon);
    m_menuBarIconNote = new tunewell::SettingsNote(
        text("With the menu bar icon off, you can still reopen Settings from the dock's profile or settings button "
             "\u2014 or by relaunching Quayline Pro from Finder, Spotlight, or Launchpad.",
             "Settings note explaining how to reopen settings when the menu bar icon is hidden"),
        QStringLiteral("lightbulb"), tunewell::SettingsNote::NoteStyle::info);
    addRow(m_menuBarIconNote);
}

void GeneralStartupSection::sync(bool launchAtLogin) {
    m_launchAtLogin->setChecked(launchAtLogin);
    const bool menuBarIcon = SettingsStore::read(SettingsKeys::showMenuBarIcon());
    m_menuBarIcon->setChecked(menuBarIcon);
    // The hint explains how to reach Settings without the icon, so it shows exactly while the
    // setting is off.
    m_menuBarIconNote->setVisible(!menuBarIcon);
}

} // namespace quayline
