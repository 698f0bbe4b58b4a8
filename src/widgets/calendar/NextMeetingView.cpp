/*
 * Lays out and paints the next-meeting tile for its size, palette and time. layout() takes the
 * first upcoming call, picks a compact, tall or wide arrangement and returns finished rectangles,
 * fonts and colours; paint() asks for that layout and draws it, or draws a placeholder when there
 * is none. Lengths are mostly fractions of the face's measure m, so the arrangement scales with
 * the tile. In the tall and wide forms the lines are first collected with their heights and get
 * their vertical places only once the total is known.
 */
#include "widgets/calendar/NextMeetingView.h"

#include "core/SharedFormatting.h"
#include "kit/FittedFont.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/calendar/CalendarFamilyViews.h"
#include "widgets/calendar/NextMeetingWidget.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

QFont styled(WidgetTextStyle style, double base, QFont::Weight weight = QFont::Normal) {
    return widgetFont(scaledWidgetTextStyle(style, base), weight);
}

double lineHeight(const QFont& font) {
    return QFontMetricsF(font).height();
}

// The height a text takes wrapped to `width` in at most `maxLines` lines.
double wrappedHeight(const QString& text, const QFont& font, double width, int maxLines) {
    const QFontMetricsF metrics(font);
    // The rectangle is made practically endless in height so that only the width limits the
    // wrapping.
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), Qt::TextWordWrap | Qt::AlignHCenter, text);
    // The 0.01 absorbs rounding: a height of 2.004 lines counts as ceil(1.994) = 2, not 3. The
    // lower bound keeps one line's room for an empty text.
    const int lines = std::clamp(int(std::ceil(bounds.height() / metrics.lineSpacing() - 0.01)), 1, maxLines);
    return lines * metrics.lineSpacing();
}

} // namespace

// Centres the glyph by an equal inset on all sides: a badge of 50 has an inset of 12 and a glyph
// box of 26.
QRectF MeetingProviderBadge::glyphBox(const QPointF& origin) const {
    const double inset = 0.24 * size;
    return {origin.x() + inset, origin.y() + inset, size - 2 * inset, size - 2 * inset};
}

QString MeetingProviderBadge::glyph() const {
    return meetingProviderSymbol(provider);
}

void MeetingProviderBadge::paint(QPainter& painter, const QPointF& origin) const {
    // Written as a negation so that a NaN size is turned away along with zero and negative ones.
    if (!(size > 0)) return;
    const QRectF square(origin, QSizeF(size, size));
    const QColor tint = meetingProviderTint(provider);
    // The framework's single-colour gradient: the tint a little lighter at the top.
    QLinearGradient gradient(square.topLeft(), square.bottomLeft());
    gradient.setColorAt(0, tint.lighter(112));
    gradient.setColorAt(1, tint);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(square, cornerRadius(), cornerRadius());
    painter.restore();
    PanelSymbol::paint(painter, glyph(), glyphBox(origin), Qt::white);
}

QString NextMeetingView::joinPillText() {
    //: Next Meeting widget join pill
    return QCoreApplication::translate("NextMeetingWidget", "Join");
}

