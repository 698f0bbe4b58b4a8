/*
 * Decides when a shown panel has lost the pointer and should go. While the view is shown, a
 * repeating poll compares the pointer with the panel, its anchor and its child panels and stores
 * the answer in the tracking host. A change from inside to outside starts a single delayed
 * dismissal, which coming back inside cancels and which checks everything again before it calls
 * the dismiss action. One early check covers a panel that opens with the pointer already outside.
 * Frames and pointer are compared in screen coordinates with a bottom-left origin.
 */
#include "panelhost/PanelMouseTracker.h"

#include "paneforge/windowserver/ScreenCoordinates.h"
#include "panelhost/PanelMenuTracking.h"
#include "panelhost/PanelTrackingHost.h"
#include "platform/Geometry.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPointer>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace quayline {
namespace {

constexpr std::chrono::milliseconds initialCheckDelay{100};

// A negative or non-finite setting counts as 0. An infinite one could not be converted to whole
// nanoseconds.
double dismissDelay() {
    const double delay = SettingsStore::read(SettingsKeys::panelDismissDelay());
    return std::isfinite(delay) && delay > 0 ? delay : 0;
}

std::chrono::nanoseconds toNanoseconds(double seconds) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
}

// An unknown point lies in no rectangle, and an empty rectangle holds no point.
bool containsPoint(const QRectF& rect, const std::optional<QPointF>& point) {
    return point && !rect.isEmpty() && rect.contains(*point);
}

} // namespace

// Used while the view has no host set: the panel is then simply the window the view lies in,
// without child panels or drags. The view owns this object, so the reference to it stays valid.
class PanelMouseTrackingNSView::OwnWindowHost final : public PanelTrackingHost {
public:
    explicit OwnWindowHost(const QWidget& view)
        : m_view(view) {}
    bool isShowingPanel() const override { return m_view.window()->isVisible(); }
    bool mouseIsWithinPanel() const override { return m_within; }
    void setMouseIsWithinPanel(bool within) override { m_within = within; }
    bool isWindowDragActive() const override { return false; }
    bool isFileDragActive() const override { return false; }
    void setFileDragActive(bool) override {}
    bool shouldValidate() const override { return false; }
    std::optional<QRectF> visibleChildPanelsFrame() const override { return std::nullopt; }
    QList<QRectF> visibleChildPanelFrames() const override { return {}; }

private:
    const QWidget& m_view;
    // Remembered between polls, because a leave is recognised by comparing with the previous
    // answer.
    bool m_within = false;
};

PanelMouseTrackingNSView::PanelMouseTrackingNSView(platform::Platform& platform, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_ownWindow(std::make_unique<OwnWindowHost>(*this)) {
    // The pointer is read from the platform, not from Qt mouse events, so the view can let clicks
    // through to the content.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

// The callbacks already tolerate a deleted view, but the repeating timer would go on firing
// without this.
PanelMouseTrackingNSView::~PanelMouseTrackingNSView() {
    stopTracking();
}

// Polls faster when the delay is short: a delay of 0.05 s gives 50 ms, one of 0.3 s gives 100 ms.
// The running timer keeps the interval it started with, so a changed setting reaches it at the
// next start.
std::chrono::milliseconds PanelMouseTrackingNSView::pollInterval() {
    return std::chrono::milliseconds(dismissDelay() < 0.1 ? 50 : 100);
}

// Spontaneous events come from the window system, such as a restore after minimising; they neither
// start nor stop tracking.
void PanelMouseTrackingNSView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) startTracking();
}

void PanelMouseTrackingNSView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) stopTracking();
}

PanelTrackingHost& PanelMouseTrackingNSView::host() const {
    return m_host ? *m_host : *m_ownWindow;
}

// Stopping first keeps a repeated start from leaving two timers, and the footprint is cleared so
// that places covered in an earlier showing no longer hold the panel.
void PanelMouseTrackingNSView::startTracking() {
    stopTracking();
    m_footprint.capturedFrame.reset();
    QPointer<PanelMouseTrackingNSView> weak(this);
    platform::Scheduler& scheduler = m_platform.scheduler();
    m_initialCheck = scheduler.scheduleAfter(initialCheckDelay, [weak] {
        if (!weak) return;
        // The check has fired, so its token is spent and must not be cancelled later.
        weak->m_initialCheck.reset();
        weak->checkInitialPointer();
    });
    m_pollTimer = scheduler.scheduleRepeating(pollInterval(), [weak] {
        if (weak) weak->pollPointer();
    });
}

