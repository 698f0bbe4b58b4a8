#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPixmap>

namespace tunewell {

// Dark when the palette's window is darker than its text: the application's colour scheme reaches every
// widget through its palette.
bool isDarkAppearance(const QPalette& palette);
// The primary foreground colour (the palette's text, which follows the appearance) at `opacity`.
QColor primaryColor(const QPalette& palette, qreal opacity = 1);
// The accent (the palette's highlight) at `opacity`.
QColor accentColor(const QPalette& palette, qreal opacity = 1);
// `from` moved by `share` (0 to 1) towards `to`, alpha included.
QColor mixColors(const QColor& from, const QColor& to, double share);
// The catalogue symbol `name` on a transparent square of `side` points, scaled about its centre and faded by
// `shown` (0 to 1): how a small button comes and goes.
QPixmap growingSymbol(const QString& name, int side, const QColor& colour, qreal ratio, double shown);
// The system font at `points` (a point is a logical pixel) in `weight`.
QFont settingsFont(const QFont& base, double points, QFont::Weight weight);

// The kit's shared tints: the primary colour at these opacities, for secondary texts, small glyphs, further
// secondary texts and faint marks.
namespace SettingsTint {
constexpr qreal secondary = 0.76;
constexpr qreal glyph = 0.68;
constexpr qreal tertiary = 0.62;
constexpr qreal faint = 0.22;
} // namespace SettingsTint

// A plain text in the primary colour at a fixed opacity, recoloured as soon as its parent's palette changes
// (a label with its own text colour no longer follows the appearance by itself).
class SettingsTintedLabel : public QLabel {
    Q_OBJECT
public:
    SettingsTintedLabel(const QString& text, qreal opacity, QWidget* parent = nullptr);

    qreal opacity() const { return m_opacity; }
    // 1 draws the primary colour itself.
    void setOpacity(qreal opacity);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recolour();

    qreal m_opacity;
    QWidget* m_watched = nullptr;
};

} // namespace tunewell
