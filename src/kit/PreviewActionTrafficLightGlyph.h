#pragma once

#include "platform/Appearance.h"
#include "settings/store/PreviewAction.h"

#include <QColor>
#include <QPointF>

class QPainter;

namespace quayline {

// The round glyph of one window action: a glossy orb in the action's colour with its mark on it (a white or,
// in the dark scheme, grey orb with a grey mark, monochrome), drawn at `size` and scaled by `scale` about its
// centre. Only draws; buttons and dock nodes that show it handle the clicks.
struct PreviewActionTrafficLightGlyph {
    platform::ColorScheme colorScheme = platform::ColorScheme::light;
    PreviewAction action = PreviewAction::close;
    bool useMonochrome = false;
    double scale = 1;
    double size = 14;

    struct Colors {
        QColor disc; // the orb's base
        QColor symbol;
        bool operator==(const Colors&) const = default;
    };

    // The symbol's box side: 13/18 of the size, before the scale; the orb is a little wider than that box.
    static constexpr double symbolFraction = 13.0 / 18.0;
    static constexpr double orbFraction = 1.0385;
    // The mark covers the middle of its circled symbol, the circle itself being the orb; a little larger than
    // there, since our marks are drawn thinner than a bold symbol.
    static constexpr double markFraction = 0.6;

    Colors colors() const;
    // The symbol drawn on the disc (the action's glyph symbol).
    QString symbolName() const;
    void paint(QPainter& painter, const QPointF& centre) const;
};

} // namespace quayline
