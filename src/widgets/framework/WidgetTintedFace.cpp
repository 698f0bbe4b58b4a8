/*
 * Paints a tile of fixed height: a rounded gradient, then the symbol, then the name. The id alone
 * picks the colour, through tintIndex and tint. sizeHint and paintEvent share the same insets,
 * spacing and font, so a change to the layout of one must be made in the other.
 */
#include "widgets/framework/WidgetTintedFace.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace quayline {

WidgetTintedFace::WidgetTintedFace(const QString& id, const QString& name, const QString& symbol, QWidget* parent)
    : QWidget(parent)
    , m_id(id)
    , m_name(name)
    , m_symbol(symbol) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(name);
}

int WidgetTintedFace::tintIndex(const QString& id) {
    // An empty id leaves this start value as the hash; it is 14695981039346656037, so the index is
    // 7, red.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : id.toUtf8()) {
        // Without the cast, bytes above 0x7F would be sign-extended where char is signed, and ids
        // with non-ASCII letters would get another colour there.
        hash ^= std::uint8_t(byte);
        hash *= 0x100000001b3ULL;
    }
    return int(hash % 10);
}

QColor WidgetTintedFace::tint(int index) {
    // blue, green, orange, pink, purple, teal, indigo, red, mint, cyan
    static const std::array<QColor, 10> palette{
        QColor(0, 122, 255),  QColor(52, 199, 89), QColor(255, 149, 0), QColor(255, 45, 85), QColor(175, 82, 222),
        QColor(48, 176, 199), QColor(88, 86, 214), QColor(255, 59, 48), QColor(0, 199, 190), QColor(50, 173, 230)};
    // Out-of-range indexes go to the nearest end: -1 gives blue and 12 gives cyan.
    return palette[std::size_t(std::clamp(index, 0, 9))];
}

QFont WidgetTintedFace::nameFont() const {
    return tunewell::settingsFont(font(), 10, QFont::DemiBold);
}

QSize WidgetTintedFace::sizeHint() const {
    // Rounded up: a width rounded to the nearest pixel may be short of what the text needs, which cuts it.
    const int nameWidth = int(std::ceil(QFontMetricsF(nameFont()).horizontalAdvance(m_name)));
    // A name 50.2 wide counts as 51, so the width is 24 + 26 + 8 + 51 = 109.
    return {2 * horizontalInset + symbolSide + spacing + nameWidth, faceHeight};
}

void WidgetTintedFace::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    QColor top = tint(tintIndex(m_id));
    QColor bottom = top;
    top.setAlphaF(0.85f);
    bottom.setAlphaF(0.5f);
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomRight());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.fillPath(shape, gradient);

    const qreal centreY = bounds.center().y();
    const QRect symbolFrame(horizontalInset, int(centreY - symbolSide / 2.0), symbolSide, symbolSide);
    // Three quarters of 26 is 19.5, which QSize rounds to 20, so the picture leaves a margin of
    // about 3 on each side of its square.
    const QImage symbol =
        SymbolCatalog::render(m_symbol, QSize(symbolSide, symbolSide) * 3 / 4, Qt::white, devicePixelRatioF());
    if (!symbol.isNull()) {
        // The image's size is in device pixels: 40 pixels at a ratio of 2 are drawn 20 wide.
        const QSizeF shown = QSizeF(symbol.size()) / symbol.devicePixelRatio();
        painter.drawImage(QRectF(QPointF(symbolFrame.center()) - QPointF(shown.width() / 2, shown.height() / 2), shown),
                          symbol);
    }
    painter.setFont(nameFont());
    painter.setPen(Qt::white);
    // QRect::right() is the last column inside the rectangle, hence the + 1: 37 + 1 + 8 = 46, the
    // same left edge that sizeHint allows for.
    const int nameLeft = symbolFrame.right() + 1 + spacing;
    // In a very narrow widget the space left would be negative; it is held at 0.
    const QRect nameFrame(nameLeft, 0, std::max(0, width() - nameLeft - horizontalInset), height());
    painter.drawText(nameFrame, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(nameFont()).elidedText(m_name, Qt::ElideRight, nameFrame.width()));
}

} // namespace quayline
