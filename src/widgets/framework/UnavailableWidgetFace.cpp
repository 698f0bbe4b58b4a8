/*
 * Paints a placeholder by handing a symbol, a translated label and the tile's size and orientation
 * to the shared empty state, built anew on each paint so that it takes the current palette.
 */
#include "widgets/framework/UnavailableWidgetFace.h"

#include "kit/WidgetEmptyState.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>

namespace quayline {

QString UnavailableWidgetFace::text() {
    return QCoreApplication::translate("UnavailableWidgetFace", "Unavailable",
                                       "Tile of a marketplace widget that is not loaded");
}

void UnavailableWidgetFace::paint(QPainter& painter, const QSizeF& size) {
    WidgetEmptyState{QStringLiteral("puzzlepiece.extension"), text(), {size, m_isVertical}}.paint(
        painter, QPointF(0, 0), QGuiApplication::palette());
}

} // namespace quayline
