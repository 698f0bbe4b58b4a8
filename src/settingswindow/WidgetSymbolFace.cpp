#include "settingswindow/WidgetSymbolFace.h"

#include "core/SymbolCatalog.h"
#include "widgets/framework/WidgetDefinition.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/WidgetPickerCard.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace quayline {

WidgetSymbolFace::WidgetSymbolFace(const QString& typeId, QSize size, QWidget* parent)
    : QWidget(parent)
    , m_typeId(typeId) {
    setFixedSize(size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A built-in definition wins over a marketplace one with the same id. An unknown type, or a
// missing marketplace, ends at the generic grid symbol.
QString WidgetSymbolFace::symbolFor(const QString& typeId) {
    if (const WidgetDefinition* builtIn = WidgetDefinition::builtIn(typeId)) return builtIn->iconSymbol;
    if (const WidgetMarketplace* marketplace = WidgetMarketplace::shared())
        for (const WidgetDefinition& definition : marketplace->widgetDefinitions())
            if (definition.id == typeId) return definition.iconSymbol;
    return QStringLiteral("square.grid.2x2");
}

// Follows the shorter side, so wide faces do not enlarge the symbol: 100 by 50 gives 21.
double WidgetSymbolFace::symbolSide(const QSizeF& size) {
    return std::min(size.width(), size.height()) * 0.42;
}

void WidgetSymbolFace::paint(QPainter& painter, const QRectF& bounds, const QString& typeId, const QPalette& palette) {
    const QColor accent = WidgetPickerCard::accentColor(palette);
    QColor from = accent;
    QColor to = accent;
    from.setAlphaF(0.85f);
    to.setAlphaF(0.5f);
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomRight());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(bounds, gradient);
    const double side = symbolSide(bounds.size());
    // Below one point only the gradient is painted, which also covers empty bounds.
    if (side < 1) return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const QImage symbol = SymbolCatalog::render(symbolFor(typeId), QSize(qCeil(side), qCeil(side)), Qt::white, ratio);
    if (symbol.isNull()) return;
    // Converts the image's pixels back to logical units: 36 pixels at a ratio of 2 are drawn 18
    // wide, keeping the symbol sharp and centred.
    const QSizeF shown = QSizeF(symbol.size()) / symbol.devicePixelRatio();
    painter.drawImage(QRectF(bounds.center() - QPointF(shown.width() / 2, shown.height() / 2), shown), symbol);
}

void WidgetSymbolFace::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(rect()), m_typeId, palette());
}

} // namespace quayline
