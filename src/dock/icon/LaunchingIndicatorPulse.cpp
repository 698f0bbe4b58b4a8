/*
 * Works out how opaque a launching app's indicator is at a given moment and paints its dots or bar
 * at that opacity. No clock or progress is stored: the caller passes the elapsed time and speed
 * with each call. paint asks pulseOpacity, which first checks isPulsing against duration. Phase
 * and end time both go through pulseSpeed, so they agree on one single-precision speed.
 */
#include "dock/icon/LaunchingIndicatorPulse.h"

#include "core/ScaledAnimations.h"
#include "core/TimingCurve.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// The pulse keeps its speed and repeat count in single precision.
double pulseSpeed(double speed) {
    return double(float(ScaledAnimations::usableSpeed(speed)));
}

} // namespace

double LaunchingIndicatorPulse::duration(double speed) {
    if (ScaledAnimations::skipsAnimation(speed)) return 0;
    // At a usable speed of 1 this is 2 × 0.6 × 26.67, about 32 seconds; at 2 it is about 16.
    return 2 * fadeDuration * double(float(repeatCount)) / pulseSpeed(speed);
}

bool LaunchingIndicatorPulse::isPulsing(double elapsed, double speed) {
    return elapsed >= 0 && elapsed < duration(speed);
}

double LaunchingIndicatorPulse::pulseOpacity(double elapsed, double speed) {
    if (!isPulsing(elapsed, speed)) return 1;
    // The phase within one out-and-back cycle of 1.2 s. At speed 1 and 0.9 s elapsed, outward is
    // (1.2 - 0.9) / 0.6 = 0.5, halfway back to full.
    const double local = std::fmod(elapsed * pulseSpeed(speed), 2 * fadeDuration);
    const double outward = local < fadeDuration ? local / fadeDuration : (2 * fadeDuration - local) / fadeDuration;
    return 1 + (lowestOpacity - 1) * easeInOutCurve.value(outward);
}

void LaunchingIndicatorPulse::paint(QPainter& painter, const QPointF& centre, double elapsed, double speed) const {
    painter.save();
    // Multiplied into the painter's own opacity, so a fade already set by the caller still
    // applies.
    painter.setOpacity(painter.opacity() * pulseOpacity(elapsed, speed));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    if (dotCount < 1) {
        const QSizeF size = isHorizontal ? QSizeF(barLength, thickness) : QSizeF(thickness, barLength);
        painter.drawRoundedRect(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), thickness / 2,
                                thickness / 2);
    } else {
        const double total = dotCount * dotSize + (dotCount - 1) * dotSpacing;
        // The centre of the first dot, with the row centred as a whole. Three dots of 3 with gaps
        // of 3 span 15, so the centres lie at -6, 0 and +6.
        double along = (isHorizontal ? centre.x() : centre.y()) - total / 2 + dotSize / 2;
        for (int i = 0; i < dotCount; ++i, along += dotSize + dotSpacing) {
            const QPointF c = isHorizontal ? QPointF(along, centre.y()) : QPointF(centre.x(), along);
            painter.drawEllipse(c, dotSize / 2, dotSize / 2);
        }
    }
    painter.restore();
}

} // namespace quayline
