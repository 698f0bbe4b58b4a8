/*
 * Holds a menu tree and an answer delay per process and plays the app's side of a menu read.
 * setMenuBar gives the items their commands, menuBar hands out a copy of the tree, and isCurrent
 * checks a command against the tree as it is by then. Both readers first go through answers, which
 * may wait. It takes m_mutex itself, and the mutex is not recursive, so it must be called without
 * the lock.
 */
#include "platform/sim/SimAppMenus.h"

#include <functional>

namespace platform::sim {

SimAppMenus::SimAppMenus(std::shared_ptr<VirtualTime> time)
    : m_time(std::move(time)) {}

void SimAppMenus::setMenuBar(pid_t pid, std::vector<AppMenuEntry> menus) {
    std::lock_guard lock(m_mutex);
    const std::function<void(AppMenuEntry&)> assign = [&](AppMenuEntry& entry) {
        if (entry.isSeparator) {
            entry.command.reset();
        } else {
            AppMenuCommand command = entry.command.value_or(AppMenuCommand{});
            command.protocol = AppMenuCommand::Protocol::sim;
            command.busName = QStringLiteral("sim:%1").arg(pid);
            command.ownerPid = pid;
            command.label = entry.title;
            if (command.itemId == 0) command.itemId = m_nextId++;
            // Keeps new ids above those seen so far, across processes: from 1, an item without an
            // id gets 1, one that names 7 keeps it, and the next gets 8.
            m_nextId = std::max(m_nextId, command.itemId + 1);
            entry.command = command;
        }
        for (AppMenuEntry& child : entry.children)
            assign(child);
    };
    for (AppMenuEntry& menu : menus)
        assign(menu);
    m_apps[pid].menus = std::move(menus);
}

void SimAppMenus::removeMenuBar(pid_t pid) {
    std::lock_guard lock(m_mutex);
    m_apps.remove(pid);
}

void SimAppMenus::setAnswerDelay(pid_t pid, std::chrono::milliseconds delay) {
    std::lock_guard lock(m_mutex);
    m_apps[pid].delay = delay;
}

int SimAppMenus::readCount(pid_t pid) const {
    std::lock_guard lock(m_mutex);
    return m_reads.value(pid);
}

std::vector<AppMenuCommand> SimAppMenus::presses() const {
    std::lock_guard lock(m_mutex);
    return m_presses;
}

bool SimAppMenus::answers(pid_t pid) const {
    std::chrono::milliseconds delay{0};
    {
        std::lock_guard lock(m_mutex);
        const auto app = m_apps.constFind(pid);
        if (app == m_apps.cend()) return true;
        delay = app->delay;
    }
    if (delay <= std::chrono::milliseconds::zero()) return true;
    // Waits without m_mutex, so other threads can use the menus meanwhile. A delay equal to
    // callTimeout is waited out in full and still counts as no answer.
    m_time->holdUp(std::min(delay, std::chrono::milliseconds(callTimeout)));
    return delay < callTimeout;
}

std::optional<std::vector<AppMenuEntry>> SimAppMenus::menuBar(pid_t pid) const {
    {
        std::lock_guard lock(m_mutex);
        // Counted before the wait, so a read that times out counts too.
        ++m_reads[pid];
    }
    if (!answers(pid)) return std::nullopt;
    std::lock_guard lock(m_mutex);
    const auto app = m_apps.constFind(pid);
    if (app == m_apps.cend() || app->menus.empty()) return std::nullopt;
    return app->menus;
}

// The caller must hold m_mutex for as long as it uses the pointer, which points into m_apps. The
// search goes depth first, so the first of two items with the same id wins.
const AppMenuEntry* SimAppMenus::findItem(pid_t pid, int itemId) const {
    const auto app = m_apps.constFind(pid);
    if (app == m_apps.cend()) return nullptr;
    const std::function<const AppMenuEntry*(const std::vector<AppMenuEntry>&)> search =
        [&](const std::vector<AppMenuEntry>& entries) -> const AppMenuEntry* {
        for (const AppMenuEntry& entry : entries) {
            if (entry.command && entry.command->itemId == itemId) return &entry;
            if (const AppMenuEntry* found = search(entry.children)) return found;
        }
        return nullptr;
    };
    return search(app->menus);
}

bool SimAppMenus::isCurrent(const AppMenuCommand& command) const {
    if (command.protocol != AppMenuCommand::Protocol::sim) return false;
    const pid_t pid = pid_t(command.ownerPid);
    if (!answers(pid)) return false;
    std::lock_guard lock(m_mutex);
    const AppMenuEntry* item = findItem(pid, command.itemId);
    // The id alone is not enough, since another item may take it over: a command with id 5 and
    // label Copy is no longer current once item 5 is titled Paste.
    return item && item->title == command.label && item->isEnabled;
}

void SimAppMenus::press(const AppMenuCommand& command) {
    std::lock_guard lock(m_mutex);
    m_presses.push_back(command);
}

} // namespace platform::sim
