#pragma once

#include <QString>

namespace quayline {

class DockNode;

// What the scrolling icon row offers its icons for keyboard navigation: scrolling one of them, by its
// identity, to the middle of the row.
class DockScrollProxy {
public:
    virtual ~DockScrollProxy() = default;
    // With a spring of that response and damping fraction (seconds; 0 or less jumps there).
    virtual void scrollToCenter(const QString& identity, double response, double dampingFraction) = 0;
};

// The proxy of the scrolling row around `node` (the nearest one among its ancestors); none when the node is
// not inside a row that scrolls.
DockScrollProxy* keyboardNavScrollProxy(const DockNode& node);

} // namespace quayline
