/*
 * Scrolls one line of text in an endless loop, resting at the start of each cycle. Two timers take
 * turns: m_rest waits out the delay, then m_frames asks for repaints until tick() sees the cycle
 * end and goes back to m_rest. The timers only trigger painting; the position comes from m_clock
 * through offsetAt() at the moment of drawing, so a late frame does not slow the text.
 */
#include "widgets/framework/MarqueeNativeView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace quayline {

MarqueeNativeView::MarqueeNativeView(QWidget* parent)
    : QWidget(parent) {
    m_rest.setSingleShot(true);
    connect(&m_rest, &QTimer::timeout, this, [this] { m_frames.start(); });
    m_frames.setTimerType(Qt::PreciseTimer);
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, &MarqueeNativeView::tick);
}

void MarqueeNativeView::setConfiguration(const MarqueeNativeBridge& configuration) {
    if (configuration == m_configuration) return;
    // A change of only the fade length or the width limit redraws without throwing the text back
    // to its start. A hidden view needs no restart here, since showEvent() does one.
    const bool restarts = configuration.text != m_configuration.text ||
                          configuration.textWidth != m_configuration.textWidth ||
                          configuration.delay != m_configuration.delay;
    m_configuration = configuration;
    updateGeometry();
    if (restarts && isVisible()) restart();
    update();
}

// With a text of 180, spacing 20, speed 40 and a delay of 2, the distance is 200 and the cycle 7
// seconds. At 4.5 seconds the offset is -(4.5 - 2) × 40 = -100; at 8 seconds the cycle has begun
// again, and 1 second into it the text rests at 0.
double MarqueeNativeView::offsetAt(double elapsed, const MarqueeNativeBridge& c) {
    const double distance = c.textWidth + c.spacing;
    // Written as negated comparisons so that NaN is caught too.
    if (!(c.speed > 0) || !(distance > 0) || !(elapsed > 0)) return 0;
    const double delay = std::max(0.0, c.delay);
    const double cycle = delay + distance / c.speed;
    const double into = std::fmod(elapsed, cycle);
    if (into < delay) return 0;
    return -std::min(distance, (into - delay) * c.speed);
}

QSize MarqueeNativeView::sizeHint() const {
    // The width limit, not the text's width, so a longer text scrolls instead of widening the
    // view.
    return QSize(int(std::ceil(m_configuration.maxWidth)), 16);
}

void MarqueeNativeView::restart() {
    m_frames.stop();
    // The clock starts with the rest, not after it, because offsetAt() counts the delay as part of
    // the cycle.
    m_clock.start();
    const double distance = m_configuration.textWidth + m_configuration.spacing;
    if (!(m_configuration.speed > 0) || !(distance > 0)) return;
    m_rest.start(int(std::max(0.0, m_configuration.delay) * 1000));
}

void MarqueeNativeView::tick() {
    const double elapsed = m_clock.isValid() ? m_clock.nsecsElapsed() / 1e9 : 0;
    const double distance = m_configuration.textWidth + m_configuration.spacing;
    const double cycle = std::max(0.0, m_configuration.delay) + distance / m_configuration.speed;
    if (elapsed >= cycle) {
        // Snap back and rest again without waking up in between.
        m_clock.start();
        m_frames.stop();
        m_rest.start(int(std::max(0.0, m_configuration.delay) * 1000));
    }
    update();
}

void MarqueeNativeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    restart();
}

void MarqueeNativeView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_rest.stop();
    m_frames.stop();
}

void MarqueeNativeView::applyContentsScaleBoost(double scale) {
    // Differences up to 0.01 are ignored, so tiny steps of the magnification cause no repaint.
    if (!std::isfinite(scale) || std::abs(scale - m_contentsScale) <= 0.01) return;
    m_contentsScale = scale;
    update();
}

// Draws into a transparent pixmap first, so that the fade acts on the text alone and not on what
// lies behind the widget.
QPixmap MarqueeNativeView::layer() const {
    const qreal ratio = std::max(devicePixelRatioF(), m_contentsScale);
    QPixmap layer(size() * ratio);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    QPainter text(&layer);
    text.setFont(font());
    text.setPen(palette().color(foregroundRole()));
    const double elapsed = m_clock.isValid() ? m_clock.nsecsElapsed() / 1e9 : 0;
    const double x = offsetAt(elapsed, m_configuration);
    const QRectF line(x, 0, m_configuration.textWidth, height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    text.drawText(line, flags, m_configuration.text);
    // The copy follows one distance behind: with the numbers above and an offset of -100 it starts
    // at 100.
    text.drawText(line.translated(m_configuration.textWidth + m_configuration.spacing, 0), flags, m_configuration.text);
    // At most half the width, so the two ramps meet but never cross. A width of 0 gives no fade,
    // which also avoids the divisions by it below.
    const double fade = std::clamp(m_configuration.fadeLength, 0.0, width() / 2.0);
    if (fade > 0) {
        QLinearGradient edges(0, 0, width(), 0);
        edges.setColorAt(0, Qt::transparent);
        edges.setColorAt(fade / width(), Qt::black);
        edges.setColorAt(1 - fade / width(), Qt::black);
        edges.setColorAt(1, Qt::transparent);
        // DestinationIn keeps the text's colour and scales its opacity by the gradient's alpha, so
        // black here only means opaque.
        text.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        text.fillRect(QRectF(0, 0, width(), height()), edges);
    }
    return layer;
}

void MarqueeNativeView::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, layer());
}

} // namespace quayline