// All geometry is settled here, and paint() measures no positions of its own. Without a call, or
// with a measure that is not positive, the Layout goes back as constructed.
NextMeetingView::Layout NextMeetingView::layout(const QPalette& palette) const {
    Layout parts;
    const double w = size.width();
    const double h = size.height();
    const CalendarFamilyFaceShape shape = CalendarFamilyFaceShape::of(size, isVertical);
    const double m = shape.m;
    const bool veryLong = shape.veryLong;
    const QList<CalendarFamilyEvent> calls = NextMeetingWidget::upcomingCalls(state.events, now);
    if (calls.isEmpty() || !(m > 0)) return parts;
    const CalendarFamilyEvent& call = calls.front();
    // Relies on upcomingCalls returning events that carry a meeting; the optional is read without
    // a test.
    parts.provider = call.meeting->provider;
    parts.joinable = NextMeetingWidget::isJoinable(call, now);
    const QColor tint = meetingProviderTint(*parts.provider);
    // Lines coloured through this take the provider's tint while the call is joinable and the
    // given palette colour otherwise. The title does not use it and keeps its colour.
    const auto colour = [&](WidgetForeground otherwise) {
        return parts.joinable ? tint : widgetForeground(palette, otherwise);
    };
    parts.kind = shape.kind == CalendarFamilyFaceShape::Kind::compact ? Kind::compact
                 : shape.kind == CalendarFamilyFaceShape::Kind::tall  ? Kind::tall
                                                                      : Kind::wide;

    switch (parts.kind) {
    case Kind::placeholder:
        break;
    case Kind::compact: {
        const double badge = 0.46 * m;
        const double spacing = 0.05 * m;
        const QString label = call.compactLabel(now);
        const QFont font = fittedFont(styled(WidgetTextStyle::callout, m, QFont::Bold), label, w, 0.5);
        // Badge, gap and label are centred as one block: for m = 100 and a line height of 14, 46 +
        // 5 + 14 = 65 leaves 17.5 above on a face 100 high.
        const double total = badge + spacing + lineHeight(font);
        const double top = (h - total) / 2;
        parts.badge = QRectF((w - badge) / 2, top, badge, badge);
        parts.lines.append({label, font, colour(WidgetForeground::primary),
                            QRectF(0, parts.badge.bottom() + spacing, w, lineHeight(font)), 1, Qt::AlignHCenter});
        break;
    }
    case Kind::tall: {
        const double padding = 0.08 * m;
        const double spacing = 0.07 * m;
        const double width = std::max(0.0, w - 2 * padding);
        const double badge = 0.52 * m;
        QList<Line> lines;
        const QString label = call.compactLabel(now);
        const QFont labelFont = fittedFont(styled(WidgetTextStyle::callout, m, QFont::Bold), label, width, 0.5);
        // The zero position is provisional, here and for the lines below; only the sizes count
        // until the block is placed. The order of appending matters as well, because the trimming
        // further down finds the title at index 1 and drops lines from the end.
        lines.append({label, labelFont, colour(WidgetForeground::primary), QRectF(0, 0, width, lineHeight(labelFont)),
                      1, Qt::AlignHCenter});
        const int titleLines = veryLong ? 4 : 2;
        const QFont titleFont = styled(WidgetTextStyle::caption2, m, QFont::DemiBold);
        const QString title = call.displayTitle();
        lines.append({title, titleFont, widgetForeground(palette, WidgetForeground::primary),
                      QRectF(0, 0, width, wrappedHeight(title, titleFont, width, titleLines)), titleLines,
                      Qt::AlignHCenter});
        if (veryLong) {
            const QString time = compactClockTime(call.start);
            const QFont timeFont = fittedFont(styled(WidgetTextStyle::caption2, m), time, width, 0.6);
            lines.append({time, timeFont, widgetForeground(palette, WidgetForeground::secondary),
                          QRectF(0, 0, width, lineHeight(timeFont)), 1, Qt::AlignHCenter});
            if (call.attendeeCount >= 1) {
                const QFont countFont = styled(WidgetTextStyle::caption2, 0.85 * m);
                lines.append({QLocale().toString(call.attendeeCount), countFont,
                              widgetForeground(palette, WidgetForeground::tertiary),
                              QRectF(0, 0, width, lineHeight(countFont)), 1, Qt::AlignHCenter,
                              QStringLiteral("person.2.fill"), 0.04 * m});
            }
        }
        // A lambda rather than a stored sum, as the trimming loops change the heights and the
        // number of lines between calls.
        const auto totalOf = [&] {
            double total = badge;
            for (const Line& line : lines)
                total += spacing + line.rect.height();
            return total;
        };
        // What the slot cannot hold goes: title lines down to one, then the people, then the time.
        const double room = h - 2 * padding;
        const double titleLine = QFontMetricsF(titleFont).lineSpacing();
        // Takes off one whole line at a time, so a four-line title of 12 each goes 48, 36, 24, 12.
        // The margin of 0.01 stops it at one line in spite of rounding.
        while (totalOf() > room && lines[1].rect.height() > titleLine + 0.01)
            lines[1].rect.setHeight(lines[1].rect.height() - titleLine);
        // The count is appended last and so goes first, then the time; the bound of 2 protects the
        // label and the title.
        while (totalOf() > room && lines.size() > 2)
            lines.removeLast();
        const double total = totalOf();
        // The padding wins only when the trimmed block is still too tall. The badge then stays at
        // the top and the excess runs out at the bottom, instead of both ends being cut.
        double y = std::max(padding, (h - total) / 2);
        parts.badge = QRectF((w - badge) / 2, y, badge, badge);
        y = parts.badge.bottom();
        for (Line& line : lines) {
            // The gap comes before each line, just as totalOf() counted it; the two must agree or
            // the block is off centre.
            y += spacing;
            line.rect.moveTo(padding, y);
            y = line.rect.bottom();
        }
        parts.lines = lines;
        break;
    }
    case Kind::wide: {
        const double side = 0.11 * m;
        const double spacing = 0.12 * m;
        const double badge = (veryLong ? 0.64 : 0.5) * m;
        // Decides both the wording of the time label and whether there is a third line, so a small
        // face shows two short lines.
        const bool roomy = m >= 60 || veryLong;
        parts.badge = QRectF(side, (h - badge) / 2, badge, badge);
        double right = w - side;
        // The pill takes its room from the right edge before the text width is worked out, so that
        // the fonts below are fitted to what remains. With m = 50, w = 300 and a pill 40 wide, the
        // edge moves from 294.5 to 254.5 - 6 = 248.5.
        if (veryLong && parts.joinable) {
            const QFont pillFont = styled(WidgetTextStyle::caption, m, QFont::Bold);
            const QSizeF pill(QFontMetricsF(pillFont).horizontalAdvance(joinPillText()) + 2 * 0.16 * m,
                              lineHeight(pillFont) + 2 * 0.07 * m);
            parts.pill = QRectF(right - pill.width(), (h - pill.height()) / 2, pill.width(), pill.height());
            right = parts.pill->left() - spacing;
        }
        const double x = parts.badge.right() + spacing;
        const double width = std::max(0.0, right - x);
        QList<Line> lines;
        const QString title = call.displayTitle();
        const QFont titleFont = fittedFont(styled(WidgetTextStyle::subheadline, m, QFont::DemiBold), title, width, 0.6);
        lines.append({title, titleFont, widgetForeground(palette, WidgetForeground::primary),
                      QRectF(x, 0, width, lineHeight(titleFont))});
        const QString when = roomy ? call.relativeLabel(now) : call.compactLabel(now);
        const QFont whenFont = fittedFont(styled(WidgetTextStyle::caption2, m, QFont::DemiBold), when, width, 0.7);
        lines.append({when, whenFont, colour(WidgetForeground::secondary), QRectF(x, 0, width, lineHeight(whenFont))});
        if (roomy) {
            const QString time = veryLong ? call.timeRangeLabel() : shortTimeText(call.start.time());
            const QFont timeFont = fittedFont(styled(WidgetTextStyle::caption2, 0.85 * m), time, width, 0.7);
            lines.append({time, timeFont, widgetForeground(palette, WidgetForeground::tertiary),
                          QRectF(x, 0, width, lineHeight(timeFont))});
        }
        const double gap = 0.02 * m;
        // Starts at minus one gap because n lines have n - 1 gaps between them: heights 14, 12 and
        // 10 with a gap of 2 give -2 + 16 + 14 + 12 = 40.
        double total = -gap;
        for (const Line& line : lines)
            total += gap + line.rect.height();
        double y = (h - total) / 2;
        for (Line& line : lines) {
            line.rect.moveTop(y);
            y = line.rect.bottom() + gap;
        }
        parts.lines = lines;
        break;
    }
    }
    return parts;
}

