/*
 * Shows one main panel at a time beside its dock anchor, plus a stack of child panels indexed by
 * depth. A request is wrapped in a DismissalContainer, and show() records its state, registers
 * with the dock's registries, places the window and shows it. From then on layout requests and
 * magnification updates move the window, and hide() undoes the registrations before it reports the
 * dismissal. The widgets are held through guarded pointers, because they can be destroyed
 * elsewhere.
 */
#include "panels/host/PanelCoordinator.h"

#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "panels/host/DismissalContainer.h"
#include "platform/Geometry.h"
#include "platform/Platform.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <QEvent>

#include <cmath>
#include <utility>

namespace quayline {
namespace {

// Not owned: setShared() only stores the pointer, and the destructor clears it when it still
// points to the dying instance.
PanelCoordinator* sharedInstance = nullptr;
constexpr double anchorGap = 8; // between the anchor and the panel

} // namespace

PanelCoordinator::PanelCoordinator(platform::Platform& platform)
    : m_platform(platform) {}

PanelCoordinator::~PanelCoordinator() {
    closeChildPanels(0);
    delete m_currentContainer.data();
    // Content laid out inside the container died with it, which leaves this guarded pointer null
    // and the delete harmless.
    delete m_currentPanel.data();
    if (sharedInstance == this) sharedInstance = nullptr;
}

PanelCoordinator* PanelCoordinator::shared() {
    return sharedInstance;
}

void PanelCoordinator::setShared(PanelCoordinator* instance) {
    sharedInstance = instance;
}

// Clears all state of the shown panel before running its dismiss callback, so a callback that
// calls back into the coordinator finds nothing shown. Calling it with no panel up emits no
// signal.
void PanelCoordinator::hide(bool animated, bool skipDismissCallback) {
    DebugLogger::log(QStringLiteral("[Panel] hide"),
                     QStringLiteral("id=%1 animated=%2")
                         .arg(m_currentlyDisplayedID.value_or(QStringLiteral("nil")),
                              animated ? QStringLiteral("true") : QStringLiteral("false")));
    closeChildPanels(0);
    const bool wasShown = m_currentlyDisplayedID.has_value();
    m_currentlyDisplayedID.reset();
    m_currentAnchorFrameKey.reset();
    m_panelMaxContentHeight.reset();
    m_currentPlacement = {};
    m_currentBaseAnchorRect.reset();
    m_followsMagnifiedAnchor = false;
    // Must come before `m_magnification` is cleared below, as it needs that pointer to remove the
    // callback.
    stopFollowingMagnification();
    // The raw pointer is cleared in either case, but it is used only while the guard shows that
    // the registry object still exists.
    if (OpenPanelRegistry* openPanels = std::exchange(m_openPanels, nullptr); m_openPanelsGuard)
        openPanels->unregisterOpenPopover(m_openPanelRegistration);
    m_openPanelsGuard = nullptr;
    if (MagnificationPopoverRegistry* magnification = std::exchange(m_magnification, nullptr); m_magnificationGuard)
        magnification->unregisterPopover(m_magnificationRegistration);
    m_magnificationGuard = nullptr;
    m_currentShowsBackground = false;
    QPointer<QWidget> window = static_cast<QWidget*>(std::exchange(m_currentContainer, nullptr).data());
    QPointer<QWidget> panel = std::exchange(m_currentPanel, nullptr);
    // Without a container the bare content is the window to close.
    if (!window) window = panel;
    if (window) {
        window->hide();
        // Deferred, because the call may come from the container's own dismissal check, which is
        // still on the stack.
        window->deleteLater();
    }
    std::function<void()> onDismiss = std::exchange(m_currentOnDismiss, nullptr);
    if (!skipDismissCallback && onDismiss) onDismiss();
    // While show() replaces a panel it emits the signal itself, once the new id is set.
    if (wasShown && !m_replacing) Q_EMIT currentlyDisplayedIDChanged();
}

std::function<void()> PanelCoordinator::dismissFromContainer(PanelCoordinator* coordinator) {
    QPointer<PanelCoordinator> weak(coordinator);
    return [weak] {
        // The guard makes a late dismissal do nothing once the coordinator is gone.
        if (weak) weak->hide(SettingsStore::read(SettingsKeys::panelDismissDelay()) > 0, false);
    };
}

DismissalContainer* PanelCoordinator::currentContainer() const {
    return m_currentContainer;
}

void PanelCoordinator::anchorHoverChanged() {
    if (m_currentContainer) m_currentContainer->anchorHoverChanged();
}

namespace {

// The anchor and the visible frame of the request's screen in Qt's global coordinates (top-left origin).
struct PlacementFrames {
    QRectF anchor;
    QRectF bounds; // empty when the screen has no frame
};

PlacementFrames placementFrames(const platform::Displays& displays, const PanelCoordinator::ShowRequest& request) {
    const double primaryHeight = paneforge::ScreenCoordinates::primaryScreenHeight(displays);
    // A screen that reports no visible frame is represented by its full frame.
    const QRectF visible = request.screen.visibleFrame.isEmpty() ? request.screen.frame : request.screen.visibleFrame;
    return {platform::toTopLeftOrigin(request.anchorRect, primaryHeight),
            visible.isEmpty() ? QRectF() : platform::toTopLeftOrigin(visible, primaryHeight)};
}

} // namespace

QPointF PanelCoordinator::placement(const ShowRequest& request, const QSizeF& size) const {
    // Beside the item on the side away from the dock's edge: centred on it along the dock, its near edge a gap
    // from the anchor (so a panel that grows grows away from the item), and kept inside the visible frame.
    const auto [anchor, bounds] = placementFrames(m_platform.displays(), request);
    // Example for a bottom dock: an anchor from x 500 to 560 with its top at 1000 and a 300 by 200
    // panel give x = 530 - 150 = 380 and y = 1000 - 8 - 200 = 792.
    QPointF origin;
    switch (request.anchorPosition) {
    case DockPosition::bottom:
        origin = {anchor.center().x() - size.width() / 2, anchor.top() - anchorGap - size.height()};
        break;
    case DockPosition::top:
        origin = {anchor.center().x() - size.width() / 2, anchor.bottom() + anchorGap};
        break;
    case DockPosition::left:
        origin = {anchor.right() + anchorGap, anchor.center().y() - size.height() / 2};
        break;
    case DockPosition::right:
        origin = {anchor.left() - anchorGap - size.width(), anchor.center().y() - size.height() / 2};
        break;
    }
    // Only the axis along the dock is clamped. With bounds from 0 to 1920, an inset of 10 and a
    // width of 300, x stays within 10 to 1610. For a panel 2000 wide the upper limit would be -90;
    // the inner max raises it to 10, since std::clamp needs ordered limits, and the panel starts
    // at the left inset.
    if (!bounds.isEmpty()) {
        const double inset = std::max(0.0, request.crossAxisClampInset);
        if (isHorizontal(request.anchorPosition))
            origin.setX(std::clamp(origin.x(), bounds.left() + inset,
                                   std::max(bounds.left() + inset, bounds.right() - inset - size.width())));
        else
            origin.setY(std::clamp(origin.y(), bounds.top() + inset,
                                   std::max(bounds.top() + inset, bounds.bottom() - inset - size.height())));
    }
    return origin;
}

// Sizes the current panel to its content and moves it to its origin. `m_placing` stops a layout
// request raised by the resize from entering again.
void PanelCoordinator::placeCurrent() {
    DismissalContainer* panel = m_currentContainer;
    if (!panel || m_placing) return;
    m_placing = true;
    const ShowRequest& request = m_currentPlacement;
    // A panel that may scroll ends at the visible frame's edge instead of running off the screen.
    m_panelMaxContentHeight.reset();
    if (request.allowsScrolling)
        if (const auto [anchor, bounds] = placementFrames(m_platform.displays(), request); !bounds.isEmpty()) {
            // Beside a left or right dock the whole visible height is available. Above a bottom
            // dock it is the space up to the gap: an anchor top of 1000 and a bounds top of 25
            // leave 1000 - 8 - 25 = 967.
            double height = bounds.height();
            if (request.anchorPosition == DockPosition::bottom) height = anchor.top() - anchorGap - bounds.top();
            if (request.anchorPosition == DockPosition::top) height = bounds.bottom() - anchor.bottom() - anchorGap;
            m_panelMaxContentHeight = std::max(0.0, height);
        }
    // Rounded down so the panel cannot exceed the space; without a limit, the maximum left by an
    // earlier placement is lifted.
    panel->setMaximumHeight(m_panelMaxContentHeight ? int(std::floor(*m_panelMaxContentHeight)) : QWIDGETSIZE_MAX);
    // The size the content asks for, within the limits (adjustSize would hold a window to 2/3 of its screen).
    panel->ensurePolished();
    panel->resize(panel->sizeHint());
    // Read back after the resize, because the height limit may have cut the size hint and the
    // origin depends on the real size.
    const QSizeF size = panel->size();
    panel->move((request.freePositioner ? request.freePositioner(size) : placement(request, size)).toPoint());
    m_placing = false;
}

bool PanelCoordinator::eventFilter(QObject* watched, QEvent* event) {
    // The content changed what it needs (cards came or went): fit the panel to it and place it again.
    if (event->type() == QEvent::LayoutRequest && watched == m_currentContainer.data()) placeCurrent();
    // The event is only observed; the container still gets it and lays out its content.
    return QObject::eventFilter(watched, event);
}

void PanelCoordinator::show(ShowRequest request) {
    DebugLogger::log(QStringLiteral("[Panel] show"), QStringLiteral("id=") + request.id);
    // Stores what later placements need. The content and the callback are dropped from the copy,
    // since `m_currentContainer` and `m_currentOnDismiss` hold them.
    const auto takePlacement = [this](ShowRequest& from) {
        m_currentPlacement = std::move(from);
        m_currentPlacement.content = nullptr;
        m_currentPlacement.onDismiss = nullptr;
    };
    if (m_currentlyDisplayedID == request.id && m_currentContainer && m_currentContainer->isVisible()) {
        // The request hands over its container, so one that will not be shown has to be deleted
        // here.
        if (request.content && request.content != m_currentContainer) request.content->deleteLater();
        // The same panel stays, with its registrations; only its anchor may have moved.
        ShowRequest placement = m_currentPlacement;
        // Set before the next line, because magnifiedAnchorRect() starts from it.
        m_currentBaseAnchorRect = request.anchorRect;
        placement.anchorRect = magnifiedAnchorRect().value_or(request.anchorRect);
        placement.anchorPosition = request.anchorPosition;
        placement.screen = request.screen;
        takePlacement(placement);
        placeCurrent();
        return;
    }
    // A replaced panel goes without a notice of its own: the change is announced once, below.
    if (m_currentlyDisplayedID) {
        m_replacing = true;
        hide(false, false);
        m_replacing = false;
    }
    m_currentlyDisplayedID = request.id;
    m_currentAnchorFrameKey = request.anchorFrameKey.value_or(request.id);
    m_currentOnDismiss = std::move(request.onDismiss);
    if ((m_openPanels = request.expansionController)) {
        // The interface itself gives no sign of its object's end, so the QObject behind it is
        // tracked. An implementation must therefore be a QObject: otherwise the guard stays null
        // and hide() skips the unregistration.
        m_openPanelsGuard = dynamic_cast<QObject*>(m_openPanels);
        m_openPanelRegistration = m_openPanels->registerOpenPopover();
    }
    if ((m_magnification = request.magnificationCoordinator)) {
        m_magnificationGuard = dynamic_cast<QObject*>(m_magnification);
        m_magnificationRegistration = m_magnification->registerPopover(request.keepsMagnificationLive);
    }
    // A panel over a live magnification stands at its icon as shown and moves with it.
    m_currentBaseAnchorRect = request.anchorRect;
    m_followsMagnifiedAnchor = request.keepsMagnificationLive && m_magnification;
    // Needs the frame key, the base rect, the registry and the follow flag, all set above; without
    // a magnified frame the request's own rect stays.
    if (const std::optional<QRectF> magnified = magnifiedAnchorRect()) request.anchorRect = *magnified;
    if (m_followsMagnifiedAnchor) {
        QPointer<PanelCoordinator> weak(this);
        m_magnification->setOnTransformsAdvanced([weak] {
            if (weak) weak->followMagnifiedAnchor();
        });
    }
    m_currentShowsBackground = request.showsBackground;
    m_currentContainer = request.content;
    m_currentPanel = request.content ? request.content->content() : nullptr;
    // Read now, because the next line moves the request away.
    const bool haptic = request.hapticOnShow;
    takePlacement(request);
    Q_EMIT currentlyDisplayedIDChanged();
    // Fetched after the signal: a slot that hides the panel at once leaves null here, and nothing
    // more is shown.
    DismissalContainer* panel = m_currentContainer;
    if (!panel) return;
    // A panel never takes the focus and is left alone by the window manager: the dock places it.
    panel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::X11BypassWindowManagerHint);
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    // Placed while still hidden, so the window first appears at its final size and position.
    placeCurrent();
    panel->installEventFilter(this);
    panel->show();
    panel->raise();
    if (haptic && SettingsStore::read(SettingsKeys::hapticIntensity()) == HapticIntensity::full)
        HapticFeedback::performGenericFull();
}

