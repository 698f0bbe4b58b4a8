#include "panelhost/FloatingNSWindow.h"

#include "core/FreedMemoryRelease.h"

#include "paneforge/WindowOverlaySpace.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "panelhost/FloatingWindowTracker.h"
#include "platform/OverlayLayer.h"
#include "platform/Platform.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quayline {

namespace {

// The longest a move is taken to be on its way to the server: a window manager answers well within it.
constexpr std::chrono::seconds unconfirmedMoveLimit(2);

QList<QRect> rectsOf(const QRegion& region) {
    return QList<QRect>(region.begin(), region.end());
}

} // namespace

QColor adjustedSaturation(const QColor& color, double amount) {
    if (!color.isValid()) return color;
    const QColor rgb = color.toRgb();
    const double m = std::max({rgb.redF(), rgb.greenF(), rgb.blueF()});
    const auto move = [&](double c) { return std::clamp(c + amount * (m - c), 0.0, 1.0); };
    return QColor::fromRgbF(float(move(rgb.redF())), float(move(rgb.greenF())), float(move(rgb.blueF())), rgb.alphaF());
}

FloatingNSWindow::FloatingNSWindow(platform::Platform& platform, const QRectF& contentRect, QWidget* parent, Role role,
                                   int rank)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
    , m_platform(platform)
    , m_role(role) {
    // Left alone by the window manager, panels and docks alike (the platform marks it so as well; Qt keeps the flag
    // with it): a manager's frame would take the clicks that pass through the window's input shape.
    setWindowFlag(Qt::X11BypassWindowManagerHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    // Qt shows tooltips only over the active window, and a panel seldom is one.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Translucent pixels blend only under a compositing manager; elsewhere they would come out black. The
    // window's pixels get their fourth byte once, when it is made: a manager that stops later leaves it
    // opaque and cut until one starts again, and one that starts later leaves an opaque window as it is.
    m_translucentPixels = platform.overlayLayer().queryCompositingManager();
    m_translucent = m_translucentPixels;
    if (m_translucent) {
        setAttribute(Qt::WA_TranslucentBackground);
        m_appliedBounding.emplace(); // a new window is drawn whole
    }
    connect(&platform.overlayLayer(), &platform::OverlayLayer::compositingManagerChanged, this,
            [this](bool running) { setTranslucent(m_translucentPixels && running); });
    setFrame(contentRect, false);
    // The desktop's hints must be on the window before it is first shown.
    winId();
    if (role == Role::panel)
        platform.overlayLayer().preparePanelWindow(platform::WindowId(winId()), rank);
    else
        platform.overlayLayer().prepareDockWindow(platform::WindowId(winId()));
    if (QWindow* handle = windowHandle()) handle->installEventFilter(this);
    updateShapes();
}

FloatingNSWindow::~FloatingNSWindow() {
    if (m_moveWatch) m_platform.scheduler().cancel(*m_moveWatch);
    dropHeldMove();
    if (QWindow* handle = windowHandle()) handle->removeEventFilter(this);
    if (m_countedShown) FreedMemoryRelease::panelHidden(m_platform.scheduler());
}

QRectF FloatingNSWindow::frame() const {
    if (m_emptyFrame) return *m_emptyFrame;
    return paneforge::ScreenCoordinates::flip(m_platform.displays(), QRectF(geometry()));
}

void FloatingNSWindow::setFrame(const QRectF& frame, bool display) {
    if (m_role == Role::panel && (frame.width() < 1 || frame.height() < 1)) {
        m_emptyFrame = frame;
        return;
    }
    m_emptyFrame.reset();
    const QRect target = paneforge::ScreenCoordinates::flip(m_platform.displays(), frame).toAlignedRect();
    if (target != geometry()) {
        // Until the server reports the move, the window may still stand where it was: see updateShapes.
        if (isVisible() && target.topLeft() != geometry().topLeft()) expectMove(geometry().topLeft());
        setGeometry(target);
    }
    if (std::exchange(m_frontWithFrame, false)) {
        // Shown for its views until now, never on the screen: it is mapped with this frame.
        hide();
        setAttribute(Qt::WA_DontShowOnScreen, false);
        orderFrontRegardless();
    }
    if (display && isVisible()) update();
}

void FloatingNSWindow::expectMove(const QPoint& from) {
    if (!m_unconfirmedOrigins.contains(from)) m_unconfirmedOrigins.append(from);
    // A move undone before the server reported it is never reported: the old origins are dropped in time anyway.
    if (m_moveWatch) m_platform.scheduler().cancel(*m_moveWatch);
    QPointer<FloatingNSWindow> self(this);
    m_moveWatch = m_platform.scheduler().scheduleAfter(unconfirmedMoveLimit, [self] {
        if (!self) return;
        self->m_moveWatch.reset();
        self->confirmMove();
    });
}

void FloatingNSWindow::confirmMove() {
    if (m_moveWatch) m_platform.scheduler().cancel(*std::exchange(m_moveWatch, std::nullopt));
    if (std::exchange(m_unconfirmedOrigins, {}).isEmpty()) return;
    QPointer<FloatingNSWindow> self(this);
    // After the widget has taken the geometry the server reported.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self) self->updateShapes();
        },
        Qt::QueuedConnection);
}

