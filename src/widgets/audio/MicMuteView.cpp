/*
 * Works out where the badge, status, name and level bars go in a slot, and draws them there.
 * kind() picks the arrangement from the slot and the device, layout() turns it into rectangles,
 * and paint() draws whichever of them are present. Most measures are fractions of m, the shorter
 * side, so the face scales with the slot. layout() measures with the same font helpers that
 * paint() draws with, and a change to one must be made in the other. Nothing is kept between
 * calls.
 */
#include "widgets/audio/MicMuteView.h"

#include "kit/WidgetEmptyState.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

const QColor red(255, 59, 48);
const QColor green(52, 199, 89);

QString statusText(bool muted) {
    return muted ? QCoreApplication::translate("MicMuteWidget", "Muted")
                 : QCoreApplication::translate("MicMuteWidget", "Live");
}

// The rectangle for the status is as high as this font, so layout() and paint() have to pass the
// same kind and m.
QFont statusFont(MicMuteView::Kind kind, double m) {
    const WidgetTextStyle base = kind == MicMuteView::Kind::tall ? WidgetTextStyle::caption2 : WidgetTextStyle::caption;
    return widgetFont(scaledWidgetTextStyle(base, 0.9 * m), QFont::DemiBold);
}

QFont nameFont(double length) {
    return widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, length));
}

} // namespace

// Centres a circle of diameter `size` in the square, which may be larger. The glyph is half as
// large: 19 in a badge of 38.
void MicBadge::paint(QPainter& painter, const QRectF& square, const QPalette& palette) const {
    const QRectF circle(square.center().x() - size / 2, square.center().y() - size / 2, size, size);
    QColor fill = isMuted ? red : palette.color(QPalette::WindowText);
    fill.setAlphaF(isMuted ? 0.18 : 0.08);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    painter.restore();
    WidgetRestingGlyph glyph{isMuted ? QStringLiteral("mic.slash.fill") : QStringLiteral("mic.fill"), 0.5 * size,
                             std::nullopt, isMuted ? std::optional<QColor>(red) : std::nullopt};
    glyph.paint(painter, circle, palette);
}

// The suffix starts with a space and its case counts: "USB Microphone" becomes "USB Mic", while
// "Microphone" and "USB microphone" stay as they are.
QString MicMuteView::shortName(const QString& deviceName) {
    static const QString suffix = QStringLiteral(" Microphone");
    if (deviceName.endsWith(suffix) && deviceName.size() > suffix.size())
        return deviceName.left(deviceName.size() - suffix.size()) + QStringLiteral(" Mic");
    return deviceName;
}

// Exactly 1.5 is not enough: a vertical slot of 60 by 90 stays compact. Length across the dock
// does not count either, so a vertical slot of 100 by 40 compares 40 with 60 and is compact too.
bool MicMuteView::isElongated(const QSizeF& size, bool isVertical) {
    const double m = std::min(size.width(), size.height());
    const double length = isVertical ? size.height() : size.width();
    return length > 1.5 * m;
}

// The missing device is tested first, so it wins at every size. Among elongated slots, a vertical
// one of 60 by 120 is tall and a horizontal one of 160 by 60 is wide. A slot of zero size ends up
// compact.
MicMuteView::Kind MicMuteView::kind() const {
    if (!snapshot.hasDevice) return Kind::empty;
    if (!isElongated(size, isVertical)) return Kind::compact;
    if (size.height() > 1.2 * size.width()) return Kind::tall;
    return Kind::wide;
}

// Muting keeps a value present, so the bars hold their place in the layout and fall flat instead
// of disappearing.
std::optional<double> MicMuteView::shownLevel() const {
    if (!snapshot.level) return std::nullopt;
    return snapshot.isMuted ? 0.0 : *snapshot.level;
}

