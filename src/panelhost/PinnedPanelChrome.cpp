/*
 * Frames a pin's content in a widget that paints the background, clips the content to rounded
 * corners and sizes itself to what the content asks for. Size changes arrive as layout requests
 * and go out through onSizeChange, while pointer enter and leave drive the grip's fade. The pin
 * actions and the context menu share one source, panelPinActions, and act through the manager by
 * pin id. The grip is a child that only draws, and it exists for screen pins alone.
 */
#include "panelhost/PinnedPanelChrome.h"

#include "core/ScaledAnimations.h"
#include "core/TimingCurve.h"
#include "kit/DockBackgroundView.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelEnvironment.h"
#include "panelhost/PanelMenuTracking.h"
#include "panelhost/PanelPinMenuItems.h"
#include "panelhost/PinnedPanelManager.h"
#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// The one place a pin's content is wrapped: it lays the content out at the size it asks for, no taller than the
// pin's limit, which the content reads as its panelMaxContentHeight.
QWidget* wrapPinnedContent(QWidget* content, double maxContentHeight) {
    // The limit is set on the wrapper before the content is added, so it is in place when the
    // content gets its parent. Null content leaves an empty wrapper.
    auto* wrapper = new QWidget;
    PanelEnvironment::setPanelMaxContentHeight(*wrapper, maxContentHeight);
    auto* layout = new QVBoxLayout(wrapper);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content) layout->addWidget(content);
    // Zero or less means no limit. The value is rounded down, so 300.7 becomes 300 and the wrapper
    // never exceeds the limit.
    if (maxContentHeight > 0) wrapper->setMaximumHeight(int(std::floor(maxContentHeight)));
    return wrapper;
}

} // namespace

PinnedPanelChrome::PinnedPanelChrome(platform::Platform& platform, Inputs inputs, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_manager(m_inputs.manager)
    , m_content(content) {
    m_wrapper = wrapPinnedContent(content, m_inputs.maxContentHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The chrome takes the size its content asks for, and the window follows it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_wrapper);
    if (m_inputs.destination == PanelPinDestination::screen) {
        m_grip = new PinnedPanelGrip(this);
        m_grip->raise();
    }
    setColorScheme(std::nullopt);
    // The starting size counts as already reported: onSizeChange is called only for later changes,
    // and the owner has to read the first size itself.
    m_reportedSize = sizeHint();
}

PinnedPanelChrome::~PinnedPanelChrome() = default;

void PinnedPanelChrome::setColorScheme(std::optional<platform::ColorScheme> scheme) {
    m_colorScheme = scheme;
    // The grip keeps its own copy of the scheme, handed over here, while the background asks for
    // the effective scheme at each paint.
    if (m_grip) m_grip->setColorScheme(effectiveColorScheme());
    update();
}

platform::ColorScheme PinnedPanelChrome::effectiveColorScheme() const {
    return m_colorScheme.value_or(m_platform.appearance().colorScheme());
}

double PinnedPanelChrome::cornerRadius() const {
    // Read from the settings at each call. The content's mask and the painted background both use
    // it, which keeps their corners alike.
    return SettingsStore::read(SettingsKeys::panelCornerRadius());
}

std::optional<PanelPinActions> PinnedPanelChrome::panelPinActions() const {
    PanelPinActions actions;
    actions.current = m_inputs.destination;
    // The actions capture a guarded manager pointer and a copy of the id, not this widget, so they
    // can still be called after the chrome is gone and do nothing once the manager is.
    actions.pin = [manager = m_manager, id = m_inputs.pinID](PanelPinDestination destination) {
        if (manager) manager->repin(id, destination);
    };
    actions.unpin = [manager = m_manager, id = m_inputs.pinID] {
        if (manager) manager->unpin(id);
    };
    actions.offersLockScreen = m_manager && m_manager->offersLockScreen();
    return actions;
}

void PinnedPanelChrome::fillContextMenu(QMenu& menu) const {
    if (const std::optional<PanelPinActions> actions = panelPinActions()) PanelPinMenuItems{*actions}.addTo(menu);
}

void PinnedPanelChrome::contextMenuEvent(QContextMenuEvent* event) {
    // Not a child of the panel: choosing unpin takes the panel away while the menu still runs.
    auto* menu = new QMenu;
    // popup returns while the menu is still open, so the menu cannot live on the stack. Having no
    // parent, it relies on this attribute to be freed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillContextMenu(*menu);
    PanelMenuTracking::hold(menu);
    menu->popup(event->globalPos());
    event->accept();
}

bool PinnedPanelChrome::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Qt sends a LayoutRequest when something in the layout may need a new size, which is how a
    // change deep in the content is noticed here.
    if (event->type() == QEvent::LayoutRequest) reportSize();
    return handled;
}

