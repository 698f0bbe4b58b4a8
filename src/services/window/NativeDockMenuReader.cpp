/*
 * Opens an app's Dock tile menu through accessibility while a stash capture catches its window,
 * reads or presses its items, and closes it again. Requests wait in a list and run one pass at a
 * time; the steps of a pass run on a serial queue and chain through callbacks, because each wait
 * is a delayed queue task. The outcome is posted back to the main thread, where the cache, the
 * remembered tiles and the back-off times are updated. A menu that reaches the screen, stays open
 * or shows no caught window pauses mirroring, and resume() lifts the pause.
 */
#include "services/window/NativeDockMenuReader.h"

#include "core/DebugLogger.h"
#include "model/DockAppState.h"
#include "paneforge/Paneforge.h"
#include "paneforge/WindowStashCapture.h"
#include "paneforge/facade/AppWindowState.h"
#include "paneforge/windowserver/WindowServerQueries.h"
#include "platform/Clock.h"
#include "platform/Permissions.h"
#include "platform/Platform.h"
#include "platform/ProcessTable.h"
#include "platform/Scheduler.h"
#include "platform/SerialQueue.h"
#include "platform/SystemDock.h"
#include "platform/WindowServer.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QSemaphore>

#include <chrono>

namespace quayline {

using platform::AccessibilityElement;
using platform::AccessibilityResult;
using platform::AccessibilityValue;

namespace {

using namespace std::chrono_literals;

// A failed call and a value of another type both give nullopt, which stays distinct from an
// attribute that is present but empty.
std::optional<QString> stringAttribute(platform::Accessibility& ax, const AccessibilityElement& element,
                                       const QString& name) {
    AccessibilityValue value;
    if (ax.copyAttribute(element, name, &value) != AccessibilityResult::success) return std::nullopt;
    if (const QString* text = std::get_if<QString>(&value)) return *text;
    return std::nullopt;
}

QList<AccessibilityElement> elementsAttribute(platform::Accessibility& ax, const AccessibilityElement& element,
                                              const QString& name) {
    AccessibilityValue value;
    if (ax.copyAttribute(element, name, &value) != AccessibilityResult::success) return {};
    if (const auto* list = std::get_if<QList<AccessibilityElement>>(&value)) return *list;
    return {};
}

// Tries `attempt` now and then every `interval` on the queue until it succeeds; once `deadline` (on the
// platform's monotonic clock) has passed without success, `expired` runs instead. Waits go through the
// queue's scheduler, so the simulated desktop runs them on virtual time.
void pollUntil(platform::SerialQueue& queue, const platform::Clock& clock, std::chrono::nanoseconds deadline,
               std::chrono::nanoseconds interval, std::function<bool()> attempt, std::function<void()> expired) {
    // The attempt comes before the deadline check, so it runs at least once even with a timeout
    // that has already passed. An attempt that succeeds reports its own result; `expired` covers
    // only the failure, so exactly one of them calls back.
    if (attempt()) return;
    if (clock.monotonicNow() >= deadline) {
        expired();
        return;
    }
    // Each retry is a new queue task, so other work can run on the queue between two attempts. The
    // queue and the clock are captured by reference and have to outlive the polling.
    queue.asyncAfter(interval, [&queue, &clock, deadline, interval, attempt = std::move(attempt),
                                expired = std::move(expired)]() mutable {
        pollUntil(queue, clock, deadline, interval, std::move(attempt), std::move(expired));
    });
}

std::optional<AccessibilityElement> shownMenuNow(platform::Accessibility& ax, const AccessibilityElement& element) {
    AccessibilityValue value;
    if (ax.copyAttribute(element, QStringLiteral("AXShownMenuUIElement"), &value) == AccessibilityResult::success)
        if (const auto* menu = std::get_if<AccessibilityElement>(&value)) return *menu;
    return std::nullopt;
}

} // namespace

// What one opening of one tile's menu produced. Unset `items` means the menu was not read, while
// an empty list means it was read and had nothing. The defaults describe a menu that never opened:
// closed, no tile, nothing pressed.
struct NativeDockMenuReader::MenuResult {
    std::optional<QList<NativeDockMenuItem>> items;
    std::optional<AccessibilityElement> tile;
    std::optional<NativeDockMenuCanary::Verdict> verdict;
    bool menuClosed = true;
    bool timedOut = false;
    bool pressed = false;

    // No verdict is not a problem in itself, for instance when the menu went away before a window
    // was caught.
    bool showsProblem() const {
        using Kind = NativeDockMenuCanary::Verdict::Kind;
        return !menuClosed || (verdict && verdict->kind != Kind::hidden);
    }
};

// Captures of earlier passes whose stash space had to stay; the queue's alone.
struct NativeDockMenuReader::Leftovers {
    std::vector<std::unique_ptr<paneforge::WindowStashCapture>> captures;

    // Tries finish() again on each kept capture and drops those that now succeed. It runs at the
    // start of every pass, on resume() and on stop(), each time on the queue, so the vector needs
    // no lock.
    void release() {
        std::erase_if(captures, [](const auto& capture) { return capture->finish(); });
    }
};

// One reading pass, carried from step to step on the reader's queue. It holds what it needs itself, so
// a step never touches the reader.
struct NativeDockMenuReader::Pass {
    platform::Platform& platform;
    platform::SerialQueue& queue;
    std::shared_ptr<Leftovers> leftovers;
    TileFinder tileFinder;
    QString bundleIdentifier;
    QSet<QString> windowTitles;
    QList<std::uint32_t> windowIDs;
    std::optional<AccessibilityElement> rememberedTile;
    // Set for a pass that presses an item, empty for a pass that only reads.
    std::optional<NativeDockMenuItem> press;
    std::function<void(std::optional<Outcome>)> deliver; // hands the outcome to the main thread