void FloatingNSWindow::setContentView(QWidget* view) {
    if (view == m_contentView) return;
    delete m_contentView.data();
    m_cachedTracker = nullptr;
    m_contentView = view;
    resetHitCache();
    if (view) {
        view->setParent(this);
        view->setGeometry(rect());
        view->setVisible(!m_contentHidden);
        if (auto* tracker = qobject_cast<FloatingWindowTracker*>(view)) {
            connect(tracker, &FloatingWindowTracker::hitRectChanged, this, &FloatingNSWindow::updateShapes);
            connect(tracker, &FloatingWindowTracker::restrictsHitTestToRectChanged, this,
                    &FloatingNSWindow::updateShapes);
            connect(tracker, &FloatingWindowTracker::magnifiedContentChanged, this, &FloatingNSWindow::replayPointer);
        }
    }
    updateShapes();
}

QWidget* FloatingNSWindow::releaseContentView() {
    QWidget* view = m_contentView;
    if (view) disconnect(view, nullptr, this, nullptr);
    m_contentView = nullptr;
    m_cachedTracker = nullptr;
    resetHitCache();
    updateShapes();
    return view;
}

void FloatingNSWindow::setOverlaySpace(paneforge::WindowOverlaySpace* space) {
    m_overlaySpace = space;
    if (!isVisible()) return;
    if (paneforge::WindowOverlaySpace* current = overlaySpace(); current && winId() > 0) current->add(windowHandle());
}

void FloatingNSWindow::orderFrontRegardless() {
    // A panel without a real frame yet is mapped when it gets one.
    if (m_emptyFrame) {
        // Its views are shown (and track the pointer) while the window itself stays off the screen.
        if (!m_frontWithFrame && !isVisible()) {
            m_frontWithFrame = true;
            setAttribute(Qt::WA_DontShowOnScreen, true);
            show();
        }
        return;
    }
    if (!isVisible()) show();
    // A panel's place is its rank among our windows (Qt's own raise would come later, on its own connection).
    if (m_role == Role::panel)
        m_platform.overlayLayer().restackOwnWindows();
    else
        raise();
    if (paneforge::WindowOverlaySpace* current = overlaySpace(); current && winId() > 0) current->add(windowHandle());
}

void FloatingNSWindow::orderWindow(OrderingMode mode) {
    switch (mode) {
    case OrderingMode::out:
        hide();
        if (std::exchange(m_frontWithFrame, false)) setAttribute(Qt::WA_DontShowOnScreen, false);
        return;
    case OrderingMode::above:
        orderFrontRegardless();
        return;
    case OrderingMode::below:
        if (!isVisible()) show();
        lower();
        if (paneforge::WindowOverlaySpace* current = overlaySpace(); current && winId() > 0)
            current->add(windowHandle());
        return;
    }
}

void FloatingNSWindow::setContentShape(const std::optional<QRegion>& shape) {
    if (shape == m_contentShape) return;
    m_contentShape = shape;
    updateShapes();
}

void FloatingNSWindow::setIgnoresMouseEvents(bool ignores) {
    if (ignores == m_ignoresMouseEvents) return;
    m_ignoresMouseEvents = ignores;
    setAttribute(Qt::WA_TransparentForMouseEvents, ignores);
    updateShapes();
}

void FloatingNSWindow::setRevealRegion(const QRegion& region) {
    if (region == m_revealRegion) return;
    m_revealRegion = region;
    updateShapes();
}

void FloatingNSWindow::setCoversFullScreen(bool covers) {
    if (covers == m_coversFullScreen) return;
    m_coversFullScreen = covers;
    m_platform.overlayLayer().setCoversFullScreen(platform::WindowId(winId()), covers);
}