void PanelCoordinator::stopFollowingMagnification() {
    if (m_magnification && m_magnificationGuard) m_magnification->setOnTransformsAdvanced({});
}

// Gives no value unless the panel follows a live magnification whose coordinator still exists;
// callers then keep the rect they have.
std::optional<QRectF> PanelCoordinator::magnifiedAnchorRect() const {
    if (!m_followsMagnifiedAnchor || !m_magnification || !m_magnificationGuard || !m_currentAnchorFrameKey ||
        !m_currentBaseAnchorRect)
        return std::nullopt;
    // Starts from the unmagnified rect each time, so one frame's magnification is not applied on
    // top of the last.
    return m_magnification->magnifiedAnchorFrame(*m_currentAnchorFrameKey, *m_currentBaseAnchorRect);
}

void PanelCoordinator::followMagnifiedAnchor() {
    if (const std::optional<QRectF> magnified = magnifiedAnchorRect()) updateAnchorRect(*magnified);
}

// Moves the panel after its anchor without resizing it. The rect is stored even when the window
// stays put, so the next full placement uses the latest one.
void PanelCoordinator::updateAnchorRect(const QRectF& rect) {
    if (!m_currentlyDisplayedID || m_currentPlacement.anchorRect == rect) return;
    m_currentPlacement.anchorRect = rect;
    DismissalContainer* panel = m_currentContainer;
    if (!panel || m_placing) return;
    // Every frame while the icon magnifies: the window moves only when its origin does, by more than half a point.
    const QSizeF size = panel->size();
    const QPointF origin = m_currentPlacement.freePositioner ? m_currentPlacement.freePositioner(size)
                                                             : placement(m_currentPlacement, size);
    // Measured from the window's real position, so small steps add up: from 380, an origin of
    // 380.4 leaves the window alone, and 380.6 moves it to 381.
    const QPointF shift = origin - QPointF(panel->pos());
    if (std::abs(shift.x()) > 0.5 || std::abs(shift.y()) > 0.5) panel->move(origin.toPoint());
}

