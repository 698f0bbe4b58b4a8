#pragma once

#include <QWidget>

class QLabel;

namespace tunewell {

// One line of small explanatory text under a row, 6 points below it, with an optional symbol (an empty name:
// none) whose colour says whether the note informs (the primary colour), warns (orange) or confirms (green).
class SettingsNote : public QWidget {
    Q_OBJECT
public:
    enum class NoteStyle { info, warning, success };

    SettingsNote(const QString& text, const QString& systemImage, NoteStyle style, QWidget* parent = nullptr);

    QString text() const;
    NoteStyle noteStyle() const { return m_style; }
    QString systemImage() const { return m_systemImage; }
    // The symbol's colour in this palette.
    static QColor symbolColor(NoteStyle style, const QPalette& palette);

protected:
    void changeEvent(QEvent* event) override;

private:
    void recolour();

    NoteStyle m_style;
    QString m_systemImage;
    QLabel* m_symbol;
    QLabel* m_text;
};

} // namespace tunewell
