#include "dock/cells/DockSettingsButton.h"

#include "dock/icon/DockIconHoverState.h"
#include "dock/icon/DockIconPixmapCache.h"
#include "dock/magnification/DockEdgeAnchor.h"
#include "model/DockItemIconPresentation.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/IndicatorKeys.h"
#include "settings/store/SettingsStore.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace quayline {

namespace {

SharedIconImage gearImage() {
    DockItemIconPresentation presentation;
    presentation.content = DockItemIconPresentation::Content::symbol;
    presentation.symbolName = QStringLiteral("preferences-system");
    return DockItemIconPresentation::makeImage(presentation);
}

} // namespace

DockSettingsButton::DockSettingsButton(platform::Platform& platform, Inputs inputs)
    : DockNode(inputs.iconId)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    setInputs(m_inputs);
}

DockSettingsButton::~DockSettingsButton() = default;

void DockSettingsButton::setInputs(Inputs inputs) {
    QObject::disconnect(m_hoverConnection);
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.iconId);
    if (m_inputs.externalHoverState)
        m_hoverConnection = QObject::connect(m_inputs.externalHoverState, &DockIconHoverState::isHoveredChanged,
                                             &m_connections, [this] { update(); });
    syncMagnification();
    syncTransform();
    update();
}

QSizeF DockSettingsButton::symbolSize(double iconSize, DockPosition position, bool compact) {
    const bool horizontal = isHorizontal(position);
    return {(compact && horizontal ? 0.32 : 0.54) * iconSize, (compact && !horizontal ? 0.32 : 0.54) * iconSize};
}

QSizeF DockSettingsButton::controlSize(double iconSize, DockPosition position, bool compact) {
    const bool horizontal = isHorizontal(position);
    return {(compact && horizontal ? 0.55 : 1.0) * iconSize, (compact && !horizontal ? 0.55 : 1.0) * iconSize};
}

double DockSettingsButton::cardCornerRadius(double iconSize, bool compact, double cardRadius) {
    return std::min(0.5 * (compact ? 0.55 * iconSize : iconSize), cardRadius);
}

bool DockSettingsButton::isLit() const {
    return m_inputs.externalHoverState ? m_inputs.externalHoverState->isHovered() : m_ownHover;
}

bool DockSettingsButton::drawsCard() const {
    return m_inputs.showsCardBackground && SettingsStore::read(SettingsKeys::dockControlsCardBackground());
}

void DockSettingsButton::syncMagnification() {
    if (!m_inputs.magnificationCoordinator) {
        m_magnification.reset();
        m_appeared = false;
        return;
    }
    MagnificationContainer::Inputs in;
    in.id = m_inputs.iconId;
    in.iconSize = m_inputs.iconSize;
    in.dockPosition = m_inputs.dockPosition;
    in.coordinator = m_inputs.magnificationCoordinator;
    in.region = m_inputs.magnificationRegion;
    in.centerAxisOverride = m_inputs.magnificationCenterAxis;
    if (!m_magnification) {
        m_magnification = std::make_unique<MagnificationContainer>(in);
        QObject::connect(&m_magnification->transforms(), &MagnificationTransforms::renderChanged, &m_connections,
                         [this] {
                             syncTransform();
                             update();
                         });
    } else {
        m_magnification->setInputs(in);
    }
}

void DockSettingsButton::geometryChanged(const QRectF& rowFrame) {
    if (!m_magnification) return;
    if (!m_appeared)
        m_magnification->appear(rowFrame);
    else
        m_magnification->geometryChanged(rowFrame);
    m_appeared = true;
}

void DockSettingsButton::syncTransform() {
    if (!m_magnification) {
        setTransform({});
        return;
    }
    const MagnificationTransforms& m = m_magnification->transforms();
    const QPointF a = dockEdgeAnchor(bounds(), m_inputs.dockPosition);
    QTransform t = QTransform::fromTranslate(-a.x(), -a.y()) * QTransform::fromScale(m.renderScale(), m.renderScale()) *
                   QTransform::fromTranslate(a.x(), a.y());
    const double nudge = m.renderNudge();
    t = t * (isHorizontal(m_inputs.dockPosition) ? QTransform::fromTranslate(nudge, 0)
                                                 : QTransform::fromTranslate(0, nudge));
    setTransform(t);
}

bool DockSettingsButton::pointerEvent(const DockPointerEvent& event) {
    if (m_inputs.externalHoverState) return false;
    if (event.kind == DockPointerEvent::Kind::enter || event.kind == DockPointerEvent::Kind::leave) {
        const bool hovered = event.kind == DockPointerEvent::Kind::enter;
        if (hovered != m_ownHover) {
            m_ownHover = hovered;
            update();
        }
        return true;
    }
    if (event.button != Qt::LeftButton) return false;
    if (event.kind == DockPointerEvent::Kind::press) {
        m_pressed = true;
        update();
        return true;
    }
    if (event.kind == DockPointerEvent::Kind::release && m_pressed) {
        // Wherever the pointer is let go, the window opens.
        m_pressed = false;
        update();
        if (const auto open = m_inputs.openSettingsWindow) open();
        return true;
    }
    return false;
}

void DockSettingsButton::paint(QPainter& painter) const {
    const QRectF b = bounds();
    const double side = std::min(b.width(), b.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool compact = SettingsStore::read(SettingsKeys::compactProfileButton());
    if (m_pressed) {
        const QPointF c = b.center();
        painter.translate(c);
        painter.scale(pressedScale, pressedScale);
        painter.translate(-c);
    }
    if (drawsCard()) {
        QColor card(255, 255, 255);
        const double opacity = std::clamp(SettingsStore::read(SettingsKeys::cardBackgroundOpacity()), 0.0, 1.0);
        card.setAlphaF(float((isLit() ? 0.18 : 0.1) * opacity));
        painter.setPen(Qt::NoPen);
        painter.setBrush(card);
        const double radius = cardCornerRadius(m_inputs.iconSize, compact, m_inputs.cardRadius);
        painter.drawRoundedRect(b, radius, radius);
    }
    // The gear fitted into its frame keeping its aspect, drawn for the largest magnification; a quarter turn
    // while lit.
    const QSizeF frame = symbolSize(m_inputs.iconSize, m_inputs.dockPosition, compact);
    const double gear = std::min({frame.width(), frame.height(), side});
    const QRectF gearRect(b.center() - QPointF(gear / 2, gear / 2), QSizeF(gear, gear));
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = DockIconPixmapCache::pixmap(gearImage(), gear, m_inputs.contentsScaleBoost, dpr);
    painter.setOpacity(painter.opacity() * (isLit() ? 1.0 : 0.8));
    if (isLit()) {
        painter.translate(gearRect.center());
        painter.rotate(litRotation);
        painter.translate(-gearRect.center());
    }
    if (!pixmap.isNull()) painter.drawPixmap(gearRect, pixmap, QRectF(QPointF(0, 0), pixmap.size()));
    painter.restore();
}

} // namespace quayline
