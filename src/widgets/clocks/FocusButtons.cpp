/*
 * Paints two kinds of button, small chips and capsule-shaped panel buttons, through one widget.
 * The style structs hold the look and choose font, fill and text colour from the state they are
 * given; FocusButton holds one of them in a variant, supplies that state and derives its size from
 * the style's font.
 */
#include "widgets/clocks/FocusButtons.h"

#include "kit/FittedFont.h"
#include "kit/WidgetTextStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace quayline {

namespace {

QColor withAlpha(QColor color, double alpha) {
    // Multiplies the alpha already present, so a half-transparent colour at 0.14 ends at 0.07.
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

// The interface font's digits are all one width already.
QFont monospacedDigits(QFont font) {
    return font;
}

} // namespace

QFont FocusChipButtonStyle::font() const {
    return monospacedDigits(widgetFont(WidgetTextStyle::caption, QFont::DemiBold));
}

QColor FocusChipButtonStyle::fill(const QPalette& palette, bool pressed) const {
    // A selected chip keeps its full tint while pressed; only an unselected one darkens, from 0.07
    // to 0.14.
    if (isSelected) return tint;
    return withAlpha(widgetForeground(palette, WidgetForeground::primary), pressed ? 0.14 : 0.07);
}

QColor FocusChipButtonStyle::text(const QPalette& palette) const {
    return isSelected ? QColor(Qt::white) : widgetForeground(palette, WidgetForeground::primary);
}

void FocusChipButtonStyle::paint(QPainter& painter, const QRectF& rect, const QString& label, bool pressed,
                                 const QPalette& palette) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, 7, 7);
    painter.fillPath(shape, fill(palette, pressed));
    // A long label shrinks to no less than 0.8 of its size, with 4 units of the width kept free.
    painter.setFont(fittedFont(font(), label, rect.width() - 4, 0.8));
    painter.setPen(text(palette));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, label);
    painter.restore();
}

QFont FocusPanelButtonStyle::font() const {
    return widgetFont(WidgetTextStyle::callout, QFont::DemiBold);
}

QColor FocusPanelButtonStyle::fill(const QPalette& palette, bool enabled) const {
    // Disabled is tested first in both fill() and text(), so neither tint nor prominence shows on
    // a button that cannot be used.
    if (!enabled) return withAlpha(widgetForeground(palette, WidgetForeground::primary), 0.07);
    return prominent ? tint : withAlpha(tint, 0.14);
}

QColor FocusPanelButtonStyle::text(const QPalette& palette, bool enabled) const {
    if (!enabled) return widgetForeground(palette, WidgetForeground::secondary);
    return prominent ? QColor(Qt::white) : tint;
}

void FocusPanelButtonStyle::paint(QPainter& painter, const QRectF& rect, const QString& label, bool pressed,
                                  bool enabled, const QPalette& palette) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so capsule and label fade together.
    if (pressed) painter.setOpacity(0.7);
    QPainterPath capsule;
    // A radius of half the height makes the ends full half circles.
    capsule.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    painter.fillPath(capsule, fill(palette, enabled));
    painter.setFont(font());
    painter.setPen(text(palette, enabled));
    painter.drawText(rect.adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextSingleLine, label);
    painter.restore();
}

FocusButton::FocusButton(const QString& title, Style style, QWidget* parent)
    : QAbstractButton(parent)
    , m_style(std::move(style)) {
    setText(title);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FocusButton::setStyle(Style style) {
    m_style = std::move(style);
    update();
}

QSize FocusButton::sizeHint() const {
    const bool chip = std::holds_alternative<FocusChipButtonStyle>(m_style);
    const QFont font =
        chip ? std::get<FocusChipButtonStyle>(m_style).font() : std::get<FocusPanelButtonStyle>(m_style).font();
    const QFontMetricsF metrics(font);
    // The panel's 24 matches the 12 units paint() takes from each side of the label. A chip asks
    // for 8 although its label leaves only 4 free, so at this width the label is not shrunk.
    // Rounding up keeps fractions from being cut: a chip label 40.3 wide asks for 49.
    const double width = metrics.horizontalAdvance(text()) + (chip ? 8 : 24);
    return {int(std::ceil(width)), int(std::ceil(metrics.height() + (chip ? 10 : 12)))};
}

QSize FocusButton::minimumSizeHint() const {
    // The tiny width lets a row of buttons be squeezed below the label widths, while the height
    // stays that of the size hint.
    return {10, sizeHint().height()};
}

void FocusButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF bounds(rect());
    // Only the panel style is told whether the button is enabled, so a chip looks the same either
    // way. The variant's other case is read with std::get, which throws if a third style is added
    // without a branch here.
    if (const auto* chip = std::get_if<FocusChipButtonStyle>(&m_style))
        chip->paint(painter, bounds, text(), isDown(), palette());
    else
        std::get<FocusPanelButtonStyle>(m_style).paint(painter, bounds, text(), isDown(), isEnabled(), palette());
}

} // namespace quayline
