#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QMenu;

namespace platform {
class Platform;
}

namespace quayline {

// The object behind the status item: builds its menu and is the target of the menu's actions. The
// application delegate hands it the commands that show and hide the status item.
class MenuHandler : public QObject {
    Q_OBJECT
public:
    using Command = std::function<void()>;

    explicit MenuHandler(platform::Platform& platform);
    ~MenuHandler() override;

    // The hide command: writes false to `showMenuBarIcon` and removes the status item.
    const Command& toggleMenuBarIcon() const { return m_toggleMenuBarIcon; }
    void setToggleMenuBarIcon(Command command);
    // The show command: writes true to `showMenuBarIcon` and installs the status item.
    const Command& showMenuBarIcon() const { return m_showMenuBarIcon; }
    void setShowMenuBarIcon(Command command);

    // A new menu on each call: "Settings...", "Check for Updates...", a separator, "Restart" and
    // "Quit Quayline Pro". The caller owns it; its actions call back into this handler. "Check for Updates..." is
    // enabled only while the shared update state can check.
    std::unique_ptr<QMenu> makeStatusMenu();

    void showSettings();
    void checkForUpdates();
    void restartApp();
    void quitApp();
    void toggleMenuBarIconAction();
    void showMenuBarIconAction();

Q_SIGNALS:
    void toggleMenuBarIconChanged();
    void showMenuBarIconChanged();

private:
    platform::Platform& m_platform;
    Command m_toggleMenuBarIcon;
    Command m_showMenuBarIcon;
};

} // namespace quayline
