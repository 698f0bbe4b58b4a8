/*
 * Lays out an optional symbol beside a wrapping text label and colours both from the widget's
 * palette. The colours are fixed into a rendered pixmap and the label's own palette, so recolour()
 * runs once at construction and again on each palette change.
 */
#include "tunewell/SettingsNote.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace tunewell {

SettingsNote::SettingsNote(const QString& text, const QString& systemImage, NoteStyle style, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_systemImage(systemImage)
    , m_symbol(new QLabel(this))
    , m_text(new QLabel(text, this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_symbol, 0, Qt::AlignTop);
    // A hidden label takes no room in the layout, so the text starts at the left edge.
    m_symbol->setVisible(!systemImage.isEmpty());
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(settingsFont(m_text->font(), 11, QFont::Normal));
    layout->addWidget(m_text, 1);
    recolour();
}

QString SettingsNote::text() const {
    return m_text->text();
}

QColor SettingsNote::symbolColor(NoteStyle style, const QPalette& palette) {
    switch (style) {
    case NoteStyle::warning:
        return QColor(0xff, 0x95, 0x00);
    case NoteStyle::success:
        return QColor(0x34, 0xc7, 0x59);
    case NoteStyle::info:
        break;
    }
    return primaryColor(palette);
}

void SettingsNote::recolour() {
    // The symbol is a square as high as the text's line, so the font must be set before the first
    // recolour().
    const int side = QFontMetrics(m_text->font()).height();
    m_symbol->setPixmap(QPixmap::fromImage(quayline::SymbolCatalog::render(
        m_systemImage, QSize(side, side), symbolColor(m_style, palette()), devicePixelRatioF())));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, primaryColor(palette(), 0.76));
    m_text->setPalette(colours);
}

void SettingsNote::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // recolour() sets the palette of the child label, not of this widget, so it does not trigger
    // itself.
    if (event->type() == QEvent::PaletteChange) recolour();
}

} // namespace tunewell
