/*
 * Builds a platform of simulated facilities over a temporary folder and lets a test fill and drive
 * it. The constructor makes the folders, the facilities and the platform in that order; the
 * accessors then hand out the platform's facilities as their sim types. `settle` runs queues,
 * thread pools, the event loop and due scheduler work until a full round finds nothing to do.
 * `advance` moves virtual time from one due instant to the next and settles at each, so both must
 * run where the event loop can be drained.
 */
#include "platform/sim/SimDesktop.h"

#include "platform/BlockingCallPool.h"

#include "platform/SerialQueue.h"
#include "platform/SystemMonitorsThread.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAppMenus.h"
#include "platform/sim/SimBadgeSource.h"
#include "platform/sim/SimBatteries.h"
#include "platform/sim/SimConnectionNotifier.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimFrontProcess.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimKeyFocus.h"
#include "platform/sim/SimKeyTap.h"
#include "platform/sim/SimLocation.h"
#include "platform/sim/SimLoginItems.h"
#include "platform/sim/SimMediaPlayers.h"
#include "platform/sim/SimNotifications.h"
#include "platform/sim/SimOverlayLayer.h"
#include "platform/sim/SimPasteboard.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimPlatform.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimSessionMonitor.h"
#include "platform/sim/SimSpaces.h"
#include "platform/sim/SimSystemDock.h"
#include "platform/sim/SimSystemPower.h"
#include "platform/sim/SimSystemSounds.h"
#include "platform/sim/SimWindowCapture.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWindowStash.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualScheduler.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QThreadPool>

#include <algorithm>
#include <optional>

#include <sys/stat.h>

namespace platform::sim {

namespace {
using namespace std::chrono_literals;

// Generous: the sanitizers on a loaded machine stretch a queue's work many times over.
constexpr auto queueTimeout = 30s;
// Bounds both the draining of the event loop and the rounds of `settle`, so work that keeps
// creating more work ends in a failure instead of a hang.
constexpr int maxRounds = 10000;
constexpr auto poolSlice = 10ms;

// Points the file locations into `root`, so that a desktop's files stay inside its own temporary
// folder, and creates the folders among them.
FileLocations locationsUnder(const QString& root) {
    FileLocations::Roots roots;
    roots.configHome = root + QStringLiteral("/config");
    roots.dataHome = root + QStringLiteral("/data");
    roots.runtimeDir = root + QStringLiteral("/runtime");
    roots.tmpRoot = root + QStringLiteral("/tmp");
    roots.home = root + QStringLiteral("/home");
    // Missing until a test writes it: no volumes are mounted.
    roots.mountTable = root + QStringLiteral("/mountinfo");
    for (const QString* path : {&roots.configHome, &roots.dataHome, &roots.runtimeDir, &roots.tmpRoot, &roots.home})
        QDir().mkpath(*path);
    // mkpath leaves the mode to the process's umask; the runtime folder is narrowed to its owner
    // whatever that is.
    chmod(QFile::encodeName(roots.runtimeDir).constData(), 0700);
    return FileLocations(std::move(roots));
}

// True when anything was delivered. Qt's GLib dispatcher counts posted events as well.
bool drainEventLoop() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // Without a dispatcher on this thread there is nothing to drain, which counts as quiet.
    if (!dispatcher) return false;
    bool delivered = false;
    for (int i = 0; i < maxRounds; ++i) {
        // processEvents alone can leave objects given to deleteLater alive when no event loop is
        // running, so their deletion is delivered explicitly. These deletions do not count as
        // activity by themselves.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!dispatcher->processEvents(QEventLoop::AllEvents)) break;
        delivered = true;
    }
    return delivered;
}
} // namespace

SimDesktop::SimDesktop() {
    // Nothing below works without the folder, and qFatal ends the process.
    if (!m_root.isValid()) qFatal("SimDesktop: no temporary folder: %s", qPrintable(m_root.errorString()));
    FileLocations locations = locationsUnder(m_root.path());
    // The facilities are built from `locations` before the next statement moves it into the
    // platform; swapped, they would read a moved-from object.
    auto facilities = createFacilities(locations);
    m_platform = std::make_unique<Platform>(Backend::sim, std::move(locations), std::move(facilities));
    // Goes through `m_platform`, so it has to follow the platform's creation.
    scheduler().takeControl();
}

SimDesktop::~SimDesktop() = default;

// An unchecked downcast, as in the accessors below: it holds because the constructor fills the
// platform through `createFacilities`, and a facility of another class in that place would be
// undefined behaviour. The reference is good only while this desktop lives.
VirtualScheduler& SimDesktop::scheduler() const {
    return static_cast<VirtualScheduler&>(m_platform->scheduler());
}
SimDisplays& SimDesktop::displays() const {
    return static_cast<SimDisplays&>(m_platform->displays());
}
SimWorkspace& SimDesktop::workspace() const {
    return static_cast<SimWorkspace&>(m_platform->workspace());
}