// Drops the poll, the first check and a waiting dismissal; calling it again does nothing.
// pollPointer calls it from within the poll's own callback.
void PanelMouseTrackingNSView::stopTracking() {
    // A first check still to come would judge a panel that is no longer tracked. An idle view leaves the
    // platform alone, which may be gone before a view deleted later.
    for (std::optional<quint64>* work : {&m_pollTimer, &m_initialCheck, &m_dismissalWorkItem})
        if (const std::optional<quint64> token = std::exchange(*work, std::nullopt))
            m_platform.scheduler().cancel(*token);
}

void PanelMouseTrackingNSView::cancelDismissal() {
    if (const std::optional<quint64> token = std::exchange(m_dismissalWorkItem, std::nullopt))
        m_platform.scheduler().cancel(*token);
}

double PanelMouseTrackingNSView::primaryScreenHeight() const {
    return paneforge::ScreenCoordinates::primaryScreenHeight(m_platform.displays());
}

std::optional<QPointF> PanelMouseTrackingNSView::pointerLocation(double primaryHeight) const {
    // The platform reports the pointer in Qt's logical pixels; the frames here are screen coordinates.
    const std::optional<QPointF> pointer = m_platform.input().pointerPosition();
    if (!pointer) return std::nullopt;
    return platform::toBottomLeftOrigin(*pointer, primaryHeight);
}

// Not a pure getter: with retainOriginalFrame each call adds the current frame to the footprint. A
// panel that shrinks in place from 300 by 400 to 300 by 200 still holds the pointer over the full
// 400.
QRectF PanelMouseTrackingNSView::trackedPanelFrame(double primaryHeight) {
    const QRectF frame = platform::toBottomLeftOrigin(QRectF(window()->geometry()), primaryHeight);
    if (!m_inputs.retainOriginalFrame) return frame;
    // The panel holds every place it covered since tracking began, also while it is smaller or briefly empty.
    if (frame.width() > 0 && frame.height() > 0) {
        m_footprint.capturedFrame = m_footprint.capturedFrame ? m_footprint.capturedFrame->united(frame) : frame;
        return *m_footprint.capturedFrame;
    }
    return m_footprint.capturedFrame.value_or(frame);
}

// The anchor is widened by the grace padding on all four sides. Without an anchor there is no
// zone.
bool PanelMouseTrackingNSView::isInAnchorZone(const std::optional<QPointF>& point) const {
    const std::optional<QRectF>& anchorRect = m_inputs.anchorRect;
    if (!anchorRect) return false;
    return containsPoint(anchorRect->adjusted(-graceZonePadding, -graceZonePadding, graceZonePadding, graceZonePadding),
                         point);
}

bool PanelMouseTrackingNSView::isPointInChildPanel(const std::optional<QPointF>& point) const {
    if (!point) return false;
    const PanelTrackingHost& panels = host();
    if (const std::optional<QRectF> all = panels.visibleChildPanelsFrame(); all && containsPoint(*all, point))
        return true;
    const QList<QRectF> frames = panels.visibleChildPanelFrames();
    return std::any_of(frames.begin(), frames.end(), [&](const QRectF& frame) { return containsPoint(frame, point); });
}

bool PanelMouseTrackingNSView::anchorHovered() const {
    return m_inputs.isAnchorStillHovered && m_inputs.isAnchorStillHovered();
}

// The flag alone does not end with the drag: once the primary button is up, this clears it in the
// host, so asking also tidies up.
bool PanelMouseTrackingNSView::fileDragHolds() const {
    PanelTrackingHost& panels = host();
    if (!panels.isFileDragActive()) return false;
    if (m_platform.input().isPrimaryMouseButtonPressed()) return true;
    panels.setFileDragActive(false);
    return false;
}

