/*
 * Creates one window-server layer, puts windows into it and moves it between level 0 and an
 * elevated level. Holds, focus requests, drags and covering pop-up menus each change a piece of
 * state and then call refreshLevel(), which alone derives the target and hands it to setLevel().
 * Two delayed tasks carry the timing: one ends the raised period after a hold or focus request,
 * the other follows the mouse button during a possible drag. Resting elevated depends on a global
 * mouse monitor; without one the layer is raised only by holds and focus requests.
 */
#include "paneforge/WindowOverlaySpace.h"

#include "paneforge/Logger.h"
#include "paneforge/windowserver/WindowServerQueries.h"
#include "paneforge/windowserver/WindowSpaceError.h"
#include "paneforge/windowserver/WindowSpaces.h"
#include "platform/Platform.h"

#include <QStringList>

#include <unistd.h>

namespace paneforge {

namespace {

constexpr double releaseCommitDelay = 1.0;
// Counted from the space change, in place of whatever is left of the longer wait.
constexpr double spaceChangeCommitDelay = 0.25;
constexpr double dragPollInterval = 0.06;
constexpr double dragSettleDelay = 0.25;

// Turns fractional seconds into the scheduler's unit: 0.25 becomes 250,000,000 ns.
std::chrono::nanoseconds seconds(double value) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(value));
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Mouse-up types give false, because only a new press may move the drag baseline.
bool isMouseDown(int eventType) {
    return eventType == 1 || eventType == 3 || eventType == 25;
}

} // namespace