void NextMeetingView::paint(QPainter& painter, const QPalette& palette) const {
    const Layout parts = layout(palette);
    if (parts.kind == Kind::placeholder) {
        //: Next Meeting widget empty state
        CalendarFamilyPlaceholder{state.access,
                                  state.hasLoaded,
                                  CalendarFamilyApp::calendar,
                                  QStringLiteral("video.slash"),
                                  QCoreApplication::translate("NextMeetingWidget", "No upcoming calls"),
                                  {size, isVertical}}
            .paint(painter, QPointF(0, 0), palette);
        return;
    }
    // The provider may be read here because the placeholder case has already returned. The badge's
    // size is taken back from its laid-out rectangle.
    MeetingProviderBadge{*parts.provider, parts.badge.width()}.paint(painter, parts.badge.topLeft());
    painter.save();
    for (const Line& line : parts.lines) {
        if (!line.symbol.isEmpty()) {
            CalendarFamilyCompactLabelStyle{line.symbolSpacing}.paint(painter, line.rect, line.alignment, line.symbol,
                                                                      line.text, line.font, line.color);
            continue;
        }
        painter.setFont(line.font);
        painter.setPen(line.color);
        const QFontMetricsF metrics(line.font);
        if (line.maxLines > 1) {
            // The layout may have shortened the rectangle to fewer lines than the text wraps to,
            // so the clip hides the rest. It has its own save and restore so that it does not cut
            // the lines that follow.
            painter.save();
            painter.setClipRect(line.rect, Qt::IntersectClip);
            painter.drawText(line.rect, int(line.alignment | Qt::AlignTop | Qt::TextWordWrap), line.text);
            painter.restore();
        } else {
            // The extra half unit keeps a text fitted exactly to the width from being elided over
            // a rounding difference.
            painter.drawText(line.rect, int(line.alignment | Qt::AlignVCenter),
                             metrics.elidedText(line.text, Qt::ElideRight, line.rect.width() + 0.5));
        }
    }
    if (parts.pill) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(meetingProviderTint(*parts.provider));
        // Half the height as radius gives the pill fully round ends.
        const double radius = parts.pill->height() / 2;
        painter.drawRoundedRect(*parts.pill, radius, radius);
        const double m = std::min(size.width(), size.height());
        // The text needs the same style, weight and scale with which layout() measured the pill,
        // or it no longer matches the pill's width.
        painter.setFont(styled(WidgetTextStyle::caption, m, QFont::Bold));
        painter.setPen(Qt::white);
        painter.drawText(*parts.pill, Qt::AlignCenter, joinPillText());
    }
    painter.restore();
}

} // namespace quayline
