#include "tunewell/SettingsNote.h"

#include "core/SymbolCatalog.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tunewell {

SettingsNote::SettingsNote(const QString& text, const QString& systemImage, NoteStyle style, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_text(new QLabel(text, this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* symbol = new QLabel(this);
    layout->addWidget(symbol, 0, Qt::AlignTop);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    QPalette colours = m_text->palette();
    const QColor tint = style == NoteStyle::warning   ? QColor(0xc2, 0x7c, 0x0e)
                        : style == NoteStyle::success ? QColor(0x2e, 0x8b, 0x57)
                                                      : colours.color(QPalette::WindowText);
    symbol->setPixmap(quayline::SymbolCatalog::icon(systemImage, tint).pixmap(14, 14));
    colours.setColor(QPalette::WindowText, tint);
    m_text->setPalette(colours);
    layout->addWidget(m_text, 1);
}

QString SettingsNote::text() const {
    return m_text->text();
}

} // namespace tunewell
