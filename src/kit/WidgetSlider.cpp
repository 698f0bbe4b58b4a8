/*
 * Maps a value in a range to a thumb position and pointer positions back to values, for either
 * axis. The mouse capture laid over the slider feeds pointerChanged and pointerEnded, which write
 * the value and frame the drag with editingChanged(true) and editingChanged(false). Two animations
 * affect the drawing alone: m_hold grows the thumb and m_jump eases it towards a pressed point,
 * while the value itself changes at once. paintEvent brings these together and also records the
 * travel by which later pointer positions are read.
 */
#include "kit/WidgetSlider.h"

#include "kit/WidgetMouseCapture.h"
#include "kit/WidgetTextStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// 1 when not below 1, 0 when below 0 (and for a value that is not a number).
double clampFraction(double t) {
    if (t >= 1) return 1;
    if (t >= 0) return t;
    return 0;
}

} // namespace

WidgetSlider::Geometry WidgetSlider::geometry(double length, double value, double lower, double upper,
                                              double thumbSize) {
    // The thumb's centre stays half a thumb away from both ends. Length 200 and thumb 20 leave a
    // travel of 180; value 30 in 0 to 120 is the fraction 0.25, so the centre is at 10 + 45 = 55.
    // A range without extent gives fraction 0, and a slider shorter than its thumb still gets a
    // travel of 1, which keeps divisions by it valid.
    Geometry g;
    g.travel = std::max(length - thumbSize, 1.0);
    const double span = upper - lower;
    g.fraction = span > 0 ? clampFraction((value - lower) / span) : 0;
    g.centre = thumbSize / 2 + g.fraction * g.travel;
    return g;
}

double WidgetSlider::valueAt(double coordinate, double travel, double thumbSize, double lower, double upper,
                             Qt::Orientation axis) {
    // The reverse of geometry(): coordinate 55 with travel 180 and thumb 20 gives 0.25, or 30 in 0
    // to 120. On a vertical slider y grows downwards but values grow upwards, so the same 55 gives
    // 0.75, or 90. Points beyond the ends give the range's limits.
    double t = (coordinate - thumbSize / 2) / std::max(travel, 1.0);
    if (axis == Qt::Vertical) t = 1 - t;
    return lower + (upper - lower) * clampFraction(t);
}

