#include "kit/PanelMenuSeparator.h"

#include "kit/WidgetTextStyle.h"

#include <QPainter>

namespace quayline {

PanelMenuSeparator::PanelMenuSeparator(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PanelMenuSeparator::sizeHint() const {
    return {2 * horizontalPadding, 2 * verticalPadding + 1};
}

void PanelMenuSeparator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor divider = widgetForeground(palette(), WidgetForeground::primary);
    divider.setAlphaF(0.15f);
    painter.fillRect(QRect(horizontalPadding, verticalPadding, width() - 2 * horizontalPadding, 1), divider);
}

} // namespace quayline