// A later builder for the same kind replaces the earlier one, and an empty builder removes the
// entry.
void PanelCoordinator::registerContent(const QString& kind, ContentBuilder builder) {
    if (builder)
        m_contentBuilders[kind] = std::move(builder);
    else
        m_contentBuilders.erase(kind);
}

// The builder receives the source as std::any, so it must cast to the exact type the caller put
// in, ControlPanelDrawerSource for the drawer. An unregistered kind gives null.
QWidget* PanelCoordinator::makeContent(const QString& kind, const std::any& source) const {
    const auto found = m_contentBuilders.find(kind);
    return found != m_contentBuilders.end() ? found->second(source) : nullptr;
}

void PanelCoordinator::showControlPanelDrawer(DismissalContainerRequest request, ControlPanelDrawerSource drawer) {
    // Returns before a second view is built for a drawer that is already up.
    if (m_currentlyDisplayedID == request.id && m_currentContainer && m_currentContainer->isVisible()) return;
    // show() falls back to the id only when the key is absent, so an empty key is replaced here.
    if (request.anchorFrameKey.isEmpty()) request.anchorFrameKey = request.id;
    if (!request.content)
        request.content = makeContent(QString::fromLatin1(ControlPanelDrawerSource::panelKind), drawer);
    if (!request.content) {
        // Nothing above the dock registered the drawer's view: an empty frame would only get in the way.
        if (!std::exchange(m_loggedMissingDrawer, true))
            DebugLogger::log(QStringLiteral("[Panel] no control panel drawer"),
                             QStringLiteral("id=") + request.id + QStringLiteral(" reason=no view registered"));
        return;
    }
    showInDismissalContainer(std::move(request));
}