WidgetSlider::WidgetSlider(Qt::Orientation axis, const WidgetSliderStyle& style, QWidget* parent)
    : QWidget(parent)
    , m_axis(axis)
    , m_style(style)
    , m_capture(new WidgetMouseCapture(this)) {
    setSliderStyle(style);
    m_capture->setOnChange([this](QPointF point) { pointerChanged(point); });
    m_capture->setOnEnded([this] { pointerEnded(); });
    connect(&m_hold, &EasedValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&m_jump, &EasedValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void WidgetSlider::setValue(double value) {
    // Ends the loop when a slot of valueChanged sets the same value again. The value is not
    // limited to the range; geometry() clamps just the drawn fraction.
    if (value == m_value) return;
    writeValue(value);
}

// Has no check for an equal value, so a drag sends valueChanged for each reported point, even
// while the pointer is past an end and the value stays put.
void WidgetSlider::writeValue(double value) {
    m_value = value;
    update();
    Q_EMIT valueChanged(value);
}

void WidgetSlider::setRange(double lower, double upper) {
    m_lower = lower;
    // An upper limit below the lower one is raised to it: 10 and 5 become 10 to 10, where the
    // thumb rests at the start. The value is left as it is and no signal is sent.
    m_upper = std::max(lower, upper);
    update();
}

void WidgetSlider::setSliderStyle(const WidgetSliderStyle& style) {
    m_style = style;
    const int cross = int(std::ceil(crossExtent()));
    if (m_axis == Qt::Horizontal) {
        // Just the side across the track is fixed; along the axis the layout may stretch the
        // slider freely or shrink it to nothing.
        setFixedHeight(cross);
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(cross);
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    updateGeometry();
    update();
}

QSize WidgetSlider::sizeHint() const {
    const int cross = int(std::ceil(crossExtent()));
    const int along = int(std::ceil(m_style.thumbSize * 6));
    return m_axis == Qt::Horizontal ? QSize(along, cross) : QSize(cross, along);
}

QSize WidgetSlider::minimumSizeHint() const {
    const int cross = int(std::ceil(crossExtent()));
    return m_axis == Qt::Horizontal ? QSize(0, cross) : QSize(cross, 0);
}

double WidgetSlider::length() const {
    return m_axis == Qt::Horizontal ? width() : height();
}

double WidgetSlider::travel() const {
    // Once painted, the slider reads the pointer by the travel of the last drawn frame, that is,
    // by the track on screen, even if its size has changed since. Before the first paint the
    // travel comes from the current size.
    return m_drawnTravel.value_or(geometry(length(), m_value, m_lower, m_upper, m_style.thumbSize).travel);
}

double WidgetSlider::shownFraction() const {
    const double target = geometry(length(), m_value, m_lower, m_upper, m_style.thumbSize).fraction;
    if (!m_jump.isMoving()) return target;
    // Blends from where the thumb stood to the current target: from 0.2 to 0.8, halfway through,
    // it shows 0.5. The target is read live, so a value set during the ease moves the end point.
    return m_jumpFrom + (target - m_jumpFrom) * m_jump.value();
}

double WidgetSlider::thumbScale() const {
    return m_style.thumbGrowsWhileDragging ? 1 + (thumbGrowth - 1) * m_hold.value() : 1;
}

void WidgetSlider::pointerChanged(QPointF point) {
    const bool starts = !m_isDragging;
    // Has to be read before the jump is reset and the value written, since both change what
    // shownFraction() returns.
    const double shownBefore = shownFraction();
    if (starts) {
        m_isDragging = true;
        Q_EMIT editingChanged(true);
    }
    const double c = m_axis == Qt::Horizontal ? point.x() : point.y();
    // Ends an ease still running from the press, so that a move puts the thumb straight under the
    // pointer.
    m_jump.jumpTo(1);
    writeValue(valueAt(c, travel(), m_style.thumbSize, m_lower, m_upper, m_axis));
    // The press eases the thumb to the pointer together with its growth; later moves follow at once.
    if (starts && m_style.thumbGrowsWhileDragging) {
        const auto ease = EasedValueAnimation::scaledDuration(dragEaseDuration);
        m_jumpFrom = shownBefore;
        m_jump.jumpTo(0);
        m_jump.animateTo(1, ease);
        m_hold.animateTo(1, ease);
    }
    update();
}

void WidgetSlider::pointerEnded() {
    // Lets editingChanged(false) out once for each editingChanged(true). The release point itself
    // writes no value; the last reported point stands.
    if (!m_isDragging) return;
    m_isDragging = false;
    if (m_style.thumbGrowsWhileDragging) m_hold.animateTo(0, EasedValueAnimation::scaledDuration(dragEaseDuration));
    update();
    Q_EMIT editingChanged(false);
}

void WidgetSlider::paintEvent(QPaintEvent*) {
    const Geometry g = geometry(length(), m_value, m_lower, m_upper, m_style.thumbSize);
    // Kept for travel(), which pointerChanged uses to turn the next point into a value.
    m_drawnTravel = g.travel;
    QPainter painter(this);
    paint(painter, QSizeF(size()), m_axis, m_style, shownFraction(), thumbScale(), palette());
}

void WidgetSlider::paint(QPainter& painter, QSizeF area, Qt::Orientation axis, const WidgetSliderStyle& style,
                         double fraction, double thumbScale, const QPalette& palette) {
    const bool horizontal = axis == Qt::Horizontal;
    const double len = horizontal ? area.width() : area.height();
    // Only the travel is wanted here, so the value and range passed are placeholders; the fraction
    // comes from the caller, who may be easing it.
    const double travel = geometry(len, 0, 0, 1, style.thumbSize).travel;
    const double centre = style.thumbSize / 2 + fraction * travel;
    const double cross = horizontal ? area.height() / 2.0 : area.width() / 2.0;
    const double t = style.trackThickness;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Takes distances from the low end of the track, which is the bottom when vertical: 0 to 55 of
    // 200 covers y from 145 to 200. Half the shorter side as radius keeps a very short piece
    // round.
    const auto capsule = [&](double from, double to) {
        const QRectF r =
            horizontal ? QRectF(from, cross - t / 2, to - from, t) : QRectF(cross - t / 2, len - to, t, to - from);
        QPainterPath path;
        const double radius = std::min(r.width(), r.height()) / 2;
        path.addRoundedRect(r, radius, radius);
        return path;
    };
    QColor track = widgetForeground(palette, WidgetForeground::primary);
    track.setAlphaF(track.alphaF() * 0.15f);
    painter.fillPath(capsule(0, len), track);
    painter.fillPath(capsule(0, centre), style.fill);

    const QPointF middle = horizontal ? QPointF(centre, cross) : QPointF(cross, len - centre);
    const double radius = style.thumbSize / 2 * thumbScale;
    if (style.thumbShadowRadius > 0) {
        // Black at a quarter, blurred over the radius, lowered by the offset.
        const QPointF shadowCentre = middle + QPointF(0, style.thumbShadowY);
        const double outer = radius + style.thumbShadowRadius;
        QRadialGradient shadow(shadowCentre, outer);
        // The gradient wants a fraction of the outer radius. A thumb radius of 10 with a shadow
        // radius of 3 stays at full strength up to 7 / 13, about 0.54, and fades out at 13; a
        // shadow radius above the thumb's starts fading at the centre.
        const double inner = std::max(0.0, radius - style.thumbShadowRadius) / outer;
        shadow.setColorAt(0, QColor(0, 0, 0, 64));
        shadow.setColorAt(inner, QColor(0, 0, 0, 64));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        painter.setBrush(shadow);
        painter.drawEllipse(shadowCentre, outer, outer);
    }
    painter.setBrush(Qt::white);
    painter.drawEllipse(middle, radius, radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(style.thumbStroke, 0.5));
    // The pen is 0.5 wide and centred on its path, so drawing it 0.25 further in puts its outer
    // edge exactly on the thumb's edge.
    painter.drawEllipse(middle, radius - 0.25, radius - 0.25);
    painter.restore();
}

} // namespace quayline