// pollPointer starts a dismissal only after it has seen the pointer inside, so a panel the pointer
// never entered would stay open without this check.
void PanelMouseTrackingNSView::checkInitialPointer() {
    PanelTrackingHost& panels = host();
    if (!panels.isShowingPanel()) return;
    const double height = primaryScreenHeight();
    const std::optional<QPointF> point = pointerLocation(height);
    if (!point) return;
    const bool inPanel = containsPoint(trackedPanelFrame(height), point);
    if (inPanel || isInAnchorZone(point) || PanelMenuTracking::isActive()) {
        panels.setMouseIsWithinPanel(true);
        return;
    }
    const bool hovered = anchorHovered();
    // A hovered anchor is stored as inside, so that a later poll notices when the pointer leaves
    // it.
    panels.setMouseIsWithinPanel(hovered);
    if (!hovered) scheduleDismissal();
}

void PanelMouseTrackingNSView::pollPointer() {
    PanelTrackingHost& panels = host();
    if (!panels.isShowingPanel()) {
        stopTracking();
        return;
    }
    // A pointer that cannot be read (on another screen of the server) has not been seen to leave.
    const double height = primaryScreenHeight();
    const std::optional<QPointF> point = pointerLocation(height);
    if (!point) return;
    // Asked before the chain of conditions below, whose short circuit could otherwise skip
    // clearing a finished drag.
    const bool fileDrag = fileDragHolds();
    // An open menu of ours or a grip drag counts as the panel, so the wait starts when it ends.
    const bool within = containsPoint(trackedPanelFrame(height), point) || isInAnchorZone(point) || anchorHovered() ||
                        isPointInChildPanel(point) || panels.isWindowDragActive() || fileDrag ||
                        PanelMenuTracking::isActive();
    // Must be read before the new answer overwrites it. Only the step from inside to outside
    // starts the wait: if every outside poll did, a 0.3 s delay would be restarted each 0.1 s and
    // never run out.
    const bool wasWithin = panels.mouseIsWithinPanel();
    panels.setMouseIsWithinPanel(within);
    if (within) {
        ++m_withinPolls;
        cancelDismissal();
    } else if (wasWithin) {
        scheduleDismissal();
    }
}

void PanelMouseTrackingNSView::pollNow() {
    if (isTracking()) pollPointer();
}

void PanelMouseTrackingNSView::scheduleDismissal() {
    scheduleDismissalAfter(toNanoseconds(dismissDelay()));
}

// At most one dismissal waits at a time; a new one replaces the old and its delay starts afresh.
void PanelMouseTrackingNSView::scheduleDismissalAfter(std::chrono::nanoseconds delay) {
    cancelDismissal();
    QPointer<PanelMouseTrackingNSView> weak(this);
    m_dismissalWorkItem = m_platform.scheduler().scheduleAfter(delay, [weak] {
        if (weak) weak->confirmDismissal();
    });
}

// The pointer may have come back since the last poll, so all reasons to stay are checked anew,
// along with the host's shouldValidate, which is asked only here. A reason found ends this wait
// without starting another. The dismiss action is copied before it runs, so it survives if it
// replaces the inputs or deletes the view.
void PanelMouseTrackingNSView::confirmDismissal() {
    PanelTrackingHost& panels = host();
    if (fileDragHolds()) return;
    const double height = primaryScreenHeight();
    // An unreadable pointer postpones the decision: with a delay of 0 by 50 ms, with 0.3 s by 300
    // ms.
    const std::optional<QPointF> point = pointerLocation(height);
    // Asked again no sooner than the next poll: a dismiss delay of 0 would otherwise spin.
    if (!point)
        return scheduleDismissalAfter(
            std::max<std::chrono::nanoseconds>(toNanoseconds(dismissDelay()), pollInterval()));
    if (containsPoint(trackedPanelFrame(height), point) || isInAnchorZone(point) || anchorHovered() ||
        panels.shouldValidate() || isPointInChildPanel(point) || panels.isWindowDragActive() ||
        PanelMenuTracking::isActive())
        return;
    // The work item stays stored: the next start or stop of tracking drops it.
    if (std::function<void()> dismiss = m_inputs.onDismiss) dismiss();
}

// The view needs no area, since it serves through its show and hide events and the window it lies
// in. It gets its inputs before the caller can show it, so tracking never starts without them.
PanelMouseTrackingNSView* PanelMouseTracker::makeView(platform::Platform& platform, QWidget* parent) const {
    auto* view = new PanelMouseTrackingNSView(platform, parent);
    view->setGeometry(0, 0, 0, 0);
    updateView(*view);
    return view;
}

void PanelMouseTracker::updateView(PanelMouseTrackingNSView& view) const {
    view.setInputs(*this);
}

} // namespace quayline
