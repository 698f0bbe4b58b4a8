#pragma once

#include <QSizeF>

#include <algorithm>

namespace quayline {

// The slot a widget face is drawn in.
struct WidgetLayout {
    QSizeF size;             // points
    bool isVertical = false; // the slot belongs to a vertical dock: its extent along the dock is its height

    // The slot's proportions for a face that lays itself out by them: compact up to one and a half short sides
    // along the dock, else tall or wide.
    enum class Shape { compact, tall, wide };
    Shape shape() const {
        const double w = size.width();
        const double h = size.height();
        if ((isVertical ? h : w) <= 1.5 * std::min(w, h)) return Shape::compact;
        return h > 1.2 * w ? Shape::tall : Shape::wide;
    }

    bool operator==(const WidgetLayout&) const = default;
};

} // namespace quayline
