#pragma once

#include <QWidget>

class QLabel;

namespace tunewell {

// A callout beside settings: a symbol and a wrapped text, coloured by its style.
class SettingsNote : public QWidget {
    Q_OBJECT
public:
    enum class NoteStyle { info, warning, success };

    SettingsNote(const QString& text, const QString& systemImage, NoteStyle style, QWidget* parent = nullptr);

    QString text() const;
    NoteStyle noteStyle() const { return m_style; }

private:
    NoteStyle m_style;
    QLabel* m_text;
};

} // namespace tunewell