SimWindowServer& SimDesktop::windowServer() const {
    return static_cast<SimWindowServer&>(m_platform->windowServer());
}
SimAccessibility& SimDesktop::accessibility() const {
    return static_cast<SimAccessibility&>(m_platform->accessibility());
}
SimSpaces& SimDesktop::spaces() const {
    return static_cast<SimSpaces&>(m_platform->spaces());
}

SimInput& SimDesktop::input() const {
    return static_cast<SimInput&>(m_platform->input());
}
SimKeyFocus& SimDesktop::keyFocus() const {
    return static_cast<SimKeyFocus&>(m_platform->keyFocus());
}

SimPasteboard& SimDesktop::pasteboard() const {
    return static_cast<SimPasteboard&>(m_platform->pasteboard());
}

SimFileViewer& SimDesktop::fileViewer() const {
    return static_cast<SimFileViewer&>(m_platform->fileViewer());
}

SimKeyTap& SimDesktop::keyTap() const {
    return static_cast<SimKeyTap&>(m_platform->keyTap());
}
SimWindowCapture& SimDesktop::windowCapture() const {
    return static_cast<SimWindowCapture&>(m_platform->windowCapture());
}
SimFrontProcess& SimDesktop::frontProcess() const {
    return static_cast<SimFrontProcess&>(m_platform->frontProcess());
}
SimOverlayLayer& SimDesktop::overlayLayer() const {
    return static_cast<SimOverlayLayer&>(m_platform->overlayLayer());
}
SimConnectionNotifier& SimDesktop::connectionNotifier() const {
    return static_cast<SimConnectionNotifier&>(m_platform->connectionNotifier());
}
SimWindowStash& SimDesktop::windowStash() const {
    return static_cast<SimWindowStash&>(m_platform->windowStash());
}
SimSystemDock& SimDesktop::systemDock() const {
    return static_cast<SimSystemDock&>(m_platform->systemDock());
}
SimAppMenus& SimDesktop::appMenus() const {
    return static_cast<SimAppMenus&>(m_platform->appMenus());
}

SimBadgeSource& SimDesktop::badgeSource() const {
    return static_cast<SimBadgeSource&>(m_platform->badgeSource());
}

WindowId SimDesktop::addWindow(WindowInfo window) {
    return windowServer().addWindow(std::move(window));
}

// Returns the desktop, like `addDisplay` and `addApp`, so that a test can chain its setup;
// `addWindow` returns the new window's id instead.
SimDesktop& SimDesktop::addSpace(const QString& displayIdentifier, SpaceInfo space) {
    spaces().addSpace(displayIdentifier, space);
    return *this;
}

SimSessionMonitor& SimDesktop::sessionMonitor() const {
    return static_cast<SimSessionMonitor&>(m_platform->sessionMonitor());
}

SimMediaPlayers& SimDesktop::mediaPlayers() const {
    return static_cast<SimMediaPlayers&>(m_platform->mediaPlayers());
}

SimBatteries& SimDesktop::batteries() const {
    return static_cast<SimBatteries&>(m_platform->batteries());
}

SimLocation& SimDesktop::location() const {
    return static_cast<SimLocation&>(m_platform->location());
}

SimNotifications& SimDesktop::notifications() const {
    return static_cast<SimNotifications&>(m_platform->notifications());
}

SimSystemSounds& SimDesktop::systemSounds() const {
    return static_cast<SimSystemSounds&>(m_platform->systemSounds());
}

SimSystemPower& SimDesktop::systemPower() const {
    return static_cast<SimSystemPower&>(m_platform->systemPower());
}
SimPermissions& SimDesktop::permissions() const {
    return static_cast<SimPermissions&>(m_platform->permissions());
}
SimLoginItems& SimDesktop::loginItems() const {
    return static_cast<SimLoginItems&>(m_platform->loginItems());
}
SimProcessTable& SimDesktop::processTable() const {
    return static_cast<SimProcessTable&>(m_platform->processTable());
}

SimDesktop& SimDesktop::addDisplay(DisplayInfo display) {
    // A display given without a visible frame gets its full frame: 1440 × 900 stays 1440 × 900,
    // with nothing set aside for bars.
    if (display.visibleFrame.isEmpty()) display.visibleFrame = display.frame;
    displays().addDisplay(display);
    return *this;
}