    QList<AccessibilityElement> tiles;
    std::unique_ptr<paneforge::WindowStashCapture> capture;
    // One entry per tile in the order of `tiles`, so a result's index is also its tile's index.
    std::vector<MenuResult> results;

    std::chrono::nanoseconds now() const { return platform.clock().monotonicNow(); }
};

// The tile finder is copied into each pass and called on the queue, not on the thread that asked
// for the read.
NativeDockMenuReader::NativeDockMenuReader(platform::Platform& platform)
    : m_platform(platform)
    , m_queue(std::make_unique<platform::SerialQueue>(QStringLiteral("NativeDockMenuReader"), platform.scheduler()))
    , m_leftovers(std::make_shared<Leftovers>())
    , m_tileFinder([](const QString& bundleIdentifier) {
        QList<AccessibilityElement> elements;
        for (const auto& tile : paneforge::Paneforge::nativeDockTileElements(bundleIdentifier))
            elements.append(tile.element());
        return elements;
    }) {}

NativeDockMenuReader::~NativeDockMenuReader() {
    // The queue first: a step still running there finishes before the fields it was handed go.
    m_queue.reset();
}

QDateTime NativeDockMenuReader::now() const {
    return m_platform.clock().wallNow();
}

// Also asked again when a queued pass gets its turn, so switching the setting off or a pause stops
// passes that are already waiting.
bool NativeDockMenuReader::isMirroringAvailable() const {
    return SettingsStore::read(SettingsKeys::showNativeDockMenuItems()) && !m_availability.isPaused() &&
           m_platform.permissions().isAccessibilityTrusted() && m_platform.systemDock().isAvailable();
}

// A running app is keyed by its process and one that is not running by its bundle identifier, so a
// relaunch under a new pid does not pick up the old process's cached menu. Without a bundle
// identifier there is no target, because tiles are looked up by it.
std::optional<NativeDockMenuReader::Target> NativeDockMenuReader::target(const DockAppState& state) {
    if (state.bundleIdentifier.isEmpty()) return std::nullopt;
    if (!state.runningApp || !state.pid)
        return Target{Owner::application(state.bundleIdentifier), state.bundleIdentifier, {}, {}};
    Target target{Owner::process(*state.pid), state.bundleIdentifier, {}, {}};
    if (paneforge::Paneforge* facade = paneforge::Paneforge::shared())
        if (paneforge::AppWindowState* windows = facade->appState(*state.pid))
            for (const paneforge::CapturedWindow& window : windows->windows()) {
                if (window.title) target.windowTitles.insert(*window.title);
                target.windowIDs.append(window.id);
            }
    return target;
}

// Age is not checked here: an old entry is returned until storeCachedMenu() or invalidate()
// removes it.
std::optional<QList<NativeDockMenuItem>> NativeDockMenuReader::cachedItems(const Owner& owner) const {
    const auto found = m_cache.constFind(owner);
    if (found == m_cache.constEnd()) return std::nullopt;
    return found->items;
}

// With 30.0 seconds the limit is 30000 ms: an entry read 29999 ms ago is recent, one read 30000 ms
// ago is not.
bool NativeDockMenuReader::wasReadRecently(const Owner& owner, double seconds) const {
    const auto found = m_cache.constFind(owner);
    return found != m_cache.constEnd() && found->readAt.msecsTo(now()) < qint64(seconds * 1000.0);
}

bool NativeDockMenuReader::isBackingOff(const Owner& owner) const {
    const auto found = m_backoffUntil.constFind(owner);
    return found != m_backoffUntil.constEnd() && now() < *found;
}

// Loaded on first use and then reused; runPrefetch() builds a layout early to have this done
// before a panel needs it.
const NativeDockMenuStrings& NativeDockMenuReader::strings() {
    if (!m_strings) m_strings = NativeDockMenuStrings::load(m_platform.systemDock());
    return *m_strings;
}

void NativeDockMenuReader::read(const Target& target,
                                std::function<void(std::optional<QList<NativeDockMenuItem>>)> done) {
    const Owner owner = target.owner;
    // Reads of the same owner share one pass: the first caller starts it and later ones only add
    // their callback. The callback has to be in the list before enqueuePass(), because a pass that
    // finds mirroring unavailable can finish inside that call and would otherwise leave it
    // waiting.
    const bool joining = m_inFlightReads.contains(owner);
    m_inFlightReads[owner].append(std::move(done));
    if (joining) return;
    enqueuePass(target, std::nullopt, [this, owner](const std::optional<Outcome>&) {
        // Taking the list out first lets a waiter call read() again for this owner and start a new
        // pass instead of joining the finished one. The items come from the cache, not the
        // outcome, so after a failed pass the waiters still get an earlier menu if one is cached.
        const auto waiters = m_inFlightReads.take(owner);
        const auto items = cachedItems(owner);
        for (const auto& waiter : waiters)
            if (waiter) waiter(items);
    });
}

// Titles seen during the read are joined with the caller's, so a window title known to only one
// side still counts when the layout is built.
std::optional<NativeDockMenuLayout> NativeDockMenuReader::cachedLayout(const Owner& owner,
                                                                       const QSet<QString>& windowTitles) {
    const auto found = m_cache.constFind(owner);
    if (found == m_cache.constEnd()) return std::nullopt;
    return NativeDockMenuLayout::build(found->items, found->windowTitles | windowTitles, strings());
}

void NativeDockMenuReader::layout(const Target& target, std::function<void(std::optional<NativeDockMenuLayout>)> done) {
    QPointer<NativeDockMenuReader> self(this);
    // If the reader is destroyed before the read ends, `done` is not called.
    read(target, [self, target, done = std::move(done)](const std::optional<QList<NativeDockMenuItem>>&) {
        if (self && done) done(self->cachedLayout(target.owner, target.windowTitles));
    });
}

// Reads a second time when the first read leaves no layout, and then reports whatever the result.
// After a menu that did not open there is no second try, since applyOutcome() has set a back-off
// by then and isBackingOff() is true.
void NativeDockMenuReader::loadMenu(const Target& target, std::function<void()> done) {
    QPointer<NativeDockMenuReader> self(this);
    layout(target, [self, target, done = std::move(done)](const std::optional<NativeDockMenuLayout>& layout) mutable {
        if (!layout && self && self->isMirroringAvailable() && !self->isBackingOff(target.owner)) {
            self->layout(target, [done = std::move(done)](const std::optional<NativeDockMenuLayout>&) {
                if (done) done();
            });
            return;
        }
        if (done) done();
    });
}

// Returns at once when nothing can or need be read: mirroring is unavailable, a menu of any age is
// cached, or the owner is backing off.
void NativeDockMenuReader::prepareMenu(const DockAppState& state, std::function<void()> done) {
    const std::optional<Target> menuTarget = isMirroringAvailable() ? target(state) : std::nullopt;
    if (!menuTarget || m_cache.contains(menuTarget->owner) || isBackingOff(menuTarget->owner)) {
        if (done) done();
        return;
    }
    // Whichever comes first, the loaded menu or 250 ms, lets the panel open; the read goes on.
    auto finished = std::make_shared<bool>(false);
    // The timer is scheduled before the load starts, so the token is already filled in if the load
    // finishes inside the call. It sits behind a shared pointer because the load callback needs
    // the value after this method has returned.
    auto token = std::make_shared<platform::Scheduler::Token>(0);
    auto finish = [finished, done = std::move(done)] {
        if (*finished) return;
        *finished = true;
        if (done) done();
    };
    *token = m_platform.scheduler().scheduleAfter(250ms, finish);
    platform::Scheduler* scheduler = &m_platform.scheduler();
    loadMenu(*menuTarget, [finish, token, scheduler] {
        scheduler->cancel(*token);
        finish();
    });
}

// Presses are not merged as reads are: each one gets its own pass and waits its turn behind
// earlier reads and presses. `done` receives false when the pass could not run, the item was not
// found or the press action failed.
void NativeDockMenuReader::press(const Target& target, const NativeDockMenuItem& item, std::function<void(bool)> done) {
    enqueuePass(target, item, [done = std::move(done)](const std::optional<Outcome>& outcome) {
        if (done) done(outcome && outcome->pressed);
    });
}

void NativeDockMenuReader::enqueuePass(const Target& target, std::optional<NativeDockMenuItem> pressItem,
                                       std::function<void(std::optional<Outcome>)> done) {
    // Remembers the owner's epoch at request time. If invalidate() raises it from 0 to 1 while the
    // pass waits or runs, applyOutcome() sees 0 against 1 and leaves the owner's cache, tile and
    // back-off alone.
    const int epoch = m_epochs.value(target.owner, 0);
    ++m_queuedPasses;
    m_pendingPasses.append([this, target, pressItem, epoch, done = std::move(done)] {
        // The order matters. The outcome is applied first so that `done` finds the new cache, and
        // the running flag is cleared before `done` so that a request made there can start. If one
        // did start, the closing startNextPass() sees the flag set and returns.
        auto finish = [this, target, pressItem, epoch, done](const std::optional<Outcome>& outcome) {
            if (outcome) applyOutcome(*outcome, target, !pressItem, epoch);
            // With no pass left, nobody holds an epoch to compare, so the map can be emptied
            // instead of growing with each invalidated process.
            if (--m_queuedPasses == 0) m_epochs.clear();
            m_passRunning = false;
            if (done) done(outcome);
            startNextPass();
        };
        // Availability is decided when the pass's turn comes, not when it was enqueued.
        if (!isMirroringAvailable() || m_shutDown) {
            finish(std::nullopt);
            return;
        }
        QPointer<NativeDockMenuReader> self(this);
        auto pass = std::make_shared<Pass>(
            Pass{m_platform,
                 *m_queue,
                 m_leftovers,
                 m_tileFinder,
                 target.bundleIdentifier,
                 target.windowTitles,
                 target.windowIDs,
                 m_tiles.contains(target.owner) ? std::optional(m_tiles.value(target.owner)) : std::nullopt,
                 pressItem,
                 [self, finish](std::optional<Outcome> outcome) {
                     // Moves the outcome from the queue to the application object's thread. The
                     // pointer to the reader is tested only there, so `finish`, which uses `this`,
                     // does not run once the reader is gone.
                     QMetaObject::invokeMethod(
                         QCoreApplication::instance(),
                         [self, finish, outcome = std::move(outcome)] {
                             if (self) finish(outcome);
                         },
                         Qt::QueuedConnection);
                 },
                 {},
                 nullptr,
                 {}});
        m_queue->async([pass] { performPass(pass); });
    });
    startNextPass();
}

// One pass at a time, so two menus are not opened side by side. The entry is taken off the list
// before it runs, because a pass that ends immediately calls back into this method.
void NativeDockMenuReader::startNextPass() {
    if (m_passRunning || m_pendingPasses.isEmpty()) return;
    m_passRunning = true;
    const auto pass = m_pendingPasses.takeFirst();
    pass();
}

QSet<QString> NativeDockMenuReader::titlesOfWindows(const platform::Platform& platform,
                                                    const QList<std::uint32_t>& windowIDs) {
    QSet<QString> titles;
    for (const std::uint32_t id : windowIDs)
        if (const auto title = paneforge::WindowServerQueries::mainWindowTitle(platform.windowServer(), id))
            if (!title->isEmpty()) titles.insert(*title);
    return titles;
}

// Compares the end of the executable path, so the folder in front of it does not matter. A process
// whose path can't be read counts as not being the helper.
bool NativeDockMenuReader::isDockHelperProcess(const platform::Platform& platform, std::int32_t pid) {
    const std::optional<QString> path = platform.processTable().executablePath(pid);
    return path && path->endsWith(QLatin1String("/DockHelper.xpc/Contents/MacOS/DockHelper"));
}

void NativeDockMenuReader::performPass(std::shared_ptr<Pass> pass) {
    pass->leftovers->release();
    // Adds the titles the window server reports now to those known at request time; both take part
    // in choosing between several tiles.
    pass->windowTitles |= titlesOfWindows(pass->platform, pass->windowIDs);
    readTiles(std::move(pass));
}

void NativeDockMenuReader::readTiles(std::shared_ptr<Pass> pass) {
    pass->tiles = pass->tileFinder(pass->bundleIdentifier);
    // The remembered tile is used only while the finder still lists it. The pass then opens that
    // one menu instead of every tile's.
    if (pass->rememberedTile && pass->tiles.contains(*pass->rememberedTile)) pass->tiles = {*pass->rememberedTile};
    // Having no tile is a result, not a failure: the empty list gets cached, so callers see an
    // empty menu rather than none. This returns before a capture exists, so there is nothing to
    // release.
    if (pass->tiles.isEmpty()) {
        Outcome outcome;
        outcome.items = QList<NativeDockMenuItem>();
        finishPass(pass, outcome);
        return;
    }
    // The capture has to begin before a menu is opened, since its window is looked for among those
    // the capture has caught. If that fails the pass delivers no outcome and the cache stays as it
    // was.
    try {
        platform::Platform& platform = pass->platform;
        pass->capture = paneforge::WindowStashCapture::begin(
            platform, [&platform](std::int32_t pid) { return isDockHelperProcess(platform, pid); });
    } catch (const std::exception& error) {
        DebugLogger::log(QStringLiteral("[NativeDockMenu] stash space unavailable"), QString::fromUtf8(error.what()));
        finishPass(pass, std::nullopt);
        return;
    }
    // With a single tile there is nothing to choose, so a press happens in the same opening that
    // reads the items.
    if (pass->tiles.size() == 1) {
        operateMenu(pass, pass->tiles.first(), pass->press.has_value(), [pass](MenuResult result) {
            pass->results = {result};
            chooseResult(pass);
        });
        return;
    }
    operateTile(pass, 0);
}

// Works through the tiles one after another: the next menu is opened only from the callback of the
// previous one, after that one has been dealt with.
void NativeDockMenuReader::operateTile(std::shared_ptr<Pass> pass, qsizetype tileIndex) {
    if (tileIndex == pass->tiles.size()) {
        chooseResult(pass);
        return;
    }
    // Every tile is read; a press opens the best one's menu once more afterwards.
    operateMenu(pass, pass->tiles[tileIndex], false, [pass, tileIndex](MenuResult result) {
        pass->results.push_back(std::move(result));
        operateTile(pass, tileIndex + 1);
    });
}

void NativeDockMenuReader::chooseResult(std::shared_ptr<Pass> pass) {
    const bool several = pass->tiles.size() > 1;
    qsizetype best = 0;
    // Starts below zero so that a tile with no matching title can still become the best one when
    // no other does better.
    int bestScore = -1;
    int withBest = 0;
    bool anyTimedOut = false;
    std::optional<qsizetype> problem;
    for (qsizetype i = 0; i < qsizetype(pass->results.size()); ++i) {
        const MenuResult& result = pass->results[i];
        const int score = NativeDockMenuLayout::windowTitleMatchCount(
            result.items.value_or(QList<NativeDockMenuItem>()), pass->windowTitles);
        if (score > bestScore) {
            best = i;
            bestScore = score;
            withBest = 1;
        } else if (score == bestScore) {
            ++withBest;
        }
        anyTimedOut = anyTimedOut || result.timedOut;
        if (!problem && result.showsProblem()) problem = i;
    }
    // Several tiles need a clear winner. Scores of 2 and 0 settle on the first tile; scores of 1
    // and 1, or 0 and 0, leave it open, though the first tile's items are still used.
    const bool unique = !several || (bestScore > 0 && withBest == 1);

    auto complete = [pass, unique, anyTimedOut](MenuResult chosen) {
        // An ambiguous tile is not passed on, so applyOutcome() forgets any remembered one and the
        // next pass compares all tiles again.
        if (!unique) chosen.tile.reset();
        Outcome outcome;
        outcome.items = chosen.items;
        outcome.tile = chosen.tile;
        outcome.verdict = chosen.verdict;
        outcome.menuClosed = chosen.menuClosed;
        outcome.timedOut = anyTimedOut || chosen.timedOut;
        outcome.pressed = chosen.pressed;
        // When the space can't be released yet, the capture moves to the leftovers instead of
        // ending with the pass, and release() tries it again later.
        outcome.stashReleased = pass->capture->finish();
        if (!outcome.stashReleased) pass->leftovers->captures.push_back(std::move(pass->capture));
        finishPass(pass, outcome);
    };
    // After a problem no further menu is opened, so a press still waiting for the best of several
    // tiles is given up. The first problem found is the one reported.
    if (problem) {
        complete(pass->results[*problem]);
        return;
    }
    const MenuResult& chosen = pass->results[best];
    if (!several || !pass->press || !chosen.tile) {
        complete(chosen);
        return;
    }
    // The second opening's result replaces the first, so the outcome tells whether this press
    // worked and whether this menu closed.
    operateMenu(pass, *chosen.tile, true, complete);
}

void NativeDockMenuReader::operateMenu(std::shared_ptr<Pass> pass, AccessibilityElement tile, bool press,
                                       std::function<void(MenuResult)> done) {
    platform::Accessibility& ax = pass->platform.accessibility();
    ax.setMessagingTimeout(tile, 1.5f);
    // Only an element that no longer exists ends the attempt here. After other errors the wait
    // below decides, by whether a menu shows up.
    if (ax.performAction(tile, QStringLiteral("AXShowMenu")) == AccessibilityResult::invalidElement) {
        done(MenuResult{}); // no tile: the reader forgets the one it remembered
        return;
    }
    waitForShownMenu(pass, tile, 1500ms, [pass, tile, press, done](std::optional<AccessibilityElement> menu) {
        platform::Accessibility& ax = pass->platform.accessibility();
        std::optional<pid_t> menuPID;
        pid_t pid = 0;
        // The menu's process is needed to check its windows later. A menu whose process can't be
        // determined is handled like one that did not open.
        if (menu && ax.processID(*menu, &pid) == AccessibilityResult::success && pid > 0) menuPID = pid;
        if (!menu || !menuPID) {
            // A late menu is closed again when it comes.
            waitForShownMenu(pass, tile, 3000ms, [pass, tile, done](std::optional<AccessibilityElement> late) {
                MenuResult result;
                result.tile = tile;
                result.timedOut = true;
                if (!late) {
                    done(result);
                    return;
                }
                pass->platform.accessibility().performAction(*late, QStringLiteral("AXCancel"));
                waitForWindows(pass, 500ms, [result, done](bool closed) mutable {
                    result.menuClosed = closed;
                    done(result);
                });
            });
            return;
        }
        // Shared because the search and closing steps fill it in across several queue tasks.
        auto result = std::make_shared<MenuResult>();
        result->tile = tile;
        searchMenuWindow(pass, result, *menu, *menuPID, pass->now(), press, done);
    });
}

// Polls for the menu's window in stages. Up to 300 ms only a window at pop-up level is accepted,
// from then on the last caught window will do, and at 1000 ms the search ends. Each way out except
// a retry goes through closeMenu(), so the menu is not left open.
void NativeDockMenuReader::searchMenuWindow(std::shared_ptr<Pass> pass, std::shared_ptr<MenuResult> result,
                                            AccessibilityElement menu, pid_t menuPID, std::chrono::nanoseconds start,
                                            bool press, std::function<void(MenuResult)> done) {
    platform::Accessibility& ax = pass->platform.accessibility();
    const platform::WindowServer& server = pass->platform.windowServer();
    // Fetched again on every round, because the window may be caught only after the accessibility
    // menu has appeared.
    const QList<std::uint32_t> caught = pass->capture->orderedInWindows();
    std::optional<std::uint32_t> popUp;
    for (const std::uint32_t window : caught)
        if (paneforge::WindowServerQueries::mainWindowLevel(server, window) == platform::WindowLevel::popUpMenu) {
            popUp = window;
            break;
        }
    // Checked before anything is read: once a menu window is on the screen, the menu is closed
    // straight away and `items` stays unset, so this opening adds nothing to the cache.
    if (const auto onScreen = NativeDockMenuCanary::windowOnScreen(server, menuPID, popUp)) {
        result->verdict = NativeDockMenuCanary::Verdict::menuOnScreen(*onScreen);
        closeMenu(pass, result, menu, press, done);
        return;
    }
    if (popUp) {
        // Items and verdict are both taken while the menu is still open; closeMenu() ends that.
        result->items = readItems(ax, menu, {}, {});
        result->verdict = NativeDockMenuCanary::verdict(server, *popUp, menuPID);
        closeMenu(pass, result, menu, press, done);
        return;
    }
    const auto elapsed = pass->now() - start;
    if (elapsed >= 300ms) {
        // No pop-up-level window: the last one caught is the menu's.
        if (!caught.isEmpty()) {
            result->items = readItems(ax, menu, {}, {});
            result->verdict = NativeDockMenuCanary::verdict(server, caught.last(), menuPID);
            closeMenu(pass, result, menu, press, done);
            return;
        }
        // The menu has gone by itself without a window being caught. It ends with neither items
        // nor a verdict, so this alone does not pause mirroring.
        if (!shownMenuNow(ax, *result->tile)) {
            closeMenu(pass, result, menu, press, done);
            return;
        }
    }
    if (elapsed < 1000ms) {
        pass->queue.asyncAfter(10ms, [pass, result, menu, menuPID, start, press, done] {
            searchMenuWindow(pass, result, menu, menuPID, start, press, done);
        });
        return;
    }
    // Only a menu that accessibility still reports as shown counts as missing its window; one that
    // has closed meanwhile gets no verdict.
    if (shownMenuNow(ax, *result->tile)) result->verdict = NativeDockMenuCanary::Verdict::menuWindowMissing();
    closeMenu(pass, result, menu, press, done);
}

// Presses first, because the item can be reached only while the menu is open. Cancel is sent when
// no press was wanted, the item was not found or the press failed.
void NativeDockMenuReader::closeMenu(std::shared_ptr<Pass> pass, std::shared_ptr<MenuResult> result,
                                     AccessibilityElement menu, bool press, std::function<void(MenuResult)> done) {
    platform::Accessibility& ax = pass->platform.accessibility();
    bool pressed = false;
    if (press && pass->press)
        if (const auto element = findItemElement(ax, *pass->press, menu))
            pressed = ax.performAction(*element, QStringLiteral("AXPress")) == AccessibilityResult::success;
    if (!pressed) ax.performAction(menu, QStringLiteral("AXCancel"));
    result->pressed = pressed;
    waitForWindows(pass, 500ms, [pass, result, menu, done](bool closed) {
        if (closed) {
            result->menuClosed = true;
            done(*result);
            return;
        }
        // Windows still there after 500 ms get one more cancel and another 500 ms. If they outlast
        // that too, `menuClosed` becomes false and applyOutcome() pauses mirroring.
        pass->platform.accessibility().performAction(menu, QStringLiteral("AXCancel"));
        waitForWindows(pass, 500ms, [result, done](bool closedAgain) {
            result->menuClosed = closedAgain;
            done(*result);
        });
    });
}

void NativeDockMenuReader::waitForShownMenu(std::shared_ptr<Pass> pass, AccessibilityElement element,
                                            std::chrono::nanoseconds timeout,
                                            std::function<void(std::optional<AccessibilityElement>)> done) {
    pollUntil(
        pass->queue, pass->platform.clock(), pass->now() + timeout, 5ms,
        [pass, element, done] {
            const auto menu = shownMenuNow(pass->platform.accessibility(), element);
            if (menu) done(menu);
            return menu.has_value();
        },
        [done] { done(std::nullopt); });
}

// Takes the menu as closed when the capture has no ordered-in window left, and reports false if
// that does not happen in time.
void NativeDockMenuReader::waitForWindows(std::shared_ptr<Pass> pass, std::chrono::nanoseconds timeout,
                                          std::function<void(bool)> done) {
    pollUntil(
        pass->queue, pass->platform.clock(), pass->now() + timeout, 2ms,
        [pass, done] {
            const bool gone = pass->capture->orderedInWindows().isEmpty();
            if (gone) done(true);
            return gone;
        },
        [done] { done(false); });
}

void NativeDockMenuReader::finishPass(std::shared_ptr<Pass> pass, std::optional<Outcome> outcome) {
    // Adds the titles gathered during the pass, so that they are cached with the items and
    // cachedLayout() can use them later.
    if (outcome) outcome->windowTitles = pass->windowTitles;
    pass->deliver(std::move(outcome));
}

QList<NativeDockMenuItem> NativeDockMenuReader::readItems(platform::Accessibility& ax, const AccessibilityElement& menu,
                                                          const QList<int>& indexPath, const QStringList& titlePath) {
    QList<NativeDockMenuItem> items;
    // The path length is the depth: 0 for the tile's menu, 1 for its submenus, 2 for theirs. A
    // fourth level is not read, which bounds the number of accessibility calls.
    if (indexPath.size() > 2) return items;
    const QList<AccessibilityElement> children = elementsAttribute(ax, menu, QStringLiteral("AXChildren"));
    for (qsizetype i = 0; i < children.size(); ++i) {
        AccessibilityElement child = children[i];
        ax.setMessagingTimeout(child, 1.0f);
        const QString title = stringAttribute(ax, child, QStringLiteral("AXTitle")).value_or(QString());
        const QList<AccessibilityElement> submenus = elementsAttribute(ax, child, QStringLiteral("AXChildren"));
        const QString identifier = stringAttribute(ax, child, QStringLiteral("AXIdentifier")).value_or(QString());

        NativeDockMenuItem item;
        // The order decides. An entry with children is a submenu even if it has an identifier;
        // without children, an identifier makes it an action, and of the rest an empty title makes
        // a separator and any other a header.
        if (!submenus.isEmpty())
            item.kind = NativeDockMenuItem::Kind::submenu;
        else if (!identifier.isEmpty())
            item.kind = NativeDockMenuItem::Kind::action;
        else if (title.isEmpty())
            item.kind = NativeDockMenuItem::Kind::separator;
        else
            item.kind = NativeDockMenuItem::Kind::header;
        AccessibilityValue value;
        if (ax.copyAttribute(child, QStringLiteral("AXEnabled"), &value) == AccessibilityResult::success)
            if (const bool* enabled = std::get_if<bool>(&value)) item.isEnabled = *enabled;
        item.isChecked =
            !stringAttribute(ax, child, QStringLiteral("AXMenuItemMarkChar")).value_or(QString()).isEmpty();
        item.indexPath = indexPath;
        // Counts every child, separators and alternates included, so findItemElement() can use it
        // directly as an index into the live menu.
        item.indexPath.append(int(i));
        item.titlePath = titlePath;
        item.titlePath.append(title);
        if (!submenus.isEmpty()) item.children = readItems(ax, submenus.first(), item.indexPath, item.titlePath);

        bool isAlternate = false;
        AccessibilityValue primary;
        if (ax.copyAttribute(child, QStringLiteral("AXMenuItemPrimaryUIElement"), &primary) ==
            AccessibilityResult::success)
            if (const auto* element = std::get_if<AccessibilityElement>(&primary)) isAlternate = !(*element == child);
        if (!isAlternate) {
            AccessibilityValue modifiers;
            if (ax.copyAttribute(child, QStringLiteral("AXMenuItemCmdModifiers"), &modifiers) ==
                AccessibilityResult::success)
                if (const qint64* bits = std::get_if<qint64>(&modifiers))
                    isAlternate =
                        (*bits & 2) &&
                        stringAttribute(ax, child, QStringLiteral("AXMenuItemCmdChar")).value_or(QString()).isEmpty();
        }
        // Alternates don't enter `items`, so two in a row both attach to the same item before
        // them. One with nothing before it is kept as an ordinary item.
        if (isAlternate && !items.isEmpty())
            items.last().alternates.append(std::move(item));
        else
            items.append(std::move(item));
    }
    return items;
}

// Follows the recorded path through the live menu, which may have changed since it was read. The
// recorded index wins if its title still matches; otherwise the first child with that title is
// taken. An item recorded at index 3 is thus still found at 4 after a row was added above it.
std::optional<AccessibilityElement> NativeDockMenuReader::findItemElement(platform::Accessibility& ax,
                                                                          const NativeDockMenuItem& item,
                                                                          const AccessibilityElement& menu) {
    const qsizetype levels = std::min(item.indexPath.size(), item.titlePath.size());
    if (levels == 0) return std::nullopt;
    AccessibilityElement current = menu;
    for (qsizetype level = 0; level < levels; ++level) {
        const QList<AccessibilityElement> children = elementsAttribute(ax, current, QStringLiteral("AXChildren"));
        const int index = item.indexPath[level];
        const QString& title = item.titlePath[level];
        std::optional<AccessibilityElement> found;
        if (index >= 0 && index < children.size() &&
            stringAttribute(ax, children[index], QStringLiteral("AXTitle")) == title)
            found = children[index];
        for (qsizetype i = 0; !found && i < children.size(); ++i)
            if (stringAttribute(ax, children[i], QStringLiteral("AXTitle")) == title) found = children[i];
        // A level that can't be matched ends the search, so no other item is pressed in its place
        // and closeMenu() cancels the menu.
        if (!found) return std::nullopt;
        if (level == levels - 1) return found;
        const QList<AccessibilityElement> submenu = elementsAttribute(ax, *found, QStringLiteral("AXChildren"));
        if (submenu.isEmpty()) return std::nullopt;
        current = submenu.first();
    }
    return std::nullopt;
}

void NativeDockMenuReader::applyOutcome(const Outcome& outcome, const Target& target, bool isRead, int epoch) {
    const Owner& owner = target.owner;
    // An owner keyed by application has no process to check and counts as alive. A process that
    // has exited gets nothing stored, so no entry is added for a dead pid.
    bool alive = owner.kind == Owner::Kind::application;
    if (!alive) alive = m_platform.processTable().isAlive(owner.pid);
    // This guards only what is stored for the owner. The checks further down run for every
    // outcome, because a menu that stayed open matters even if its app has quit.
    if (m_epochs.value(owner, 0) == epoch && alive) {
        if (outcome.tile)
            m_tiles.insert(owner, *outcome.tile);
        else
            m_tiles.remove(owner);
        // A press pass may carry items too, but only a read replaces the cached menu.
        if (isRead && outcome.items) storeCachedMenu({*outcome.items, outcome.windowTitles, now()}, owner);
        // For the next 15 seconds isBackingOff() holds back prefetches, prepareMenu() and the
        // second try in loadMenu().
        if (outcome.timedOut) {
            m_backoffUntil.insert(owner, now().addSecs(15));
            DebugLogger::log(QStringLiteral("[NativeDockMenu] menu did not open, pausing reads"),
                             target.bundleIdentifier);
        }
    }
    // Every check that trips pauses mirroring and says why; one outcome may trip several.
    auto trip = [this](const QString& details) {
        m_availability.setPaused(true);
        DebugLogger::log(QStringLiteral("[NativeDockMenu] canary tripped, native Dock menu items paused"), details);
    };
    const QString& bundle = target.bundleIdentifier;
    if (!outcome.menuClosed) trip(QStringLiteral("menu for ") + bundle + QStringLiteral(" stayed open after cancel"));
    if (!outcome.stashReleased)
        trip(QStringLiteral("stash space kept for ") + bundle + QStringLiteral(": a menu window is still ordered in"));
    using Kind = NativeDockMenuCanary::Verdict::Kind;
    if (outcome.verdict && outcome.verdict->kind == Kind::menuOnScreen)
        trip(QStringLiteral("window ") + QString::number(outcome.verdict->menuWindowID) + QStringLiteral(" of ") +
             bundle + QStringLiteral("'s menu reached the screen"));
    if (outcome.verdict && outcome.verdict->kind == Kind::menuWindowMissing)
        trip(QStringLiteral("no stashed popup-menu window for ") + bundle + QStringLiteral("'s menu"));
}

// Clears out old entries whenever a new one arrives, with no timer. Menus go once they are 300000
// ms, or 5 minutes, old.
void NativeDockMenuReader::storeCachedMenu(CachedMenu menu, const Owner& owner) {
    const QDateTime current = now();
    for (auto it = m_cache.begin(); it != m_cache.end();)
        it = it->readAt.msecsTo(current) >= 300'000 ? m_cache.erase(it) : std::next(it);
    m_cache.insert(owner, std::move(menu));
    // A remembered tile lives only as long as its owner's cached menu. The menu has to be inserted
    // before this loop, or the tile applyOutcome() has just stored would be dropped.
    for (auto it = m_tiles.begin(); it != m_tiles.end();)
        it = m_cache.contains(it.key()) ? std::next(it) : m_tiles.erase(it);
    for (auto it = m_backoffUntil.begin(); it != m_backoffUntil.end();)
        it = *it <= current ? m_backoffUntil.erase(it) : std::next(it);
}

void NativeDockMenuReader::prefetch(const DockAppState& state) {
    if (!isMirroringAvailable()) return;
    if (const auto menuTarget = target(state)) prefetch(*menuTarget);
}

// Only the newest request is kept. If B and then C are asked for while A is being read, B is
// replaced and C is read next.
void NativeDockMenuReader::prefetch(const Target& target) {
    if (!isMirroringAvailable() || wasReadRecently(target.owner, 30.0) || isBackingOff(target.owner)) return;
    m_pendingPrefetch = target;
    if (!m_prefetchRunning) runPrefetch();
}

void NativeDockMenuReader::runPrefetch() {
    for (;;) {
        if (!m_pendingPrefetch) {
            m_prefetchRunning = false;
            return;
        }
        const Target target = *m_pendingPrefetch;
        m_pendingPrefetch.reset();
        // Checked again because another read may have refreshed this owner while the request
        // waited. The next round then finds no pending target and clears the running flag.
        if (wasReadRecently(target.owner, 30.0)) continue;
        m_prefetchRunning = true;
        QPointer<NativeDockMenuReader> self(this);
        read(target, [self, target](const std::optional<QList<NativeDockMenuItem>>&) {
            if (!self) return;
            // Built once early so that the string table is loaded before a panel opens.
            self->cachedLayout(target.owner, target.windowTitles);
            self->runPrefetch();
        });
        return;
    }
}

// Forgets everything held for the process, including a prefetch that has not started yet.
void NativeDockMenuReader::invalidate(std::int32_t pid) {
    const Owner owner = Owner::process(pid);
    m_cache.remove(owner);
    m_tiles.remove(owner);
    m_backoffUntil.remove(owner);
    if (m_pendingPrefetch && m_pendingPrefetch->owner == owner) m_pendingPrefetch.reset();
    // Makes passes already queued or running for this process stale. With none queued there is
    // nothing to outdate, and the entry would only sit in the map.
    if (m_queuedPasses > 0) m_epochs[owner] += 1;
}

void NativeDockMenuReader::resume() {
    m_availability.setPaused(false);
    // Leftovers belong to the queue, so the release is posted there. The task holds its own
    // reference to them and does not need the reader.
    m_queue->async([leftovers = m_leftovers] { leftovers->release(); });
}

// Blocks the caller until the queue gets to this task, so the count is read on the queue like
// every other use of the captures.
int NativeDockMenuReader::leftoverStashCount() const {
    int count = 0;
    m_queue->sync([&] { count = int(m_leftovers->captures.size()); });
    return count;
}

void NativeDockMenuReader::stop() {
    // Passes whose turn comes after this finish without an outcome, so no new menu is opened.
    m_shutDown = true;
    // Shared with the task because the wait below may give up first, and the task must still have
    // a semaphore to release when it runs.
    auto released = std::make_shared<QSemaphore>();
    m_queue->async([leftovers = m_leftovers, released] {
        leftovers->release();
        if (!leftovers->captures.empty())
            DebugLogger::log(QStringLiteral("[NativeDockMenu] stash spaces left up at quit"),
                             QString::number(leftovers->captures.size()));
        released->release();
    });
    // Waits at most 500 ms, so a queue busy with a slow menu can't hold up quitting for longer
    // than that.
    released->tryAcquire(1, 500);
}

} // namespace quayline
