#include "dock/cells/DockSettingsButton.h"

#include "dock/icon/DockIcon.h"
#include "dock/icon/DockIconHoverState.h"
#include "dock/icon/DockIconPixmapCache.h"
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
    const QPointF a = DockIcon::edgeAnchor(bounds(), m_inputs.dockPosition);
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
    return false;
}

void DockSettingsButton::paint(QPainter& painter) const {
    const QRectF b = bounds();
    const double side = std::min(b.width(), b.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (drawsCard()) {
        QColor card(255, 255, 255);
        const double opacity = std::clamp(SettingsStore::read(SettingsKeys::cardBackgroundOpacity()), 0.0, 1.0);
        card.setAlphaF(float((isLit() ? 0.18 : 0.1) * opacity));
        painter.setPen(Qt::NoPen);
        painter.setBrush(card);
        painter.drawRoundedRect(b, m_inputs.cardRadius, m_inputs.cardRadius);
    }
    // The gear at half the control's short side, drawn for the largest magnification.
    const double gear = side * 0.5;
    const QRectF gearRect(b.center() - QPointF(gear / 2, gear / 2), QSizeF(gear, gear));
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = DockIconPixmapCache::pixmap(gearImage(), gear, m_inputs.contentsScaleBoost, dpr);
    painter.setOpacity(painter.opacity() * (isLit() ? 1.0 : 0.8));
    if (!pixmap.isNull()) painter.drawPixmap(gearRect, pixmap, QRectF(QPointF(0, 0), pixmap.size()));
    painter.restore();
}

} // namespace quayline
