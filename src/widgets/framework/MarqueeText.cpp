/*
 * Shows a line of text by painting it here when it fits its allowed width, or through a child view
 * that scrolls it when it does not. Changes to the text, delay, width limit or font end in
 * refresh(), which configures, places and shows the child or hides it. The choice rests on the
 * stored text size, so measure() has to run before refresh() whenever the text or the font
 * changes.
 */
#include "widgets/framework/MarqueeText.h"

#include "widgets/framework/MarqueeNativeView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quayline {

MarqueeText::MarqueeText(QWidget* parent)
    : QWidget(parent) {}

void MarqueeText::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    measure();
    refresh();
}

void MarqueeText::setStartDelay(double seconds) {
    if (seconds == m_startDelay) return;
    m_startDelay = seconds;
    refresh();
}

void MarqueeText::setMaxWidth(std::optional<double> maxWidth) {
    if (maxWidth == m_maxWidth) return;
    m_maxWidth = maxWidth;
    refresh();
}

void MarqueeText::measure() {
    // The whole text on one line at its natural size, whatever this view is offered.
    const QFontMetricsF metrics(font());
    // An empty text measures zero wide but keeps the font's line height, so clearing the text does
    // not collapse the row.
    const QSizeF size(metrics.horizontalAdvance(m_text), metrics.height());
    if (size == m_textSize) return;
    m_textSize = size;
    Q_EMIT textSizeChanged(size);
}

MarqueeText::Presentation MarqueeText::presentation(std::optional<double> maxWidth, const QSizeF& textSize) {
    if (!maxWidth) return Presentation::plain;
    // Any comparison with a NaN is false, so NaN fits.
    return textSize.width() > *maxWidth ? Presentation::scrolling : Presentation::plain;
}

// The fallback width of 0 matters only to callers outside refresh(), which asks for the bridge
// only while scrolling, when a limit is set.
MarqueeNativeBridge MarqueeText::bridge() const {
    return MarqueeNativeBridge{m_text,      m_textSize.width(), m_maxWidth.value_or(0), m_startDelay,
                               scrollSpeed, copySpacing,        edgeFadeLength};
}

MarqueeNativeView* MarqueeText::scrollingView() const {
    return currentPresentation() == Presentation::scrolling ? m_scroller : nullptr;
}

QSize MarqueeText::sizeHint() const {
    // Scrolling implies that m_maxWidth holds a value, so it can be dereferenced. Fractions round
    // up so that the text is not cut: a limit of 80.2 asks for 81.
    if (currentPresentation() == Presentation::scrolling)
        return QSize(int(std::ceil(*m_maxWidth)), int(std::ceil(m_textSize.height())));
    return QSize(int(std::ceil(m_textSize.width())), int(std::ceil(m_textSize.height())));
}

void MarqueeText::refresh() {
    if (currentPresentation() == Presentation::scrolling) {
        // Created on the first overflow and then kept, hidden while the text fits; this widget
        // owns it as its parent.
        if (!m_scroller) m_scroller = new MarqueeNativeView(this);
        m_scroller->setConfiguration(bridge());
        // Exactly maxWidth wide and one line tall, centred, whatever this view is given.
        const QSizeF frame(*m_maxWidth, m_textSize.height());
        // The offset goes negative when this widget is smaller than the frame: 60 wide with a
        // limit of 100 gives -20, so both ends are clipped equally.
        m_scroller->setGeometry(
            QRectF(QPointF((width() - frame.width()) / 2, (height() - frame.height()) / 2), frame).toRect());
        m_scroller->show();
    } else if (m_scroller) {
        m_scroller->hide();
    }
    // The size hint differs between the two presentations, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void MarqueeText::paintEvent(QPaintEvent*) {
    // While scrolling, the child draws the text; painting here too would show a still copy beneath
    // it.
    if (currentPresentation() != Presentation::plain) return;
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // A layout can give less room than the text needs even when no limit is set, so the plain text
    // is still shortened to the real width.
    const QString shown = fontMetrics().elidedText(m_text, Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, shown);
}

void MarqueeText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_scroller && currentPresentation() == Presentation::scrolling) refresh();
}

void MarqueeText::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        measure();
        refresh();
    }
}

} // namespace quayline
