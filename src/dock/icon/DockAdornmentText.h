#pragma once

#include "dock/icon/DockAdornmentFont.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace quayline {

// The one text view of the dock's small labels (icon names, the name pill, shelf labels): one line, never
// wrapped. Free size draws the text in the cached adornment font of the clamped size; fitted draws it from
// a 500-point font scaled down to fit `fitWidth` and a height from the size and the render scale, so a text
// that is later magnified is drawn at its magnified size.
struct DockAdornmentText {
    static constexpr double fittedFontSize = 500;

    QString text; // verbatim, no translation lookup
    double size = 12;
    DockAdornmentFontWeight weight = DockAdornmentFontWeight::regular;
    double renderScale = 1;
    std::optional<double> fitWidth; // none: free size

    // The fitted mode's frame: `fitWidth` by size (clamped to 9...18) × max(1, renderScale) × 1.18.
    std::optional<QSizeF> fittedFrame() const;
    // The factor the 500-point font is drawn at to fit the frame (at least 0.01).
    double fittedScale() const;
    // The four fitted fonts, one per weight, made once.
    static const QFont& fittedFont(DockAdornmentFontWeight weight);

    // Draws the text centred in `rect` (fitted: in the fitted frame centred in `rect`), cut at the tail when
    // it does not fit.
    void paint(QPainter& painter, const QRectF& rect, const QColor& colour) const;
};

// The name label under (or, on a top dock, over) an icon: shown while the icon is not hovered, faded out
// while it is, when the name pill takes over.
struct DockIconHoverLabel {
    static constexpr double inset = 4;

    QString text;
    double iconSize = 48;
    double textSize = 12;
    double renderScale = 1;

    // max(1, renderScale).
    double scale() const;
    // Width of the label at the render scale, and the width its text is fitted into (at least 1).
    double width() const { return iconSize * scale(); }
    double fitWidth() const;
    DockAdornmentText adornment() const;
    // Opacity for how far the hover has come (0 resting, 1 hovered).
    static double opacity(double hoverProgress) { return 1 - hoverProgress; }

    // Draws the label into `rect` (at rest size): drawn at the render scale and scaled back.
    void paint(QPainter& painter, const QRectF& rect, const QColor& colour, double hoverProgress) const;
};

} // namespace quayline
