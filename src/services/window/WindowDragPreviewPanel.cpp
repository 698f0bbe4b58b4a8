#include "services/window/WindowDragPreviewPanel.h"

namespace quayline {

WindowDragPreviewPanel::WindowDragPreviewPanel(QSizeF size)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::NoDropShadowWindowHint) {
    // A tooltip-type window is not managed: it stays above everything, on every desktop, and never
    // takes the focus from the app being dragged from.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    resize(size.toSize());
}

} // namespace quayline
