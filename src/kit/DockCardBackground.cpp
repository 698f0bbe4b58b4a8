/*
 * Turns a card's state into opacities and paints the card as stacked layers: base fill, diagonal
 * tint, accent wash, then border and glimmer strokes. look() scales one row of the state table,
 * and paint() combines the result with the colours and the resolved inputs. paintCached() runs
 * paint() into a pixmap on a cache miss and otherwise draws the stored pixmap. Both resolve the
 * inputs first, because the layers and the cache key need the two settings decided.
 */
#include "kit/DockCardBackground.h"

#include "kit/CardGlimmerGradient.h"
#include "kit/DockAccentColor.h"
#include "kit/PanelPalette.h"
#include "settings/store/IndicatorKeys.h"
#include "settings/store/SettingsStore.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// Opacities before scaling. The hover values are added to the base ones, not used in their place.
// accentFill picks the accent over the primary colour, accentBorder the accent over the gray.
struct StateRow {
    bool accentFill;
    double fillBase;
    double fillHover;
    double tintBase;
    double tintHover;
    bool accentBorder;
    double border;
};

StateRow rowFor(DockCardState state) {
    switch (state) {
    case DockCardState::idle:
        return {false, 0.15, 0.08, 0.12, 0.035, false, 0.20};
    case DockCardState::launching:
        return {true, 0.25, 0.08, 0.12, 0.035, true, 0.30};
    case DockCardState::openMinimized:
        return {false, 0.13, 0, 0.09, 0.035, false, 0.12};
    case DockCardState::running:
        return {false, 0.17, 0.08, 0.14, 0.035, false, 0.24};
    case DockCardState::focused:
        return {true, 0.25, 0.08, 0.12, 0.035, true, 0.30};
    case DockCardState::pendingSelection:
        return {true, 0.15, 0, 0.10, 0.035, true, 0.20};
    // Both tint values are 0, so tint colours never show on this state; look() gives it the accent
    // wash instead.
    case DockCardState::auxiliary:
        return {false, 0.08, 0.08, 0, 0, true, 0.30};
    }
    // Reached only by a value outside the enumerators, which is drawn as idle.
    return rowFor(DockCardState::idle);
}

