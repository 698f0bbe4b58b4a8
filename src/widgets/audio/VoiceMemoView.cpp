/*
 * Lays out and draws the voice memo tile from one snapshot and keeps nothing between calls.
 * paint() asks layout() for rectangles and fills the optional slots that were set, so layout()
 * decides which texts and bars appear. layout() takes its arrangement from kind() and measures
 * text with the fonts of fontsFor(). paint() builds the same fonts from the same smaller side, and
 * the two must stay in step or text will not fit the room measured for it.
 */
#include "widgets/audio/VoiceMemoView.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/audio/MediaLevelBars.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

struct Texts {
    QFont elapsed;
    QFont status;
    QFont count;
};

// `m` is the smaller side of the tile, so text grows with the tile's thickness and not with its
// length. The status is larger in the wide kind, where it sits beside the badge, than in the other
// two.
Texts fontsFor(VoiceMemoView::Kind kind, double m) {
    Texts texts;
    texts.elapsed = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.85 * m), QFont::DemiBold);
    texts.status = kind == VoiceMemoView::Kind::wide
                       ? widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, 0.9 * m), QFont::DemiBold)
                       : widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.8 * m), QFont::DemiBold);
    texts.count = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.75 * m));
    return texts;
}

// The font made smaller, down to `minimumScale` of its size, until the text fits on one line of `width`.
QFont fitted(QFont font, const QString& text, double width, double minimumScale) {
    // pixelSize() is -1 for a font that was set in points; QFontInfo then gives the resolved pixel
    // size to count down from.
    const int full = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const int smallest = std::max(1, int(std::ceil(full * minimumScale)));
    // Tries whole pixel sizes from the largest down. With 12 pixels and a scale of 0.6 the floor
    // is ceil(7.2) = 8, so 12, 11, 10 and 9 are measured and 8 is returned unmeasured. At that
    // floor the text may still be wider than `width`.
    for (int size = full; size > smallest; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width) return font;
    }
    font.setPixelSize(smallest);
    return font;
}

QString elapsedText(const VoiceMemoSnapshot& snapshot) {
    return formatDurationSeconds(snapshot.elapsed, true);
}

double textHeight(const QFont& font, int lines) {
    return QFontMetricsF(font).height() * lines;
}

// The lines that `text` takes at `width`, at most `limit`.
int linesFor(const QFont& font, const QString& text, double width, int limit) {
    // A limit of one needs no measuring; paint() shrinks such text to fit instead of wrapping it.
    if (limit <= 1) return 1;
    const QFontMetricsF metrics(font);
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e6), Qt::TextWordWrap, text);
    // The 0.01 absorbs rounding in the metrics: a height ratio of 2.005 still counts as 2 lines,
    // where a bare ceil would give 3.
    return std::clamp(int(std::ceil(bounds.height() / metrics.height() - 0.01)), 1, limit);
}

} // namespace

QColor VoiceMemoView::red() {
    return QColor(255, 59, 48);
}

// The disc has the diameter `size` and is centred in `square`, which may be larger. Stop square,
// dot and glyph are fractions of `size`, so they keep their proportions at any scale.
void VoiceMemoBadge::paint(QPainter& painter, const QRectF& square, const QPalette& palette) const {
    const QRectF circle(square.center().x() - size / 2, square.center().y() - size / 2, size, size);
    QColor fill = palette.color(QPalette::WindowText);
    fill.setAlphaF(0.08);
    if (isRecording) fill = VoiceMemoView::red();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    if (isDenied) {
        // Restores before the glyph is drawn, so the glyph does not inherit the missing pen and
        // the disc's brush. The early return keeps this save() from being restored twice.
        painter.restore();
        WidgetRestingGlyph{QStringLiteral("mic.slash.fill"), 0.42 * size, std::nullopt, std::nullopt}.paint(
            painter, circle, palette);
        return;
    }
    if (isRecording) {
        const double side = 0.34 * size;
        QPainterPath stop;
        stop.addRoundedRect(QRectF(circle.center().x() - side / 2, circle.center().y() - side / 2, side, side),
                            0.08 * size, 0.08 * size);
        painter.fillPath(stop, Qt::white);
    } else {
        const double dot = 0.5 * size;
        painter.setBrush(VoiceMemoView::red());
        painter.drawEllipse(QRectF(circle.center().x() - dot / 2, circle.center().y() - dot / 2, dot, dot));
    }
    painter.restore();
}

// Compares the side along the dock with the smaller side. A 100 × 60 tile is elongated in a
// horizontal dock (100 > 90) but not in a vertical one (60 < 90).
bool VoiceMemoView::isElongated(const QSizeF& size, bool isVertical) {
    const double m = std::min(size.width(), size.height());
    const double length = isVertical ? size.height() : size.width();
    return length > 1.5 * m;
}

