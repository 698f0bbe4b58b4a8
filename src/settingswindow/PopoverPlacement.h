#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace quayline {

// Where a popover of `size` anchored to `anchor` goes: above it, its bottom edge on the anchor's top, centred on it;
// below the anchor where the screen has no room above; always on the anchor's screen.
QPoint popoverPlaceAbove(const QWidget& anchor, QSize size);

} // namespace quayline
