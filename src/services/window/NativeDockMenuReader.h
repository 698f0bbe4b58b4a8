#pragma once

#include "platform/Accessibility.h"
#include "services/window/NativeDockMenuCanary.h"
#include "services/window/NativeDockMenuItem.h"
#include "services/window/NativeDockMenuLayout.h"
#include "services/window/NativeDockMenuStrings.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
class SerialQueue;
} // namespace platform

namespace quayline {

struct DockAppState;

// Whether mirroring the system Dock's menus is paused (after a canary check tripped).
class NativeDockMenuAvailability : public QObject {
    Q_OBJECT
public:
    bool isPaused() const { return m_isPaused; }
    void setPaused(bool paused) {
        if (m_isPaused == paused) return;
        m_isPaused = paused;
        Q_EMIT pausedChanged(paused);
    }
Q_SIGNALS:
    void pausedChanged(bool paused);

private:
    bool m_isPaused = false;
};

// Reads the hidden system Dock's context menu of an app: opens the tile's menu through the
// Accessibility interface while its window is caught into a stash space off screen, reads its items,
// presses one or cancels, and checks that nothing of the menu reached the screen (the canary). One pass
// at a time on the reader's own queue; results are applied on the main thread. On a desktop without a
// system Dock (x11) every read reports no menu and callers take their fallback.
class NativeDockMenuReader : public QObject {
    Q_OBJECT
public:
    using Target = NativeDockMenuTarget;
    using Owner = NativeDockMenuTarget::Owner;
    // The system Dock's tiles of an app; the window package's lookup by default. Called on the queue.
    using TileFinder = std::function<QList<platform::AccessibilityElement>(const QString& bundleIdentifier)>;

    explicit NativeDockMenuReader(platform::Platform& platform);
    ~NativeDockMenuReader() override;

    NativeDockMenuAvailability& availability() { return m_availability; }
    void setTileFinder(TileFinder finder) { m_tileFinder = std::move(finder); }

    // Setting on, not paused, Accessibility trusted, and a system Dock to read.
    bool isMirroringAvailable() const;
    // The request for an app's menu: its process with the window package's windows of it while it runs,
    // else its bundle identifier alone; nothing without a bundle identifier.
    static std::optional<Target> target(const DockAppState& state);
    // The items of the owner's last stored read; nothing when none is cached.
    std::optional<QList<NativeDockMenuItem>> cachedItems(const Owner& owner) const;
    bool isCacheFresh(const Owner& owner) const { return wasReadRecently(owner, 3.0); }
    bool wasReadRecently(const Owner& owner, double seconds) const;
    bool isBackingOff(const Owner& owner) const;
    const NativeDockMenuStrings& strings();

    // Reads the menu (joining a running read of the same owner) and hands the cached items to `done`
    // on the main thread; nothing when no menu could be read.
    void read(const Target& target, std::function<void(std::optional<QList<NativeDockMenuItem>>)> done);
    // The layout of the owner's cached menu; nothing when none is cached. Does no Accessibility work.
    std::optional<NativeDockMenuLayout> cachedLayout(const Owner& owner, const QSet<QString>& windowTitles);
    // Reads the menu like `read`, then hands over the layout built from the cache.
    void layout(const Target& target, std::function<void(std::optional<NativeDockMenuLayout>)> done);
    // Reads the layout; when none came, reads once more unless mirroring went away or the owner backs off.
    void loadMenu(const Target& target, std::function<void()> done = {});
    // Before an app's action panel opens: starts loading a menu that nothing is cached for and calls
    // `done` once it is loaded or after 250 ms, whichever comes first; the read itself goes on.
    void prepareMenu(const DockAppState& state, std::function<void()> done = {});
    // Opens the menu again and presses the item's live element; `done` gets whether it was pressed.
    void press(const Target& target, const NativeDockMenuItem& item, std::function<void(bool)> done = {});
    // Reads the target's menu ahead of a panel: one target waits at a time (a later request replaces
    // it), and owners read within the last 30 seconds or backing off are skipped.
    void prefetch(const Target& target);
    void prefetch(const DockAppState& state);
    // The app with this process ended: forget it; passes queued for it leave no trace.
    void invalidate(std::int32_t pid);
    // Unpauses mirroring and retries the stash spaces that earlier passes had to keep.
    void resume();

