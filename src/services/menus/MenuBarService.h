#pragma once

#include "model/CommandUsageEntry.h"
#include "model/DockAppState.h"
#include "platform/KeyTap.h"
#include "services/menus/MenuBarItem.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

class QKeyEvent;
class QThreadPool;

namespace platform {
class AppMenus;
class Platform;
class SerialQueue;
} // namespace platform

namespace quayline {

// The menu bars of running apps, read from the menus they export (AppMenus), pruned, and kept a short while
// so that an app's actions panel opens with them; also the pins and use counts of their commands. One
// shared instance, owned by the service container. Readings block a thread of `readingPool`; the cache and the
// set of readings under way are guarded by one lock, never held across a reading. Everything else on the main
// thread.
class MenuBarService {
public:
    struct ResolvedCommand {
        QUuid id{}; // made at each resolution: the identity of a list row
        MenuBarItem item{};
        QString menuTitle{};

        bool operator==(const ResolvedCommand&) const = default;
    };

    static constexpr std::chrono::seconds snapshotFreshness{10};
    // Item levels read below a menu-bar title; items of the last level get no children.
    static constexpr int depthLimit = 4;

    explicit MenuBarService(platform::Platform& platform);
    ~MenuBarService();
    MenuBarService(const MenuBarService&) = delete;
    MenuBarService& operator=(const MenuBarService&) = delete;

    // The threads readings wait on (AppMenus ends each within its time-out), never Qt's global pool.
    static QThreadPool& readingPool();

    static MenuBarService* shared();
    static void setShared(MenuBarService* instance);

    // Whether the process's app is in `accessibilityExcludedApps`.
    bool isExcluded(pid_t pid) const;

    using SnapshotHandler = std::function<void(std::optional<MenuBarSnapshot>)>;
    // The app's menu bar: the fresh cache entry, else a reading on a reading thread that is stored when it gives
    // one. `done` is called on the main thread, never before this returns; not at all once the service is gone.
    void snapshot(pid_t pid, SnapshotHandler done);

    // One reading, blocking while the app answers; the timestamp is left 0. The caller has tested the
    // exclusion (the running apps are known on the main thread). Any thread.
    static std::optional<MenuBarSnapshot> readMenuBar(const platform::AppMenus& menus, pid_t pid);
    static std::optional<MenuBarItem> readItem(const platform::AppMenuEntry& element, int depth);
    static std::vector<MenuBarItem> readChildren(const std::vector<platform::AppMenuEntry>& menu, int depth);
    // Without separators, disabled leaves and submenus left empty by those; new ids.
    static std::optional<MenuBarItem> pruned(const MenuBarItem& item);

    // Fresh: younger than `snapshotFreshness`.
    std::optional<MenuBarSnapshot> freshSnapshot(pid_t pid) const;
    std::optional<MenuBarSnapshot> cachedSnapshot(pid_t pid) const;
    // Drops the entries that are no longer fresh, then stores this one.
    void storeSnapshot(const MenuBarSnapshot& snapshot, pid_t pid);

    // Reads the app's menu bar ahead on a reading thread, unless it has no pid, is excluded, has a fresh entry or
    // is being read. Returns at once.
    void prefetch(const DockAppState& app);
    // Marks the process as read unless it has a fresh entry or is being read already.
    bool claimRead(pid_t pid);

    // Presses an item of the app whose process is `appPid`: on a queue of its own, so presses keep their order,
    // checks that the item is still the one read (its bus name's process, its label and enabled state), then on
    // the main thread brings the app forward and presses it. A stale item is not pressed. Goes on after the
    // caller has gone.
    void press(const platform::AppMenuCommand& command, pid_t appPid);
    int pressesMade() const;

    static std::optional<MenuBarItem> findItem(const QString& title, const std::vector<MenuBarItem>& items);
    static std::optional<ResolvedCommand> resolveShortcut(const QKeyEvent& event, const MenuBarSnapshot& snapshot);
    static std::optional<ResolvedCommand> resolveShortcut(const platform::KeyTapEvent& event,
                                                          const MenuBarSnapshot& snapshot);
    // The chords of the snapshot's enabled shortcuts that the key taps can tell, each once.
    static QList<platform::KeyChord> shortcutChords(const MenuBarSnapshot& snapshot);

    // Pins and use counts, per bundle identifier, read from and written to the settings at each call.
    static bool isPinned(const QString& title, const QString& menuTitle, const QString& bundleId);
    static void togglePin(const QString& title, const QString& menuTitle, const QString& bundleId);
    static void recordUsage(const QString& title, const QString& menuTitle, const QString& bundleId);
    static std::vector<CommandUsageEntry> usageEntries(const QString& bundleId, std::size_t limit);
    static std::vector<ResolvedCommand> resolvePinnedCommands(const QString& bundleId, const MenuBarSnapshot& snapshot);
    static std::vector<ResolvedCommand> resolveRecentCommands(const QString& bundleId, const MenuBarSnapshot& snapshot,
                                                              std::size_t limit);

    bool isReading(pid_t pid) const;
    bool hasSnapshot(pid_t pid) const;
    int readsStarted() const;

private:
    struct State {
        mutable std::mutex cacheLock;
        QHash<pid_t, MenuBarSnapshot> snapshotCache;
        QSet<pid_t> inFlightReads;
        int readsStarted = 0;
        int pressesMade = 0;
    };

    double now() const;
    bool isFresh(const MenuBarSnapshot& snapshot, double at) const;
    // The reading half of a warm-up: the reading, then its result stored and the claim let go on the main thread.
    void readAndStore(pid_t pid);

    platform::Platform& m_platform;
    std::shared_ptr<platform::AppMenus> m_menus;
    std::shared_ptr<State> m_state = std::make_shared<State>();
    // Last: finishes its checks before the rest goes.
    std::unique_ptr<platform::SerialQueue> m_pressQueue;
};

} // namespace quayline
