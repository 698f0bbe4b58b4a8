/*
 * Measures and paints a one-line label of dot, title and value, from left to right, each part
 * taking what room the one before it left. The owner passes in the progress, usually from
 * ActiveAnimation, which turns the active flag into a spring value; paint clamps it, so an
 * overshoot cannot distort the dot.
 */
#include "dock/magnification/DockHoverStatusLabel.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/icon/DockAdornmentFont.h"
#include "kit/DockAccentColor.h"
#include "kit/FluidGradientText.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace quayline {

namespace {

constexpr double captionSize = 11;
constexpr double caption2Size = 10;

QFont titleFont() {
    return adornmentFont(DockAdornmentFontWeight::semibold, caption2Size);
}

QFont valueFont() {
    return adornmentFont(DockAdornmentFontWeight::semibold, captionSize);
}

} // namespace

QColor DockHoverStatusLabel::dotColor(double activeProgress, const QColor& accent, const QColor& secondary) {
    const double t = std::clamp(activeProgress, 0.0, 1.0);
    QColor idle = secondary.toRgb();
    // The fading multiplies the alpha already there: paint passes a secondary colour of alpha
    // 0.55, so the idle dot has about 0.30.
    idle.setAlphaF(idle.alphaF() * 0.55f);
    if (t <= 0) return idle;
    const QColor active = accent.toRgb();
    if (t >= 1) return active;
    const auto mix = [t](float from, float to) { return float(from + (to - from) * t); };
    return QColor::fromRgbF(mix(idle.redF(), active.redF()), mix(idle.greenF(), active.greenF()),
                            mix(idle.blueF(), active.blueF()), mix(idle.alphaF(), active.alphaF()));
}

double DockHoverStatusLabel::width(double available) const {
    if (shownValue() || reservesValueSpace) return available;
    // A title 40 wide takes 6 + 7 + 40 = 53, or the available width if that is less.
    return std::min(available, dotSize + spacing + QFontMetricsF(titleFont()).horizontalAdvance(title));
}

void DockHoverStatusLabel::paint(QPainter& painter, const QRectF& rect, double activeProgress) const {
    const QPalette palette = QGuiApplication::palette();
    const QColor primary = palette.color(QPalette::WindowText);
    QColor secondary = primary;
    secondary.setAlphaF(0.55f);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double cy = rect.center().y();
    const double dot = dotSize * dotScale(std::clamp(activeProgress, 0.0, 1.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColor(std::clamp(activeProgress, 0.0, 1.0), dockAccentColor(palette), secondary));
    // The dot is centred in a slot of fixed size, so the title does not shift as it grows. Idle it
    // is 6 × 0.82 = 4.92 wide and starts 0.54 into the slot.
    painter.drawEllipse(QRectF(rect.left() + (dotSize - dot) / 2, cy - dot / 2, dot, dot));

    double x = rect.left() + dotSize + spacing;
    const QFont tFont = titleFont();
    const QFontMetricsF tMetrics(tFont);
    QColor titleColour = primary;
    titleColour.setAlphaF(titleColour.alphaF() * 0.82f);
    // The title is cut at the right edge, and the limit is held at zero when the rectangle is
    // narrower than the dot and its gap.
    const QString titleText = tMetrics.elidedText(title, Qt::ElideRight, std::max(0.0, rect.right() - x));
    painter.setFont(tFont);
    painter.setPen(titleColour);
    const QRectF titleRect(x, rect.top(), tMetrics.horizontalAdvance(titleText), rect.height());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, titleText);
    x = titleRect.right() + spacing;

    // The title has priority: the value is drawn only if some width remains after it.
    if (const std::optional<QString> text = shownValue(); text && x < rect.right()) {
        const QFont vFont = valueFont();
        const QRectF valueRect(x, rect.top(), rect.right() - x, rect.height());
        painter.setFont(vFont);
        // The gradient is for a real value only; a placeholder is drawn in the secondary colour
        // even when gradient colours are set.
        if (value && !valueColors.isEmpty()) {
            FluidGradientText{*text, valueColors}.paint(painter, valueRect, Qt::ElideMiddle);
        } else {
            const QString shown = QFontMetricsF(vFont).elidedText(*text, Qt::ElideMiddle, valueRect.width());
            painter.setPen(value ? primary : secondary);
            painter.drawText(valueRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
        }
    }
    painter.restore();
}

void DockHoverStatusLabel::ActiveAnimation::setActive(bool active, double now, double animationSpeed) {
    const double target = active ? 1.0 : 0.0;
    // Repeating the same state returns here, so a caller may set it on each update without
    // restarting the spring.
    if (target == m_spring.target()) return;
    if (const auto response = DockAnimationSpeed::response(0.15, animationSpeed))
        m_spring.animateTo(target, *response, 1.0, now);
    else
        m_spring.jumpTo(target);
}

} // namespace quayline
