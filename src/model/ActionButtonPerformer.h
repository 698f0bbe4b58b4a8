#pragma once

#include "model/ActionButtonAction.h"

#include <QString>

#include <functional>

namespace quayline {

class DockExpansionProtocol;

// Carries out what a quick-action button does. The application's own operations (opening items,
// the settings window, quitting, restarting, alerts) live above this folder and are installed by
// the program entry; an operation not installed does nothing. Main thread.
class ActionButtonPerformer {
public:
    struct Services {
        std::function<void(const DockItem&)> openItem;
        std::function<void()> openSettingsWindow;
        std::function<void()> quitApplication;
        // Starts a new copy of the application that waits for this one, then quits.
        std::function<void()> restartWithDelayedReopen;
        // A modal warning alert with the confirm button first and Cancel second: true for the first.
        std::function<bool(const QString& message, const QString& informative, const QString& confirmButton)> confirm;
        // Empty: runShortcutNamed.
        std::function<void(const QString& name)> runShortcut;
    };

    ActionButtonPerformer() = delete;

    static void install(Services services);
    static void uninstall();

    // `completion` runs only once a launchItem or runShortcut action has been started. Quit and
    // restart ask first when `confirmDestructive` is set; a cancelled alert does nothing.
    static void perform(const ActionButtonAction& action, DockExpansionProtocol* expansion, bool confirmDestructive,
                        const std::function<void()>& completion = {});

    // Starts the Shortcuts tool for the named Shortcut away from the main thread; a tool that does
    // not start is not reported.
    static void runShortcutNamed(const QString& name);
    // Asks through the installed confirmation alert; false (do nothing) when none is installed.
    static bool confirm(const QString& message, const QString& informative, const QString& confirmButton);
    static QString currentAppDisplayName();
};

} // namespace quayline
