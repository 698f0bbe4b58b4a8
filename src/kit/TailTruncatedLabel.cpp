#include "kit/TailTruncatedLabel.h"

#include <QEvent>

#include <algorithm>

namespace quayline {

TailTruncatedLabel::TailTruncatedLabel(QString text, QWidget* parent)
    : QLabel(parent)
    , m_fullText(std::move(text)) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(m_fullText);
}

void TailTruncatedLabel::setFullText(const QString& text) {
    m_fullText = text;
    elide();
}

void TailTruncatedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void TailTruncatedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A new font changes where the text must be cut.
    if (event->type() == QEvent::FontChange) elide();
}

void TailTruncatedLabel::elide() {
    setText(fontMetrics().elidedText(m_fullText, Qt::ElideRight, std::max(0, width())));
}

} // namespace quayline
