/*
 * Draws a filled circle whose visibility follows the shared updater state: the constructor
 * subscribes to status changes, and each change recomputes the hidden flag.
 */
#include "dock/UpdateNotificationDot.h"

#include "core/UpdaterState.h"
#include "kit/DockAccentColor.h"

#include <QGuiApplication>
#include <QPainter>

namespace quayline {

UpdateNotificationDot::UpdateNotificationDot()
    : DockNode(QStringLiteral("updateNotificationDot")) {
    setFrame(QRectF(0, 0, diameter, diameter));
    // The member QObject is the connection's context, so the connection ends with the dot and the
    // captured `this` is not used afterwards.
    if (UpdaterState* state = UpdaterState::shared())
        QObject::connect(state, &UpdaterState::updateStatusChanged, &m_connections, [this] { followStatus(); });
    // The signal reports later changes only, so the current status is read once here.
    followStatus();
}

UpdateNotificationDot::~UpdateNotificationDot() = default;

void UpdateNotificationDot::setColor(std::optional<QColor> color) {
    if (m_color == color) return;
    m_color = std::move(color);
    update();
}

void UpdateNotificationDot::followStatus() {
    const UpdaterState* state = UpdaterState::shared();
    setHidden(!(state && state->updateStatus().kind() == UpdateStatus::Case::available));
}

void UpdateNotificationDot::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color ? *m_color : dockAccentColor(QGuiApplication::palette()));
    painter.drawEllipse(bounds());
    painter.restore();
}

} // namespace quayline