void FloatingNSWindow::setContentHidden(bool hidden) {
    if (hidden == m_contentHidden) return;
    m_contentHidden = hidden;
    if (m_contentView) m_contentView->setVisible(!hidden);
    updateShapes();
}

void FloatingNSWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_contentView) m_contentView->setGeometry(rect());
    updateShapes();
}

void FloatingNSWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_role != Role::panel || !isWindow() || m_countedShown) return;
    m_countedShown = true;
    FreedMemoryRelease::panelShown();
}

void FloatingNSWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_role != Role::panel || !isWindow()) return;
    // A hidden panel keeps no picture of itself: its backing store is an image of the panel's size in memory shared
    // with the X server, and the panel is painted anew whenever it shows again (at its size then).
    if (QBackingStore* store = backingStore(); store && store->size().width() * store->size().height() > 1)
        store->resize(QSize(1, 1));
    if (!m_countedShown) return;
    m_countedShown = false;
    FreedMemoryRelease::panelHidden(m_platform.scheduler());
}

void FloatingNSWindow::updateShapes() {
    const auto* tracker = qobject_cast<FloatingWindowTracker*>(m_contentView.data());
    // Outside the hit rectangle the pointer reaches whatever lies beneath.
    std::optional<QList<QRect>> input;
    QRegion hit;
    if (m_ignoresMouseEvents) {
        input = QList<QRect>();
    } else if (m_contentHidden) {
        input = rectsOf(m_revealRegion);
    } else if (tracker) {
        hit = QRegion(tracker->hitRect().translated(tracker->pos()).toAlignedRect());
        for (const QRectF& extension : tracker->hitExtensions())
            hit |= extension.translated(tracker->pos()).toAlignedRect();
        if (tracker->restrictsHitTestToRect()) input = rectsOf(hit | m_revealRegion);
    }
    // Shapes are relative to the window's origin, and a window manager makes a move we asked for when it gets to
    // it: until then the shapes also cover, from each origin the window may still have, what they cover from the
    // new one, so that no click on the dock passes through it meanwhile.
    const QPoint origin = geometry().topLeft();
    const auto coverUnconfirmed = [&](std::optional<QList<QRect>>& rects) {
        if (!rects) return;
        const QList<QRect> placed = *rects;
        for (const QPoint& old : std::as_const(m_unconfirmedOrigins))
            for (const QRect& rect : placed)
                rects->append(rect.translated(origin - old));
    };
    coverUnconfirmed(input);
    if (m_appliedInput != input) {
        m_appliedInput = input;
        m_platform.overlayLayer().setInputRegion(platform::WindowId(winId()), input);
    }
    std::optional<QList<QRect>> bounding;
    if (m_translucent)
        bounding = std::nullopt; // drawn whole: its clear pixels show what lies beneath
    else if (m_contentHidden)
        bounding = rectsOf(m_revealRegion);
    else if (m_contentShape)
        bounding = rectsOf(*m_contentShape | m_revealRegion);
    else if (tracker)
        bounding = rectsOf(hit | m_revealRegion);
    coverUnconfirmed(bounding);
    if (m_appliedBounding != bounding) {
        m_appliedBounding = bounding;
        m_platform.overlayLayer().setBoundingRegion(platform::WindowId(winId()), bounding);
    }
}

void FloatingNSWindow::setTranslucent(bool translucent) {
    if (translucent == m_translucent) return;
    m_translucent = translucent;
    updateShapes();
    update();
    Q_EMIT translucentChanged(translucent);
}

void FloatingNSWindow::resetHitCache() {
    m_windowHitRect = QRectF();
    m_mouseInHitRect = false;
}

FloatingWindowTracker* FloatingNSWindow::tracker() {
    if (!m_cachedTracker) m_cachedTracker = qobject_cast<FloatingWindowTracker*>(m_contentView.data());
    return m_cachedTracker;
}

double FloatingNSWindow::now() const {
    return m_platform.clock().monotonicSeconds();
}

void FloatingNSWindow::trackerHitHeight(FloatingWindowTracker& tracker) {
    const double height = tracker.height();
    const QRectF hit = tracker.hitRect();
    if (!m_windowHitRect.isEmpty() && height == m_lastTrackerHeight && hit == m_lastTrackerHitRect) return;
    m_windowHitRect = hit.translated(tracker.pos());
    m_lastTrackerHeight = height;
    m_lastTrackerHitRect = hit;
}

