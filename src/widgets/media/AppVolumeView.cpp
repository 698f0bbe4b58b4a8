/*
 * Lays out and paints the mixer's tile from a snapshot and a slot size. kind() picks one of three
 * shapes, layout() turns it into rectangles, and paint() draws what those rectangles hold. Both
 * layout() and paint() take their apps from tileRows(), so the icon at an index belongs to the row
 * at the same index. Where no app is shown, the wide and tall shapes give the system volume as
 * text instead.
 */
#include "widgets/media/AppVolumeView.h"

#include "core/SharedFormatting.h"
#include "kit/DockAccentColor.h"
#include "kit/FittedFont.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/audio/BackgroundSoundsVerticalLevel.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetGaugeRing.h"
#include "widgets/framework/WidgetProgressBar.h"
#include "widgets/media/AppVolumeIcon.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// Serves two tests: a level below it is silent, and an app further than this from 1 counts as
// changed.
constexpr double unity = AppVolumeSnapshot::unityTolerance;

// A tenth of the icon, but at least 3: an icon of 40 gets a bar of 4, one of 20 a bar of 3.
double barThickness(double iconSize) {
    return std::max(0.1 * iconSize, 3.0);
}

// Icon, gap and bar together: 50 + 6 + 5 = 61 for an icon of 50. The bars in layout() start at
// 1.12 times the icon size, so the 0.12 here has to change along with that factor.
double miniRowHeight(double iconSize) {
    return iconSize + 0.12 * iconSize + barThickness(iconSize);
}

QFont percentFont(WidgetTextStyle style, double length) {
    QFont font = widgetFont(scaledWidgetTextStyle(style, length), QFont::Bold);
    font.setStyleHint(QFont::Monospace);
    return font;
}

QString volumeLabel() {
    return QCoreApplication::translate("AppVolumeWidget", "Volume");
}

QString mutedLabel() {
    return QCoreApplication::translate("AppVolumeWidget", "Muted");
}

} // namespace

QString AppVolumeView::speakerSymbol(bool muted, double level) {
    if (muted || level < unity) return QStringLiteral("speaker.slash.fill");
    if (level < 0.34) return QStringLiteral("speaker.wave.1.fill");
    if (level < 0.67) return QStringLiteral("speaker.wave.2.fill");
    return QStringLiteral("speaker.wave.3.fill");
}

// Playing apps come first, whatever their volume, then silent ones whose volume was changed, each
// group in the snapshot's order. The order matters because layout() keeps only as many from the
// front as fit.
std::vector<AppVolumeRow> AppVolumeView::tileRows() const {
    std::vector<AppVolumeRow> playing;
    std::vector<AppVolumeRow> changed;
    for (const AppVolumeRow& row : snapshot.rows) {
        if (row.isBypassed) continue;
        if (row.isPlaying)
            playing.push_back(row);
        else if (std::abs(row.volume - 1) > unity)
            changed.push_back(row);
    }
    playing.insert(playing.end(), changed.begin(), changed.end());
    return playing;
}

AppVolumeView::Kind AppVolumeView::kind() const {
    const double w = size.width();
    const double h = size.height();
    const double m = std::min(w, h);
    const double longSide = isVertical ? h : w;
    if (1.5 * m < longSide) return h > 1.2 * w ? Kind::tall : Kind::wide;
    return Kind::compact;
}