// Rectangles are relative to the slot's top left corner. `name` and `bars` stay empty when there
// is no room or no level, and paint() skips them. `tallNameMetrics` replaces the measured name
// font only in a very long tall slot; paint() passes none.
MicMuteView::Layout MicMuteView::layout(const QFontMetricsF* tallNameMetrics) const {
    const double w = size.width();
    const double h = size.height();
    const double m = std::min(w, h);
    const double length = isVertical ? h : w;
    const bool veryLong = length > 2.5 * m;
    Layout parts;
    parts.kind = kind();
    switch (parts.kind) {
    case Kind::empty:
        return parts;
    case Kind::compact: {
        const double side = 0.86 * m;
        parts.badge = QRectF((w - side) / 2, (h - side) / 2, side, side);
        return parts;
    }
    case Kind::wide: {
        const double side = 0.78 * m;
        // The gap before the badge equals the gaps above and below it: at a height of 60 the side
        // is 46.8 and each gap is 6.6.
        const double leading = (h - side) / 2;
        parts.badge = QRectF(leading, (h - side) / 2, side, side);
        const double x = parts.badge.right() + 0.16 * m;
        const double width = std::max(0.0, w - 0.1 * m - x);
        const QFontMetricsF statusMetrics(statusFont(parts.kind, m));
        const QFontMetricsF nameMetrics(nameFont(0.75 * m));
        const double spacing = 0.05 * m;
        // In a slot that is not very long, the bars take the place of the name. With a level, 120
        // by 64 gives the status and 6 bars, 120 by 50 gives the status and two lines for the
        // name, and 200 by 64 has room for the status, 10 bars and a one-line name.
        const bool barsShown = shownLevel() && (veryLong || m >= 60);
        const double barHeight = std::clamp(0.2 * m, 7.0, 14.0);
        parts.nameLines = veryLong ? 1 : 2;
        // The height of the stack is summed first so that it can be centred as a whole. The
        // rectangles below must use the same parts and spacings as this sum, or the stack sits off
        // centre.
        double column = statusMetrics.height();
        if (barsShown) {
            parts.barCount = veryLong ? 10 : 6;
            column += spacing + barHeight + (veryLong ? spacing + nameMetrics.height() : 0);
        } else {
            column += spacing + parts.nameLines * nameMetrics.height();
        }
        double y = (h - column) / 2;
        parts.status = QRectF(x, y, width, statusMetrics.height());
        y = parts.status.bottom() + spacing;
        if (barsShown) {
            parts.bars = QRectF(x, y, width, barHeight);
            y += barHeight + spacing;
            if (veryLong) parts.name = QRectF(x, y, width, nameMetrics.height());
        } else {
            parts.name = QRectF(x, y, width, parts.nameLines * nameMetrics.height());
        }
        return parts;
    }
    case Kind::tall: {
        const double side = 0.74 * m;
        // The side margin is used at the top and again at the bottom: a slot of 60 by 160 has a
        // badge of 44.4, margins of 7.8 and content down to 152.2.
        const double top = (w - side) / 2;
        const double spacing = 0.08 * m;
        parts.badge = QRectF((w - side) / 2, top, side, side);
        const QFontMetricsF statusMetrics(statusFont(parts.kind, m));
        parts.status = QRectF(0.04 * m, parts.badge.bottom() + spacing, w - 0.08 * m, statusMetrics.height());
        double y = parts.status.bottom() + spacing;
        const double bottom = h - top;
        if (veryLong) {
            const QFontMetricsF fallback(nameFont(m));
            const QFontMetricsF& metrics = tallNameMetrics ? *tallNameMetrics : fallback;
            // Wrapping breaks between words, so the name is shown only if its widest word fits the
            // column, 55.2 in a slot 60 wide. Otherwise it is left out and the bars move up to its
            // place.
            double widest = 0;
            for (const QString& word :
                 shortName(snapshot.deviceName).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                widest = std::max(widest, metrics.horizontalAdvance(word));
            if (!snapshot.deviceName.isEmpty() && widest <= w - 0.08 * m) {
                // The height of 1e6 is in effect unlimited, so the bounds tell how many lines the
                // wrapped name needs. At most three are reserved.
                const QRectF bounds =
                    metrics.boundingRect(QRectF(0, 0, w - 0.08 * m, 1e6), Qt::AlignHCenter | Qt::TextWordWrap,
                                         shortName(snapshot.deviceName));
                const double lines = std::min(3.0, std::ceil(bounds.height() / metrics.height()));
                parts.nameLines = int(lines);
                parts.name = QRectF(0.04 * m, y, w - 0.08 * m, lines * metrics.height());
                y = parts.name->bottom() + spacing;
            }
            if (shownLevel()) {
                const double barWidth = std::clamp(0.3 * m, 10.0, 22.0);
                // The bars take what is left above the bottom margin, up to 0.9 of the width, and
                // nothing if the name has used it all.
                const double barHeight = std::clamp(bottom - y, 0.0, 0.9 * m);
                parts.barCount = 6;
                parts.barAxis = Qt::Vertical;
                parts.bars = QRectF((w - barWidth) / 2, y, barWidth, barHeight);
            }
        } else if (shownLevel()) {
            const double barHeight = std::clamp(0.2 * m, 7.0, 14.0);
            parts.barCount = 6;
            parts.bars = QRectF(0.1 * m, y, w - 0.2 * m, barHeight);
        }
        return parts;
    }
    }
    return parts;
}

void MicMuteView::paint(QPainter& painter, const QPalette& palette) const {
    const double m = std::min(size.width(), size.height());
    const Layout parts = layout();
    if (parts.kind == Kind::empty) {
        WidgetEmptyState{QStringLiteral("mic.slash"),
                         QCoreApplication::translate("MicMuteWidget", "No Microphone"),
                         {size, isVertical}}
            .paint(painter, QPointF(0, 0), palette);
        return;
    }
    MicBadge{snapshot.isMuted, parts.badge.width()}.paint(painter, parts.badge, palette);
    if (parts.kind == Kind::compact) return;
    // Comes after the early returns, so each save() meets its restore().
    painter.save();
    const QFont status = statusFont(parts.kind, m);
    painter.setFont(status);
    painter.setPen(snapshot.isMuted ? red : palette.color(QPalette::WindowText));
    const Qt::Alignment align = parts.kind == Kind::tall ? Qt::AlignHCenter : Qt::AlignLeft;
    painter.drawText(parts.status, int(align | Qt::AlignVCenter), statusText(snapshot.isMuted));
    if (parts.name) {
        // These lengths repeat the ones in layout(); with others the text would not match the
        // height reserved for it.
        painter.setFont(nameFont(parts.kind == Kind::tall ? m : 0.75 * m));
        painter.setPen(widgetForeground(palette, WidgetForeground::secondary));
        const QString name = shortName(snapshot.deviceName);
        // A single line is shortened in the middle, which keeps the start and the end of the name
        // readable; more lines are wrapped instead.
        if (parts.nameLines == 1) {
            painter.drawText(*parts.name, int(align | Qt::AlignVCenter),
                             painter.fontMetrics().elidedText(name, Qt::ElideMiddle, int(parts.name->width())));
        } else {
            painter.drawText(*parts.name, int(align | Qt::AlignTop | Qt::TextWordWrap), name);
        }
    }
    painter.restore();
    if (parts.bars && parts.barCount > 0)
        MediaLevelBars{shownLevel().value_or(0), parts.barCount, green, parts.barAxis}.paint(painter, *parts.bars,
                                                                                             palette);
}

} // namespace quayline
