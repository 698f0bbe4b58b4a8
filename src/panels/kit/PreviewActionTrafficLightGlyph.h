#pragma once

#include "platform/Appearance.h"
#include "settings/store/PreviewAction.h"

#include <QColor>
#include <QPointF>

class QPainter;

namespace quayline {

// The round glyph of one window action: a disc in the action's colour with its symbol on it (or both in the
// label colour, monochrome), drawn at `size` and scaled by `scale` about its centre. Only draws; buttons and dock
// nodes that show it handle the clicks.
struct PreviewActionTrafficLightGlyph {
    platform::ColorScheme colorScheme = platform::ColorScheme::light;
    PreviewAction action = PreviewAction::close;
    bool useMonochrome = false;
    double scale = 1;
    double size = 14;

    struct Colors {
        QColor disc;
        QColor symbol;
        bool operator==(const Colors&) const = default;
    };

    // The symbol's box side: 13/18 of the size, before the scale.
    static constexpr double symbolFraction = 13.0 / 18.0;

    Colors colors() const;
    // The symbol drawn on the disc (the action's glyph symbol).
    QString symbolName() const;
    void paint(QPainter& painter, const QPointF& centre) const;
};

} // namespace quayline