// Places the ring in every shape, then either icons with one bar each or the texts, never both.
// Rectangles that a shape does not use are left as they were made, and paint() relies on that.
AppVolumeView::Layout AppVolumeView::layout() const {
    const double w = size.width();
    const double h = size.height();
    const double m = std::min(w, h);
    const double longSide = isVertical ? h : w;
    Layout parts;
    parts.kind = kind();
    const std::vector<AppVolumeRow> rows = tileRows();

    if (parts.kind == Kind::compact) {
        const double side = 0.84 * m;
        parts.ring = QRectF((w - side) / 2, (h - side) / 2, side, side);
        return parts;
    }

    const double r = 0.74 * m;
    if (parts.kind == Kind::wide) {
        const std::size_t limit = longSide > 2.5 * m ? 4 : 2;
        const std::size_t k = std::min(rows.size(), limit);
        const double gap = 0.14 * m;
        double contentWidth = r;
        // With no rows, the division by k and the unsigned k - 1 below would go wrong.
        if (k > 0) {
            // The icons share what is left beside a square for the ring, up to half the short
            // side. For 200 × 60 and two apps that is (200 - 60 - 8.4 - 7.2) / 2 = 62.2, cut to
            // 30; the content is then 44.4 + 8.4 + 60 + 7.2 = 120 wide and starts at x = 40.
            const double z = std::max(0.0, std::min(0.5 * m, (w - h - gap - double(k - 1) * 0.12 * m) / double(k)));
            parts.iconSize = z;
            contentWidth += gap + double(k) * z + double(k - 1) * 0.12 * m;
            double x = (w - contentWidth) / 2;
            parts.ring = QRectF(x, (h - r) / 2, r, r);
            x = parts.ring.right() + gap;
            const double top = (h - miniRowHeight(z)) / 2;
            for (std::size_t i = 0; i < k; ++i) {
                parts.icons.emplace_back(x, top, z, z);
                parts.bars.emplace_back(x, top + 1.12 * z, z, barThickness(z));
                x += z + 0.12 * m;
            }
            return parts;
        }
        // No app to show: the ring sits as far from the left edge as from the top, with the label
        // and the percent centred in height beside it.
        const double inset = (h - r) / 2;
        const QFontMetricsF label(
            widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.8 * m), QFont::DemiBold));
        const QFontMetricsF percent(percentFont(WidgetTextStyle::callout, 0.8 * m));
        const double textHeight = label.height() + 1 + percent.height();
        parts.ring = QRectF(inset, (h - r) / 2, r, r);
        const double textLeft = parts.ring.right() + gap;
        // A slot too narrow for text gives width 0, not a negative one.
        const double textWidth = std::max(0.0, w - inset - textLeft);
        const double top = (h - textHeight) / 2;
        parts.label = QRectF(textLeft, top, textWidth, label.height());
        parts.percent = QRectF(textLeft, parts.label.bottom() + 1, textWidth, percent.height());
        return parts;
    }

    // Tall.
    const double a = (w - r) / 2;
    const double z = 0.52 * m;
    const double f = 0.12 * m;
    // Counts the rows that fit below the ring; the half unit lets a row in that misses by a hair.
    // A slot of 60 × 200 gives 140.5 / 45.264, so 3 rows, while 60 × 100 gives 40.5 / 45.264, so
    // none, and the text is used instead.
    const double fit = std::floor((h - 2 * a - r + 0.5) / (1.12 * z + barThickness(z) + f));
    const std::size_t n = std::min(rows.size(), fit < 1 ? std::size_t(0) : std::size_t(fit));
    if (n > 0) {
        parts.iconSize = z;
        const double stack = r + double(n) * (f + miniRowHeight(z));
        // Ring and rows are centred as one block, so space left over is split between top and
        // bottom.
        double y = (h - stack) / 2;
        parts.ring = QRectF((w - r) / 2, y, r, r);
        y = parts.ring.bottom() + f;
        for (std::size_t i = 0; i < n; ++i) {
            parts.icons.emplace_back((w - z) / 2, y, z, z);
            parts.bars.emplace_back((w - z) / 2, y + 1.12 * z, z, barThickness(z));
            y += miniRowHeight(z) + f;
        }
        return parts;
    }
    const bool isLong = longSide > 2.5 * m;
    const double spacing = 0.08 * m;
    const QFontMetricsF percent(percentFont(WidgetTextStyle::caption, m));
    const QFontMetricsF label(widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, m), QFont::Medium));
    const double textHeight = percent.height() + (isLong ? 0.02 * m + label.height() : 0);
    // A shorter slot has room for the ring and the percent only; the label stays empty, which
    // tells paint() to leave out the level bar as well.
    if (!isLong) {
        const double stack = r + spacing + textHeight;
        const double top = (h - stack) / 2;
        parts.ring = QRectF((w - r) / 2, top, r, r);
        parts.percent = QRectF(0, parts.ring.bottom() + spacing, w, percent.height());
        return parts;
    }
    // The level bar takes what is left of the slot.
    parts.ring = QRectF((w - r) / 2, a, r, r);
    parts.percent = QRectF(0, parts.ring.bottom() + spacing, w, percent.height());
    parts.label = QRectF(0, parts.percent.bottom() + 0.02 * m, w, label.height());
    const double barWidth = std::max(0.14 * m, 6.0);
    const double barTop = parts.label.bottom() + spacing + 0.04 * m;
    // The bar ends at the same margin `a` that the ring keeps at the top, and shrinks to nothing
    // when the texts have used up the room.
    parts.verticalLevel = QRectF((w - barWidth) / 2, barTop, barWidth, std::max(0.0, h - a - barTop));
    return parts;
}