QPainterPath cardPath(const QRectF& rect, double radius) {
    QPainterPath path;
    // A radius above half the shorter side is cut back: 15 on a 40 by 20 card becomes 10. The
    // lower bound matters for square cards, whose border asks for a radius of -0.5.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

// Border and glimmer, inside the card's edge, with the gap cut out.
void paintBorderLayer(QPainter& painter, const QRectF& rect, const DockCardBackground::Inputs& in,
                      const DockCardBackground::Colors& colors, const DockCardBackground::Look& look) {
    // A stroke of width 1 reaches 0.5 to each side of its path, so this inset keeps it within the
    // card's edge. The radius shrinks by the same 0.5 to keep the corners concentric.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath edge = cardPath(inner, in.cornerRadius - 0.5);
    if (in.showStroke == true && look.borderOpacity > 0) {
        QPen pen(PanelPalette::scaledAlpha(look.accentBorder ? colors.accent : colors.gray, look.borderOpacity), 1,
                 Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.strokePath(edge, pen);
    }
    if (in.showGlimmer == true && look.glimmerOpacity > 0) {
        painter.save();
        // Multiplying keeps the opacity the caller already set on the painter.
        painter.setOpacity(painter.opacity() * look.glimmerOpacity);
        QPen pen(QBrush(cardGlimmerGradientFor(inner)), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.strokePath(edge, pen);
        painter.restore();
    }
}

} // namespace

DockCardBackground::Colors DockCardBackground::Colors::of(const QPalette& palette) {
    return {palette.color(QPalette::WindowText), QColor(0x8e, 0x8e, 0x93), dockAccentColor(palette)};
}

DockCardBackground::Look DockCardBackground::look(DockCardState state, bool isHovered, double opacityScale) {
    // Negative, infinite and NaN scales become 0, which hides every layer. There is no upper
    // limit, so results may exceed 1.
    const double k = std::isfinite(opacityScale) ? std::max(0.0, opacityScale) : 0.0;
    const StateRow row = rowFor(state);
    Look look;
    look.accentFill = row.accentFill;
    // A hovered running card at scale 0.5 gets a fill of (0.17 + 0.08) * 0.5 = 0.125.
    look.fillOpacity = (row.fillBase + (isHovered ? row.fillHover : 0)) * k;
    look.tintOpacity = (row.tintBase + (isHovered ? row.tintHover : 0)) * k;
    look.accentBorder = row.accentBorder;
    look.borderOpacity = row.border * k;
    look.washOpacity = state == DockCardState::auxiliary ? 0.075 * k : 0;
    look.glimmerOpacity = 0.28 * k;
    return look;
}

std::optional<std::pair<QColor, QColor>> DockCardBackground::tintPair(const QList<QColor>& tintColors) {
    if (tintColors.isEmpty()) return std::nullopt;
    // Equal ends let paint() use the same gradient code for a flat tint.
    if (tintColors.size() == 1) return std::pair{tintColors[0], tintColors[0]};
    return std::pair{tintColors[0], tintColors[1]};
}

QRectF DockCardBackground::gapRect(const QRectF& card, double strokeGapWidth, DockPosition position) {
    // The negated comparison also catches NaN. The null rectangle returned counts as empty, which
    // paint() takes as no gap.
    if (!(strokeGapWidth > 0) || !std::isfinite(strokeGapWidth)) return {};
    const QPointF c = card.center();
    switch (position) {
    case DockPosition::bottom:
        // Centred along the edge: a 48 by 48 card at the origin with a gap of 10 gives x 19, y 44,
        // width 10, height 4. The left and right cases swap the two measures.
        return {c.x() - strokeGapWidth / 2, card.bottom() - gapThickness, strokeGapWidth, gapThickness};
    case DockPosition::top:
        return {c.x() - strokeGapWidth / 2, card.top(), strokeGapWidth, gapThickness};
    case DockPosition::left:
        return {card.left(), c.y() - strokeGapWidth / 2, gapThickness, strokeGapWidth};
    case DockPosition::right:
        return {card.right() - gapThickness, c.y() - strokeGapWidth / 2, gapThickness, strokeGapWidth};
    }
    return {};
}

DockCardBackground::Inputs DockCardBackground::Inputs::resolved() const {
    Inputs in = *this;
    // Settings are read only for unset values. Afterwards both optionals hold a value, which
    // paint() and paintCached() rely on when they dereference them.
    if (!in.showGlimmer) in.showGlimmer = SettingsStore::read(SettingsKeys::cardGlimmerEnabled());
    if (!in.showStroke) in.showStroke = SettingsStore::read(SettingsKeys::cardStrokeEnabled());
    return in;
}

void DockCardBackground::paint(QPainter& painter, const QRectF& rect, const Inputs& given, const Colors& colors) {
    if (rect.isEmpty()) return;
    const Inputs in = given.resolved();
    const Look look = DockCardBackground::look(in.state, in.isHovered, in.opacityScale);
    const QPainterPath shape = cardPath(rect, in.cornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(shape,
                     PanelPalette::scaledAlpha(look.accentFill ? colors.accent : colors.primary, look.fillOpacity));
    if (const auto tint = tintPair(in.tintColors); tint && look.tintOpacity > 0) {
        QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
        gradient.setColorAt(0, tint->first);
        gradient.setColorAt(1, tint->second);
        painter.save();
        // The cap is needed because a large opacity scale can push the tint past 1.
        painter.setOpacity(painter.opacity() * std::min(1.0, look.tintOpacity));
        painter.fillPath(shape, gradient);
        painter.restore();
    }
    if (look.washOpacity > 0) painter.fillPath(shape, PanelPalette::scaledAlpha(colors.accent, look.washOpacity));

    const bool hasBorder = (*in.showStroke && look.borderOpacity > 0) || (*in.showGlimmer && look.glimmerOpacity > 0);
    const QRectF gap = gapRect(rect, in.strokeGapWidth, in.strokeGapPosition);
    if (hasBorder && gap.isEmpty()) {
        paintBorderLayer(painter, rect, in, colors, look);
    } else if (hasBorder) {
        // The gap is cut out of the border layer alone, so the layer is drawn apart first.
        const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // The root of the determinant is the painter's scale factor: 1.5 both ways gives 2.25,
        // hence 1.5, and a pixel ratio of 2 makes it 3. A shrinking painter counts as 1.
        const double scale = dpr * std::max(1.0, std::sqrt(std::abs(painter.transform().determinant())));
        // toSize() rounds to nearest, so the extra pixel keeps a rounded-down size from clipping
        // the far edges.
        QImage layer((rect.size() * scale).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing);
            lp.scale(scale, scale);
            lp.translate(-rect.topLeft());
            paintBorderLayer(lp, rect, in, colors, look);
            // Erases by the source's alpha, so black serves only as an opaque colour. Done on the
            // target painter, this would also erase the fill and tint.
            lp.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            lp.fillRect(gap, Qt::black);
        }
        // Dividing the layer's size by the scale maps its pixels one to one, extra pixel included:
        // 97 pixels at scale 2 cover 48.5 units.
        painter.drawImage(QRectF(rect.topLeft(), QSizeF(layer.size()) / scale), layer);
    }
    painter.restore();
}

void DockCardBackground::paintCached(QPainter& painter, const QRectF& rect, const Inputs& given, const Colors& colors) {
    if (rect.isEmpty()) return;
    // Resolved before the key is built, so a changed setting leads to a different pixmap.
    const Inputs in = given.resolved();
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Scaled painters (magnification) draw the card at their scale, so it stays sharp.
    const double scale = dpr * std::max(1.0, std::sqrt(std::abs(painter.transform().determinant())));
    const QSize pixels = (rect.size() * scale).toSize() + QSize(1, 1);
    // The key is the inputs' bytes (sizes to float precision), not formatted text: a card is looked up on every
    // paint of its icon.
    struct Key {
        qint32 state, hovered, gapPosition, layers, width, height;
        float cornerRadius, gapWidth, opacityScale, rectWidth, rectHeight, scale;
        QRgb primary, gray, accent;
        qint32 tints;
        QRgb tint[2];
    } k{};
    static_assert(sizeof(Key) == 18 * sizeof(qint32), "no padding: every byte of the key is set");
    k.state = qint32(in.state);
    k.hovered = in.isHovered;
    k.gapPosition = qint32(in.strokeGapPosition);
    // Two bits: glimmer alone gives 2, both layers give 3.
    k.layers = int(*in.showGlimmer) * 2 + int(*in.showStroke);
    k.width = pixels.width();
    k.height = pixels.height();
    k.cornerRadius = float(in.cornerRadius);
    k.gapWidth = float(in.strokeGapWidth);
    k.opacityScale = float(in.opacityScale);
    k.rectWidth = float(rect.width());
    k.rectHeight = float(rect.height());
    k.scale = float(scale);
    k.primary = colors.primary.rgba();
    k.gray = colors.gray.rgba();
    k.accent = colors.accent.rgba();
    // Later colours are left out because tintPair() ignores them.
    k.tints = qint32(std::min<qsizetype>(2, in.tintColors.size()));
    for (qint32 i = 0; i < k.tints; ++i)
        k.tint[i] = in.tintColors[i].rgba();
    QString key = QStringLiteral("dockCard:");
    // The explicit length keeps zero units inside the key from ending it early.
    key.append(reinterpret_cast<const QChar*>(&k), qsizetype(sizeof(k) / sizeof(QChar)));
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(pixels);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        // Drawn at the origin, since position is not in the key and one pixmap serves cards
        // anywhere.
        paint(p, QRectF(QPointF(0, 0), rect.size()), in, colors);
        // Painting must end before the pixmap is shared with the cache.
        p.end();
        QPixmapCache::insert(key, pixmap);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(rect.topLeft(), QSizeF(pixels) / scale), pixmap, QRectF(QPointF(0, 0), pixels));
    painter.restore();
}

} // namespace quayline
