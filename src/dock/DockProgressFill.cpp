#include "dock/DockProgressFill.h"

#include "core/UpdaterState.h"
#include "dock/DockAccentColor.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quayline {

DockProgressFill::DockProgressFill(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , m_orientation(orientation) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    m_animation.setEasingCurve(QEasingCurve::Linear);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_displayedFraction = value.toDouble();
        update();
    });
    if (UpdaterState* state = UpdaterState::shared())
        connect(state, &UpdaterState::updateStatusChanged, this, &DockProgressFill::followStatus);
    m_targetFraction = m_displayedFraction =
        UpdaterState::shared() ? progressFraction(UpdaterState::shared()->updateStatus()) : 0.0;
}

DockProgressFill::~DockProgressFill() = default;

double DockProgressFill::progressFraction(const UpdateStatus& status) {
    double fraction = 0;
    switch (status.kind()) {
    case UpdateStatus::Case::downloading:
        fraction = status.progress() * 0.5;
        break;
    case UpdateStatus::Case::extracting:
        fraction = 0.5 + status.progress() * 0.5;
        break;
    case UpdateStatus::Case::readyToInstall:
    case UpdateStatus::Case::installing:
        fraction = 1.0;
        break;
    default:
        break;
    }
    // Also catches a NaN progress: it compares false everywhere and ends at 0.
    if (!(fraction > 0)) return 0;
    return std::min(fraction, 1.0);
}

QRectF DockProgressFill::maskRect(const QSizeF& size, Qt::Orientation orientation, double fraction) {
    const double remaining = 1.0 - std::clamp(fraction, 0.0, 1.0);
    // Widget coordinates grow downward: moving the mask down uncovers the bar from the bottom up.
    if (orientation == Qt::Vertical) return QRectF(QPointF(0, remaining * size.height()), size);
    return QRectF(QPointF(-remaining * size.width(), 0), size);
}

void DockProgressFill::followStatus() {
    const double target = progressFraction(UpdaterState::shared()->updateStatus());
    if (target == m_targetFraction) return;
    m_targetFraction = target;
    m_animation.stop();
    const double speed = SettingsStore::read(SettingsKeys::globalAnimationSpeed());
    if (speed >= 3.99 || !(speed > 0)) {
        // Animations off (a speed of 0 or less would never finish).
        m_displayedFraction = target;
        update();
        return;
    }
    m_animation.setStartValue(m_displayedFraction);
    m_animation.setEndValue(target);
    m_animation.setDuration(int(animationDurationMs / speed));
    m_animation.start();
}

void DockProgressFill::paintEvent(QPaintEvent*) {
    if (m_displayedFraction <= 0) return;
    const QRectF bounds = rect();
    const double radius = std::max(0.0, SettingsStore::read(SettingsKeys::dockBackgroundRadius()));
    QPainterPath background;
    background.addRoundedRect(bounds, radius, radius);
    QPainterPath mask;
    mask.addRoundedRect(maskRect(bounds.size(), m_orientation, m_displayedFraction), radius, radius);
    QColor colour = dockAccentColor(palette());
    colour.setAlphaF(fillOpacity);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(background.intersected(mask), colour);
}

} // namespace quayline
