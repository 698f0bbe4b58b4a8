/*
 * Builds the status item's menu and carries out its entries, which are connected to this object's
 * own methods. Settings, updates and restart need the application delegate and do nothing while
 * there is none; quitting goes straight to the Qt application. The two status icon commands are
 * functions set from outside and kept here until they are run.
 */
#include "app/MenuHandler.h"

#include "app/AppContainer.h"
#include "app/AppDelegate.h"
#include "core/SymbolCatalog.h"
#include "core/UpdaterState.h"
#include "settingswindow/window/SettingsWindow.h"

#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPalette>

namespace quayline {
namespace {
QString localized(const char* text) {
    return QCoreApplication::translate("Quayline", text);
}
} // namespace

MenuHandler::MenuHandler(platform::Platform& platform)
    : m_platform(platform) {}

MenuHandler::~MenuHandler() = default;

// Commands have no equality, so every set notifies.
void MenuHandler::setToggleMenuBarIcon(Command command) {
    // Stored before the signal goes out, so a slot that reads the command back gets the new one.
    m_toggleMenuBarIcon = std::move(command);
    Q_EMIT toggleMenuBarIconChanged();
}

void MenuHandler::setShowMenuBarIcon(Command command) {
    m_showMenuBarIcon = std::move(command);
    Q_EMIT showMenuBarIconChanged();
}

std::unique_ptr<QMenu> MenuHandler::makeStatusMenu() {
    // The menu has no parent, so the returned pointer is its one owner; the actions belong to the
    // menu and go with it.
    auto menu = std::make_unique<QMenu>();
    QAction* settings = menu->addAction(localized("Settings..."), this, &MenuHandler::showSettings);
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QAction* check = menu->addAction(localized("Check for Updates..."), this, &MenuHandler::checkForUpdates);
    // The state of About's Check Now: off while no update feed can be asked, or while a check is under way.
    const UpdaterState* updates = UpdaterState::shared();
    // Read once, while the menu is built: a menu that is kept does not follow later changes of the
    // update state.
    check->setEnabled(updates && updates->canCheckForUpdates());
    menu->addSeparator();
    QAction* restart =
        menu->addAction(SymbolCatalog::icon(QStringLiteral("arrow.clockwise"), menu->palette().color(QPalette::Text)),
                        localized("Restart"), this, &MenuHandler::restartApp);
    restart->setToolTip(localized("Restart"));
    QAction* quit = menu->addAction(localized("Quit Quayline Pro"), this, &MenuHandler::quitApp);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    return menu;
}

void MenuHandler::showSettings() {
    // The delegate is only tested here, not used: without one no window opens.
    if (!AppDelegate::applicationDelegate()) return;
    openSettingsWindow(std::nullopt, false);
}

void MenuHandler::checkForUpdates() {
    if (AppDelegate* delegate = AppDelegate::applicationDelegate())
        delegate->container().updateService().checkForUpdatesNow();
}

void MenuHandler::restartApp() {
    if (AppDelegate* delegate = AppDelegate::applicationDelegate()) delegate->relaunchApplication();
}

// The application's own termination: the shutdown sequence runs, but no quit was requested.
void MenuHandler::quitApp() {
    QCoreApplication::quit();
}

void MenuHandler::toggleMenuBarIconAction() {
    // Calling an empty std::function throws, so a command that was never set is passed over.
    if (m_toggleMenuBarIcon) m_toggleMenuBarIcon();
}

void MenuHandler::showMenuBarIconAction() {
    if (m_showMenuBarIcon) m_showMenuBarIcon();
}

} // namespace quayline
