#pragma once

#include <QLabel>
#include <QString>

#include <optional>

class QFontMetrics;

namespace tunewell {

// Names typed by users or written by other programs may be of any length; a control lays out only so many of
// their characters, which is more than the widest line of any window can show.
constexpr qsizetype shownTextLength = 1000;

// `text` as a control lays it out: its first shownTextLength characters (no character split in two), followed by
// an ellipsis when it is longer.
QString shownText(const QString& text);
// One line of `text` cut at its tail with an ellipsis to `width`.
QString elidedLine(const QFontMetrics& metrics, const QString& text, int width);
// The tooltip of a control that shows `text`: the whole shown text, drawn as it stands.
QString shownToolTip(const QString& text);

// A one-line plain text cut with an ellipsis (at its tail unless told otherwise) to the width it is given, with the
// whole text in its tooltip and its accessible name while it is cut. It asks for the width of the whole text and
// makes do with a few characters.
class SettingsElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit SettingsElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    QString fullText() const { return m_fullText; }
    void setFullText(const QString& text);
    bool isElided() const { return m_elided; }
    // Where the ellipsis goes: a name whose start and end both tell (a process, an address) keeps both.
    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const { return m_mode; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString m_fullText;
    QString m_shown;
    bool m_elided = false;
    Qt::TextElideMode m_mode = Qt::ElideRight;
    // The width a layout gave the label since its text last changed.
    std::optional<int> m_placedWidth;
};

} // namespace tunewell