QString VoiceMemoView::statusText(const VoiceMemoSnapshot& snapshot) {
    // Denied access is tested first, so it wins over a snapshot that also says it is recording;
    // layout() and paint() keep the same precedence.
    if (snapshot.isDenied())
        //: Voice memo permission state
        return QCoreApplication::translate("VoiceMemoWidget", "Microphone access needed");
    if (snapshot.isRecording)
        //: Voice memo status
        return QCoreApplication::translate("VoiceMemoWidget", "Recording");
    //: Voice memo idle label
    return QCoreApplication::translate("VoiceMemoWidget", "Record");
}

std::optional<QString> VoiceMemoView::countText(int count) {
    if (count <= 0) return std::nullopt;
    return SafeLocalizedFormat::format(count == 1 ? "%lld memo" : "%lld memos", qlonglong(count));
}

// For an elongated tile the proportions alone tell tall from wide: the long side is over 1.5 times
// the short one, so the 1.2 threshold yields tall in a vertical dock and wide in a horizontal one.
VoiceMemoView::Kind VoiceMemoView::kind() const {
    if (!isElongated(size, isVertical)) return Kind::compact;
    return size.height() > 1.2 * size.width() ? Kind::tall : Kind::wide;
}

// Slots left unset are not drawn, so each branch sets just what its state should show. `veryLong`
// marks tiles with room for extras such as the memo count or more bars.
VoiceMemoView::Layout VoiceMemoView::layout() const {
    const double w = size.width();
    const double h = size.height();
    const double m = std::min(w, h);
    const double length = isVertical ? h : w;
    const bool veryLong = length > 2.5 * m;
    const bool denied = snapshot.isDenied();
    const bool recording = snapshot.isRecording;
    Layout parts;
    parts.kind = kind();
    const Texts fonts = fontsFor(parts.kind, m);
    const std::optional<QString> count = countText(snapshot.memoCount);
    switch (parts.kind) {
    case Kind::compact: {
        // Badge and time are centred as one stack. With m = h = 50 and a text height of 14, the
        // badge is 30, the gap 2, and the stack starts at (50 - 30 - 2 - 14) / 2 = 2.
        if (recording && !denied) {
            const double side = 0.6 * m;
            const double spacing = 0.04 * m;
            const double textHigh = textHeight(fonts.elapsed, 1);
            const double top = (h - side - spacing - textHigh) / 2;
            parts.badge = QRectF((w - side) / 2, top, side, side);
            parts.elapsed = QRectF(0, parts.badge.bottom() + spacing, w, textHigh);
        } else {
            // Without a running time the badge takes nearly the whole square and no text slot is
            // set, so the denied state shows by its glyph alone.
            const double side = 0.86 * m;
            parts.badge = QRectF((w - side) / 2, (h - side) / 2, side, side);
        }
        return parts;
    }
    case Kind::tall: {
        const double side = 0.78 * m;
        const double spacing = 0.1 * m;
        const double padV = (w - side) / 2;
        const double innerW = w - 4;
        // One row below the badge. `slot` points into `parts`, so the rows can be collected first,
        // measured together and then placed from top to bottom. `leading` is the row's x position.
        struct Item {
            std::optional<QRectF>* slot;
            double width;
            double height;
            double leading;
        };
        std::vector<Item> items;
        if (recording && !denied) {
            items.push_back({&parts.elapsed, innerW, textHeight(fonts.elapsed, 1), 2});
            if (veryLong) {
                // In a very long tile the bars stand as a narrow centred block: at m = 60 it is 18
                // wide and 54 high. The shorter tile gets a flat strip across instead.
                const double barW = std::clamp(0.3 * m, 10.0, 22.0);
                parts.barCount = 6;
                parts.barAxis = Qt::Vertical;
                items.push_back({&parts.bars, barW, 0.9 * m, (w - barW) / 2});
            } else {
                parts.barCount = 5;
                items.push_back({&parts.bars, w - 0.2 * m, std::clamp(0.2 * m, 7.0, 14.0), 0.1 * m});
            }
        } else {
            // Only the denied message may wrap, up to three lines. The line count has to be known
            // before the row's height can be set.
            parts.statusLines = linesFor(fonts.status, statusText(snapshot), innerW, denied ? 3 : 1);
            items.push_back({&parts.status, innerW, textHeight(fonts.status, parts.statusLines), 2});
            if (!denied && veryLong && count) items.push_back({&parts.count, innerW, textHeight(fonts.count, 1), 2});
        }
        double column = side;
        for (const Item& item : items)
            column += spacing + item.height;
        if (veryLong && recording && !denied) column += 0.08 * m; // the bars' bottom padding
        const bool atTop = veryLong && recording && !denied;
        // A very long recording tile starts at the top with the same margin as at the badge's
        // sides. Otherwise the column is centred, but never starts above that margin, however tall
        // it gets.
        double y = atTop ? padV : std::max(padV, (h - column) / 2);
        parts.badge = QRectF((w - side) / 2, y, side, side);
        y = parts.badge.bottom();
        for (const Item& item : items) {
            y += spacing;
            *item.slot = QRectF(item.leading, y, item.width, item.height);
            y += item.height;
        }
        return parts;
    }
    case Kind::wide: {
        const double side = 0.78 * m;
        // The left margin equals the one above and below the badge. For 200 × 60 the badge is 46.8
        // with a margin of 6.6, the text starts at x = 53.4 + 9.6 = 63 and is 200 - 6 - 63 = 131
        // wide.
        const double leading = (h - side) / 2;
        parts.badge = QRectF(leading, (h - side) / 2, side, side);
        const double x = parts.badge.right() + 0.16 * m;
        const double width = std::max(0.0, w - 0.1 * m - x);
        const double spacing = 0.05 * m;
        parts.statusLines = linesFor(fonts.status, statusText(snapshot), width, denied ? 2 : 1);
        const double statusHigh = textHeight(fonts.status, parts.statusLines);
        // Zero means there is no second line; the status is then centred alone, without the
        // spacing.
        double second = 0;
        if (recording && !denied)
            second = textHeight(fonts.elapsed, 1);
        else if (!denied && veryLong && count)
            second = textHeight(fonts.count, 1);
        const double column = statusHigh + (second > 0 ? spacing + second : 0);
        double y = (h - column) / 2;
        parts.status = QRectF(x, y, width, statusHigh);
        y += statusHigh + spacing;
        if (recording && !denied) {
            const QString time = elapsedText(snapshot);
            // Where bars follow, the time gives up room down to its smallest size.
            const double natural = QFontMetricsF(fonts.elapsed).horizontalAdvance(time) + 1;
            const bool withBars = veryLong || m >= 60;
            // With bars the time keeps at least 0.6 of its natural width, the same scale at which
            // paint() stops shrinking it, and gets up to half the row if it needs that. A natural
            // width of 50 in a row of 80 gives max(30, 40) = 40, and the bars take what is left
            // after a gap.
            const double timeW =
                withBars ? std::min(natural, std::max(0.6 * natural, 0.5 * width)) : std::min(width, natural);
            parts.elapsed = QRectF(x, y, timeW, second);
            if (withBars) {
                const double barH = std::clamp(0.2 * m, 7.0, 14.0);
                const double barX = x + timeW + 0.08 * m;
                parts.barCount = veryLong ? 10 : 5;
                // The bars are centred on the time's line and end at the right edge of the text
                // column; the width is held at zero when the time leaves no room.
                parts.bars = QRectF(barX, y + (second - barH) / 2, std::max(0.0, x + width - barX), barH);
            }
        } else if (second > 0) {
            parts.count = QRectF(x, y, width, second);
        }
        return parts;
    }
    }
    return parts;
}

