#include "kit/TailTruncatedLabel.h"

#include "tunewell/SettingsShownText.h"

#include <QEvent>

#include <algorithm>

namespace quayline {

TailTruncatedLabel::TailTruncatedLabel(QString text, QWidget* parent)
    : QLabel(parent)
    , m_fullText(std::move(text)) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(tunewell::shownText(m_fullText));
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
    // Laid out from a bounded prefix: a name of megabytes costs no more than one that fills the line.
    setText(tunewell::elidedLine(fontMetrics(), m_fullText, width()));
}

} // namespace quayline
