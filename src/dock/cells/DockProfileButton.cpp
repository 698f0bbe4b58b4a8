#include "dock/cells/DockProfileButton.h"

#include "dock/icon/DockIconPixmapCache.h"
#include "model/CustomIconManager.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace quayline {

DockProfileButton::DockProfileButton(platform::Platform& platform, Inputs inputs)
    : DockNode(inputs.iconId)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    setFrame(QRectF(frame().topLeft(), sizeFor(m_inputs)));
}

QSizeF DockProfileButton::sizeFor(const Inputs& inputs) {
    const double along = inputs.compactProfileButton ? 0.55 * inputs.iconSize : inputs.iconSize;
    return isHorizontal(inputs.dockPosition) ? QSizeF(along, inputs.iconSize) : QSizeF(inputs.iconSize, along);
}

void DockProfileButton::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.iconId);
    setFrame(QRectF(frame().topLeft(), sizeFor(m_inputs)));
    update();
}

bool DockProfileButton::pointerEvent(const DockPointerEvent& event) {
    using K = DockPointerEvent::Kind;
    switch (event.kind) {
    case K::enter:
    case K::leave:
        m_hovered = event.kind == K::enter;
        update();
        return true;
    case K::press:
        if (event.button != Qt::LeftButton) return false;
        m_pressed = true;
        update();
        return true;
    case K::release:
        if (event.button != Qt::LeftButton || !m_pressed) return false;
        m_pressed = false;
        update();
        if (bounds().contains(event.position) && m_inputs.onTap) m_inputs.onTap();
        return true;
    case K::wheel:
        if (!m_inputs.onScroll || m_inputs.profileButtonMode != ProfileButtonMode::inline_) return false;
        m_inputs.onScroll(isHorizontal(m_inputs.dockPosition) ? event.wheelDelta.x() + event.wheelDelta.y()
                                                              : event.wheelDelta.y());
        return true;
    default:
        return false;
    }
}

void DockProfileButton::paint(QPainter& painter) const {
    const QRectF b = bounds();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QColor card(255, 255, 255);
    card.setAlphaF(m_pressed ? 0.22f : (m_hovered ? 0.18f : 0.1f));
    painter.setPen(Qt::NoPen);
    painter.setBrush(card);
    painter.drawRoundedRect(b, m_inputs.cardRadius, m_inputs.cardRadius);

    const double side = std::min(b.width(), b.height()) * 0.6;
    const QRectF glyph(b.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    const std::optional<QString> path = m_inputs.activeProfile ? m_inputs.activeProfile->customIconPath : std::nullopt;
    if (path != m_customIconPath) {
        // One picture per path, so the pixmap cache keeps finding it.
        m_customIconPath = path;
        m_customIcon.reset();
        if (path)
            if (std::optional<IconImage> image = CustomIconManager::image(*path))
                m_customIcon = std::make_shared<const IconImage>(std::move(*image));
    }
    if (m_customIcon) {
        const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QPixmap pixmap = DockIconPixmapCache::pixmap(m_customIcon, side, m_inputs.contentsScaleBoost, dpr);
        if (!pixmap.isNull()) painter.drawPixmap(glyph, pixmap, QRectF(QPointF(0, 0), pixmap.size()));
    } else {
        const QString name = m_inputs.activeProfile ? m_inputs.activeProfile->name.trimmed() : QString();
        QFont font = painter.font();
        font.setPixelSize(std::max(8, int(side * 0.8)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QGuiApplication::palette().color(QPalette::WindowText));
        painter.drawText(glyph, Qt::AlignCenter, name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper());
    }
    painter.restore();
}

} // namespace quayline