// Wraps the content in a container and passes it to show(). The container's dismissal goes through
// hide(), which calls the request's `onDismiss`, so the caller hears of a close by the pointer and
// of other closes in the same way.
void PanelCoordinator::showInDismissalContainer(DismissalContainerRequest request) {
    DismissalContainer::Inputs container;
    container.anchorRect = request.anchorRect;
    container.isAnchorStillHovered = request.isAnchorHovered;
    container.onDismiss = dismissFromContainer(this);
    container.retainOriginalFrame = request.retainOriginalFrame;
    ShowRequest show;
    show.id = request.id;
    show.anchorFrameKey = request.anchorFrameKey;
    // The container's layout adopts the content, so deleting the container deletes the content
    // too.
    show.content = new DismissalContainer(m_platform, std::move(container), request.content);
    show.anchorPosition = request.anchorPosition;
    show.anchorRect = request.anchorRect;
    show.crossAxisClampInset = request.crossAxisClampInset;
    show.screen = request.screen;
    show.expansionController = request.expansionController;
    show.magnificationCoordinator = request.magnificationCoordinator;
    show.keepsMagnificationLive = request.keepsMagnificationLive;
    // The same hover test serves the container and the request, which is why it is copied and not
    // moved.
    show.validityCheck = request.isAnchorHovered;
    show.showsBackground = request.showsBackground;
    show.allowsScrolling = request.allowsScrolling;
    show.onDismiss = std::move(request.onDismiss);
    this->show(std::move(show));
}