SimDesktop& SimDesktop::addApp(RunningApp app) {
    // Pid 0 asks for the next number of the desktop's own counter. A pid given by the test is kept
    // and does not move the counter.
    if (app.pid == 0) app.pid = m_nextPid++;
    workspace().addApp(app);
    return *this;
}

// Returns true once everything is quiet, and false with a warning when a queue, the monitors'
// thread or a pool task exceeds the timeout or the rounds run out. Work always costs one more
// round: if a queue posts an event in round 1, round 2 must find nothing before the answer is
// true.
bool SimDesktop::settle() {
    // Quiet only after a whole round in which no queue, event or due work ran: a queue found idle
    // may have been handed work by one waited for after it.
    std::optional<std::chrono::steady_clock::time_point> poolBusySince;
    for (int round = 0; round < maxRounds; ++round) {
        bool active = false;
        QString busy;
        if (!SerialQueue::waitAllIdle(queueTimeout, &active, &busy)) {
            qWarning("SimDesktop::settle: the serial queue \"%s\" stayed busy for %lld s", qPrintable(busy),
                     qlonglong(queueTimeout.count()));
            return false;
        }
        // Kept apart from `active` so that this call's answer cannot overwrite what the serial
        // queues reported; the two are joined below.
        bool read = false;
        if (!SystemMonitorsThread::waitAllIdle(queueTimeout, &read)) {
            qWarning("SimDesktop::settle: the system monitors' reading thread stayed busy for %lld s",
                     qlonglong(queueTimeout.count()));
            return false;
        }
        active = read || active;
        // A pool task's result comes back through the event loop, where it may start the next one, and a task may
        // wait for the main thread: the pool is waited for a slice at a time, the event loop drained between.
        QList<QThreadPool*> pools = BlockingCallPool::all();
        // The global pool is put in the same list so that its tasks are waited for like those of
        // the blocking-call pools.
        pools.prepend(QThreadPool::globalInstance());
        const bool poolsBusy =
            std::any_of(pools.begin(), pools.end(), [](QThreadPool* pool) { return pool->activeThreadCount() > 0; });
        // With `setSettlesThreadPool` off, running pool tasks neither delay the answer nor count
        // as activity.
        if (m_settlesThreadPool && poolsBusy) {
            const auto now = std::chrono::steady_clock::now();
            bool allDone = true;
            // The wait stands left of `&&` so that each pool gets its slice even after an earlier
            // one was still busy; the other way round, the first busy pool would skip the rest.
            for (QThreadPool* pool : pools)
                allDone = pool->waitForDone(int(poolSlice.count())) && allDone;
            // The timeout runs from the first slice that leaves a task unfinished, and a slice
            // that sees all pools done clears it. A task needing 50 ms therefore spans several
            // slices and passes.
            if (allDone)
                poolBusySince.reset();
            else if (!poolBusySince)
                poolBusySince = now;
            else if (now - *poolBusySince > queueTimeout) {
                qWarning("SimDesktop::settle: a task of the shared thread pool ran for %lld s (a test that holds one "
                         "on purpose turns setSettlesThreadPool off)",
                         qlonglong(queueTimeout.count()));
                return false;
            }
            // Even when all tasks finished in this slice, another round is needed, because their
            // results may have started further work.
            active = true;
        }
        // The call comes first here and in the next statement: after `||` it would be skipped
        // whenever `active` is already true, and events a pool task waits for might never be
        // delivered.
        active = drainEventLoop() || active;
        active = scheduler().runDue() > 0 || active;
        if (!active) return true;
    }
    qWarning("SimDesktop::settle: still busy after %d rounds", maxRounds);
    return false;
}

bool SimDesktop::advance(std::chrono::nanoseconds duration) {
    VirtualScheduler& timeline = scheduler();
    // A negative duration counts as zero, which still runs what is due now. The target is fixed
    // before any work runs, so work scheduled on the way cannot extend it.
    const auto target = timeline.time().now() + std::max(duration, std::chrono::nanoseconds::zero());
    // Work pending at the present instant may schedule timers, so it runs before time moves.
    if (!settle()) return false;
    // Stop at every instant where work falls due, so that work it hands to a queue can schedule
    // more before time passes it.
    for (auto next = timeline.nextDueTime(); next && *next <= target; next = timeline.nextDueTime()) {
        // With work due in 10 ms that schedules itself again 10 ms later, advancing by 25 ms stops
        // at 10 and 20 and then goes on to 25. The next due time is read anew after each stop,
        // which is how the second one is found.
        timeline.advanceTo(*next);
        // On failure, virtual time stays at this instant, short of the target.
        if (!settle()) return false;
    }
    // Covers the rest of the way, where no work is due, and is the whole step when nothing was
    // scheduled up to the target.
    timeline.advanceTo(target);
    return settle();
}

} // namespace platform::sim
