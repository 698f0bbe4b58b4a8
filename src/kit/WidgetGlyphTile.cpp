/*
 * Lays out and draws a tile in two steps: place() computes the rectangles and fitted texts, and
 * the private paint() draws them without measuring again. metrics() first picks the arrangement
 * and sizes from the slot's proportions, then fit() shrinks or cuts each text to the room left.
 * The public paint() overloads differ only in the brightness progress they pass on: fixed at 0 or
 * 1, or taken from a DropFade that the owner keeps between paints.
 */
#include "kit/WidgetGlyphTile.h"

#include "core/ScaledFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QSignalBlocker>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quayline {

namespace {

constexpr double minimumTextScale = 0.7;

// The lines of `text` wrapped at words into `width`; false when a word alone is wider or more lines are needed.
bool wrap(const QString& text, const QFont& font, double width, int maxLines, QStringList& lines) {
    // Cleared first because fit() reuses one list for every size it tries.
    lines.clear();
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(maxLines > 1 ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    bool fits = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Word wrapping never splits a word, so a long one can overrun its line; the 0.01 absorbs
        // rounding. The loop runs on after a failure because fit() needs all the lines for its
        // shortened version.
        if (line.naturalTextWidth() > width + 0.01) fits = false;
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return fits && lines.size() <= maxLines;
}

// Line tops are one lineSpacing apart, the same step paintText() takes, so the two must change
// together. With a height of 14 and a spacing of 15, two lines take 29.
double textHeight(const QFont& font, int lines) {
    if (lines <= 0) return 0;
    const QFontMetricsF metrics(font);
    return metrics.height() + metrics.lineSpacing() * (lines - 1);
}

double textWidth(const WidgetGlyphTile::Text& text) {
    const QFontMetricsF metrics(text.font);
    double width = 0;
    for (const QString& line : text.lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // Rounded up so that the rectangle made from it is not a fraction narrower than the text.
    return std::ceil(width);
}

} // namespace

// Proportions are measured along the dock. A 130 by 48 slot is a roomy row in a horizontal dock,
// but in a vertical one its extent is 48, the short side, so it shows the glyph alone.
WidgetGlyphTile::Metrics WidgetGlyphTile::metrics(const WidgetLayout& layout, bool hasHint, bool hasTrailing) {
    const double w = layout.size.width();
    const double h = layout.size.height();
    Metrics m;
    m.shortSide = std::min(w, h);
    m.extent = layout.isVertical ? h : w;
    // The comparison is strict: with a short side of 48, an extent of 120 is not yet roomy.
    m.roomy = m.extent > 2.5 * m.shortSide;
    if (m.extent > 1.5 * m.shortSide) m.arrangement = h > 1.2 * w ? Arrangement::column : Arrangement::row;
    switch (m.arrangement) {
    case Arrangement::glyph:
        m.glyphSize = 0.55 * m.shortSide;
        break;
    case Arrangement::column:
        m.glyphSize = 0.42 * m.shortSide;
        m.spacing = 0.08 * m.shortSide;
        m.horizontalPadding = 4;
        m.showsTitle = true;
        m.titleLines = 1;
        break;
    case Arrangement::row:
        m.glyphSize = 0.42 * m.shortSide;
        m.spacing = 0.1 * m.shortSide;
        m.horizontalPadding = m.roomy && hasTrailing ? 12 : 0.08 * m.shortSide;
        m.showsTitle = true;
        // A roomy row keeps the title to one line and can put the hint below it; a tighter row has
        // no hint and may use two lines for the title.
        m.titleLines = m.roomy ? 1 : 2;
        break;
    }
    // These two flags are true only when the tile has the hint or accessory, which is what lets
    // place() dereference those optionals after testing the flag alone.
    m.showsHint = m.arrangement != Arrangement::glyph && m.roomy && hasHint;
    m.showsTrailing = m.arrangement != Arrangement::glyph && m.roomy && hasTrailing;
    return m;
}

WidgetGlyphTile::Text WidgetGlyphTile::fit(const QString& text, const QFont& font, double width, int maxLines) {
    Text fitted;
    fitted.font = font;
    // Tries seven sizes, 1.0 down to 0.7 in steps of 0.05, each scaled from the original font. The
    // small margin keeps rounding in the repeated subtraction from skipping 0.7.
    for (double scale = 1.0; scale >= minimumTextScale - 1e-9; scale -= 0.05) {
        const QFont shrunk = scaledFont(font, scale);
        fitted.font = shrunk;
        if (wrap(text, shrunk, width, maxLines, fitted.lines)) return fitted;
    }
    // Still too long at the smallest size: the lines that fit, the last one cut short with an ellipsis.
    QStringList lines;
    wrap(text, fitted.font, width, std::max(1, maxLines), lines);
    // A single line is shortened from the whole text, which also covers one overlong word that
    // wrapping could not divide.
    if (maxLines <= 1 || lines.size() <= 1) {
        fitted.lines = {QFontMetricsF(fitted.font).elidedText(text, Qt::ElideRight, width)};
        return fitted;
    }
    fitted.lines = lines.mid(0, maxLines - 1);
    // Everything past the kept lines is joined and shortened as one: with two lines allowed and
    // four needed, the first stays and the other three become the cut last line.
    const QString rest = QStringList(lines.mid(maxLines - 1)).join(QLatin1Char(' '));
    fitted.lines.append(QFontMetricsF(fitted.font).elidedText(rest, Qt::ElideRight, width));
    return fitted;
}

WidgetGlyphTile::Placement WidgetGlyphTile::place(const QPointF& origin, const QFont& base) const {
    Placement p;
    p.metrics = metrics();
    const Metrics& m = p.metrics;
    const QRectF slot(origin, layout.size);
    const double g = m.glyphSize;
    const double w = slot.width();
    if (m.arrangement == Arrangement::glyph) {
        // Title, hint and accessory stay unset here, and paint() skips what is unset.
        p.glyph = QRectF(slot.center() - QPointF(g / 2, g / 2), QSizeF(g, g));
        return p;
    }

    if (m.arrangement == Arrangement::column) {
        // At least 1, so that a slot narrower than its padding still gives fit() a positive width.
        const double width = std::max(1.0, w - 2 * m.horizontalPadding);
        Text titleText = fit(title, widgetFont(WidgetTextStyle::caption2, QFont::Medium, base), width, 1);
        titleText.alignment = Qt::AlignHCenter;
        titleText.level = WidgetForeground::secondary;
        std::optional<Text> hintText;
        if (m.showsHint) {
            hintText = fit(*hint, widgetFont(WidgetTextStyle::caption2, QFont::Normal, base), width, 2);
            hintText->alignment = Qt::AlignHCenter;
            hintText->level = WidgetForeground::tertiary;
        }
        // The order is glyph, title, hint, accessory. Index 2 is the hint only when there is one,
        // so it is read only inside that branch.
        std::vector<double> heights{g, textHeight(titleText.font, int(titleText.lines.size()))};
        if (hintText) heights.push_back(textHeight(hintText->font, int(hintText->lines.size())));
        if (m.showsTrailing) heights.push_back(trailing->size.height());
        // One gap fewer than there are items. With a glyph of 21, a title of 14 and a spacing of 4
        // the stack is 39 high and starts 19.5 above the centre.
        double total = m.spacing * double(heights.size() - 1);
        for (double height : heights)
            total += height;
        double y = slot.center().y() - total / 2;
        const double cx = slot.center().x();
        p.glyph = QRectF(cx - g / 2, y, g, g);
        y += g + m.spacing;
        titleText.rect = QRectF(slot.left() + m.horizontalPadding, y, width, heights[1]);
        y += heights[1] + m.spacing;
        p.title = titleText;
        if (hintText) {
            hintText->rect = QRectF(slot.left() + m.horizontalPadding, y, width, heights[2]);
            y += heights[2] + m.spacing;
            p.hint = hintText;
        }
        if (m.showsTrailing) p.trailing = QRectF(QPointF(cx - trailing->size.width() / 2, y), trailing->size);
        return p;
    }

    // Row: glyph, then the texts on their leading edge; an accessory sits at the trailing end after a spacer.
    const double trailingRoom = m.showsTrailing ? 4 + trailing->size.width() : 0;
    // For a 200 by 50 slot with an accessory 30 wide: 200 less 24 of padding, 21 of glyph, 5 of
    // spacing and 34 for the accessory with its gap leaves 116.
    const double textRoom = std::max(1.0, w - 2 * m.horizontalPadding - g - m.spacing - trailingRoom);
    Text titleText =
        fit(title, widgetFont(WidgetTextStyle::subheadline, QFont::DemiBold, base), textRoom, m.titleLines);
    std::optional<Text> hintText;
    if (m.showsHint) {
        hintText = fit(*hint, widgetFont(WidgetTextStyle::caption2, QFont::Normal, base), textRoom, 1);
        hintText->level = WidgetForeground::secondary;
    }
    const double titleHeight = textHeight(titleText.font, int(titleText.lines.size()));
    const double hintHeight = hintText ? textHeight(hintText->font, int(hintText->lines.size())) : 0;
    // The 1 is the gap between title and hint, repeated where the hint's rectangle is set.
    const double columnHeight = titleHeight + (hintText ? 1 + hintHeight : 0);
    double columnWidth = std::min(textRoom, std::max(textWidth(titleText), hintText ? textWidth(*hintText) : 0.0));
    // With an accessory the stack spans the slot; without, it takes what it needs, centred.
    double x = slot.left() + m.horizontalPadding;
    // Centring never pushes the glyph into the leading padding. In a slot 120 wide, a glyph of 21,
    // a spacing of 5 and a text of 40 start 27 from the left.
    if (!m.showsTrailing) x = std::max(x, slot.center().x() - (g + m.spacing + columnWidth) / 2);
    const double cy = slot.center().y();
    p.glyph = QRectF(x, cy - g / 2, g, g);
    x += g + m.spacing;
    const double columnTop = cy - columnHeight / 2;
    if (m.showsTrailing) columnWidth = textRoom;
    titleText.rect = QRectF(x, columnTop, columnWidth, titleHeight);
    p.title = titleText;
    if (hintText) {
        hintText->rect = QRectF(x, columnTop + titleHeight + 1, columnWidth, hintHeight);
        p.hint = hintText;
    }
    if (m.showsTrailing) {
        const QSizeF s = trailing->size;
        // In the 200 by 50 example the accessory starts at 158 and the text ends at 154, which is
        // the 4 reserved in trailingRoom.
        p.trailing = QRectF(QPointF(slot.right() - m.horizontalPadding - s.width(), cy - s.height() / 2), s);
    }
    return p;
}

void WidgetGlyphTile::paintText(QPainter& painter, const Text& text, const QPalette& palette) {
    painter.save();
    painter.setFont(text.font);
    painter.setPen(widgetForeground(palette, text.level));
    const QFontMetricsF metrics(text.font);
    double y = text.rect.top();
    for (const QString& line : text.lines) {
        // The lines were already broken by fit(), so each is drawn as a single line and the
        // painter does no wrapping of its own.
        painter.drawText(QRectF(text.rect.left(), y, text.rect.width(), metrics.height()),
                         int(text.alignment | Qt::AlignVCenter) | Qt::TextSingleLine, line);
        y += metrics.lineSpacing();
    }
    painter.restore();
}

WidgetGlyphTile::DropFade::DropFade(std::function<void()> changed) {
    if (changed) QObject::connect(&m_progress, &EasedValueAnimation::valueChanged, &m_progress, std::move(changed));
}

void WidgetGlyphTile::DropFade::follow(bool isDropTargeted) {
    // Every paint calls this, including the repaints the fade itself asks for, so an unchanged
    // state must return without restarting it. Before the first call m_targeted is empty and
    // equals neither value.
    if (m_targeted == isDropTargeted) return;
    const bool first = !m_targeted;
    m_targeted = isDropTargeted;
    // The first tile painted shows as it stands, quietly (it is being painted); only changes fade.
    if (first) {
        const QSignalBlocker quiet(&m_progress);
        m_progress.jumpTo(isDropTargeted ? 1 : 0);
    } else
        m_progress.animateTo(isDropTargeted ? 1 : 0, EasedValueAnimation::scaledDuration(dropFadeDuration));
}

void WidgetGlyphTile::paint(QPainter& painter, const QPointF& origin, const QPalette& palette) const {
    paint(painter, origin, palette, isDropTargeted ? 1.0 : 0.0);
}

void WidgetGlyphTile::paint(QPainter& painter, const QPointF& origin, const QPalette& palette, DropFade& fade) const {
    // Must come before progress() is read, so that a first paint already uses the value jumped to.
    fade.follow(isDropTargeted);
    paint(painter, origin, palette, fade.progress());
}

void WidgetGlyphTile::paint(QPainter& painter, const QPointF& origin, const QPalette& palette,
                            double dropProgress) const {
    const Placement p = place(origin, painter.font());
    const WidgetRestingGlyph glyph{symbol, p.metrics.glyphSize, variableValue, liveTint};
    glyph.paint(painter, p.glyph, palette, dropBrightness * std::clamp(dropProgress, 0.0, 1.0));
    if (p.title) paintText(painter, *p.title, palette);
    if (p.hint) paintText(painter, *p.hint, palette);
    // An accessory without a paint function keeps its space but draws nothing; calling an empty
    // std::function would throw.
    if (p.trailing && trailing->paint) trailing->paint(painter, *p.trailing);
}

} // namespace quayline