// Puts a panel at `depth` and closes what was there and deeper: with panels at 0, 1 and 2, showing
// one at 1 closes 2, then 1. The new panel must not be one of those, as they are deleted.
void PanelCoordinator::showChildPanel(int depth, QWidget* panel) {
    if (depth < 0 || !panel) return;
    closeChildPanels(depth);
    // Skipped depths get null entries so that the index stays equal to the depth: an empty list
    // and depth 2 give null, null, panel.
    while (m_childPanels.size() < depth)
        m_childPanels.append(nullptr);
    m_childPanels.append(panel);
    panel->show();
}

void PanelCoordinator::closeChildPanels(int fromDepth) {
    // Goes from the deepest panel outwards and treats a negative depth as 0. Null entries and
    // panels already destroyed are simply dropped.
    while (m_childPanels.size() > std::max(fromDepth, 0))
        if (QPointer<QWidget> panel = m_childPanels.takeLast()) {
            panel->hide();
            panel->deleteLater();
        }
}

bool PanelCoordinator::isChildPanelVisible(int depth) const {
    // A depth outside the list counts as not visible, as does a null entry below.
    if (depth < 0 || depth >= m_childPanels.size()) return false;
    const QPointer<QWidget>& panel = m_childPanels[depth];
    return panel && panel->isVisible();
}

} // namespace quayline
