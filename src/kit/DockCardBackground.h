#pragma once

#include "kit/DockCardState.h"
#include "settings/store/DockPosition.h"

#include <QColor>
#include <QList>
#include <QRectF>

#include <optional>
#include <utility>

class QPainter;
class QPalette;

namespace quayline {

// The card behind a dock icon or control: a rounded rectangle whose fill, tint, accent wash, border and
// glimmer show the state of the item it backs. It owns no model; the caller passes the state and measures.
// Cards are drawn from pixmaps cached by their inputs, so a frame only composes them; the launch pulse
// (DockCardPulse) changes only the opacity the caller draws the card at.
class DockCardBackground {
public:
    struct Inputs {
        DockCardState state = DockCardState::idle;
        bool isHovered = false;
        double cornerRadius = 0;
        // Length of the gap cut into the border on `strokeGapPosition`'s edge; none unless greater than 0.
        double strokeGapWidth = 0;
        DockPosition strokeGapPosition = DockPosition::bottom;
        // Applied to every opacity of fill, tint, wash, border and glimmer.
        double opacityScale = 1;
        QList<QColor> tintColors;
        // An explicit value wins; none is the card environment's: the setting cardGlimmerEnabled or
        // cardStrokeEnabled as it is when the card is drawn.
        std::optional<bool> showGlimmer;
        std::optional<bool> showStroke;

        // The inputs with both layers decided.
        Inputs resolved() const;

        bool operator==(const Inputs&) const = default;
    };

    // The colours the card is drawn in, read at the moment of drawing.
    struct Colors {
        QColor primary; // the label colour
        QColor gray;
        QColor accent;

        // The palette's text colour, the standard gray and the dock's accent (the custom one when set): a view
        // passes its own palette, so a panel's light or dark look reaches its cards.
        static Colors of(const QPalette& palette);
        bool operator==(const Colors&) const = default;
    };

    // The opacities of one state, already multiplied by the opacity scale.
    struct Look {
        bool accentFill = false;
        double fillOpacity = 0;
        double tintOpacity = 0;
        bool accentBorder = false;
        double borderOpacity = 0;
        double washOpacity = 0; // the accent wash of an auxiliary card
        double glimmerOpacity = 0;

        bool operator==(const Look&) const = default;
    };

    static constexpr double gapThickness = 4;

    static Look look(DockCardState state, bool isHovered, double opacityScale);
    // The two colours of the tint gradient: the first two, or the one colour twice; none for an empty list.
    static std::optional<std::pair<QColor, QColor>> tintPair(const QList<QColor>& tintColors);
    // The rectangle cut out of the border layer, or an empty one without a gap.
    static QRectF gapRect(const QRectF& card, double strokeGapWidth, DockPosition position);

    // Draws the card into `rect` now, without the cache.
    static void paint(QPainter& painter, const QRectF& rect, const Inputs& inputs, const Colors& colors);
    // Draws the card from the pixmap cache (made on first use of these inputs, size and pixel ratio).
    static void paintCached(QPainter& painter, const QRectF& rect, const Inputs& inputs, const Colors& colors);
};

} // namespace quayline