void PinnedPanelChrome::reportSize() {
    const QSize size = sizeHint();
    // Many layout requests leave the size hint as it was, and those are dropped. The new size is
    // stored before the callback, so a nested request with the same size ends here.
    if (size == m_reportedSize) return;
    m_reportedSize = size;
    if (m_inputs.onSizeChange) m_inputs.onSizeChange(size);
}

void PinnedPanelChrome::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The content is cut to the panel's rounded corners.
    m_wrapper->setMask(DockBackgroundView::shapeRegion(m_wrapper->rect(), cornerRadius()));
    if (m_grip) {
        // Centred on the top edge: at a width of 300 the 64 wide zone starts at x = (300 - 64) / 2
        // = 118.
        m_grip->setGeometry(
            QRect(QPoint((width() - PinnedPanelGrip::zoneSize.width()) / 2, 0), PinnedPanelGrip::zoneSize));
        m_grip->raise();
    }
}

void PinnedPanelChrome::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DockBackgroundView background(cornerRadius(), m_inputs.backgroundConfiguration, DockBackgroundSurface::panel);
    background.setEnvironmentColorScheme(effectiveColorScheme());
    const auto* floating = qobject_cast<const FloatingNSWindow*>(window());
    // A window that cannot show what is behind it needs an opaque background. If the top-level
    // window is not a FloatingNSWindow, the drawing mode stays as it was.
    if (floating && !floating->isTranslucent()) background.setDrawingMode(DockBackgroundDrawingMode::opaque);
    background.paint(painter, QRectF(rect()));
}

void PinnedPanelChrome::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovered(true);
}

void PinnedPanelChrome::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHovered(false);
}

void PinnedPanelChrome::setHovered(bool hovered) {
    // Repeated enters or leaves neither restart the fade nor emit the signal again. A lock-screen
    // pin has no grip but still emits.
    if (hovered == m_isHovered) return;
    m_isHovered = hovered;
    if (m_grip) m_grip->fadeTo(hovered ? 1 : 0);
    Q_EMIT isHoveredChanged(hovered);
}

PinnedPanelGrip::PinnedPanelGrip(QWidget* parent)
    : QWidget(parent)
    , m_fade(new QVariantAnimation(this)) {
    // Without this the grip would take the presses meant for the window below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(zoneSize);
    //: Accessibility label for the drag grip at the top of a pinned widget panel
    setAccessibleName(QCoreApplication::translate("PinnedPanelChrome", "Move Pinned Panel"));
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment({easeOutCurve.x1, easeOutCurve.y1}, {easeOutCurve.x2, easeOutCurve.y2}, {1, 1});
    m_fade->setEasingCurve(curve);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setOpacity(value.toDouble()); });
}

void PinnedPanelGrip::fadeTo(double opacity) {
    m_target = opacity;
    // A running fade is stopped first, or its next value would overwrite an opacity set directly
    // below.
    m_fade->stop();
    const std::optional<double> duration =
        ScaledAnimations::scaledByGlobalSpeed(PinnedPanelChrome::gripFadeDuration, ScaledAnimations::currentSpeed());
    if (!duration || *duration <= 0) {
        setOpacity(opacity);
        return;
    }
    // Seconds become whole milliseconds, 0.15 giving 150, and at least 1, so a very short fade
    // does not round down to zero.
    m_fade->setDuration(std::max(1, int(std::lround(*duration * 1000))));
    // Starting from the opacity shown now lets a fade turn round halfway without a jump. The
    // duration stays the full one, however small the remaining step.
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(opacity);
    m_fade->start();
}

void PinnedPanelGrip::setOpacity(double opacity) {
    if (opacity == m_opacity) return;
    m_opacity = opacity;
    update();
}

void PinnedPanelGrip::setColorScheme(platform::ColorScheme scheme) {
    if (scheme == m_scheme) return;
    m_scheme = scheme;
    update();
}

void PinnedPanelGrip::paintEvent(QPaintEvent*) {
    if (m_opacity <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    // Dividing by 2.0 keeps the half pixel: the 36 by 5 capsule sits at (14, 4.5) in the 64 by 14
    // zone. Half its height as the radius makes the ends round.
    const QRectF capsule(QPointF((width() - capsuleSize.width()) / 2.0, (height() - capsuleSize.height()) / 2.0),
                         QSizeF(capsuleSize));
    QPainterPath path;
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.fillPath(path, DockBackgroundView::materialColor(DockBackgroundMaterial::ultraThin, m_scheme));
    QColor primary = m_scheme == platform::ColorScheme::dark ? QColor(Qt::white) : QColor(Qt::black);
    // This alpha multiplies with the painter's opacity: halfway through a fade the tint is at 0.45
    // * 0.5 = 0.225.
    primary.setAlphaF(0.45f);
    painter.fillPath(path, primary);
}

} // namespace quayline
