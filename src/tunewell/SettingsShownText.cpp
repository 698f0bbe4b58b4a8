#include "tunewell/SettingsShownText.h"

#include "core/PlainToolTip.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

namespace tunewell {

QString shownText(const QString& text) {
    if (text.size() <= shownTextLength) return text;
    qsizetype cut = shownTextLength;
    // A pair of surrogates stands for one character.
    if (text.at(cut - 1).isHighSurrogate()) --cut;
    return text.left(cut) + QChar(0x2026);
}

QString elidedLine(const QFontMetrics& metrics, const QString& text, int width) {
    return metrics.elidedText(shownText(text), Qt::ElideRight, std::max(0, width));
}

QString shownToolTip(const QString& text) {
    return quayline::plainToolTip(shownText(text));
}

SettingsElidedLabel::SettingsElidedLabel(const QString& text, QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setFullText(text);
}

void SettingsElidedLabel::setFullText(const QString& text) {
    if (text == m_fullText && !m_shown.isNull()) return;
    m_fullText = text;
    m_shown = shownText(text);
    // The layout may give a new text more room: it is cut once the layout has had its turn.
    m_placedWidth.reset();
    updateGeometry();
    elide();
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placedWidth = width();
            elide();
        },
        Qt::QueuedConnection);
}

void SettingsElidedLabel::setElideMode(Qt::TextElideMode mode) {
    if (mode == m_mode) return;
    m_mode = mode;
    elide();
}

QSize SettingsElidedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.horizontalAdvance(m_shown) + margins.left() + margins.right() + 2 * margin(),
                 metrics.height() + margins.top() + margins.bottom() + 2 * margin());
}

QSize SettingsElidedLabel::minimumSizeHint() const {
    const QSize whole = sizeHint();
    // Room for the ellipsis and a letter or two.
    return QSize(std::min(whole.width(), fontMetrics().horizontalAdvance(QStringLiteral("W\u2026"))), whole.height());
}

void SettingsElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    m_placedWidth = width();
    elide();
}

void SettingsElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A new font cuts the text elsewhere.
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        elide();
    }
}

void SettingsElidedLabel::elide() {
    const int width = std::max(0, contentsRect().width() - 2 * margin());
    const QFontMetrics metrics = fontMetrics();
    // Until a layout has given the label its width for this text, it holds the whole (shown) text.
    const bool placed = testAttribute(Qt::WA_Resized) && m_placedWidth;
    const QString line =
        !placed || metrics.horizontalAdvance(m_shown) <= width ? m_shown : metrics.elidedText(m_shown, m_mode, width);
    m_elided = line != m_fullText;
    if (text() != line) setText(line);
    setToolTip(m_elided ? shownToolTip(m_fullText) : QString());
    // A screen reader reads what the tooltip shows; an empty name reads the label's text.
    setAccessibleName(m_elided ? m_shown : QString());
}

} // namespace tunewell
