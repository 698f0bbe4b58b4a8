#pragma once

#include <QSizeF>

namespace quayline {

// The size and orientation a widget face lays itself out for.
struct WidgetLayout {
    QSizeF size;
    bool isVertical = false;
    bool operator==(const WidgetLayout&) const = default;
};

} // namespace quayline
