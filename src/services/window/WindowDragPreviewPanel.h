#pragma once

#include <QSizeF>
#include <QWidget>

namespace quayline {

// The borderless floating window that carries the copy of a dragged preview card: above every window
// and on every desktop, never focused, and transparent to the pointer so the drop lands below it.
class WindowDragPreviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit WindowDragPreviewPanel(QSizeF size);

    bool canBecomeKey() const { return false; }
    bool canBecomeMain() const { return false; }
};

} // namespace quayline