void VoiceMemoView::paint(QPainter& painter, const QPalette& palette) const {
    const double m = std::min(size.width(), size.height());
    const Layout parts = layout();
    const bool denied = snapshot.isDenied();
    // Denied access suppresses the recording look here too, so badge, colours and slots agree with
    // layout().
    const bool recordingLook = snapshot.isRecording && !denied;
    VoiceMemoBadge{recordingLook, denied, parts.badge.width()}.paint(painter, parts.badge, palette);
    const Texts fonts = fontsFor(parts.kind, m);
    painter.save();
    if (parts.elapsed) {
        const QString time = elapsedText(snapshot);
        painter.setFont(fitted(fonts.elapsed, time, parts.elapsed->width(), 0.6));
        painter.setPen(red());
        const Qt::Alignment align = parts.kind == Kind::wide ? Qt::AlignLeft : Qt::AlignHCenter;
        painter.drawText(*parts.elapsed, int(align | Qt::AlignVCenter), time);
    }
    if (parts.status) {
        const QString text = statusText(snapshot);
        const Qt::Alignment align = parts.kind == Kind::tall ? Qt::AlignHCenter : Qt::AlignLeft;
        painter.setPen(parts.kind == Kind::wide && recordingLook ? red() : palette.color(QPalette::WindowText));
        // Wrapped text is drawn at full size because its lines were counted with that font;
        // shrinking applies only to a single line.
        if (parts.statusLines > 1) {
            painter.setFont(fonts.status);
            painter.drawText(*parts.status, int(align | Qt::AlignVCenter | Qt::TextWordWrap), text);
        } else {
            painter.setFont(fitted(fonts.status, text, parts.status->width(), parts.kind == Kind::wide ? 0.5 : 0.6));
            painter.drawText(*parts.status, int(align | Qt::AlignVCenter), text);
        }
    }
    if (parts.count) {
        // layout() sets the count slot only when countText() gave a text, so the empty fallback is
        // just there to unwrap the optional.
        const QString text = countText(snapshot.memoCount).value_or(QString());
        painter.setFont(fitted(fonts.count, text, parts.count->width(), 0.7));
        painter.setPen(widgetForeground(palette, WidgetForeground::secondary));
        const Qt::Alignment align = parts.kind == Kind::tall ? Qt::AlignHCenter : Qt::AlignLeft;
        painter.drawText(*parts.count, int(align | Qt::AlignVCenter), text);
    }
    painter.restore();
    // Drawn after restore(), so the text's font and pen do not carry over into the bars.
    if (parts.bars && parts.barCount > 0)
        MediaLevelBars{snapshot.level, parts.barCount, red(), parts.barAxis}.paint(painter, *parts.bars, palette);
}

} // namespace quayline
