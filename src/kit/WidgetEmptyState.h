#pragma once

#include "kit/WidgetGlyphTile.h"

namespace quayline {

// The face of a widget with nothing to show: with a message, a tile without accessory that shows the message as
// its title where the slot has room for it; without one, the glyph alone, centred.
struct WidgetEmptyState {
    QString symbol;
    std::optional<QString> message;
    WidgetLayout layout;

    // The tile it draws when it has a message.
    std::optional<WidgetGlyphTile> tile() const;
    void paint(QPainter& painter, const QPointF& origin, const QPalette& palette) const;
};

} // namespace quayline
