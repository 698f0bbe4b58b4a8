#pragma once

#include "platform/AppMenus.h"
#include "platform/sim/VirtualTime.h"

#include <QHash>

#include <chrono>
#include <memory>
#include <mutex>

namespace platform::sim {

// Menu bars scripted per process. An app can answer late (its delay holds the reading thread up in virtual time;
// a delay of the call limit or more is no answer), stop answering or quit; presses are recorded.
class SimAppMenus : public AppMenus {
public:
    explicit SimAppMenus(std::shared_ptr<VirtualTime> time);

    // Replaces the process's menus. Every item that is no separator gets a command of this process; an item
    // whose command already names an id keeps it (an app that hands an old id to another item), the others get
    // new ids.
    void setMenuBar(pid_t pid, std::vector<AppMenuEntry> menus);
    // The app quits: its menus and commands are gone.
    void removeMenuBar(pid_t pid);
    void setAnswerDelay(pid_t pid, std::chrono::milliseconds delay);

    // Readings of the process's menus, also those that gave nothing.
    int readCount(pid_t pid) const;
    std::vector<AppMenuCommand> presses() const;

    std::optional<std::vector<AppMenuEntry>> menuBar(pid_t pid) const override;
    bool isCurrent(const AppMenuCommand& command) const override;
    void press(const AppMenuCommand& command) override;

private:
    struct App {
        std::vector<AppMenuEntry> menus;
        std::chrono::milliseconds delay{0};
    };
    // False when the app does not answer in time; holds the caller up as long as the app takes.
    bool answers(pid_t pid) const;
    const AppMenuEntry* findItem(pid_t pid, int itemId) const;

    std::shared_ptr<VirtualTime> m_time;
    mutable std::mutex m_mutex;
    QHash<pid_t, App> m_apps;
    mutable QHash<pid_t, int> m_reads;
    std::vector<AppMenuCommand> m_presses;
    int m_nextId = 1;
};

} // namespace platform::sim
