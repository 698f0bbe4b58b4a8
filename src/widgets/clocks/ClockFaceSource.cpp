/*
 * Draws one frame of an analog clock for a point in a sixty-second loop. secondAt() turns the
 * progress into a whole second, and draw() combines it with the stored hour and minute to place
 * all three hands. The stored second is not used in drawing, which is why drawsSameFrames() leaves
 * it out of the comparison.
 */
#include "widgets/clocks/ClockFaceSource.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace quayline {

namespace {

// Angles are in radians and y grows downwards, so larger angles run clockwise. Zero points to 3
// o'clock, hence the -pi / 2 in the callers, which moves it to 12.
QPointF onCircle(QPointF centre, double radius, double angle) {
    return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

void hand(QPainter& painter, QPointF centre, double length, double angle, const QColor& colour, double width) {
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, onCircle(centre, length, angle));
}

} // namespace

int ClockFaceSource::secondAt(double progress) {
    // The renderer passes 0 up to 1; anything else that would not round to a whole number safely reads as 0.
    if (!std::isfinite(progress) || std::abs(progress) > 1e6) return 0;
    const long rounded = std::lround(progress * 60);
    // Folds into 0 to 59, also for negative values: a progress of 1 rounds to 60 and gives 0,
    // while -1 gives 59.
    return int(((rounded % 60) + 60) % 60);
}

bool ClockFaceSource::drawsSameFrames(const LoopedSceneSource& other) const {
    const auto* face = dynamic_cast<const ClockFaceSource*>(&other);
    return face && face->m_hour == m_hour && face->m_minute == m_minute;
}

void ClockFaceSource::draw(QPainter& painter, QSizeF size, double, double progress) const {
    const int s = secondAt(progress);
    const double d = std::min(size.width(), size.height());
    const QPointF centre(size.width() / 2, size.height() / 2);
    const double R = 0.44 * d;
    constexpr double pi = std::numbers::pi;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(centre, d / 2, d / 2);
    for (int i = 0; i < 60; ++i) {
        const bool major = i % 5 == 0;
        const double k = major ? 0.1 : 0.05;
        const double angle = i * pi / 30 - pi / 2;
        painter.setPen(QPen(QColor(255, 255, 255, int((major ? 0.6 : 0.25) * 255)), major ? 1.5 : 0.8));
        painter.drawLine(onCircle(centre, R - k * R, angle), onCircle(centre, R, angle));
    }
    // Each hand includes the smaller units, so it creeps between marks: at 15:30:00 the hour hand
    // is at 3.5 × 30 = 105 degrees from 12.
    hand(painter, centre, 0.5 * R, ((m_hour % 12) + m_minute / 60.0 + s / 3600.0) * pi / 6 - pi / 2, Qt::white, 3);
    hand(painter, centre, 0.7 * R, (m_minute + s / 60.0) * pi / 30 - pi / 2, Qt::white, 2);
    hand(painter, centre, 0.8 * R, s * pi / 30 - pi / 2, QColor(255, 0, 0), 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 0, 0));
    // Drawn last, so the hub covers the point where the hands meet.
    painter.drawEllipse(centre, 2, 2);
    painter.restore();
}

} // namespace quayline