    // Final clean-up at quit; blocks the caller for at most 0.5 seconds.
    void stop();
    bool isShutDown() const { return m_shutDown; }

    // Menu reading on the reader's queue; public for the tests of the tree walk.
    static QList<NativeDockMenuItem> readItems(platform::Accessibility& ax, const platform::AccessibilityElement& menu,
                                               const QList<int>& indexPath, const QStringList& titlePath);
    static std::optional<platform::AccessibilityElement> findItemElement(platform::Accessibility& ax,
                                                                         const NativeDockMenuItem& item,
                                                                         const platform::AccessibilityElement& menu);
    static QSet<QString> titlesOfWindows(const platform::Platform& platform, const QList<std::uint32_t>& windowIDs);
    static bool isDockHelperProcess(const platform::Platform& platform, std::int32_t pid);
    // Captures whose stash space had to stay because a caught window was still ordered in.
    int leftoverStashCount() const;

private:
    struct Outcome {
        std::optional<QList<NativeDockMenuItem>> items;
        std::optional<platform::AccessibilityElement> tile;
        std::optional<NativeDockMenuCanary::Verdict> verdict;
        bool menuClosed = true;
        bool stashReleased = true;
        bool timedOut = false;
        bool pressed = false;
        QSet<QString> windowTitles;
    };
    struct CachedMenu {
        QList<NativeDockMenuItem> items;
        QSet<QString> windowTitles;
        QDateTime readAt;
    };
    struct Pass;
    struct MenuResult;
    struct Leftovers;

    void enqueuePass(const Target& target, std::optional<NativeDockMenuItem> press,
                     std::function<void(std::optional<Outcome>)> done);
    void startNextPass();
    static void performPass(std::shared_ptr<Pass> pass);
    static void readTiles(std::shared_ptr<Pass> pass);
    static void operateTile(std::shared_ptr<Pass> pass, qsizetype tileIndex);
    static void chooseResult(std::shared_ptr<Pass> pass);
    static void operateMenu(std::shared_ptr<Pass> pass, platform::AccessibilityElement tile, bool press,
                            std::function<void(MenuResult)> done);
    static void searchMenuWindow(std::shared_ptr<Pass> pass, std::shared_ptr<MenuResult> result,
                                 platform::AccessibilityElement menu, pid_t menuPID, std::chrono::nanoseconds start,
                                 bool press, std::function<void(MenuResult)> done);
    static void closeMenu(std::shared_ptr<Pass> pass, std::shared_ptr<MenuResult> result,
                          platform::AccessibilityElement menu, bool press, std::function<void(MenuResult)> done);
    static void waitForShownMenu(std::shared_ptr<Pass> pass, platform::AccessibilityElement element,
                                 std::chrono::nanoseconds timeout,
                                 std::function<void(std::optional<platform::AccessibilityElement>)> done);
    static void waitForWindows(std::shared_ptr<Pass> pass, std::chrono::nanoseconds timeout,
                               std::function<void(bool)> done);
    static void finishPass(std::shared_ptr<Pass> pass, std::optional<Outcome> outcome);
    void applyOutcome(const Outcome& outcome, const Target& target, bool isRead, int epoch);
    void storeCachedMenu(CachedMenu menu, const Owner& owner);
    void runPrefetch();
    QDateTime now() const;

    platform::Platform& m_platform;
    std::unique_ptr<platform::SerialQueue> m_queue;
    std::shared_ptr<Leftovers> m_leftovers; // touched on the queue only
    TileFinder m_tileFinder;
    NativeDockMenuAvailability m_availability;
    std::optional<NativeDockMenuStrings> m_strings;
    QHash<Owner, CachedMenu> m_cache;
    QHash<Owner, platform::AccessibilityElement> m_tiles;
    QHash<Owner, QDateTime> m_backoffUntil;
    QHash<Owner, int> m_epochs;
    int m_queuedPasses = 0;
    QHash<Owner, QList<std::function<void(std::optional<QList<NativeDockMenuItem>>)>>> m_inFlightReads;
    std::optional<Target> m_pendingPrefetch;
    bool m_prefetchRunning = false;
    QList<std::function<void()>> m_pendingPasses; // passes run one at a time, in enqueue order
    bool m_passRunning = false;
    bool m_shutDown = false;
};

} // namespace quayline
