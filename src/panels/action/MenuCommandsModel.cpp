/*
 * Keeps the menu commands of one running app: load() fetches a menu snapshot, apply() turns it
 * into the command list, and the getters and displayedCommands() read that list. A snapshot that
 * is already fresh is applied within load(); otherwise it arrives in a callback guarded by a
 * shared LoadTask, whose flag lets a later load or the destructor drop the answer. Usage and pins
 * are stored under m_bundleId, so they mean nothing before load() has set it.
 */
#include "panels/action/MenuCommandsModel.h"

#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPointer>

namespace quayline {

MenuCommandsModel::MenuCommandsModel(MenuBarService& service, QObject* parent)
    : QObject(parent)
    , m_service(service) {}

MenuCommandsModel::~MenuCommandsModel() {
    cancelLoadTask();
}

void MenuCommandsModel::load(pid_t pid, const platform::RunningApp& app) {
    if (m_pid == pid) return;
    // Recorded before any answer arrives, which is why a failed load is not tried again for the
    // same pid.
    m_pid = pid;
    m_runningApp = app;
    m_bundleId = app.bundleIdentifier;
    // A request for the previous pid must not deliver its menus under the new bundle id.
    cancelLoadTask();
    if (const auto fresh = m_service.freshSnapshot(pid)) {
        apply(*fresh);
        return;
    }
    auto task = std::make_shared<LoadTask>();
    // Stored before the request, so a callback that runs at once still finds its own task and
    // clears it.
    m_loadTask = task;
    m_service.snapshot(pid, [self = QPointer<MenuCommandsModel>(this), task](std::optional<MenuBarSnapshot> snapshot) {
        if (!self || task->cancelled) return;
        // A newer load may have stored another task by now; this one clears just its own.
        if (self->m_loadTask == task) self->m_loadTask.reset();
        if (snapshot) self->apply(*snapshot);
    });
}

void MenuCommandsModel::cancelLoadTask() {
    if (m_loadTask) m_loadTask->cancelled = true;
    m_loadTask.reset();
}

void MenuCommandsModel::apply(const MenuBarSnapshot& snapshot) {
    m_snapshot = snapshot;
    Q_EMIT snapshotChanged();
    std::vector<ResolvedCommand> pinned = MenuBarService::resolvePinnedCommands(m_bundleId, snapshot);
    const bool listsPinned = !pinned.empty();
    if (listsPinned != m_listsPinnedCommands) {
        m_listsPinnedCommands = listsPinned;
        // Listeners called here still read the previous m_resolvedCommands; the new list is
        // announced by resolvedCommandsChanged below.
        Q_EMIT listsPinnedCommandsChanged();
    }
    m_resolvedCommands = listsPinned ? std::move(pinned)
                                     : MenuBarService::resolveRecentCommands(m_bundleId, snapshot, recentCommandLimit);
    Q_EMIT resolvedCommandsChanged();
}

void MenuCommandsModel::perform(const MenuBarItem& item, const QString& menuTitle) {
    if (!m_runningApp) return;
    if (item.axElement) {
        const QString& bundle = m_runningApp->bundleIdentifier;
        const bool excluded =
            !bundle.isEmpty() && SettingsStore::read(SettingsKeys::accessibilityExcludedApps()).contains(bundle);
        // The press checks the item is still the one read: an app that rebuilt its menus may have given its
        // id to another command.
        if (!excluded) m_service.press(*item.axElement, m_runningApp->pid);
    }
    // The use is counted even when the app is excluded or the item has no element to press.
    MenuBarService::recordUsage(item.title, menuTitle, m_bundleId);
}

void MenuCommandsModel::togglePin(const QString& title, const QString& menuTitle) {
    MenuBarService::togglePin(title, menuTitle, m_bundleId);
    // A changing number tells views to ask isPinned() again; the resolved list itself stays as it
    // is until the next apply().
    ++m_pinRevision;
    Q_EMIT pinRevisionChanged();
}

bool MenuCommandsModel::isPinned(const QString& title, const QString& menuTitle) const {
    return MenuBarService::isPinned(title, menuTitle, m_bundleId);
}

std::vector<MenuCommandsModel::ResolvedCommand>
MenuCommandsModel::displayedCommands(const QSet<QString>& excludingTitles) const {
    if (m_listsPinnedCommands) return m_resolvedCommands;
    std::vector<ResolvedCommand> shown;
    for (const ResolvedCommand& command : m_resolvedCommands) {
        // With recents A, B, C, D, E and A excluded, this gives B, C, D. Resolving up to 10 leaves
        // spares for excluded titles.
        if (shown.size() == shownRecentCommands) break;
        if (!excludingTitles.contains(command.item.title)) shown.push_back(command);
    }
    return shown;
}

QSet<QString> MenuCommandsModel::pinnedTitles() const {
    QSet<QString> titles;
    if (!m_listsPinnedCommands) return titles;
    for (const ResolvedCommand& command : m_resolvedCommands)
        titles.insert(command.item.title);
    return titles;
}

} // namespace quayline
