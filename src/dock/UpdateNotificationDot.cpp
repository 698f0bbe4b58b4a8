#include "dock/UpdateNotificationDot.h"

#include "core/UpdaterState.h"
#include "dock/DockAccentColor.h"

#include <QPainter>

namespace quayline {

UpdateNotificationDot::UpdateNotificationDot(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    if (UpdaterState* state = UpdaterState::shared())
        connect(state, &UpdaterState::updateStatusChanged, this, &UpdateNotificationDot::followStatus);
    followStatus();
}

UpdateNotificationDot::~UpdateNotificationDot() = default;

void UpdateNotificationDot::followStatus() {
    const UpdaterState* state = UpdaterState::shared();
    setVisible(state && state->updateStatus().kind() == UpdateStatus::Case::available);
}

void UpdateNotificationDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dockAccentColor(palette()));
    painter.drawEllipse(QRectF(0, 0, diameter, diameter));
}

} // namespace quayline
