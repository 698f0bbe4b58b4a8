#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace quayline {

// A short text, usually digits, drawn so that its capitals (not the font's line box) fill `heightFill` of the
// height, scaled down further when the width is short. A width reference keeps the scale steady while the text
// changes ("00" for one or two digits); a narrower text is centred in that width. Laid out once at a fixed size
// and scaled, so a large tile costs no more than a small one.
struct FittedNumeral {
    enum class Design { default_, serif, rounded, monospaced };

    QString text;
    QFont::Weight weight = QFont::Normal;
    Design design = Design::default_;
    QColor color;
    Qt::Alignment alignment = Qt::AlignCenter;
    double heightFill = 1;
    std::optional<QString> widthReference;

    // Where the glyph box lands in a canvas: its rectangle and the scale applied to the laid-out text.
    struct Placement {
        QRectF box;
        double scale = 0;
        bool operator==(const Placement&) const = default;
    };
    // None when nothing is drawn: an empty text, or a font without width or cap height.
    std::optional<Placement> placement(const QSizeF& canvas) const;
    void paint(QPainter& painter, const QRectF& rect) const;

    // The font's cap height over its ascent, per design and weight, measured once per process (0.74 for a font
    // without a positive ascent). Main thread.
    static double capHeightRatio(Design design, QFont::Weight weight);
    // The large-title font of that design and weight the numeral is laid out in.
    static QFont font(Design design, QFont::Weight weight);

    bool operator==(const FittedNumeral&) const = default;
};

} // namespace quayline
