/*
 * Keeps two texts: the one wanted and the one still drawn. A new text replaces both and fades in,
 * while a cleared text stays drawn, and keeps its width, until the opacity animation reaches zero.
 * Size hint and painting both use the drawn one.
 */
#include "panels/previews/InlineHeaderText.h"

#include "kit/EasedValueAnimation.h"
#include "kit/WidgetTextStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quayline {

// Opacity starts at 0, so the first text fades in.
InlineHeaderText::InlineHeaderText(QWidget* parent)
    : QWidget(parent)
    , m_opacity(new EasedValueAnimation(0, easeInCurve, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_opacity, &EasedValueAnimation::valueChanged, this, [this](double value) {
        // Gone once faded out: only then does it give up its room.
        if (value <= 0 && !m_text && m_shown) {
            m_shown.reset();
            updateGeometry();
        }
        update();
    });
}

InlineHeaderText::~InlineHeaderText() = default;

double InlineHeaderText::textOpacity() const {
    return m_opacity->value();
}

void InlineHeaderText::setText(std::optional<QString> text) {
    // An unchanged text leaves a running fade alone, which lets callers set it repeatedly.
    if (text == m_text) return;
    m_text = std::move(text);
    if (m_text) {
        m_shown = m_text;
        updateGeometry();
        m_opacity->animateTo(1, EasedValueAnimation::scaledDuration(fadeDuration));
    } else {
        m_opacity->animateTo(0, EasedValueAnimation::scaledDuration(fadeDuration));
    }
    update();
}

QSize InlineHeaderText::sizeHint() const {
    if (!m_shown) return {0, 0};
    // Must be the font paintEvent uses, or the text would not fit. Rounded up: 40.2 becomes 41.
    const QFontMetricsF metrics(widgetFont(WidgetTextStyle::caption2, QFont::Normal, font()));
    return QSize(int(std::ceil(metrics.horizontalAdvance(*m_shown))), int(std::ceil(metrics.height())));
}

void InlineHeaderText::paintEvent(QPaintEvent*) {
    if (!m_shown) return;
    QPainter painter(this);
    painter.setOpacity(m_opacity->value());
    painter.setFont(widgetFont(WidgetTextStyle::caption2, QFont::Normal, font()));
    painter.setPen(widgetForeground(palette(), WidgetForeground::tertiary));
    painter.drawText(rect(), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, *m_shown);
}

} // namespace quayline
