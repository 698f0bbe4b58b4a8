/*
 * Draws a capsule sized to its content whose colours follow one hover animation. Enter and leave
 * events go through setHovered(), which sends the animation to 1 or 0; each value change asks for
 * a repaint, and paintEvent() blends wash and foreground by the current value. Measuring and
 * painting share the same paddings and the same preference for the label, so they must be changed
 * together.
 */
#include "kit/DangerCapsuleButton.h"

#include "kit/PanelDestructiveColor.h"
#include "kit/PanelPalette.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quayline {

DangerCapsuleButton::DangerCapsuleButton(std::optional<QString> label, std::optional<QString> systemImage,
                                         std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_label(std::move(label))
    , m_systemImage(std::move(systemImage))
    , m_action(std::move(action)) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(widgetFont(WidgetTextStyle::caption2, m_label ? QFont::DemiBold : QFont::Bold));
    if (m_label) setAccessibleName(*m_label);
    // update() has several overloads; qOverload<>() picks the one without arguments, which
    // repaints the whole button.
    connect(&m_hoverFade, &EasedValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
}

QSize DangerCapsuleButton::contentSize() const {
    if (m_label) {
        const QFontMetricsF metrics(font());
        // Rounded up so that no fraction of the text is cut off: a text 41.2 wide and 13.5 high
        // takes 42 by 14, and sizeHint() makes that 58 by 20.
        return {int(std::ceil(metrics.horizontalAdvance(*m_label))), int(std::ceil(metrics.height()))};
    }
    if (m_systemImage)
        return QSize(int(widgetTextSize(WidgetTextStyle::caption2)), int(widgetTextSize(WidgetTextStyle::caption2)));
    // With neither label nor symbol only the padding is left, 16 by 6.
    return {0, 0};
}

QSize DangerCapsuleButton::sizeHint() const {
    return contentSize() + QSize(2 * horizontalPadding, 2 * verticalPadding);
}

void DangerCapsuleButton::setHovered(bool hovered) {
    // A repeated state must not start the fade again. The flag flips at once, while hoverAmount()
    // follows over the fade.
    if (hovered == m_isHovered) return;
    m_isHovered = hovered;
    m_hoverFade.animateTo(hovered ? 1 : 0, EasedValueAnimation::scaledDuration(hoverFadeDuration));
}

void DangerCapsuleButton::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void DangerCapsuleButton::leaveEvent(QEvent* event) {
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void DangerCapsuleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor destructive = panelDestructiveColor(colorSchemeOf(palette()));
    const QRectF capsule(rect());
    // Half the height makes the ends semicircles: a button 20 high gets radius 10.
    const double radius = capsule.height() / 2;
    const double hover = m_hoverFade.value();
    PanelPalette::fillRounded(painter, capsule, radius,
                              PanelPalette::mix(PanelPalette::withAlpha(destructive, 0.15), destructive, hover));
    PanelPalette::strokeInside(painter, capsule, radius, PanelPalette::withAlpha(destructive, 0.3), 0.5);
    // The foreground fades by the same amount as the fill, so it is white just when the fill is
    // solid.
    const QColor foreground = PanelPalette::mix(destructive, Qt::white, hover);
    const QRectF content = capsule.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    if (m_label) {
        painter.setPen(foreground);
        painter.setFont(font());
        painter.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, *m_label);
    } else if (m_systemImage) {
        PanelSymbol::paint(painter, *m_systemImage, content, foreground);
    }
}

} // namespace quayline