void AppVolumeView::paint(QPainter& painter, const QPalette& palette) const {
    const Layout parts = layout();
    const bool muted = snapshot.systemMuted;
    const double level = snapshot.level();
    const QColor accent = dockAccentColor(palette);
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    const double side = parts.ring.width();
    WidgetGaugeRing{level, std::max(0.09 * side, 2.5), muted ? secondary : accent, 0.15}.paint(painter, parts.ring,
                                                                                               palette);
    const double symbol = 0.4 * side;
    const QRectF symbolBox(parts.ring.center().x() - symbol / 2, parts.ring.center().y() - symbol / 2, symbol, symbol);
    PanelSymbol::paint(painter, speakerSymbol(muted, level), symbolBox, muted ? secondary : primary);

    const std::vector<AppVolumeRow> rows = tileRows();
    // layout() may have kept fewer rows than tileRows() returns, so the icons set the count.
    for (std::size_t i = 0; i < parts.icons.size() && i < rows.size(); ++i) {
        const AppVolumeRow& row = rows[i];
        AppVolumeIcon{row.icon, parts.iconSize, row.volume < unity ? 0.45 : 1.0}.paint(painter, parts.icons[i],
                                                                                       palette);
        // The bar spans the whole range: with a maximum of 2, an app at 100 % fills half of it.
        // The test also keeps a maximum of 0 from being used as a divisor.
        const double progress = snapshot.maximumVolume < 1 ? row.volume : row.volume / snapshot.maximumVolume;
        const bool changed = std::abs(row.volume - 1) > unity;
        WidgetProgressBar{progress, changed ? accent : secondary, barThickness(parts.iconSize)}.paint(
            painter, parts.bars[i], palette);
    }

    // The compact shape has no icons either, but no text rectangles as well, so it must be
    // excluded here.
    if (parts.icons.empty() && parts.kind != Kind::compact) {
        const double m = std::min(size.width(), size.height());
        // Reads as zero while muted, because level() returns 0 then.
        const QString percent = formatPercent(level);
        if (parts.kind == Kind::wide) {
            painter.setPen(secondary);
            painter.setFont(
                fittedFont(widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.8 * m), QFont::DemiBold),
                           volumeLabel(), parts.label.width(), 0.6));
            painter.drawText(parts.label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, volumeLabel());
            painter.setPen(primary);
            painter.setFont(
                fittedFont(percentFont(WidgetTextStyle::callout, 0.8 * m), percent, parts.percent.width(), 0.6));
            painter.drawText(parts.percent, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, percent);
        } else {
            painter.setPen(primary);
            painter.setFont(fittedFont(percentFont(WidgetTextStyle::caption, m), percent, parts.percent.width(), 0.8));
            painter.drawText(parts.percent, Qt::AlignCenter | Qt::TextSingleLine, percent);
            if (!parts.label.isEmpty()) {
                const QString state = muted ? mutedLabel() : volumeLabel();
                painter.setPen(secondary);
                painter.setFont(
                    fittedFont(widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, m), QFont::Medium), state,
                               parts.label.width(), 0.8));
                painter.drawText(parts.label, Qt::AlignCenter | Qt::TextSingleLine, state);
                BackgroundSoundsVerticalLevel{level, muted ? secondary : accent}.paint(painter, parts.verticalLevel,
                                                                                       palette);
            }
        }
    }
    painter.restore();
}

} // namespace quayline
