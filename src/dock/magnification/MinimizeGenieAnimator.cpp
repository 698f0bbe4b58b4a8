/*
 * Covers a window that is being minimized or restored and plays a genie animation between the
 * window and its place in the dock. A transition is turned into a plan, a layer with the window's
 * picture goes on the display's cover, snapshots without the moving windows arrive as plates, and
 * then the animation starts. Snapshots and window captures run on two queues and report back on
 * the animator's thread, where late results are checked against the layer they were made for.
 * Covers are taken down together once every transition is done, with expiry and failsafe timers
 * behind that.
 */
#include "dock/magnification/MinimizeGenieAnimator.h"

#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "dock/DockSettings.h"
#include "paneforge/ScreenshotService.h"
#include "paneforge/facade/Paneforge.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "platform/Permissions.h"
#include "platform/Platform.h"
#include "platform/SerialQueue.h"
#include "platform/Spaces.h"
#include "platform/WindowServer.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/SettingsUpdates.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <unistd.h>

namespace quayline {

using paneforge::CapturedWindow;
using paneforge::MinimizeTransition;
using paneforge::ScreenCoordinates;

namespace {

GenieEffect::Edge edgeOf(DockPosition position) {
    switch (position) {
    case DockPosition::bottom:
        return GenieEffect::Edge::bottom;
    case DockPosition::top:
        return GenieEffect::Edge::top;
    case DockPosition::left:
        return GenieEffect::Edge::left;
    case DockPosition::right:
        return GenieEffect::Edge::right;
    }
    return GenieEffect::Edge::bottom;
}

// The window counts as on a current space when nothing says otherwise.
bool isOnCurrentSpace(const platform::Spaces& spaces, std::uint32_t windowID) {
    const QList<platform::SpaceId> own = spaces.spacesOfWindow(windowID);
    if (own.isEmpty()) return true;
    const std::optional<QList<platform::DisplaySpaces>> displays = spaces.managedDisplays();
    if (!displays) return true;
    // A window can be on several spaces; one display showing one of them is enough.
    for (const platform::DisplaySpaces& display : *displays)
        if (own.contains(display.currentSpaceId)) return true;
    return false;
}

// An empty rectangle includes one with negative sides, whose product could otherwise pass for a
// real area.
double area(const QRectF& rect) {
    return rect.isEmpty() ? 0 : rect.width() * rect.height();
}

} // namespace

MinimizeGenieAnimator::MinimizeGenieAnimator(platform::Platform& platform, paneforge::Paneforge& paneforge,
                                             DockWindowOf dockWindow)
    : m_platform(platform)
    , m_paneforge(paneforge)
    , m_dockWindow(std::move(dockWindow))
    , m_windowCaptureQueue(std::make_unique<platform::SerialQueue>(
          QStringLiteral("com.vovudidazov.quayline.genieWindowCapture"), platform.scheduler()))
    , m_plateQueue(std::make_unique<platform::SerialQueue>(QStringLiteral("com.vovudidazov.quayline.geniePlates"),
                                                           platform.scheduler())) {
    // Others restacking during a scene would lift their windows over the cover.
    connect(&platform.windowServer(), &platform::WindowServer::windowOrderChanged, this, [this] {
        for (auto& [id, overlay] : m_overlays)
            overlay->restack();
    });
    // The kept picture goes with its window; otherwise its bytes would count against the limit
    // until newer pictures pushed it out.
    connect(&platform.windowServer(), &platform::WindowServer::windowDestroyed, this, [this](platform::WindowId id) {
        std::erase_if(m_keptPictures, [id](const KeptPicture& kept) { return kept.windowID == std::uint32_t(id); });
    });
    // Once the window is reported minimized, the plate no longer has to hide the place where it
    // stood, so that area is dropped from the cover. The flag makes this happen once per
    // transition.
    connect(&platform.windowServer(), &platform::WindowServer::windowChanged, this,
            [this](const platform::WindowInfo& window, platform::WindowChanges) {
                const auto found = m_transitions.find(std::uint32_t(window.id));
                if (found == m_transitions.end() || found->second.kind != Kind::minimize || found->second.isIconified ||
                    !window.isMinimized)
                    return;
                found->second.isIconified = true;
                updatePlateAreas();
            });
    auto updates = SettingsStore::updates(SettingsKeys::minimizeWindowsIntoDock(), true);
    updates->onValue(this, [this](bool on) { follow(on); });
    m_settingsTask = std::move(updates);
}

// Clears the callbacks that capture this, then destroys the queues in the body, while the object
// can still take what running work posts to it.
MinimizeGenieAnimator::~MinimizeGenieAnimator() {
    *m_alive = false;
    if (m_following) {
        m_paneforge.setShouldAnnounceOwnTransition(nullptr);
        m_paneforge.setCoverReadiness(nullptr);
        m_paneforge.setTracksMinimizeTransitions(false);
    }
    m_windowCaptureQueue.reset();
    m_plateQueue.reset();
}

// The old subscription is cut first, so turning on twice does not handle a transition twice.
// Turning off drops the callbacks before the teardown, which also runs the held cover waiters, so
// no restore is left waiting for a plate.
void MinimizeGenieAnimator::follow(bool on) {
    m_paneforge.setTracksMinimizeTransitions(on);
    disconnect(m_transitionSubscription);
    m_following = on;
    if (on) {
        m_paneforge.setCoverLeadTime(coverLeadTime);
        std::weak_ptr<bool> alive = m_alive;
        // Answers by making the full plan and throwing it away, so the answer follows the same
        // conditions that handleTransition applies.
        m_paneforge.setShouldAnnounceOwnTransition([this, alive](const CapturedWindow& window, Kind kind) {
            return !alive.expired() && *alive.lock() && makePlan(window, kind, true).has_value();
        });
        // A window coming back out of its icon is mapped under the cover: not before the plate hides it there.
        m_paneforge.setCoverReadiness([this, alive](std::function<void()> ready) {
            // With no plate capture running there is nothing to wait for, and the window may be
            // mapped at once. Otherwise the callback is held until the newest capture returns or
            // the scenes are torn down.
            if (alive.expired() || !m_plateCapture) return ready();
            m_coverWaiters.push_back(std::move(ready));
        });
        m_transitionSubscription = connect(&m_paneforge, &paneforge::Paneforge::minimizeTransitions, this,
                                           [this](const MinimizeTransition& transition) {
                                               Q_ASSERT(thread() == QThread::currentThread());
                                               handleTransition(transition);
                                           });
    } else {
        m_paneforge.setShouldAnnounceOwnTransition(nullptr);
        m_paneforge.setCoverReadiness(nullptr);
        tearDownScenes();
    }
}

bool MinimizeGenieAnimator::wouldAnimate(const CapturedWindow& window, Kind kind) {
    return makePlan(window, kind, false).has_value();
}

void MinimizeGenieAnimator::handleTransition(const MinimizeTransition& transition) {
    const std::optional<Plan> plan = makePlan(transition.window, transition.kind, true);
    if (!plan) return;
    if (transition.kind == Kind::restore)
        beginRestore(transition, *plan);
    else
        beginMinimize(transition, *plan);
}

// Decides whether a window can be animated and, if so, fixes the geometry once, so the later steps
// share the same numbers even if the window or the dock moves. A refusal yields nullopt; the one
// for the switched-off setting is silent even when log is true.
std::optional<MinimizeGenieAnimator::Plan> MinimizeGenieAnimator::makePlan(const CapturedWindow& window, Kind kind,
                                                                           bool log) {
    const auto skip = [&](const char* reason) -> std::optional<Plan> {
        if (log) logSkip(QString::fromLatin1(reason), window);
        return std::nullopt;
    };
    if (!SettingsStore::read(SettingsKeys::minimizeWindowsIntoDock())) return std::nullopt;
    // Keeps to one transition per window: prepareCover writes the map entry by window id and would
    // replace a running one.
    if (m_transitions.contains(window.id)) return skip("already animating");
    if (window.isFullscreen) return skip("fullscreen");
    if (!m_platform.permissions().isScreenCaptureAllowed()) return skip("no Screen Recording");
    if (kind == Kind::restore && !isOnCurrentSpace(m_platform.spaces(), window.id))
        return skip("restore from another Space");

    QRectF bounds = window.bounds;
    // An iconified window's frame is wherever the window manager's own effect moved it, and so may be what was
    // stored of it since (openbox slides the frame off towards the bottom): it comes back where it stood when it
    // went down.
    if (const std::optional<platform::WindowInfo> described = m_platform.windowServer().window(window.id);
        described && !described->frame.isEmpty() && !described->isMinimized)
        bounds = described->frame;
    else if (const std::optional<QRectF> kept = keptBounds(window.id); kept && kind == Kind::restore)
        bounds = *kept;

    const platform::Displays& displays = m_platform.displays();
    const double primaryHeight = ScreenCoordinates::primaryScreenHeight(displays);
    // The window belongs to the display it overlaps most. A 1000 × 800 window with 600 points on
    // the left display and 400 on the right shares 480000 against 320000, so the left one wins. On
    // a tie the earlier display stays, and with no overlap the plan is refused.
    std::optional<platform::DisplayInfo> screen;
    double best = 0;
    for (const platform::DisplayInfo& candidate : displays.displays()) {
        const double shared = area(ScreenCoordinates::flip(candidate.frame, primaryHeight).intersected(bounds));
        if (shared > best) best = shared, screen = candidate;
    }
    if (!screen) return skip("no display");

    const QString key = ScreenIdentity::stableIdentifier(displays, *screen);
    std::optional<MinimizeGenieTarget> target = m_targets.resolve(window, key);
    // Without a resolved target the place is derived from the display's frame and dock position,
    // so an unknown icon alone does not cancel the animation.
    if (!target)
        target = fallbackGenieTarget(
            screen->frame, resolvedDockPosition(key, SettingsStore::read(SettingsKeys::displayDockPositionMapping()),
                                                SettingsStore::read(SettingsKeys::dockPosition())));

    const QRectF screenTopLeft = ScreenCoordinates::flip(screen->frame, primaryHeight);
    // The effect works relative to the display's top-left corner. On a display whose corner is at
    // (1920, 0), a window at (2000, 100) gets the source position (80, 100).
    const QPointF origin = screenTopLeft.topLeft();
    const QRectF source = bounds.translated(-origin);
    const QRectF icon = ScreenCoordinates::flip(target->frame, primaryHeight).translated(-origin);
    if (source.isEmpty() || icon.isEmpty()) return skip("empty geometry");
    return Plan{window.id, bounds, *screen, screenTopLeft, GenieEffect{source, icon, edgeOf(target->position), 0.4}};
}

// Puts the cover up within this call if a picture is at hand, then waits for the plates and, when
// the transition brought no picture of its own, for a fresh capture. The animation starts when the
// last of these has reported, in whichever order they come back.
void MinimizeGenieAnimator::beginMinimize(const MinimizeTransition& transition, const Plan& plan) {
    // A deadline of 0 never wins in scheduleSettle, so for a minimize made elsewhere the end of
    // the animation alone decides.
    const double coverDeadline = transition.isPerformedByPaneforge ? now() + coverLeadTime + coverHold : 0;
    std::optional<QImage> prepared = transition.image;
    if (!prepared) prepared = transition.window.cachedPreview;
    // The rest waits for the next turn, so covers prepared together share one plate capture.
    struct Join {
        int pending = 1;
        Plates plates;
        std::weak_ptr<GenieLayer> layer;
    };
    auto join = std::make_shared<Join>();
    if (prepared) join->layer = prepareCover(plan, *prepared, Kind::minimize);
    // A cached preview does not count as fresh: it goes up at once and may be replaced by the new
    // capture, so two results are awaited.
    const bool needsFresh = !transition.image.has_value();
    const CapturedWindow window = transition.window;
    join->pending = needsFresh ? 2 : 1;
    const std::uint32_t id = plan.windowID;
    const auto finish = [this, join, id, window, coverDeadline] {
        if (--join->pending > 0) return;
        if (isShowing(id, join->layer)) {
            // Empty plates do not stop the scene: applyPlates then has nothing to set, and the
            // animation still runs.
            if (join->plates.isEmpty()) logSkip(QStringLiteral("plate capture failed"), window);
            applyPlates(join->plates);
            startGenie(id, false);
            scheduleSettle(id, coverDeadline);
        } else {
            // Reached when no picture could be had, and also when the scenes were torn down while
            // the captures ran. The idle check still follows, because with no transitions left it
            // tears down and lets held windows go.
            logSkip(QStringLiteral("no image"), window);
            finishIfIdle();
        }
    };
    // When this runs, the windows covered in the same turn are already in m_transitions. With A
    // and B minimized together on one display, A's capture leaves out both, and B's request joins
    // it instead of taking a second snapshot.
    QMetaObject::invokeMethod(
        this,
        [this, plan, join, finish, needsFresh, hadPrepared = prepared.has_value()] {
            capturePlates(plan, [join, finish](const Plates& plates) {
                join->plates = plates;
                finish();
            });
            if (!needsFresh) return;
            const std::uint32_t id = plan.windowID;
            platform::Platform* platform = &m_platform;
            offMain<std::optional<QImage>>(
                *m_windowCaptureQueue,
                [platform, id]() -> std::optional<QImage> {
                    const paneforge::ScreenshotService service(*platform, false, paneforge::WindowCaptureQuality::best,
                                                               1);
                    auto result = service.captureWindow(id);
                    if (!result) return std::nullopt;
                    return result.value();
                },
                [this, plan, join, finish, hadPrepared](std::optional<QImage> fresh) {
                    if (fresh) {
                        const double s = plan.screen.devicePixelRatio > 0 ? plan.screen.devicePixelRatio : 1;
                        // The size may be off by two points in each direction. At a ratio of 2, a
                        // window 800 points wide should give 1600 pixels, and 1596 to 1604 passes.
                        // Beyond that the prepared picture stays.
                        const bool fits = std::abs(fresh->width() - plan.bounds.width() * s) <= 2 * s &&
                                          std::abs(fresh->height() - plan.bounds.height() * s) <= 2 * s;
                        // With no earlier picture this one makes the first cover, unless the
                        // window has gained a transition in the meantime.
                        if (!hadPrepared && !m_transitions.contains(plan.windowID))
                            join->layer = prepareCover(plan, *fresh, Kind::minimize);
                        else if (hadPrepared && fits && isShowing(plan.windowID, join->layer)) {
                            join->layer.lock()->replaceImage(*fresh);
                            keepPicture(plan.windowID, *fresh, plan.bounds);
                        }
                    }
                    finish();
                });
        },
        Qt::QueuedConnection);
}

// Takes the first picture it finds: the transition's own, the one kept from the minimize, then the
// cached preview. No fresh capture is tried, so without any of them it logs and returns before a
// cover appears.
void MinimizeGenieAnimator::beginRestore(const MinimizeTransition& transition, const Plan& plan) {
    // An iconified window has no pixels: the picture it went down with is the latest there is of it.
    std::optional<QImage> image = transition.image;
    if (!image)
        if (const QImage kept = keptPicture(plan.windowID); !kept.isNull()) image = kept;
    if (!image) image = transition.window.cachedPreview;
    // The kept entry is used up here whether or not it was chosen; image holds its own reference
    // to the pixels. The plan has already read the kept bounds, so the entry must not be dropped
    // any earlier than this.
    keepPicture(plan.windowID, QImage());
    if (!image) {
        logSkip(QStringLiteral("no image"), transition.window);
        return;
    }
    const double coverDeadline = now() + coverLeadTime + coverHold;
    const std::weak_ptr<GenieLayer> layer = prepareCover(plan, *image, Kind::restore);
    const CapturedWindow window = transition.window;
    QMetaObject::invokeMethod(
        this,
        [this, plan, window, coverDeadline, layer] {
            capturePlates(plan, [this, plan, window, coverDeadline, layer](const Plates& plates) {
                // A teardown during the capture removes the transition, and the plates are then
                // left unused.
                if (!isShowing(plan.windowID, layer)) return;
                if (plates.isEmpty()) logSkip(QStringLiteral("plate capture failed"), window);
                applyPlates(plates);
                startGenie(plan.windowID, true);
                scheduleSettle(plan.windowID, coverDeadline);
            });
        },
        Qt::QueuedConnection);
}

// Builds the layer, shows it on the display's cover and registers the transition. Callers hold on
// to the result weakly, so their pending work does not keep a layer alive after a teardown.
std::shared_ptr<GenieLayer> MinimizeGenieAnimator::prepareCover(const Plan& plan, const QImage& image, Kind kind) {
    // The compositing manager may have stopped or started since the cover was made: an idle cover is made
    // anew to fit, a busy one is cut from now on.
    const bool compositing = m_platform.overlayLayer().hasCompositingManager();
    if (const auto kept = m_overlays.find(plan.screen.displayID);
        kept != m_overlays.end() && kept->second->layers().empty() && kept->second->isTranslucent() != compositing) {
        kept->second->close();
        m_overlays.erase(kept);
    }
    MinimizeGenieOverlayWindow& overlay = overlayFor(plan.screen);
    overlay.setCompositing(compositing);
    auto layer = std::make_shared<GenieLayer>();
    layer->configureStrips(image, plan.effect, kind == Kind::restore);
    if (kind == Kind::minimize) keepPicture(plan.windowID, image, plan.bounds);
    overlay.addLayer(layer);
    overlay.orderFront();
    noteCoverActivity();
    // A minimize the window manager made itself is heard once the window is already gone.
    const std::optional<platform::WindowInfo> described = m_platform.windowServer().window(plan.windowID);
    // Such a window starts out as iconified, since the change may not be reported again, and its
    // area is left out of the plate from the start.
    const bool iconified = kind == Kind::minimize && described && described->isMinimized;
    m_transitions[plan.windowID] = Transition{layer, plan, std::nullopt, false, 0, kind, iconified};
    updatePlateAreas();
    std::weak_ptr<GenieLayer> weakLayer = layer;
    // Limits how long a scene can last: a transition whose captures never report would otherwise
    // stay unfinished and hold up the other covers too. The weak layer keeps this timer from
    // ending a later transition of the same window.
    after(expiry, [this, id = plan.windowID, weakLayer] { expireTransition(id, weakLayer); });
    return layer;
}

// Comparing the layer as well as the id tells this transition from a newer one of the same window.
bool MinimizeGenieAnimator::isShowing(std::uint32_t windowID, const std::weak_ptr<GenieLayer>& layer) const {
    const auto it = m_transitions.find(windowID);
    const std::shared_ptr<GenieLayer> held = layer.lock();
    return held && it != m_transitions.end() && it->second.layer == held;
}

// Gets snapshots with the moving windows left out and hands them to done on the animator's thread,
// either by starting a capture or by joining the one in progress.
void MinimizeGenieAnimator::capturePlates(const Plan& plan, std::function<void(const Plates&)> done) {
    QSet<quint32> displays;
    if (const std::optional<QRectF> dock = m_platform.windowServer().nativeDockFrame()) {
        // The extra point on each side lets a dock frame that merely touches a display's edge
        // count as intersecting it.
        const QRectF grown = dock->adjusted(-1, -1, 1, 1);
        const double primaryHeight = ScreenCoordinates::primaryScreenHeight(m_platform.displays());
        for (const platform::DisplayInfo& screen : m_platform.displays().displays())
            if (ScreenCoordinates::flip(screen.frame, primaryHeight).intersects(grown))
                displays.insert(screen.displayID);
        if (!displays.isEmpty()) displays.insert(plan.screen.displayID);
    }
    // With no native dock, or one that meets no display, every display gets a plate.
    if (displays.isEmpty())
        for (const platform::DisplayInfo& screen : m_platform.displays().displays())
            displays.insert(screen.displayID);
    // All windows in transition are left out, not just this one, because the scenes on a display
    // share its plate.
    QSet<std::uint32_t> excluded{plan.windowID};
    for (const auto& [id, transition] : m_transitions)
        excluded.insert(id);

    // Joining needs a capture that takes at least these displays and leaves out at least these
    // windows. One that leaves out {A, B} can serve a request for {A}; one that leaves out only
    // {A} could show B in a plate meant to hide both.
    if (m_plateCapture && m_plateCapture->displays.contains(displays) && m_plateCapture->excluded.contains(excluded)) {
        m_plateCapture->waiters->push_back(std::move(done));
        return;
    }
    auto waiters = std::make_shared<std::vector<std::function<void(const Plates&)>>>();
    waiters->push_back(std::move(done));
    m_plateCapture = PlateCapture{displays, excluded, waiters};

    // The worker is handed copies and the platform pointer, so it reads no animator state from its
    // thread.
    platform::Platform* platform = &m_platform;
    const QList<quint32> displayList(displays.begin(), displays.end());
    QSet<platform::WindowId> leftOut;
    for (std::uint32_t id : excluded)
        leftOut.insert(platform::WindowId(id));
    const pid_t own = ::getpid();
    offMain<Plates>(
        *m_plateQueue,
        [platform, displayList, leftOut, own] {
            return paneforge::ScreenshotService(*platform).captureDisplaySnapshots(displayList, leftOut, own);
        },
        [this, waiters](Plates plates) {
            // A newer capture may have taken the entry over, and it is then left alone. Clearing
            // comes before the waiters run, so a request made by one of them starts a new capture
            // instead of growing the list being walked.
            if (m_plateCapture && m_plateCapture->waiters == waiters) m_plateCapture.reset();
            for (const auto& waiter : *waiters)
                waiter(plates);
            // If a newer capture is running by now, the windows held back go on waiting for its
            // plates.
            if (!m_plateCapture) releaseCoverWaiters();
        });
}

// A plate can belong to a display without a transition, so overlayFor may create a cover here.
// Displays without a snapshot in this set are left as they were.
void MinimizeGenieAnimator::applyPlates(const Plates& plates) {
    for (const platform::DisplayInfo& screen : m_platform.displays().displays()) {
        const auto plate = plates.constFind(screen.displayID);
        if (plate == plates.cend()) continue;
        MinimizeGenieOverlayWindow& overlay = overlayFor(screen);
        overlay.setPlate(*plate);
        overlay.orderFront();
    }
    updatePlateAreas();
    noteCoverActivity();
}

// Collects for each display the places of its windows in transition, except minimizing ones
// already iconified. Each place is rounded outwards to whole units, and a cover with none gets an
// empty region from the map's default entry.
void MinimizeGenieAnimator::updatePlateAreas() {
    std::map<quint32, QRegion> areas;
    for (const auto& [id, transition] : m_transitions)
        if (!(transition.kind == Kind::minimize && transition.isIconified))
            areas[transition.plan.screen.displayID] += transition.plan.effect.source.toAlignedRect();
    for (auto& [displayID, overlay] : m_overlays)
        overlay->setPlateArea(areas[displayID]);
}

// The start time stored here is what scheduleSettle reads, so callers start the animation before
// they schedule its end.
void MinimizeGenieAnimator::startGenie(std::uint32_t windowID, bool reversed) {
    const auto it = m_transitions.find(windowID);
    if (it == m_transitions.end()) return;
    const double time = now();
    it->second.layer->playGenie(reversed, time);
    it->second.playedAt = time;
    if (const auto overlay = m_overlays.find(it->second.plan.screen.displayID); overlay != m_overlays.end())
        overlay->second->startFrames();
}

// A scene ends at the later of the cover deadline and the end of its animation. With a deadline of
// 12.0 s and an animation ending at 11.6 s, a call at 11.0 s waits 1.0 s plus settleMargin; if
// both are past, it waits settleMargin alone.
void MinimizeGenieAnimator::scheduleSettle(std::uint32_t windowID, double coverDeadline) {
    const auto it = m_transitions.find(windowID);
    if (it == m_transitions.end()) return;
    Transition& transition = it->second;
    // Raising the generation turns an earlier settle timer for the same layer into a no-op.
    const int generation = ++transition.settleGeneration;
    const double due = std::max(coverDeadline, transition.playedAt ? *transition.playedAt + GenieLayer::duration : 0);
    const double delay = std::max(0.0, due - now());
    std::weak_ptr<GenieLayer> layer = transition.layer;
    after(delay + settleMargin, [this, windowID, layer, generation] { settleTransition(windowID, layer, generation); });
}

void MinimizeGenieAnimator::settleTransition(std::uint32_t windowID, const std::weak_ptr<GenieLayer>& layer,
                                             int generation) {
    const auto it = m_transitions.find(windowID);
    if (it == m_transitions.end() || it->second.layer != layer.lock() || it->second.settleGeneration != generation)
        return;
    it->second.isDone = true;
    finishIfIdle();
}

void MinimizeGenieAnimator::expireTransition(std::uint32_t windowID, const std::weak_ptr<GenieLayer>& layer) {
    const std::shared_ptr<GenieLayer> held = layer.lock();
    const auto it = m_transitions.find(windowID);
    if (!held || it == m_transitions.end() || it->second.layer != held) return;
    it->second.isDone = true;
    finishIfIdle();
}

// Scenes end together: a finished transition stays until the last one is done. An empty map passes
// the test as well, so the teardown also runs when nothing was started.
void MinimizeGenieAnimator::finishIfIdle() {
    if (std::all_of(m_transitions.begin(), m_transitions.end(), [](const auto& entry) { return entry.second.isDone; }))
        tearDownScenes();
}

// Each sign of activity queues its own check, so an earlier check can give way when it finds that
// something happened more recently.
void MinimizeGenieAnimator::noteCoverActivity() {
    m_lastCoverActivity = now();
    after(failsafeInterval, [this] { checkFailsafe(); });
}

// Clears covers that are still visible after a quiet spell, whether or not their transitions are
// marked done.
void MinimizeGenieAnimator::checkFailsafe() {
    if (now() - m_lastCoverActivity < failsafeIdle) return;
    const bool visible =
        std::any_of(m_overlays.begin(), m_overlays.end(), [](const auto& entry) { return entry.second->isVisible(); });
    if (!visible) return;
    DebugLogger::log(QStringLiteral("[MinimizeGenie] failsafe cleared overlays"),
                     QStringLiteral("transitions=%1").arg(m_transitions.size()));
    tearDownScenes();
}

// The list is emptied before the callbacks run, so one added meanwhile lands in a new list instead
// of changing the one being walked.
void MinimizeGenieAnimator::releaseCoverWaiters() {
    for (const auto& ready : std::exchange(m_coverWaiters, {}))
        ready();
}

// Ends all scenes at once, letting held windows go first. Results still on their way for a cleared
// transition fail isShowing. Covers of connected displays are reset and kept for the next scene;
// those of displays that are gone are closed and erased.
void MinimizeGenieAnimator::tearDownScenes() {
    releaseCoverWaiters();
    m_transitions.clear();
    for (auto& [id, overlay] : m_overlays)
        overlay->reset();
    QSet<quint32> current;
    for (const platform::DisplayInfo& screen : m_platform.displays().displays())
        current.insert(screen.displayID);
    for (auto it = m_overlays.begin(); it != m_overlays.end();) {
        if (current.contains(it->first)) {
            ++it;
            continue;
        }
        it->second->close();
        it = m_overlays.erase(it);
    }
}

QImage MinimizeGenieAnimator::keptPicture(std::uint32_t windowID) const {
    for (const KeptPicture& kept : m_keptPictures)
        if (kept.windowID == windowID) return kept.image;
    return {};
}

// An entry stored with empty bounds is passed over, which leaves the caller with the bounds the
// window itself reported.
std::optional<QRectF> MinimizeGenieAnimator::keptBounds(std::uint32_t windowID) const {
    for (const KeptPicture& kept : m_keptPictures)
        if (kept.windowID == windowID && !kept.bounds.isEmpty()) return kept.bounds;
    return std::nullopt;
}

qsizetype MinimizeGenieAnimator::keptPictureTotal() const {
    qsizetype total = 0;
    for (const KeptPicture& kept : m_keptPictures)
        total += kept.image.sizeInBytes();
    return total;
}

// Keeps one entry per window, newest last: storing again moves the window to the end, and a null
// image just removes it. A picture bigger than the whole limit is not kept, so the new entry
// always fits once the older ones are gone.
void MinimizeGenieAnimator::keepPicture(std::uint32_t windowID, const QImage& image, const QRectF& bounds) {
    std::erase_if(m_keptPictures, [windowID](const KeptPicture& kept) { return kept.windowID == windowID; });
    if (image.isNull() || image.sizeInBytes() > keptPictureBytes) return;
    m_keptPictures.push_back({windowID, image, bounds});
    // The oldest go first. If the limit were 100, with 60 and 30 stored and 50 added, the total of
    // 140 would drop to 80 by removing the 60.
    while (keptPictureTotal() > keptPictureBytes)
        m_keptPictures.erase(m_keptPictures.begin());
}

void MinimizeGenieAnimator::logSkip(const QString& reason, const CapturedWindow& window) const {
    DebugLogger::log(QStringLiteral("[MinimizeGenie] skipped"),
                     reason + QStringLiteral(" wid=") + QString::number(window.id) + QStringLiteral(" title=") +
                         window.title.value_or(QStringLiteral("-")));
}

// Gives the display's cover, made on first use. An existing one gets the current frame on each
// call, since the display may have moved or changed size between scenes.
MinimizeGenieOverlayWindow& MinimizeGenieAnimator::overlayFor(const platform::DisplayInfo& screen) {
    const QRectF frame = topLeftFrame(screen);
    auto it = m_overlays.find(screen.displayID);
    if (it != m_overlays.end()) {
        it->second->updateFrame(frame);
        return *it->second;
    }
    DockWindowOf dockWindow = m_dockWindow;
    const quint32 id = screen.displayID;
    auto overlay = std::make_unique<MinimizeGenieOverlayWindow>(
        m_platform, id, m_platform.frameClock(screen.name), frame,
        [dockWindow, id] { return dockWindow ? dockWindow(id) : std::nullopt; });
    return *m_overlays.emplace(id, std::move(overlay)).first->second;
}

QRectF MinimizeGenieAnimator::topLeftFrame(const platform::DisplayInfo& screen) const {
    return ScreenCoordinates::flip(screen.frame, ScreenCoordinates::primaryScreenHeight(m_platform.displays()));
}

double MinimizeGenieAnimator::now() const {
    return m_platform.clock().monotonicSeconds();
}

// Runs the work later if the animator still exists by then. The token is held weakly, because a
// strong copy in the closure would itself keep it from expiring.
void MinimizeGenieAnimator::after(double seconds, std::function<void()> work) {
    std::weak_ptr<bool> alive = m_alive;
    m_platform.scheduler().scheduleAfter(std::chrono::nanoseconds(std::int64_t(seconds * 1e9)), [alive, work] {
        if (!alive.expired()) work();
    });
}

// Runs work on the queue and hands the result to done on the animator's thread. The value is
// computed while the closure is built, so still on the queue, and mutable lets it be moved into
// done.
template <class T>
void MinimizeGenieAnimator::offMain(platform::SerialQueue& queue, std::function<T()> work,
                                    std::function<void(T)> done) {
    // The queue finishes its work before the animator goes, and Qt drops what was posted to it after that.
    queue.async([this, work, done] {
        QMetaObject::invokeMethod(
            this, [done, value = work()]() mutable { done(std::move(value)); }, Qt::QueuedConnection);
    });
}

} // namespace quayline
