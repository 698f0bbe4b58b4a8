/*
 * Decides for each display whether the dock has to step aside for a full-screen space, a covering
 * window or show desktop, and tracks whether Mission Control is up. The work meets in refresh(),
 * which sweeps the windows, settles the Mission Control state, computes the reasons, signals
 * differences, renews the polling and passes the samples to the intellihide monitor. Window,
 * application and space events lead there, as do short bursts, a slower watch and late answers of
 * the probe. Pending work is held in optional tokens, where a set token means that a run is still
 * due.
 */
#include "dock/windows/DockPresenceMonitor.h"

#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "dock/windows/DockIntellihideMonitor.h"
#include "dock/windows/NativeDockMissionControlHider.h"
#include "paneforge/ExposeStateSignal.h"
#include "paneforge/WindowOverlaySpace.h"
#include "paneforge/windowserver/ManagedDisplay.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "paneforge/windowserver/WindowSpaceError.h"
#include "paneforge/windowserver/WindowSpaces.h"
#include "platform/Platform.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <chrono>

namespace quayline {

namespace {

// The first tick runs at once, so 25 ticks have 24 gaps of 0.06 s and a burst lasts about 1.44 s.
constexpr int burstTicks = 25;
constexpr double burstInterval = 0.06;
constexpr double engagedWatchDelay = 0.1;
constexpr double watchDelay = 0.5;
constexpr double activeRecomputeDelay = 0.08;
constexpr double recomputeDelay = 0.25;
constexpr double spaceSettleDelay = 0.7;
constexpr int unansweredLimit = 9;
constexpr double coveringAlpha = 0.9;
constexpr double fullscreenShare = 0.85;

QString frameText(const QRectF& rect) {
    return QStringLiteral("(%1, %2, %3, %4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

bool hasShowDesktop(const DockPresenceMonitor::Reasons& reasons) {
    for (DockPresenceMonitor::Reason reason : reasons)
        if (reason == DockPresenceMonitor::Reason::showDesktop) return true;
    return false;
}

} // namespace

DockPresenceMonitor::DockPresenceMonitor(platform::Platform& platform, DockIntellihideMonitor& intellihide,
                                         paneforge::WindowOverlaySpace* overlaySpace,
                                         NativeDockExposeProbe& exposeProbe,
                                         NativeDockMissionControlHider* nativeFendrel)
    : m_platform(platform)
    , m_intellihide(intellihide)
    , m_overlaySpace(overlaySpace)
    , m_exposeProbe(exposeProbe)
    , m_nativeFendrel(nativeFendrel)
    , m_exposeSignal(std::make_unique<paneforge::ExposeStateSignal>(platform)) {
    // The callbacks hold only a weak reference to m_alive and do nothing once it has expired.
    std::weak_ptr<bool> alive = m_alive;
    m_intellihide.setOnStateInvalidated([this, alive] {
        if (!alive.lock()) return;
        // The order matters: when monitoring is no longer needed, this call cancels the pending
        // recompute, and the one scheduled after it still brings the state up to date.
        updateSubscriptions();
        scheduleRecompute();
    });
    if (m_nativeFendrel)
        m_nativeFendrel->setOnSessionMayBegin([this, alive] {
            if (alive.lock()) startExposeBurst();
        });
    connect(m_exposeSignal.get(), &paneforge::ExposeStateSignal::events, this,
            [this](paneforge::ExposeEvent) { startExposeBurst(); });
    m_exposeSignal->start();
    // The desktop's own show-desktop mode changes rarely and says at once what to show.
    platform::WindowServer& windows = m_platform.windowServer();
    // The signal reports changes only, so the mode already in force has to be read once here.
    m_desktopShowing = windows.isShowingDesktop();
    connect(&windows, &platform::WindowServer::showingDesktopChanged, this, [this](bool showing) {
        m_desktopShowing = showing;
        refresh();
    });
}

DockPresenceMonitor::~DockPresenceMonitor() {
    // The intellihide monitor and the hider are not owned here and may live on, so their callbacks
    // into this object are emptied first.
    m_intellihide.setOnStateInvalidated({});
    if (m_nativeFendrel) m_nativeFendrel->setOnSessionMayBegin({});
    for (auto* work : {&m_exposeBurstWork, &m_exposeWatchWork, &m_recomputeWork, &m_settleWork})
        cancel(*work);
}

QString DockPresenceMonitor::reasonName(std::optional<Reason> reason) {
    if (!reason) return QStringLiteral("none");
    switch (*reason) {
    case Reason::fullscreenSpace:
        return QStringLiteral("fullscreenSpace");
    case Reason::coveringWindow:
        return QStringLiteral("coveringWindow");
    case Reason::showDesktop:
        return QStringLiteral("showDesktop");
    }
    return QStringLiteral("none");
}

void DockPresenceMonitor::cancel(std::optional<platform::Scheduler::Token>& work) {
    if (work) m_platform.scheduler().cancel(*work);
    // The token must be emptied too: scheduleRecompute and updateExposeWatch take a set token for
    // work that is still due.
    work.reset();
}

// Turns seconds into nanoseconds, 0.25 becoming 250,000,000, and guards the work with the alive
// check. The returned token is not cleared when the work runs; the work itself has to reset or
// replace it.
platform::Scheduler::Token DockPresenceMonitor::schedule(double seconds, std::function<void()> work) {
    std::weak_ptr<bool> alive = m_alive;
    const auto delay = std::chrono::nanoseconds(qint64(seconds * 1e9));
    return m_platform.scheduler().scheduleAfter(delay, [alive, work = std::move(work)] {
        if (alive.lock()) work();
    });
}

bool DockPresenceMonitor::intellihideActive() const {
    return m_intellihide.isActive();
}

bool DockPresenceMonitor::needsMonitoring() const {
    // A standing show-desktop reason counts on its own, because the desktop can enter that mode
    // without requestShowDesktop having been called.
    return m_enabled || intellihideActive() || m_showDesktopRequested || hasShowDesktop(m_fullscreenReasons);
}

// A: the on-screen windows of other applications, and whether the system Dock shows its display-sized
// window (Mission Control).
DockPresenceMonitor::PresenceSweep DockPresenceMonitor::sweepWindows() const {
    PresenceSweep sweep;
    const pid_t ownPid = pid_t(QCoreApplication::applicationPid());
    // Zero stands for no system Dock, which is why ownership below is tested together with dockPid
    // != 0.
    const pid_t dockPid = m_platform.systemDock().isAvailable() ? m_platform.systemDock().processIdentifier() : 0;
    QList<QRectF> screenBounds;
    const platform::Displays& displays = m_platform.displays();
    for (const platform::DisplayInfo& screen : displays.displays())
        screenBounds.append(ScreenIdentity::displayBounds(displays, screen));

    for (const platform::WindowInfo& window : m_platform.windowServer().windows()) {
        if (!window.isOnScreen || window.isDesktopElement) continue;
        // Taken before the ownership and level filters, so logPresence, which reads this list, has
        // to filter again.
        sweep.windowInfos.append(window);
        const QRectF& frame = window.frame;
        const bool ownedByDock = dockPid != 0 && window.ownerPid == dockPid;
        // A full-screen window is one whatever else it is: some window managers keep every one of them above.
        const bool applicationWindow = window.level == platform::WindowLevel::normal ||
                                       (window.isFullScreen && window.level != platform::WindowLevel::dock);
        if (applicationWindow) {
            // The dock's own windows and those of the system Dock must not count as covering a
            // display or overlapping the dock.
            if (window.ownerPid == ownPid || ownedByDock) continue;
            sweep.windows.append(WindowSample{frame, window.alpha, window.isMaximized});
            if (window.isFullScreen) sweep.fullScreenWindows.append(frame);
            if (frame.width() > 0 && frame.height() > 0) {
                // A window counts as swept aside when less than half of its area lies on the
                // displays together. A 1000 by 800 window with a strip 40 wide left on screen
                // shows 32,000 of 800,000, well below the 400,000 limit. Summing over the displays
                // keeps a window that straddles two of them from being counted.
                double onScreen = 0;
                for (const QRectF& bounds : screenBounds) {
                    const QRectF part = frame.intersected(bounds);
                    if (!part.isEmpty()) onScreen += part.width() * part.height();
                }
                if (onScreen < frame.width() * frame.height() / 2) ++sweep.sweptCount;
            }
        } else if (window.level == platform::WindowLevel::dock && ownedByDock) {
            // Only an exact match with a display's size counts, so the system Dock's smaller
            // windows do not suggest Mission Control.
            for (const QRectF& bounds : screenBounds)
                if (frame.width() == bounds.width() && frame.height() == bounds.height()) sweep.dockWindowShown = true;
        }
    }
    // An empty desktop does not count as swept: without windows there is nothing that show desktop
    // could have moved away.
    sweep.allSwept = !sweep.windows.isEmpty() && sweep.sweptCount == sweep.windows.size();
    return sweep;
}

std::optional<QRectF> DockPresenceMonitor::belowMenuBarArea(const platform::DisplayInfo& screen,
                                                            const QRectF& bounds) const {
    // Without this area coverOf can report only windows that fill the whole display. It is offered
    // only when the setting for maximized windows is on and overlap avoidance is off.
    if (!SettingsStore::read(SettingsKeys::hideInFullscreenMaximizedWindows()) ||
        SettingsStore::read(SettingsKeys::avoidDockOverlap()))
        return std::nullopt;
    // The screen frames have a bottom-left origin, so the menu bar is the gap between their upper
    // edges; bounds has a top-left origin, so the gap is added to y. With a frame top of 1080 and
    // a visible top of 1055 the inset is 25, and a display 1080 high leaves an area 1055 high. The
    // lower limit of 0 keeps the area from growing beyond the display.
    const qreal inset = std::max<qreal>(
        (screen.frame.y() + screen.frame.height()) - (screen.visibleFrame.y() + screen.visibleFrame.height()), 0);
    return QRectF(bounds.x(), bounds.y() + inset, bounds.width(), bounds.height() - inset);
}

DockPresenceMonitor::Cover DockPresenceMonitor::coverOf(const WindowSample& window, const platform::DisplayInfo& screen,
                                                        const QRectF& bounds,
                                                        const std::optional<QRectF>& below) const {
    // Where the desktop keeps full-screen and maximized states, those say it and the frame does not: any window may
    // be as large as its display there. A full-screen window is a full-screen space of its display (isFullscreenSpace);
    // a maximized one fills the display below its menu bar.
    if (window.maximized) {
        // A known state settles the matter here: a window reported as not maximized covers
        // nothing, whatever its size, and a maximized one covers only the display that holds it.
        if (!*window.maximized || !below) return Cover::none;
        const platform::Displays& displays = m_platform.displays();
        const auto holder = ScreenIdentity::screenForCGRect(displays, displays.displays(), window.frame);
        return holder && *holder == screen ? Cover::belowMenuBar : Cover::none;
    }
    // One unit of slack on each side lets a slightly smaller window match: (1, 1, 1918, 1078)
    // grows to (0, 0, 1920, 1080) and contains a display of that size. The full display is tested
    // first, because a window that fills it also contains the area below the menu bar.
    const QRectF grown = window.frame.adjusted(-1, -1, 1, 1);
    if (grown.contains(bounds)) return Cover::fullDisplay;
    if (below && grown.contains(*below)) return Cover::belowMenuBar;
    return Cover::none;
}

bool DockPresenceMonitor::isFullscreenSpace(const platform::DisplayInfo& screen,
                                            const QList<paneforge::ManagedDisplay>& managed,
                                            const PresenceSweep& sweep) const {
    const platform::Displays& displays = m_platform.displays();
    for (const paneforge::ManagedDisplay& display : managed) {
        const std::optional<platform::DisplayInfo> mapped =
            paneforge::ScreenCoordinates::screen(displays, display.displayIdentifier);
        // Only the first entry that maps to this display is looked at. If its current space is not
        // of type 4, the search ends and the windows' own full-screen states decide.
        if (!mapped || mapped->displayID != screen.displayID) continue;
        bool found = false;
        for (const paneforge::ManagedSpace& space : display.spaces)
            if (space.id == display.currentSpaceID) {
                found = space.type == 4;
                break;
            }
        if (found) return true;
        break;
    }
    // Where full screen is a state of the window rather than a space of its own, the display that holds
    // most of such a window counts as showing a full-screen space.
    const QList<platform::DisplayInfo> screens = displays.displays();
    for (const QRectF& frame : sweep.fullScreenWindows)
        if (const auto holder = ScreenIdentity::screenForCGRect(displays, screens, frame); holder && *holder == screen)
            return true;
    return false;
}

// B: at most one reason per display, full-screen space before covering window before show desktop.
DockPresenceMonitor::Reasons DockPresenceMonitor::computeReasons(const PresenceSweep& sweep,
                                                                 const QList<paneforge::ManagedDisplay>& managed,
                                                                 bool checkSpaces, bool showDesktop) const {
    // Stays empty when spaces are not checked, so show desktop is then the only reason that can be
    // given. Windows with an alpha below 0.9 let the display show through and do not cover it.
    QList<WindowSample> candidates;
    if (checkSpaces)
        for (const WindowSample& sample : sweep.windows)
            if (sample.alpha >= coveringAlpha) candidates.append(sample);
    Reasons reasons;
    const platform::Displays& displays = m_platform.displays();
    for (const platform::DisplayInfo& screen : displays.displays()) {
        const QString key = ScreenIdentity::stableIdentifier(displays, screen);
        if (checkSpaces) {
            if (isFullscreenSpace(screen, managed, sweep)) {
                reasons.insert(key, Reason::fullscreenSpace);
                continue;
            }
            const QRectF bounds = ScreenIdentity::displayBounds(displays, screen);
            // A display with empty bounds skips the covering test, since an empty rectangle is no
            // basis for it, but can still get the show-desktop reason.
            if (!bounds.isEmpty()) {
                const std::optional<QRectF> below = belowMenuBarArea(screen, bounds);
                const bool covered = std::any_of(candidates.cbegin(), candidates.cend(), [&](const WindowSample& c) {
                    return coverOf(c, screen, bounds, below) != Cover::none;
                });
                if (covered) {
                    reasons.insert(key, Reason::coveringWindow);
                    continue;
                }
            }
        }
        // Reached only when neither stronger reason applied, which keeps it to one reason per
        // display.
        if (showDesktop) reasons.insert(key, Reason::showDesktop);
    }
    return reasons;
}

// C.
void DockPresenceMonitor::refresh() {
    ++m_refreshCount;
    const PresenceSweep sweep = sweepWindows();
    m_lastDockWindowShown = sweep.dockWindowShown;
    // Settled before the reasons, because spaces and covering windows are not checked while
    // Mission Control is active. Passing no reading may start a probe, whose answer arrives
    // through handleProbeReading and refreshes again if it changes the state.
    setMissionControlActive(handleNativeDockReading(sweep.dockWindowShown, std::nullopt));

    const bool checkSpaces = m_enabled && !m_missionControlActive;
    QList<paneforge::ManagedDisplay> managed;
    if (checkSpaces) {
        try {
            managed = paneforge::WindowSpaces::managedDisplays(m_platform);
        } catch (const paneforge::WindowSpaceError&) {
            // Without the list of spaces, full screen is judged from the windows' own states
            // alone.
            managed.clear();
        }
    }
    // Swept windows alone are not enough, as they could have been moved aside by hand: a request
    // or an already standing show-desktop reason is needed too. The standing reason keeps the
    // state alive from one refresh to the next until a window comes back. The desktop's own mode
    // counts without looking at the windows.
    const bool showDesktop =
        (sweep.allSwept && (m_showDesktopRequested || hasShowDesktop(m_fullscreenReasons))) || m_desktopShowing;
    Reasons reasons = computeReasons(sweep, managed, checkSpaces, showDesktop);

    // A space change passes through moments where nothing covers the display; keep the dock aside.
    if (m_inSpaceTransition && !m_missionControlActive)
        for (auto it = m_fullscreenReasons.cbegin(); it != m_fullscreenReasons.cend(); ++it)
            if (it.value() == Reason::coveringWindow && !reasons.contains(it.key()))
                reasons.insert(it.key(), Reason::coveringWindow);

    if (reasons != m_fullscreenReasons) {
        // Must come before the assignment, because the log compares the new reasons with the
        // stored ones.
        logPresence(reasons, sweep, managed);
        m_fullscreenReasons = reasons;
        Q_EMIT fullscreenReasonsChanged();
    }
    const QList<QString> keys = reasons.keys();
    const QSet<QString> displays(keys.cbegin(), keys.cend());
    // The set of displays has its own signal: a display that goes from coveringWindow to
    // fullscreenSpace changes its reason but stays in the set.
    if (displays != m_fullscreenDisplays) {
        m_fullscreenDisplays = displays;
        Q_EMIT fullscreenDisplaysChanged();
    }
    // Reads the reasons just stored, so it cannot run earlier.
    updateExposeWatch();
    m_intellihide.updateWindows(sweep.windows);
}

void DockPresenceMonitor::requestShowDesktop() {
    // Set before the burst, whose first tick refreshes at once and reads the flag. If the windows
    // are not swept aside by the end of the burst, updateExposeWatch drops the request.
    m_showDesktopRequested = true;
    cancel(m_exposeBurstWork);
    startExposeBurst();
}

// D.
bool DockPresenceMonitor::handleNativeDockReading(bool dockShown,
                                                  std::optional<NativeDockExposeProbe::Reading> reading) {
    using Reading = NativeDockExposeProbe::Reading;
    // Tells whether Mission Control counts as active. refresh() calls this without a reading,
    // which starts a probe where one is needed and keeps the present state meanwhile;
    // handleProbeReading calls it again with the answer. Outside a burst, with no Dock window
    // shown and no session, the answer is no and the probe is not asked.
    if (!m_exposeBurstActive && !m_missionControlActive && !dockShown) return false;
    std::weak_ptr<bool> alive = m_alive;
    const auto askProbe = [this, alive](bool dockSettled) {
        // Set before the call, so that handleProbeReading can clear it even if the answer comes
        // back at once. While it is set, further refreshes do not start a second probe.
        m_exposeReadInFlight = true;
        m_exposeProbe.read(dockSettled, [this, alive](Reading result) {
            if (alive.lock()) handleProbeReading(result);
        });
    };
    if (m_nativeFendrel && m_nativeFendrel->isEnabled()) {
        const QProcess* helper = m_nativeFendrel->helper();
        // With a helper process up or starting, the probe decides even when the Dock's window is
        // not shown.
        if (helper && helper->state() != QProcess::NotRunning) {
            if (!reading) {
                if (!m_exposeReadInFlight) askProbe(!dockShown);
                return m_missionControlActive;
            }
            if (*reading == Reading::unknown) {
                if (m_nativeFendrel->isEngaged()) {
                    // While the hider is engaged, unknown readings in a row are counted: the first
                    // nine keep the session as it is, and the tenth exceeds the limit of 9 and
                    // ends it. A definite reading, or an unknown one while not engaged, starts the
                    // count again from zero.
                    m_nativeFendrel->setUnansweredReadings(m_nativeFendrel->unansweredReadings() + 1);
                    if (m_nativeFendrel->unansweredReadings() > unansweredLimit) return false;
                } else {
                    m_nativeFendrel->setUnansweredReadings(0);
                }
                return dockShown || m_missionControlActive;
            }
            m_nativeFendrel->setUnansweredReadings(0);
            return *reading == Reading::active;
        }
        // The helper is only being started here, so this reading is judged by the rules below,
        // which rest on the Dock's window.
        m_nativeFendrel->startHelper();
    }
    if (!dockShown) return false;
    // Once the probe has confirmed a session, the Dock's window alone carries it and the probe is
    // left in peace until the session ends.
    if (m_missionControlActive && m_exposeConfirmed) return true;
    if (!reading) {
        if (!m_exposeReadInFlight) askProbe(false);
        return m_missionControlActive;
    }
    switch (*reading) {
    case Reading::active:
        m_exposeConfirmed = true;
        return true;
    case Reading::inactive:
        return false;
    case Reading::unknown:
        // The shown window is taken as evidence enough, but the session stays unconfirmed, so the
        // next refresh asks the probe again.
        return true;
    }
    return m_missionControlActive;
}

void DockPresenceMonitor::handleProbeReading(NativeDockExposeProbe::Reading reading) {
    m_exposeReadInFlight = false;
    // Uses the Dock window state of the last sweep, as the answer may come some time after the
    // refresh that asked for it.
    const bool active = handleNativeDockReading(m_lastDockWindowShown, reading);
    if (active == m_missionControlActive) return;
    setMissionControlActive(active);
    // The reasons depend on the Mission Control state, so they are computed again under the new
    // one.
    refresh();
}

void DockPresenceMonitor::setMissionControlActive(bool active) {
    if (active == m_missionControlActive) return;
    // Stored before the signal, so that receivers asking for the state already get the new value.
    m_missionControlActive = active;
    Q_EMIT missionControlActiveChanged();
    // Makes the next session earn its own confirmation. A confirmation set just before a session
    // starts survives, because only the end of a session clears it.
    if (!active) m_exposeConfirmed = false;
    if (m_nativeFendrel) m_nativeFendrel->sessionBegan(active);
    if (m_overlaySpace) m_overlaySpace->setHeld(active);
}

// E.
void DockPresenceMonitor::startExposeBurst() {
    // A burst still running is replaced rather than joined by a second chain of ticks, and the
    // count starts again from the full number.
    cancel(m_exposeBurstWork);
    m_exposeBurstActive = true;
    exposeBurstTick(burstTicks);
}

void DockPresenceMonitor::exposeBurstTick(int remaining) {
    --remaining;
    refresh();
    if (remaining < 1) {
        m_exposeBurstWork.reset();
        m_exposeBurstActive = false;
        // This extra refresh runs with the burst marked as over, so that an unfulfilled
        // show-desktop request is dropped and the Mission Control check can take its idle path.
        refresh();
        return;
    }
    m_exposeBurstWork = schedule(burstInterval, [this, remaining] { exposeBurstTick(remaining); });
}

// F.
void DockPresenceMonitor::updateExposeWatch() {
    const bool showDesktop = hasShowDesktop(m_fullscreenReasons);
    // During a burst the windows may still be on their way out, so the request is kept until the
    // burst has ended.
    if (!showDesktop && !m_exposeBurstActive) m_showDesktopRequested = false;
    // The desktop's show-desktop mode tells of its own end: no polling for it.
    const bool polledShowDesktop = showDesktop && !m_desktopShowing;
    if (!polledShowDesktop && !m_missionControlActive) {
        cancel(m_exposeWatchWork);
        return;
    }
    // Refreshes from other sources leave a pending poll as it is. The poll empties its token
    // before refreshing, so that the refresh can come back here and arm the next one: after 0.1 s
    // while the hider is engaged, otherwise after 0.5 s.
    if (m_exposeWatchWork) return;
    const bool engaged = m_nativeFendrel && m_nativeFendrel->isEngaged();
    m_exposeWatchWork = schedule(engaged ? engagedWatchDelay : watchDelay, [this] {
        m_exposeWatchWork.reset();
        refresh();
    });
}

// G.
void DockPresenceMonitor::updateSubscriptions() {
    if (needsMonitoring())
        startSubscriptions();
    else
        stopSubscriptions();
}

void DockPresenceMonitor::startSubscriptions() {
    // A second round of connections would run each handler twice per event.
    if (m_subscribed) return;
    m_subscribed = true;
    platform::Workspace& workspace = m_platform.workspace();
    const auto onApplication = [this](const platform::RunningApp&) {
        // Application changes matter to the overlap test only; the reasons follow the window and
        // space events.
        if (intellihideActive()) scheduleRecompute();
    };
    m_subscriptions.push_back(connect(&workspace, &platform::Workspace::applicationTerminated, this, onApplication));
    m_subscriptions.push_back(connect(&workspace, &platform::Workspace::applicationActivated, this, onApplication));
    m_subscriptions.push_back(connect(&workspace, &platform::Workspace::applicationDeactivated, this, onApplication));
    m_subscriptions.push_back(
        connect(&workspace, &platform::Workspace::activeSpaceChanged, this, [this] { beginSpaceSettle(); }));
    platform::WindowServer& windows = m_platform.windowServer();
    m_subscriptions.push_back(
        connect(&windows, &platform::WindowServer::windowCreated, this,
                [this](const platform::WindowInfo& window) { handleWindowEvent(&window, false); }));
    m_subscriptions.push_back(connect(&windows, &platform::WindowServer::windowChanged, this,
                                      [this](const platform::WindowInfo& window, platform::WindowChanges changes) {
                                          // A new title moves nothing.
                                          if (changes == platform::WindowChanges(platform::WindowChange::title)) return;
                                          handleWindowEvent(&window, false);
                                      }));
    m_subscriptions.push_back(connect(&windows, &platform::WindowServer::windowDestroyed, this,
                                      [this] { handleWindowEvent(nullptr, true); }));
}

void DockPresenceMonitor::stopSubscriptions() {
    for (const QMetaObject::Connection& connection : m_subscriptions)
        disconnect(connection);
    m_subscriptions.clear();
    m_subscribed = false;
    cancel(m_recomputeWork);
    cancel(m_settleWork);
    // Cleared by hand, because the settle work that would have done it was just cancelled;
    // otherwise covering reasons would be held on to indefinitely. A running burst or watch is not
    // touched here.
    m_inSpaceTransition = false;
}

void DockPresenceMonitor::handleWindowEvent(const platform::WindowInfo* window, bool disappeared) {
    // While the dock is already aside somewhere, or the overlap is tracked, even a small or
    // vanishing window can change the result. Otherwise only a window large enough to cover a
    // display is worth a sweep.
    if (intellihideActive() || !m_fullscreenDisplays.isEmpty()) {
        scheduleRecompute();
        return;
    }
    if (!disappeared && window && windowLooksFullscreen(window->frame)) scheduleRecompute();
}

bool DockPresenceMonitor::windowLooksFullscreen(const QRectF& frame) const {
    const platform::Displays& displays = m_platform.displays();
    for (const platform::DisplayInfo& screen : displays.displays()) {
        const QRectF bounds = ScreenIdentity::displayBounds(displays, screen);
        if (bounds.isEmpty()) continue;
        const QRectF part = frame.intersected(bounds);
        // A rough filter that only decides whether to sweep; coverOf makes the exact test. On a
        // 1920 by 1080 display the limit is 1,762,560 of 2,073,600: a window of 1920 by 1055
        // passes with 2,025,600, while one filling half the display does not.
        if (!part.isEmpty() && part.width() * part.height() >= fullscreenShare * bounds.width() * bounds.height())
            return true;
    }
    return false;
}

void DockPresenceMonitor::scheduleRecompute() {
    const bool active = intellihideActive();
    // With intellihide active the pending run is kept, so a steady stream of events, such as a
    // window being dragged, still refreshes about every 0.08 s. Otherwise each event restarts the
    // 0.25 s delay, and the refresh waits until the events pause.
    if (active && m_recomputeWork) return;
    cancel(m_recomputeWork);
    m_recomputeWork = schedule(active ? activeRecomputeDelay : recomputeDelay, [this] {
        m_recomputeWork.reset();
        refresh();
    });
}

void DockPresenceMonitor::beginSpaceSettle() {
    // Set before the refresh, so that this first sweep already keeps the covering reasons of the
    // space being left. Another space change within 0.7 s restarts the wait, and the refresh at
    // its end drops the reasons that no longer hold.
    m_inSpaceTransition = true;
    refresh();
    cancel(m_settleWork);
    m_settleWork = schedule(spaceSettleDelay, [this] {
        m_settleWork.reset();
        m_inSpaceTransition = false;
        refresh();
    });
}

// H.
void DockPresenceMonitor::logPresence(const Reasons& newReasons, const PresenceSweep& sweep,
                                      const QList<paneforge::ManagedDisplay>& managed) const {
    if (!DebugLogger::isEnabled()) return;
    const bool includeMaximized = SettingsStore::read(SettingsKeys::hideInFullscreenMaximizedWindows());
    const bool avoidOverlap = SettingsStore::read(SettingsKeys::avoidDockOverlap());
    const QString header =
        QStringLiteral("hideInFullscreen=") + DebugLogger::flag(m_enabled) + QStringLiteral(" includeMaximized=") +
        DebugLogger::flag(includeMaximized) + QStringLiteral(" avoidOverlap=") + DebugLogger::flag(avoidOverlap) +
        QStringLiteral(" missionControl=") + DebugLogger::flag(m_missionControlActive) + QStringLiteral(" windows=") +
        QString::number(sweep.windows.size()) + QStringLiteral(" swept=") + QString::number(sweep.sweptCount);
    const platform::Displays& displays = m_platform.displays();
    const pid_t ownPid = pid_t(QCoreApplication::applicationPid());
    const pid_t dockPid = m_platform.systemDock().isAvailable() ? m_platform.systemDock().processIdentifier() : 0;
    for (const platform::DisplayInfo& screen : displays.displays()) {
        const QString key = ScreenIdentity::stableIdentifier(displays, screen);
        const std::optional<Reason> before =
            m_fullscreenReasons.contains(key) ? std::optional(m_fullscreenReasons.value(key)) : std::nullopt;
        const std::optional<Reason> after =
            newReasons.contains(key) ? std::optional(newReasons.value(key)) : std::nullopt;
        // The log has one line for each display whose reason changed; the others are passed over.
        if (before == after) continue;
        QString details = ScreenIdentity::debugSummary(displays, screen) + QStringLiteral(" stableID=") + key +
                          QLatin1Char(' ') + header;
        if (after == Reason::fullscreenSpace) {
            // Stays unresolved when no managed display maps to this screen, for instance when the
            // reason came from a window's full-screen state and the list of spaces is empty.
            QString space = QStringLiteral("space=unresolved");
            for (const paneforge::ManagedDisplay& display : managed) {
                const auto mapped = paneforge::ScreenCoordinates::screen(displays, display.displayIdentifier);
                if (!mapped || mapped->displayID != screen.displayID) continue;
                QString type = QStringLiteral("?");
                for (const paneforge::ManagedSpace& candidate : display.spaces)
                    if (candidate.id == display.currentSpaceID) type = QString::number(candidate.type);
                space = QStringLiteral("space=") + QString::number(display.currentSpaceID) + QStringLiteral(" type=") +
                        type + QStringLiteral(" managedDisplay=") + display.displayIdentifier;
                break;
            }
            details += QLatin1Char(' ') + space;
        } else if (after == Reason::coveringWindow) {
            const QRectF bounds = ScreenIdentity::displayBounds(displays, screen);
            QString covering;
            if (bounds.isEmpty()) {
                covering = QStringLiteral("display=unresolved");
            } else {
                const qreal inset = std::max<qreal>((screen.frame.y() + screen.frame.height()) -
                                                        (screen.visibleFrame.y() + screen.visibleFrame.height()),
                                                    0);
                const std::optional<QRectF> below = belowMenuBarArea(screen, bounds);
                QStringList texts;
                for (const platform::WindowInfo& window : sweep.windowInfos) {
                    if (window.level != platform::WindowLevel::normal || window.ownerPid == ownPid ||
                        (dockPid != 0 && window.ownerPid == dockPid) || window.alpha < coveringAlpha)
                        continue;
                    // Runs the same test as computeReasons, so the log names the kind of match as
                    // well as the window.
                    const Cover cover =
                        coverOf(WindowSample{window.frame, window.alpha, window.isMaximized}, screen, bounds, below);
                    if (cover == Cover::none) continue;
                    const bool full = cover == Cover::fullDisplay;
                    const auto owner = m_platform.workspace().runningApplication(window.ownerPid);
                    // An unknown or nameless application is shown as a question mark, and titles
                    // are cut to 60 characters to keep the line readable.
                    texts.append((owner && !owner->name.isEmpty() ? owner->name : QStringLiteral("?")) +
                                 QStringLiteral(" pid=") + QString::number(window.ownerPid) + QStringLiteral(" wid=") +
                                 QString::number(window.id) + QStringLiteral(" title=\"") +
                                 window.title.value_or(QString()).left(60) + QStringLiteral("\" bounds=") +
                                 frameText(window.frame) + QStringLiteral(" alpha=") + QString::number(window.alpha) +
                                 QStringLiteral(" match=") +
                                 (full ? QStringLiteral("fullDisplay") : QStringLiteral("belowMenuBar")));
                }
                covering = QStringLiteral("menuBarInset=") + QString::number(inset) +
                           (texts.isEmpty() ? QStringLiteral(" coveringWindows=none")
                                            : QStringLiteral(" coveringWindows=[") + texts.join(QStringLiteral("; ")) +
                                                  QLatin1Char(']'));
            }
            details += QLatin1Char(' ') + covering;
        }
        DebugLogger::log(QStringLiteral("[FullscreenPresence] ") + reasonName(before) + QStringLiteral(" → ") +
                             reasonName(after),
                         details);
    }
}

} // namespace quayline
