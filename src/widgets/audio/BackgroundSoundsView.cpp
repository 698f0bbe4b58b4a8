/*
 * Turns a snapshot of the model's values into a drawing. kind() picks a form from the availability
 * and the proportions, layout() turns that form into rectangles, and paint() draws the parts that
 * layout() has set. Most measures are fractions of m, the shorter side, so the face scales with
 * the widget. titleFont() and statusFont() serve both for measuring and for painting; if the two
 * uses drift apart, the text no longer fits its rectangles.
 */
#include "widgets/audio/BackgroundSoundsView.h"

#include "kit/DockAccentColor.h"
#include "kit/FittedFont.h"
#include "kit/WidgetEmptyState.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/audio/BackgroundSoundsModel.h"
#include "widgets/audio/BackgroundSoundsVerticalLevel.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetProgressBar.h"
#include "widgets/framework/WidgetSymbol.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

QFont titleFont(BackgroundSoundsView::Kind kind, double m) {
    if (kind == BackgroundSoundsView::Kind::tall)
        return widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, m), QFont::DemiBold);
    return widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, 0.9 * m), QFont::DemiBold);
}

QFont statusFont(double m) {
    return widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.8 * m), QFont::Medium);
}

QString statusText(bool on) {
    return on ? QCoreApplication::translate("BackgroundSoundsWidget", "On")
              : QCoreApplication::translate("BackgroundSoundsWidget", "Off");
}

} // namespace

BackgroundSoundsSnapshot BackgroundSoundsSnapshot::of(const BackgroundSoundsModel* model,
                                                      std::optional<BackgroundSound> preferred) {
    BackgroundSoundsSnapshot snapshot;
    if (!model) return snapshot;
    snapshot.isAvailable = model->isAvailable();
    snapshot.isEnabled = model->isEnabled();
    snapshot.volume = model->volume();
    // While the sounds are on, the model's sound is shown, with the preferred one as a fallback.
    // While they are off the order is reversed, because setEnabled() selects the preferred sound
    // when they are turned on, so the face already shows what would be heard.
    if (snapshot.isEnabled)
        snapshot.sound = model->sound() ? model->sound() : preferred;
    else
        snapshot.sound = preferred ? preferred : model->sound();
    return snapshot;
}

void BackgroundSoundsBadge::paint(QPainter& painter, const QRectF& square, const QPalette& palette) const {
    QColor fill = isEnabled ? dockAccentColor(palette) : palette.color(QPalette::WindowText);
    if (!isEnabled) fill.setAlphaF(0.1f);
    // The glyph is painted after the restore, so it does not inherit the missing pen and the fill
    // brush of the circle.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(square);
    painter.restore();
    // The glyph takes half the badge: 18 in a badge 36 wide. It is white on the accent colour and
    // has no colour of its own when off.
    WidgetRestingGlyph{backgroundSound::symbolName(sound), 0.5 * square.width(), std::nullopt,
                       isEnabled ? std::optional<QColor>(Qt::white) : std::nullopt}
        .paint(painter, square, palette);
}

QString BackgroundSoundsView::speakerSymbol(double volume) {
    // The first limit lies just above zero, so 0.004, which rounds to 0 %, already shows the
    // slashed speaker; 0.5 shows two waves.
    if (volume < 0.005) return QStringLiteral("speaker.slash.fill");
    if (volume < 0.34) return QStringLiteral("speaker.wave.1.fill");
    if (volume < 0.67) return QStringLiteral("speaker.wave.2.fill");
    return QStringLiteral("speaker.wave.3.fill");
}

// The length is measured along the orientation, but the choice between tall and wide uses the real
// proportions. A horizontal 200 by 100 face has length 200, above 150, and is wide; a vertical 100
// by 200 face is tall; a vertical 200 by 100 face has length 100 and stays compact. An empty size
// also ends as compact.
BackgroundSoundsView::Kind BackgroundSoundsView::kind() const {
    if (!snapshot.isAvailable) return Kind::unavailable;
    const double m = std::min(size.width(), size.height());
    const double length = isVertical ? size.height() : size.width();
    if (length <= 1.5 * m) return Kind::compact;
    return size.height() > 1.2 * size.width() ? Kind::tall : Kind::wide;
}

