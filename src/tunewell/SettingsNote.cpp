#include "tunewell/SettingsNote.h"

#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>

namespace tunewell {

QString settingsSymbolIconName(const QString& systemImage) {
    static const QHash<QString, QString> names = {
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("dialog-warning")},
        {QStringLiteral("info.circle.fill"), QStringLiteral("dialog-information")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("emblem-default")},
        {QStringLiteral("hand.raised.fill"), QStringLiteral("preferences-desktop-accessibility")},
        {QStringLiteral("rectangle.dashed.badge.record"), QStringLiteral("media-record")},
    };
    return names.value(systemImage, QStringLiteral("dialog-information"));
}

SettingsNote::SettingsNote(const QString& text, const QString& systemImage, NoteStyle style, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_text(new QLabel(text, this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(QIcon::fromTheme(settingsSymbolIconName(systemImage)).pixmap(14, 14));
    layout->addWidget(symbol, 0, Qt::AlignTop);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    QPalette colours = m_text->palette();
    const QColor tint = style == NoteStyle::warning   ? QColor(0xc2, 0x7c, 0x0e)
                        : style == NoteStyle::success ? QColor(0x2e, 0x8b, 0x57)
                                                      : colours.color(QPalette::WindowText);
    colours.setColor(QPalette::WindowText, tint);
    m_text->setPalette(colours);
    layout->addWidget(m_text, 1);
}

QString SettingsNote::text() const {
    return m_text->text();
}

} // namespace tunewell