WindowOverlaySpace::WindowOverlaySpace(platform::Platform& platform, int32_t elevatedLevel, PointerSource pointer,
                                       QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_pointer(std::move(pointer)) {
    platform::OverlayLayer& layers = platform.overlayLayer();
    // An id of 0 means no layer, whether the service is unavailable or the creation failed.
    const uint64_t space = layers.isAvailable() ? layers.createLayer() : 0;
    if (space == 0) throw WindowSpaceError::operationUnavailable(QStringLiteral("SLSSpaceCreate"));
    m_elevatedLevel = std::max(elevatedLevel, 0);
    // Brings the layer to the 0 that m_currentLevel starts with. setLevel() skips a level it takes
    // to be set already, so the two must agree from the start.
    layers.setLevel(space, 0);
    m_id = space;
}

WindowOverlaySpace::~WindowOverlaySpace() {
    cancelDragCheck();
    cancelReleaseCommit();
    if (m_monitoring && m_pointer.removeMonitor) m_pointer.removeMonitor();
}

void WindowOverlaySpace::add(QWindow* window) {
    if (!window) return;
    const WId number = window->winId();
    // Window numbers are passed on as 32 bits; a larger winId() would be cut down to a different
    // number.
    if (number > WId(UINT32_MAX)) return;
    m_platform.overlayLayer().addWindows(m_id, {uint32_t(number)});
    // Listed once for the overlap test in isCoveringWindow(), although a repeated add() sends the
    // window to the layer again.
    if (!m_members.contains(window)) m_members.append(window);
}

void WindowOverlaySpace::refreshLevel() {
    // When resting elevated, a drag or a covering menu wins even over a hold. Otherwise a pending
    // release task counts like a hold, so m_commitRelease is state as well as a timer handle.
    int32_t target = 0;
    if (m_elevatedAtRest)
        target = (m_dragInFlight || !m_coveringWindows.isEmpty()) ? 0 : m_elevatedLevel;
    else
        target = (m_held || m_commitRelease) ? m_elevatedLevel : 0;
    setLevel(target);
}

void WindowOverlaySpace::setLevel(int32_t level) {
    if (level == m_currentLevel) return;
    QStringList covering;
    for (const uint32_t window : m_coveringWindows.keys())
        covering.append(QString::number(window));
    Logger::debug(QStringLiteral("Overlay Space level %1 -> %2").arg(m_currentLevel).arg(level),
                  QStringLiteral("held=") + boolText(m_held) + QStringLiteral(", awaitingCommit=") +
                      boolText(m_commitRelease.has_value()) + QStringLiteral(", elevatedAtRest=") +
                      boolText(m_elevatedAtRest) + QStringLiteral(", drag=") + boolText(m_dragInFlight) +
                      QStringLiteral(", covering=[") + covering.join(u',') + u']');
    m_currentLevel = level;
    m_platform.overlayLayer().setLevel(m_id, level);
}

void WindowOverlaySpace::cancelReleaseCommit() {
    if (m_commitRelease) m_platform.scheduler().cancel(*m_commitRelease);
    m_commitRelease.reset();
}

void WindowOverlaySpace::scheduleReleaseCommit(double delay) {
    // At most one release is pending; a new request restarts the wait instead of adding a second
    // task.
    cancelReleaseCommit();
    QPointer<WindowOverlaySpace> self(this);
    m_commitRelease = m_platform.scheduler().scheduleAfter(seconds(delay), [self] {
        if (!self) return;
        // Must be cleared before refreshLevel(), which would read the spent token as a reason to
        // stay raised.
        self->m_commitRelease.reset();
        self->refreshLevel();
    });
}

void WindowOverlaySpace::setHeld(bool value) {
    if (m_elevatedLevel == 0 || value == m_held) return;
    m_held = value;
    // On release the task is scheduled before the refresh below, so the level stays up until the
    // task runs. In the other order it would drop to 0 at once.
    if (value)
        cancelReleaseCommit();
    else
        scheduleReleaseCommit(releaseCommitDelay);
    refreshLevel();
}

void WindowOverlaySpace::handleFocusRequest(uint32_t windowID) {
    if (m_elevatedLevel == 0) return;
    const QList<int64_t> spaces = WindowServerQueries::mainSpaceIDs(m_platform.spaces(), windowID);
    const QSet<int64_t> visible = WindowSpaces::visibleSpaceIDs(m_platform);
    // A window for which no spaces are reported counts as not visible, so the layer is raised for
    // it too.
    const bool onVisibleSpace =
        std::any_of(spaces.begin(), spaces.end(), [&](int64_t s) { return visible.contains(s); });
    if (onVisibleSpace) return;
    // The focus is about to switch spaces: stay raised through it.
    scheduleReleaseCommit(releaseCommitDelay);
    refreshLevel();
}

void WindowOverlaySpace::handleProcessEvent(const ProcessEvent& event) {
    if (m_elevatedLevel == 0 || event.kind != ProcessEvent::Kind::spaceChanged) return;
    // Only a wait that is already running is replaced. During a hold the level must stay up, and
    // with nothing pending there is nothing to lower.
    if (!m_held && m_commitRelease) scheduleReleaseCommit(spaceChangeCommitDelay);
}

void WindowOverlaySpace::setRestsElevated(bool value) {
    if (value == m_restsElevated) return;
    m_restsElevated = value;
    if (!value || m_elevatedLevel == 0) {
        stopMouseMonitoring();
        m_elevatedAtRest = false;
    } else {
        // m_restsElevated records what was asked for, m_elevatedAtRest what is in force; they
        // differ when the monitor can't be installed.
        m_elevatedAtRest = startMouseMonitoring();
    }
    refreshLevel();
}

bool WindowOverlaySpace::startMouseMonitoring() {
    QPointer<WindowOverlaySpace> self(this);
    const bool installed = m_pointer.installMonitor && m_pointer.installMonitor([self](int eventType) {
        if (self) self->handleMouseEvent(eventType);
    });
    if (!installed) {
        Logger::error(QStringLiteral("Overlay Space: no global mouse monitor, resting at 0"));
        return false;
    }
    m_monitoring = true;
    m_membershipNotifier = SkyLightConnectionNotifier::create(
        m_platform.connectionNotifier(), {SkyLightEvent::windowAddedToSpace, SkyLightEvent::windowRemovedFromSpace},
        [self](SkyLightEvent event, const QByteArray& data) {
            if (self) self->handleMembershipChange(event, data);
        });
    // A button that is already down sent this monitor no press, so the baseline is taken here and
    // polling is started by hand.
    if (m_pointer.isButtonPressed && m_pointer.isButtonPressed()) {
        m_dragPasteboardBaseline = m_pointer.dragChangeCount ? m_pointer.dragChangeCount() : 0;
        dragTick();
    }
    return true;
}

// Clears the drag and menu state along with its sources, since nothing would update it afterwards.
// The caller refreshes the level.
void WindowOverlaySpace::stopMouseMonitoring() {
    if (m_monitoring && m_pointer.removeMonitor) m_pointer.removeMonitor();
    m_monitoring = false;
    m_membershipNotifier.reset();
    cancelDragCheck();
    m_dragInFlight = false;
    m_coveringWindows.clear();
}

void WindowOverlaySpace::handleMouseEvent(int eventType) {
    // The count at the press is the reference for dragTick(): a plain click leaves it unchanged, a
    // drag raises a difference.
    if (isMouseDown(eventType) && m_pointer.dragChangeCount) m_dragPasteboardBaseline = m_pointer.dragChangeCount();
    dragTick();
}

void WindowOverlaySpace::dragTick() {
    const bool pressed = m_pointer.isButtonPressed && m_pointer.isButtonPressed();
    if (pressed) {
        const int64_t count = m_pointer.dragChangeCount ? m_pointer.dragChangeCount() : m_dragPasteboardBaseline;
        // With a baseline of 41, a count of 42 while the button is down marks a drag and lowers a
        // layer that rests elevated. Without a count source both sides are equal and no drag is
        // seen.
        if (!m_dragInFlight && count != m_dragPasteboardBaseline) {
            m_dragInFlight = true;
            refreshLevel();
        }
        scheduleDragCheck(&WindowOverlaySpace::dragTick, dragPollInterval);
    } else if (m_dragInFlight) {
        // The drag stays in flight through this delay, so the layer doesn't rise the moment the
        // button comes up.
        scheduleDragCheck(&WindowOverlaySpace::dragSettle, dragSettleDelay);
    }
}

void WindowOverlaySpace::dragSettle() {
    // A press during the delay continues the same drag state and returns to polling.
    if (m_pointer.isButtonPressed && m_pointer.isButtonPressed()) {
        dragTick();
        return;
    }
    m_dragInFlight = false;
    refreshLevel();
}

void WindowOverlaySpace::cancelDragCheck() {
    if (m_dragCheck) m_platform.scheduler().cancel(*m_dragCheck);
    m_dragCheck.reset();
}

void WindowOverlaySpace::scheduleDragCheck(void (WindowOverlaySpace::*step)(), double delay) {
    cancelDragCheck();
    QPointer<WindowOverlaySpace> self(this);
    m_dragCheck = m_platform.scheduler().scheduleAfter(seconds(delay), [self, step] {
        if (!self) return;
        // Cleared before the step runs, because the step may schedule the next check and its new
        // token must survive.
        self->m_dragCheck.reset();
        (self.data()->*step)();
    });
}

void WindowOverlaySpace::handleMembershipChange(SkyLightEvent event, const QByteArray& data) {
    const std::optional<uint32_t> window = SkyLightConnectionNotifier::windowID(data);
    if (!window) return;
    if (event == SkyLightEvent::windowRemovedFromSpace) {
        const auto found = m_coveringWindows.find(*window);
        if (found == m_coveringWindows.end()) return;
        // The value counts the spaces a menu was added to: two additions give 2, the first removal
        // leaves 1, and the second erases the entry and lets the layer rise again.
        if (*found < 2) {
            m_coveringWindows.erase(found);
            refreshLevel();
        } else {
            --*found;
        }
    } else if (event == SkyLightEvent::windowAddedToSpace) {
        // A window already tracked is only counted; the overlap test is made just for an untracked
        // one, when it is added.
        if (const auto found = m_coveringWindows.find(*window); found != m_coveringWindows.end()) {
            ++*found;
        } else if (isCoveringWindow(*window)) {
            m_coveringWindows.insert(*window, 1);
            refreshLevel();
        }
    }
}

bool WindowOverlaySpace::isCoveringWindow(uint32_t windowID) const {
    const std::optional<CGWindowDescriptor> descriptor =
        WindowServerQueries::cgWindowDescriptor(m_platform.windowServer(), windowID);
    // Windows of this process are left out, so its own menus don't lower the layer.
    if (!descriptor || descriptor->ownerPID == getpid() || !descriptor->isOnScreen) return false;
    if (descriptor->layer != platform::WindowLevel::popUpMenu) return false;
    // Qt's frames are already in window-server coordinates (top-left origin).
    for (const QPointer<QWindow>& member : m_members)
        if (member && member->isVisible() && member->frameGeometry().intersects(descriptor->bounds.toRect()))
            return true;
    return false;
}

} // namespace paneforge