QString BackgroundSoundsView::title() const {
    return snapshot.sound ? backgroundSound::title(*snapshot.sound)
                          : QCoreApplication::translate("BackgroundSoundsWidget", "Background Sounds");
}

// Sets only the parts the chosen form has and leaves the others empty, which paint() relies on.
// The volume parts need a length above 2.5 times the shorter side: 300 by 100 shows them, 250 by
// 100 does not.
BackgroundSoundsView::Layout BackgroundSoundsView::layout() const {
    const double w = size.width();
    const double h = size.height();
    const double m = std::min(w, h);
    const bool veryLong = (isVertical ? h : w) > 2.5 * m;
    Layout parts;
    parts.kind = kind();
    switch (parts.kind) {
    case Kind::unavailable:
        return parts;
    case Kind::compact: {
        const double side = 0.86 * m;
        parts.badge = QRectF((w - side) / 2, (h - side) / 2, side, side);
        return parts;
    }
    case Kind::wide: {
        const double side = 0.78 * m;
        // The left margin is computed from the height, so it equals the margin above and below: at
        // height 100 the badge is 78 wide with 11 around it, and the text starts at 105.
        parts.badge = QRectF((h - side) / 2, (h - side) / 2, side, side);
        const double x = parts.badge.right() + 0.16 * m;
        const double width = std::max(0.0, w - 0.1 * m - x);
        const double spacing = 0.04 * m;
        const double titleHeight = QFontMetricsF(titleFont(parts.kind, m)).height();
        const double statusHeight = QFontMetricsF(statusFont(m)).height();
        // paint() passes the same thickness to the progress bar; the row is never lower than it,
        // even on a tiny face where 0.2 * m falls below 3.
        const double thickness = std::max(0.06 * m, 3.0);
        const double rowHeight = std::max(0.2 * m, thickness);
        // The whole text column is centred vertically, so the title and status move up when the
        // volume row is added.
        const double column = titleHeight + spacing + statusHeight + (veryLong ? spacing + rowHeight : 0);
        double y = (h - column) / 2;
        parts.titleLines = 1;
        parts.title = QRectF(x, y, width, titleHeight);
        y += titleHeight + spacing;
        parts.status = QRectF(x, y, width, statusHeight);
        if (veryLong) {
            y += statusHeight + spacing;
            const double symbol = 0.2 * m;
            parts.speaker = QRectF(x, y + (rowHeight - symbol) / 2, symbol, symbol);
            const double barX = parts.speaker->right() + 0.06 * m;
            // The bar gets what the speaker leaves. At 300 by 100 the text column runs from 105 to
            // 290, the speaker ends at 125, and the bar covers 131 to 290.
            parts.volumeBar = QRectF(barX, y, std::max(0.0, x + width - barX), rowHeight);
        }
        return parts;
    }
    case Kind::tall: {
        const double side = 0.74 * m;
        const double padding = (w - side) / 2;
        const double spacing = 0.08 * m;
        const double inset = 0.04 * m;
        const double textWidth = std::max(0.0, w - 2 * inset);
        parts.badge = QRectF((w - side) / 2, padding, side, side);
        const QFontMetricsF titleMetrics(titleFont(parts.kind, m));
        // The huge height lets the title wrap freely, and rounding absorbs small differences in
        // line spacing. A wrapped height of 42 at 14 per line is three lines, which the clamp
        // reduces to two.
        const QRectF wrapped =
            titleMetrics.boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, title());
        parts.titleLines = std::clamp(int(std::lround(wrapped.height() / titleMetrics.height())), 1, 2);
        double y = parts.badge.bottom() + spacing;
        parts.title = QRectF(inset, y, textWidth, parts.titleLines * titleMetrics.height());
        y = parts.title->bottom() + 1;
        const double statusHeight = QFontMetricsF(statusFont(m)).height();
        parts.status = QRectF(inset, y, textWidth, statusHeight);
        if (veryLong) {
            y = parts.status->bottom() + spacing + inset;
            const double symbol = 0.24 * m;
            const double bottom = h - padding;
            const double levelWidth = std::max(0.14 * m, 6.0);
            // The level takes the space left between the status and the speaker. At 100 by 300 the
            // bottom edge is 287; if y is 160, the level is 95 high and the speaker runs from 263
            // to 287. Without enough space the height stops at zero.
            const double levelHeight = std::max(0.0, bottom - y - spacing - symbol);
            parts.volumeLevel = QRectF((w - levelWidth) / 2, y, levelWidth, levelHeight);
            parts.speaker = QRectF((w - symbol) / 2, parts.volumeLevel->bottom() + spacing, symbol, symbol);
        }
        return parts;
    }
    }
    return parts;
}