bool FloatingNSWindow::eventFilter(QObject* watched, QEvent* event) {
    if (m_forwarding || watched != windowHandle()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
        // The server's word on where the window stands: the widget takes it, if it is not the one asked for.
        if (!m_unconfirmedOrigins.isEmpty()) confirmMove();
        return QWidget::eventFilter(watched, event);
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto& mouse = static_cast<QMouseEvent&>(*event);
        if (!m_unconfirmedOrigins.isEmpty()) {
            // Still where it was on the server: the event's point is relative to that origin, the views are laid
            // out for the new one.
            const QPointF placed = mouse.globalPosition() - QPointF(geometry().topLeft());
            if (QLineF(placed, mouse.position()).length() >= 0.5)
                return filterInPlaceOf(watched, mouse, placed, mouse.globalPosition());
        }
        if (roundsOutside(mouse.position())) {
            // Above a ratio of 1 the window's last device row and column lie less than a logical pixel from its
            // edge, and Qt's choice of view rounds them out of the window: the screen's edge would reach no view.
            const QPointF inside(std::min(mouse.position().x(), width() - 1.0),
                                 std::min(mouse.position().y(), height() - 1.0));
            return filterInPlaceOf(watched, mouse, inside, mouse.globalPosition() + (inside - mouse.position()));
        }
        break;
    }
    default:
        break;
    }
    switch (event->type()) {
    case QEvent::Enter: {
        // A pointer that arrives in one jump (a warp, the window mapped under a resting pointer) sends no move:
        // its enter counts as the first one, for the tracker and for the views under it.
        const auto& enter = static_cast<QEnterEvent&>(*event);
        if (QGuiApplication::mouseButtons() != Qt::NoButton) return QWidget::eventFilter(watched, event);
        QMouseEvent move(QEvent::MouseMove, enter.position(), enter.position(), enter.globalPosition(), Qt::NoButton,
                         Qt::NoButton, QGuiApplication::keyboardModifiers());
        m_lastWindowPoint = QPointF(-1e9, -1e9); // a real move, whatever came before
        // A move it lets through as it is has no event of Qt's to ride on: it is sent here.
        if (!handlePointerMove(move)) sendCopy(move, move.position());
        return QWidget::eventFilter(watched, event);
    }
    case QEvent::MouseMove: {
        auto& mouse = static_cast<QMouseEvent&>(*event);
        if (mouse.buttons() == Qt::NoButton) return handlePointerMove(mouse);
        return deliver(mouse);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return deliver(static_cast<QMouseEvent&>(*event));
    default:
        return QWidget::eventFilter(watched, event);
    }
}

bool FloatingNSWindow::filterInPlaceOf(QObject* watched, const QMouseEvent& mouse, QPointF windowPoint,
                                       QPointF globalPoint) {
    QMouseEvent moved(mouse.type(), windowPoint, windowPoint, globalPoint, mouse.button(), mouse.buttons(),
                      mouse.modifiers(), mouse.pointingDevice());
    moved.setTimestamp(mouse.timestamp());
    if (!eventFilter(watched, &moved)) sendCopy(moved, windowPoint);
    return true;
}

bool FloatingNSWindow::roundsOutside(QPointF windowPoint) const {
    return QRectF(rect()).contains(windowPoint) && !rect().contains(windowPoint.toPoint());
}

bool FloatingNSWindow::handlePointerMove(QMouseEvent& event, bool held) {
    const QPointF p = event.position();
    const QPointF delta = p - m_lastWindowPoint;
    const bool realMove = QPointF::dotProduct(delta, delta) >= 0.25;
    if (realMove) m_lastWindowPoint = p;
    FloatingWindowTracker* found = tracker();
    m_hasTracker = found;
    if (!found || found->hitRect().isEmpty()) return deliver(event);
    trackerHitHeight(*found);
    const bool outside =
        !m_windowHitRect.isEmpty() && !m_windowHitRect.contains(p) && !found->hitAreaContains(p - found->pos());
    if (outside) {
        dropHeldMove();
        // Only the move that leaves the dock gets through.
        if (!m_mouseInHitRect) return true;
        found->pointerExited(p - found->pos());
        m_mouseInHitRect = false;
        m_lastSuperSendTime = now();
        return deliver(event);
    }
    const bool wasInside = m_mouseInHitRect;
    m_mouseInHitRect = true;
    m_lastMove = HeldMove{p, event.globalPosition(), event.modifiers()};
    const QPointF t = p - found->pos();
    if (realMove) found->pointerMoved(t);
    const std::optional<QPointF> q = found->unmagnifiedPoint(t);
    const double time = now();
    if (wasInside && !held && time - m_lastSuperSendTime < superSendInterval) {
        holdMove(event, superSendInterval - (time - m_lastSuperSendTime));
        return true;
    }
    dropHeldMove();
    m_lastSuperSendTime = time;
    // The views lie at rest: they see the pointer where the tracker says they take it.
    if (q && sendCopy(event, *q + found->pos())) return true;
    return deliver(event);
}

