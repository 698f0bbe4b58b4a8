#pragma once

#include <QSizeF>

namespace quayline {

// The slot a widget face is drawn in.
struct WidgetLayout {
    QSizeF size;             // points
    bool isVertical = false; // the slot belongs to a vertical dock: its extent along the dock is its height

    bool operator==(const WidgetLayout&) const = default;
};

} // namespace quayline