void BackgroundSoundsView::paint(QPainter& painter, const QPalette& palette) const {
    const double m = std::min(size.width(), size.height());
    const Layout parts = layout();
    if (parts.kind == Kind::unavailable) {
        WidgetEmptyState{QStringLiteral("ear.trianglebadge.exclamationmark"),
                         QCoreApplication::translate("BackgroundSoundsWidget", "Unavailable"),
                         {size, isVertical}}
            .paint(painter, QPointF(0, 0), palette);
        return;
    }
    BackgroundSoundsBadge{snapshot.sound, snapshot.isEnabled}.paint(painter, parts.badge, palette);
    // The compact layout has no title or status, so the dereferences below depend on this return.
    if (parts.kind == Kind::compact) return;
    const QColor accent = dockAccentColor(palette);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const bool tall = parts.kind == Kind::tall;
    const Qt::Alignment align = tall ? Qt::AlignHCenter : Qt::AlignLeft;
    painter.save();
    painter.setPen(palette.color(QPalette::WindowText));
    const QString name = title();
    if (tall) {
        painter.setFont(titleFont(parts.kind, m));
        // A title that cannot wrap, such as one long word, may still be too wide on its single
        // line and is fitted to it. A two-line title keeps the font its wrapping was measured
        // with.
        if (parts.titleLines == 1)
            painter.setFont(fittedFont(titleFont(parts.kind, m), name, parts.title->width(), 0.8));
        painter.drawText(*parts.title, int(align | Qt::AlignTop | Qt::TextWordWrap), name);
    } else {
        painter.setFont(fittedFont(titleFont(parts.kind, m), name, parts.title->width(), 0.5));
        // The painter already has the fitted font here, so the title is elided only if it is still
        // too wide after shrinking.
        painter.drawText(*parts.title, int(align | Qt::AlignVCenter),
                         painter.fontMetrics().elidedText(name, Qt::ElideRight, int(parts.title->width())));
    }
    painter.setFont(statusFont(m));
    painter.setPen(snapshot.isEnabled ? accent : secondary);
    painter.drawText(*parts.status, int(align | Qt::AlignVCenter), statusText(snapshot.isEnabled));
    painter.restore();
    const QColor levelTint = snapshot.isEnabled ? accent : secondary;
    if (parts.volumeBar)
        WidgetProgressBar{snapshot.volume, levelTint, std::max(0.06 * m, 3.0)}.paint(painter, *parts.volumeBar,
                                                                                     palette);
    if (parts.volumeLevel)
        BackgroundSoundsVerticalLevel{snapshot.volume, levelTint}.paint(painter, *parts.volumeLevel, palette);
    if (parts.speaker) {
        // The symbol is given no colour of its own, so the secondary colour is passed through a
        // copy of the palette, leaving the caller's palette unchanged.
        QPalette muted = palette;
        muted.setColor(QPalette::WindowText, secondary);
        WidgetSymbol{speakerSymbol(snapshot.volume), parts.speaker->width(), QFont::Medium}.paint(
            painter, *parts.speaker, muted);
    }
}

} // namespace quayline
