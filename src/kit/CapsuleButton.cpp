#include "kit/CapsuleButton.h"

#include "core/ScaledAnimations.h"
#include "kit/DrawerContainer.h"
#include "kit/HoverNamePillSource.h"
#include "kit/PanelPalette.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace quayline {

namespace {

std::optional<double> scaled(double response) {
    return ScaledAnimations::scaledByGlobalSpeed(response, ScaledAnimations::currentSpeed());
}

} // namespace

CapsuleButton::CapsuleButton(QString systemName, QString tooltip, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_systemName(std::move(systemName))
    , m_action(std::move(action)) {
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    PressableButtonStyle::Inputs style;
    style.isHovered = [this](bool hovered) {
        m_isHovered = hovered;
        m_hover.animateTo(hovered ? 1 : 0, scaled(0.2), 0.7);
    };
    style.pressScale = pressScale;
    style.onTrigger = [this] { click(); };
    style.onChange = [this] { m_scale.animateTo(m_style->scale(), scaled(0.15), 0.6); };
    m_style = std::make_unique<PressableButtonStyle>(std::move(style));
    connect(&m_scale, &SpringValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&m_hover, &SpringValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
    m_namePill = new HoverNamePillSource(this, std::move(tooltip));
}

CapsuleButton::~CapsuleButton() = default;

QSize CapsuleButton::sizeHint() const {
    return {height, height};
}

bool CapsuleButton::hitButton(const QPoint& position) const {
    QPainterPath shape;
    const double radius = DrawerContainer::currentInnerCornerRadius();
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    return shape.contains(QPointF(position) + QPointF(0.5, 0.5));
}

void CapsuleButton::feed(int kind, const QPointF& position, Qt::MouseButton button) {
    DockPointerEvent event;
    event.kind = DockPointerEvent::Kind(kind);
    event.position = position;
    event.button = button;
    m_style->setBounds(QRectF(rect()));
    m_style->pointerEvent(event);
}

void CapsuleButton::enterEvent(QEnterEvent* event) {
    feed(int(DockPointerEvent::Kind::enter), event->position(), Qt::NoButton);
    QAbstractButton::enterEvent(event);
}

void CapsuleButton::leaveEvent(QEvent* event) {
    feed(int(DockPointerEvent::Kind::leave), {}, Qt::NoButton);
    QAbstractButton::leaveEvent(event);
}

void CapsuleButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !hitButton(event->position().toPoint())) {
        event->ignore();
        return;
    }
    feed(int(DockPointerEvent::Kind::press), event->position(), event->button());
    event->accept();
}

void CapsuleButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void CapsuleButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_style->pressed()) {
        event->ignore();
        return;
    }
    feed(int(DockPointerEvent::Kind::release), event->position(), event->button());
    event->accept();
}

void CapsuleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPointF centre = QRectF(rect()).center();
    const double scale = m_scale.value();
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    const double hover = m_hover.value();
    DrawerContainer::paintBackground(painter, QRectF(rect()),
                                     {hover, true, DrawerContainer::currentInnerCornerRadius()}, palette());
    const double side = widgetTextSize(WidgetTextStyle::body);
    const QColor symbol = PanelPalette::mix(widgetForeground(palette(), WidgetForeground::secondary),
                                            widgetForeground(palette(), WidgetForeground::primary), hover);
    PanelSymbol::paint(painter, m_systemName, QRectF(centre - QPointF(side, side) / 2, QSizeF(side, side)), symbol);
}

} // namespace quayline
