/*
 * Draws a checkmark symbol in the accent colour, filling a small square of fixed size derived from
 * the caption text size.
 */
#include "kit/DrawerSelectionCheckmark.h"

#include "kit/DockAccentColor.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"

#include <QPainter>

namespace quayline {

DrawerSelectionCheckmark::DrawerSelectionCheckmark(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize DrawerSelectionCheckmark::sizeHint() const {
    // The fraction is dropped before 2 is added: a caption size of 12.5 would give 14.
    return QSize(int(widgetTextSize(WidgetTextStyle::caption)) + 2, int(widgetTextSize(WidgetTextStyle::caption)) + 2);
}

void DrawerSelectionCheckmark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PanelSymbol::paint(painter, QStringLiteral("checkmark"), QRectF(rect()), dockAccentColor(palette()));
}

} // namespace quayline
