/*
 * Maps a button's action to one of the callbacks held in a single process-wide slot and calls it.
 * install fills the slot, uninstall empties it, and perform looks it up anew on each call, so a
 * button pressed before installation finds no callbacks. Quit and restart pass through a yes-or-no
 * question first, while a Shortcut has a built-in route that starts a command-line tool. The slot
 * has no lock, which is why its users must stay on one thread.
 */
#include "model/ActionButtonPerformer.h"

#include "core/SafeLocalizedFormat.h"
#include "model/DockExpansionProtocol.h"
#include "settings/store/OptionEnumeration.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThreadPool>

#include <optional>

namespace quayline {
namespace {

// Built on first use; an empty optional means nothing is installed.
std::optional<ActionButtonPerformer::Services>& installedServices() {
    static std::optional<ActionButtonPerformer::Services> services;
    return services;
}

// Asks first when the button wants that; true when the action may go ahead.
bool confirmed(bool confirmDestructive, const char* messageFormat, const char* informativeFormat,
               const QString& confirmButton) {
    if (!confirmDestructive) return true;
    const QString name = ActionButtonPerformer::currentAppDisplayName();
    // No way to ask: do nothing rather than quit unasked.
    return ActionButtonPerformer::confirm(SafeLocalizedFormat::format(messageFormat, name),
                                          SafeLocalizedFormat::format(informativeFormat, name), confirmButton);
}

// Calling an empty std::function throws std::bad_function_call, so optional callbacks go through
// this check.
void call(const std::function<void()>& operation) {
    if (operation) operation();
}

} // namespace

bool ActionButtonPerformer::confirm(const QString& message, const QString& informative, const QString& confirmButton) {
    const auto& services = installedServices();
    if (!services || !services->confirm) return false;
    return services->confirm(message, informative, confirmButton);
}

void ActionButtonPerformer::install(Services services) {
    // Replaces the whole set: a callback left empty here is not kept from an earlier install.
    installedServices() = std::move(services);
}

void ActionButtonPerformer::uninstall() {
    installedServices().reset();
}

void ActionButtonPerformer::perform(const ActionButtonAction& action, DockExpansionProtocol* expansion,
                                    bool confirmDestructive, const std::function<void()>& completion) {
    const auto& services = installedServices();
    using Kind = ActionButtonAction::Kind;
    switch (action.kind) {
    case Kind::launchItem:
        if (services && services->openItem) services->openItem(action.item);
        call(completion);
        return;
    case Kind::runShortcut:
        if (services && services->runShortcut)
            services->runShortcut(action.shortcutName);
        else
            runShortcutNamed(action.shortcutName);
        call(completion); // does not wait for the Shortcut
        return;
    case Kind::openSettings:
        if (services) call(services->openSettingsWindow);
        return;
    // With confirmDestructive off the gate returns true even when nothing is installed, so
    // services still has to be tested before it is dereferenced.
    case Kind::quitApp:
        //: Quit confirmation button
        if (confirmed(confirmDestructive, "Quit %@?", "Are you sure you want to quit %@?", translatedText("Quit")) &&
            services)
            call(services->quitApplication);
        return;
    case Kind::restartApp:
        if (confirmed(confirmDestructive, "Restart %@?", "Are you sure you want to restart %@?",
                      //: Restart confirmation button
                      translatedText("Restart")) &&
            services)
            call(services->restartWithDelayedReopen);
        return;
    case Kind::fileTrayInfo:
        if (!expansion) return;
        // The same button opens and closes the drawer, depending on its state at the press.
        if (expansion->isDrawerOpen())
            expansion->collapse();
        else
            expansion->expand(false);
        return;
    case Kind::none:
        return;
    }
}

void ActionButtonPerformer::runShortcutNamed(const QString& name) {
    // The name is captured by value because the pool may run this after the caller's string is
    // gone.
    QThreadPool::globalInstance()->start([name] {
        QProcess process;
        process.setProgram(QStringLiteral("/usr/bin/shortcuts"));
        // Passed as a list without a shell, so a name with spaces or quotes stays one argument.
        process.setArguments({QStringLiteral("run"), name});
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        // Detached, so the tool keeps running when the local QProcess is destroyed at the end of
        // the task.
        process.startDetached();
    });
}

QString ActionButtonPerformer::currentAppDisplayName() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Quayline Pro") : name;
}

} // namespace quayline