void FloatingNSWindow::replayPointer() {
    FloatingWindowTracker* found = tracker();
    if (!found || !m_mouseInHitRect || !m_lastMove || m_forwarding || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    const HeldMove last = *m_lastMove;
    QMouseEvent move(QEvent::MouseMove, last.position, last.position, last.globalPosition, Qt::NoButton, Qt::NoButton,
                     last.modifiers);
    if (!handlePointerMove(move)) sendCopy(move, move.position());
}

void FloatingNSWindow::holdMove(const QMouseEvent& event, double wait) {
    // The last move of a burst is the one that says where the pointer rests: it goes to the views when the
    // interval ends, or the name of the icon it left would stay up.
    m_heldMove = HeldMove{event.position(), event.globalPosition(), event.modifiers()};
    if (m_heldMoveWork) return;
    QPointer<FloatingNSWindow> self(this);
    const auto delay = std::chrono::nanoseconds(qint64(std::max(wait, 0.0) * 1e9));
    m_heldMoveWork = m_platform.scheduler().scheduleAfter(delay, [self] {
        if (!self) return;
        self->m_heldMoveWork.reset();
        const std::optional<HeldMove> held = std::exchange(self->m_heldMove, std::nullopt);
        if (!held || !self->m_mouseInHitRect) return;
        QMouseEvent move(QEvent::MouseMove, held->position, held->position, held->globalPosition, Qt::NoButton,
                         Qt::NoButton, held->modifiers);
        // Its interval is over: it goes now, whatever the clock's rounding says.
        if (!self->handlePointerMove(move, true)) self->sendCopy(move, move.position());
    });
}

void FloatingNSWindow::dropHeldMove() {
    m_heldMove.reset();
    if (m_heldMoveWork) m_platform.scheduler().cancel(*std::exchange(m_heldMoveWork, std::nullopt));
}

bool FloatingNSWindow::deliver(QMouseEvent& event) {
    const std::optional<QPointF> replacement = remapMouseEvent(event);
    if (!replacement) return false;
    return sendCopy(event, *replacement);
}

bool FloatingNSWindow::sendCopy(const QMouseEvent& event, QPointF windowPoint) {
    QWindow* handle = windowHandle();
    if (!handle) return false;
    const QPointF global = event.globalPosition() + (windowPoint - event.position());
    QMouseEvent copy(event.type(), windowPoint, windowPoint, global, event.button(), event.buttons(), event.modifiers(),
                     event.pointingDevice());
    copy.setTimestamp(event.timestamp());
    m_forwarding = true;
    QCoreApplication::sendEvent(handle, &copy);
    m_forwarding = false;
    return true;
}

std::optional<QPointF> FloatingNSWindow::remapMouseEvent(const QMouseEvent& event) {
    auto* found = qobject_cast<FloatingWindowTracker*>(m_contentView.data());
    if (!found || !found->remapEdgeClicks()) return std::nullopt;
    const bool press = event.type() == QEvent::MouseButtonPress;
    const bool release = event.type() == QEvent::MouseButtonRelease;
    const bool leftDrag = event.type() == QEvent::MouseMove && (event.buttons() & Qt::LeftButton);
    const bool left = event.button() == Qt::LeftButton;
    const bool right = event.button() == Qt::RightButton;
    const QPointF t = event.position() - found->pos();
    if ((release && left) || leftDrag) {
        const std::optional<QPointF> offset = m_pressRemapOffset;
        if (release) m_pressRemapOffset.reset();
        if (offset && !offset->isNull()) return t + *offset + found->pos();
        return std::nullopt;
    }
    if (!(press && (left || right)) && !(release && right)) return std::nullopt;
    const std::optional<QPointF> target = found->edgeClickTarget(t);
    if (press && left) m_pressRemapOffset = target ? *target - t : QPointF(0, 0);
    if (!target) return std::nullopt;
    return *target + found->pos();
}

} // namespace quayline
