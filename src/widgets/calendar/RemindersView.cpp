/*
 * Draws the reminders tile and works out the due texts and row counts it needs. paint() picks one
 * of four states in a fixed order: placeholder, list not found, next reminder, or count. The two
 * reminder painters drop completed items, take their selection from CalendarFamilyReminderDigest,
 * and pick a compact, tall or wide arrangement through layout(). Sizes are mostly fractions of m,
 * the shorter side, so a face scales with its tile. Painting reads the struct's fields and writes
 * none back, so items, now, access and the load flags must be set beforehand.
 */
#include "widgets/calendar/RemindersView.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/FittedFont.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetEmptyState.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/calendar/CalendarFaceText.h"
#include "widgets/calendar/CalendarFamilyEvent.h"
#include "widgets/calendar/CalendarFamilyViews.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTimeZone>

#include <cmath>

namespace quayline {

namespace {

// Red marks overdue due texts and the late count; green marks the checkmarks shown when the
// counted list is empty.
const QColor red(255, 59, 48);
const QColor green(52, 199, 89);

// The context name is part of the lookup key: a string without a translation under
// "RemindersWidget" comes back as its source text.
QString text(const char* source) {
    return QCoreApplication::translate("RemindersWidget", source);
}

// `side` sets the text scale and need not be the tile's real side: callers pass fractions such as
// 0.85 * m to get smaller text of the same style.
QFont faceFont(WidgetTextStyle style, double side, QFont::Weight weight = QFont::Normal) {
    return widgetFont(scaledWidgetTextStyle(style, side), weight);
}

double lineHeight(WidgetTextStyle style, double side) {
    return scaledLineHeight(style, side);
}

// Turns a computed row count into a usable int. Infinity and NaN, which a zero row height can
// produce, give 1, as does anything below 2; the cap of 1000 keeps the conversion to int in range.
int rowsOrOne(double rows) {
    if (!std::isfinite(rows) || rows < 2) return 1;
    return int(std::min(rows, 1000.0));
}

double textHeight(const QFont& font) {
    return QFontMetricsF(font).height();
}

// Draws one vertically centred line, cut with an ellipsis where it is wider than `rect`. Callers
// usually shrink the font first, so the ellipsis is the last resort. The painter's font and pen
// stay changed afterwards; paint() restores them at the end.
void drawLine(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& colour, const QString& line,
              Qt::Alignment alignment = Qt::AlignLeft) {
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(line, Qt::ElideRight, rect.width()));
}

// An outlined circle in the list's colour, stroked inside.
void drawRing(QPainter& painter, const QRectF& box, double lineWidth, const QColor& colour) {
    painter.save();
    painter.setPen(QPen(colour, lineWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so the ellipse is pulled in by half the stroke. With a box of 14
    // and a stroke of 2 the path is 12 across and the outer edge still touches the box.
    const double inset = lineWidth / 2;
    painter.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
    painter.restore();
}

QString countText(qsizetype count) {
    return QLocale().toString(qlonglong(count));
}

// The due moment is moved into now's time zone before its date is taken. A reminder due 23:30 UTC
// on the 4th counts as the 5th when now is at UTC+2.
bool isDueOnDayOf(const CalendarFamilyReminder& reminder, const QDateTime& now) {
    return reminder.due && reminder.due->toTimeZone(now.timeZone()).date() == now.date();
}

} // namespace

// The comparisons are strict, so a reminder due exactly now is not yet overdue. An all-day one is
// measured against the start of now's day: due on Tuesday, it stays on time throughout Tuesday and
// turns overdue when Wednesday begins.
bool reminderIsOverdue(const CalendarFamilyReminder& reminder, const QDateTime& now) {
    if (reminder.isCompleted || !reminder.due) return false;
    if (reminder.dueHasTime) return *reminder.due < now;
    return *reminder.due < now.date().startOfDay(now.timeZone());
}

// The overdue test comes before the day test, because a timed reminder can be both due today and
// overdue. At 15:00, one due at 09:00 today reads "Overdue" in the long form and shows its clock
// time in the short form, where the painters' red carries the lateness. A reminder without a due
// date gives an empty string, which callers still lay out as a line.
QString reminderDueLabel(const CalendarFamilyReminder& reminder, const QDateTime& now, bool shortForm) {
    if (!reminder.due) return {};
    const QDateTime& due = *reminder.due;
    const bool today = isDueOnDayOf(reminder, now);
    if (reminderIsOverdue(reminder, now)) {
        //: Reminders widget overdue label
        if (!shortForm) return text("Overdue");
        if (reminder.dueHasTime && today) return compactClockTime(due.toTimeZone(now.timeZone()));
        return relativeDayLabel(due, now, true);
    }
    // From here the reminder is not overdue, or is completed: another day gets the day label, a
    // timed one today its time, and an all-day one "Today".
    if (!today) return relativeDayLabel(due, now, true);
    if (reminder.dueHasTime)
        return shortForm ? compactClockTime(due.toTimeZone(now.timeZone())) : shortTimeText(due, now);
    //: Calendar widget relative day
    return text("Today");
}

QColor remindersAccent() {
    static const QColor accent = QColor::fromRgbF(0.98f, 0.58f, 0.13f, 1.f);
    return accent;
}

// The side along the dock must exceed 1.5 times the shorter side to leave compact. A horizontal
// 100 x 40 tile passes, 100 > 60, and is wide; the same size with isVertical set measures 40 and
// stays compact.
RemindersView::Layout RemindersView::layout(QSizeF size, bool isVertical) {
    const double m = std::min(size.width(), size.height());
    const double length = isVertical ? size.height() : size.width();
    // Written as a negated "greater than" so that a NaN size also ends up compact.
    if (!(length > 1.5 * m)) return Layout::compact;
    return size.height() > 1.2 * size.width() ? Layout::tall : Layout::wide;
}

// For a horizontal tile 50 high the limit is 125: a width of 130 is very long, 125 is not.
bool RemindersView::isVeryLong(QSizeF size, bool isVertical) {
    const double m = std::min(size.width(), size.height());
    return (isVertical ? size.height() : size.width()) > 2.5 * m;
}

// Estimates rows from line heights, before any title is measured. n rows have n - 1 gaps, so one
// gap of 0.1 * m is added to the free height and each row is then counted together with a gap.
// With 80 free, rows of 20 and gaps of 10, (80 + 10) / 30 gives 3, where 80 / 30 would give 2.
int RemindersView::tallRowCount(double height, double m) {
    const double free = height - 0.3 * m - lineHeight(WidgetTextStyle::title2, m) -
                        lineHeight(WidgetTextStyle::caption2, 0.85 * m) + 0.1 * m;
    return rowsOrOne(std::floor(free / (2.15 * lineHeight(WidgetTextStyle::caption2, 0.75 * m) + 0.1 * m)));
}

// Uses the same added-gap arithmetic as tallRowCount(), with gaps of 0.03 * m. With height and m
// of 50 and a line height of 12, 45.5 / 12.3 is 3.7, so 3 rows.
int RemindersView::wideRowCount(double height, double m, bool veryLong) {
    // paintCount() picks its title scale with the same two values; change both together, or the
    // row count no longer matches the rows drawn.
    const double k = veryLong ? 0.85 : 0.7;
    return rowsOrOne(std::floor((height - 0.12 * m + 0.03 * m) /
                                (0.03 * m + 0.9 * lineHeight(WidgetTextStyle::caption2, k * m / 0.85))));
}

// Completed reminders are removed from a copy before the digest sees them, so `items` keeps them.
// Any style other than agenda gets the due-today selection.
QList<CalendarFamilyReminder> RemindersView::counted() const {
    QList<CalendarFamilyReminder> kept = items;
    kept.removeIf([](const CalendarFamilyReminder& r) { return r.isCompleted; });
    const CalendarFamilyReminderDigest digest{kept, now};
    return style == RemindersStyle::agenda ? digest.upcoming() : digest.dueToday();
}

// Independent of the style, so the late count can appear beside a today count or a week count.
QList<CalendarFamilyReminder> RemindersView::overdue() const {
    QList<CalendarFamilyReminder> kept = items;
    kept.removeIf([](const CalendarFamilyReminder& r) { return r.isCompleted; });
    return CalendarFamilyReminderDigest{kept, now}.overdue();
}

QString RemindersView::unitText(RemindersStyle style) {
    //: Reminders widget upcoming count label
    if (style == RemindersStyle::agenda) return text("Week");
    //: Calendar widget relative day
    return text("Today");
}

QString RemindersView::allDoneText() {
    //: Reminders widget empty state
    return text("All done");
}

// The cast matters because %lld expects a long long, whatever type qsizetype is on the platform.
QString RemindersView::lateText(qsizetype count) {
    return SafeLocalizedFormat::format("%lld late", qlonglong(count));
}

// The order of the tests is the rule here: denied access or an unfinished first load hides
// everything else, then a missing list, and only after those is `items` drawn. An empty list
// therefore reads as "done" only once loading has finished.
void RemindersView::paint(QPainter& painter, const QPalette& palette) const {
    // The helpers change fonts, pens and hints freely; this save and the restore at the end keep
    // that from reaching the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const WidgetLayout slot{size, isVertical};
    if (access == CalendarFamilyAccess::denied || !hasLoaded)
        CalendarFamilyPlaceholder{access,    hasLoaded, CalendarFamilyApp::reminders, QStringLiteral("checklist"),
                                  QString(), slot}
            .paint(painter, {}, palette);
    else if (listMissing)
        //: Reminders widget empty state when the filtered list does not exist
        WidgetEmptyState{QStringLiteral("questionmark.folder"), text("List not found"), slot}.paint(painter, {},
                                                                                                    palette);
    else if (style == RemindersStyle::next)
        paintNext(painter, palette);
    else
        paintCount(painter, palette);
    painter.restore();
}

// Handles the today and agenda styles. The compact branch returns early with its own stacked
// layout; the tall and wide branches share the header lambdas defined after it.
void RemindersView::paintCount(QPainter& painter, const QPalette& palette) const {
    const double w = size.width();
    const double h = size.height();
    const double m = std::min(w, h);
    const QList<CalendarFamilyReminder> list = counted();
    const qsizetype late = overdue().size();
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const QString number = countText(list.size());
    const QString unit = unitText(style);

    if (layout(size, isVertical) == Layout::compact) {
        const double pad = 0.1 * m;
        const double inner = std::max(0.0, w - 2 * pad);
        const double symbol = 0.26 * m;
        const QFont badgeFont = faceFont(WidgetTextStyle::caption2, 0.85 * m, QFont::Bold);
        const QString badge = countText(late);
        const double badgeHeight = textHeight(badgeFont);
        // The late badge takes part in the height only when it is drawn, so with nothing late the
        // symbol alone sets the header.
        const double headerHeight = std::max(symbol, late > 0 ? badgeHeight : 0.0);
        const QFont countFont = fittedFont(faceFont(WidgetTextStyle::title2, m, QFont::Bold), number, inner, 0.6);
        const QFont unitFont =
            fittedFont(faceFont(WidgetTextStyle::caption2, 0.85 * m, QFont::DemiBold), unit, inner, 0.6);
        // On tiles under 60 the unit line is dropped from both the total and the drawing, so the
        // rest remains centred.
        const bool showsUnit = m >= 60;
        const double total = headerHeight + textHeight(countFont) + (showsUnit ? textHeight(unitFont) : 0);
        double y = (h - total) / 2;
        PanelSymbol::paint(
            painter, list.isEmpty() ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("checklist"),
            QRectF(pad, y + (headerHeight - symbol) / 2, symbol, symbol), list.isEmpty() ? green : remindersAccent());
        if (late > 0) {
            // The extra 0.12 * m is split by centring into a margin either side of the digits; a
            // corner radius of half the height below rounds the ends.
            const double badgeWidth = QFontMetricsF(badgeFont).horizontalAdvance(badge) + 0.12 * m;
            const QRectF capsule(pad + symbol + 0.05 * m, y + (headerHeight - badgeHeight) / 2, badgeWidth,
                                 badgeHeight);
            QPainterPath path;
            path.addRoundedRect(capsule, badgeHeight / 2, badgeHeight / 2);
            painter.fillPath(path, red);
            drawLine(painter, capsule, badgeFont, Qt::white, badge, Qt::AlignHCenter);
        }
        y += headerHeight;
        drawLine(painter, QRectF(pad, y, inner, textHeight(countFont)), countFont, primary, number);
        y += textHeight(countFont);
        if (showsUnit) drawLine(painter, QRectF(pad, y, inner, textHeight(unitFont)), unitFont, secondary, unit);
        return;
    }

    // The count over "n late" or the unit, at its own size.
    const QFont headerCountFont = faceFont(WidgetTextStyle::title2, m, QFont::Bold);
    const QFont headerLineFont = faceFont(WidgetTextStyle::caption2, 0.85 * m, QFont::DemiBold);
    // Late reminders take over the second header line: with 2 late it reads "2 late" in red
    // instead of the unit.
    const QString headerLine = late > 0 ? lateText(late) : unit;
    // Measures both lines at their unshrunk fonts and takes the wider, capped at `available`. The
    // fitted fonts in drawHeader thus have to shrink text only when the cap applies.
    const auto headerWidth = [&](double available) {
        return std::min(available, std::max(QFontMetricsF(headerCountFont).horizontalAdvance(number),
                                            QFontMetricsF(headerLineFont).horizontalAdvance(headerLine)));
    };
    const double headerHeight = textHeight(headerCountFont) + textHeight(headerLineFont);
    const auto drawHeader = [&](double x, double y, double width) {
        drawLine(painter, QRectF(x, y, width, textHeight(headerCountFont)),
                 fittedFont(headerCountFont, number, width, 0.6), remindersAccent(), number);
        drawLine(painter, QRectF(x, y + textHeight(headerCountFont), width, textHeight(headerLineFont)),
                 fittedFont(headerLineFont, headerLine, width, 0.6), late > 0 ? red : secondary, headerLine);
    };
    const double dot = 0.14 * m;
    // The floor of 1 keeps the ring visible on small tiles: at m = 30 the fraction alone would be
    // 0.75.
    const double ringWidth = std::max(0.025 * m, 1.0);

    if (layout(size, isVertical) == Layout::tall) {
        const int n = tallRowCount(h, m);
        // first() requires a count no larger than the list, hence the min.
        const QList<CalendarFamilyReminder> shown = list.first(std::min<qsizetype>(n, list.size()));
        // Row slots left unfilled. Above zero means the whole list is shown with room over, so the
        // block is centred; zero means the slots are full and the rows are spread out.
        const qsizetype spare = n - shown.size();
        const double hPad = 0.1 * m;
        const double vPad = spare > 0 ? 0.14 * m : 0.1 * m;
        const double inner = std::max(0.0, w - 2 * hPad);
        const double spacing = 0.1 * m;
        const QFont titleFont = faceFont(WidgetTextStyle::caption2, 0.75 * m, QFont::Medium);
        const QFont dueFont = faceFont(WidgetTextStyle::caption2, 0.7 * m);
        const double textX = hPad + dot + 0.06 * m;
        const double textWidth = std::max(0.0, w - hPad - textX);
        // Measures the wrapped title, at most two lines, plus a due line that is reserved even if
        // the label is empty. The minimum covers the ring, which sits 0.03 * m below the row's
        // top. Summing and drawing both use this lambda, so they agree.
        const auto rowHeight = [&](const CalendarFamilyReminder& r) {
            const double title = FaceTextBlock{r.displayTitle(), titleFont, 2, 0.7}.height(textWidth);
            return std::max(dot + 0.03 * m, title + textHeight(dueFont));
        };
        double rowsHeight = 0;
        for (const CalendarFamilyReminder& r : shown)
            rowsHeight += rowHeight(r);
        const QFont doneFont = faceFont(WidgetTextStyle::caption2, 0.85 * m, QFont::DemiBold);
        // Symbol, gap and text; these must match the offsets used when the done state is drawn
        // below.
        const double doneHeight = 0.2 * m + 0.04 * m + textHeight(doneFont);
        const double blockHeight =
            headerHeight + spacing + (shown.isEmpty() ? doneHeight : rowsHeight + (shown.size() - 1) * spacing);
        // A short block is centred but never starts above the padding; a full one starts at the
        // padding because its gaps will take up the remaining height.
        double y = spare > 0 || shown.isEmpty() ? std::max(vPad, (h - blockHeight) / 2) : vPad;
        drawHeader(hPad, y, headerWidth(inner));
        y += headerHeight + spacing;
        if (shown.isEmpty()) {
            PanelSymbol::paint(painter, QStringLiteral("checkmark.circle.fill"), QRectF(hPad, y, 0.2 * m, 0.2 * m),
                               green);
            y += 0.2 * m + 0.04 * m;
            drawLine(painter, QRectF(hPad, y, inner, textHeight(doneFont)),
                     fittedFont(doneFont, allDoneText(), inner, 0.75), secondary, allDoneText());
            return;
        }
        // A full list spreads down the tile; a short one follows the header.
        const double gap = spare == 0 && shown.size() > 1
                               ? std::max(0.1 * m, (h - vPad - y - rowsHeight) / double(shown.size() - 1))
                               : spacing;
        // `y` now lies below the header. In a full list the leftover height is shared between the
        // gaps: three rows with 40 left over get two gaps of 20. The floor of 0.1 * m keeps rows
        // apart when titles take more height than tallRowCount() estimated.
        for (const CalendarFamilyReminder& r : shown) {
            const double rowH = rowHeight(r);
            drawRing(painter, QRectF(hPad, y + 0.03 * m, dot, dot), ringWidth, r.listColor);
            const FaceTextBlock title{r.displayTitle(), titleFont, 2, 0.7};
            const double titleHeight = title.height(textWidth);
            title.paint(painter, QRectF(textX, y, textWidth, titleHeight), primary);
            const QString due = reminderDueLabel(r, now, true);
            drawLine(painter, QRectF(textX, y + titleHeight, textWidth, textHeight(dueFont)),
                     fittedFont(dueFont, due, textWidth, 0.7), reminderIsOverdue(r, now) ? red : secondary, due);
            y += rowH + gap;
        }
        return;
    }

    // Wide.
    const bool veryLong = isVeryLong(size, isVertical);
    const double k = veryLong ? 0.85 : 0.7;
    const double pad = 0.12 * m;
    double x = pad;
    const double right = w - pad;
    // The header gets its natural width, up to the whole padded tile; the divider and rows share
    // whatever remains to its right.
    const double hw = headerWidth(std::max(0.0, right - x));
    drawHeader(x, (h - headerHeight) / 2, hw);
    x += hw + 0.12 * m;
    QColor divider = primary;
    divider.setAlphaF(0.12);
    QPainterPath capsule;
    // The divider is one unit wide whatever the tile's size, which is why a plain 1 is added to
    // `x` after it.
    capsule.addRoundedRect(QRectF(x, (h - 0.6 * m) / 2, 1, 0.6 * m), 0.5, 0.5);
    painter.fillPath(capsule, divider);
    x += 1 + 0.12 * m;
    const double available = std::max(0.0, right - x);
    if (list.isEmpty()) {
        const QFont doneFont = faceFont(WidgetTextStyle::caption, m, QFont::Medium);
        drawLine(painter, QRectF(x, 0, available, h), doneFont, secondary, allDoneText());
        return;
    }
    const int n = wideRowCount(h, m, veryLong);
    const QList<CalendarFamilyReminder> shown = list.first(std::min<qsizetype>(n, list.size()));
    const QFont titleFont = faceFont(WidgetTextStyle::caption2, k * m, QFont::Medium);
    const QFont dueFont = faceFont(WidgetTextStyle::caption2, 0.85 * m);
    // The due font counts towards the row height only when the due column is shown.
    const double rowHeight = std::max({dot, textHeight(titleFont), veryLong ? textHeight(dueFont) : 0.0});
    const double spacing = 0.03 * m;
    // Centres the rows as one block. The list is not empty here and n is at least 1, so the gap
    // count cannot go negative. With h and m of 50 and three rows of 12, (50 - 36 - 3) / 2 starts
    // them at 5.5.
    double y = (h - shown.size() * rowHeight - (shown.size() - 1) * spacing) / 2;
    for (const CalendarFamilyReminder& r : shown) {
        drawRing(painter, QRectF(x, y + (rowHeight - dot) / 2, dot, dot), ringWidth, r.listColor);
        double titleRight = right;
        if (veryLong) {
            const QString due = reminderDueLabel(r, now, true);
            // The due text is right-aligned and measured first, because the title gets only what
            // it leaves. The cap stops it from running left into the divider.
            const double dueWidth = std::min(QFontMetricsF(dueFont).horizontalAdvance(due), available);
            drawLine(painter, QRectF(right - dueWidth, y, dueWidth, rowHeight), dueFont,
                     reminderIsOverdue(r, now) ? red : secondary, due, Qt::AlignRight);
            titleRight = right - dueWidth - 0.06 * m;
        }
        const double titleX = x + dot + 0.06 * m;
        // A wide due text can push titleRight past titleX; clamping to zero avoids a negative
        // width.
        const double titleWidth = std::max(0.0, titleRight - titleX);
        drawLine(painter, QRectF(titleX, y, titleWidth, rowHeight),
                 fittedFont(titleFont, r.displayTitle(), titleWidth, 0.8), primary, r.displayTitle());
        y += rowHeight + spacing;
    }
}

// Shows a single reminder, chosen by the digest from the uncompleted items. `next` owns the copy
// that `r` refers to, so it must outlive the drawing below.
void RemindersView::paintNext(QPainter& painter, const QPalette& palette) const {
    const double w = size.width();
    const double h = size.height();
    const double m = std::min(w, h);
    QList<CalendarFamilyReminder> kept = items;
    kept.removeIf([](const CalendarFamilyReminder& r) { return r.isCompleted; });
    const std::optional<CalendarFamilyReminder> next = CalendarFamilyReminderDigest{kept, now}.nextReminder();
    if (!next) {
        //: Reminders widget empty state for the next style
        WidgetEmptyState{QStringLiteral("checkmark.circle"), text("Nothing due"), {size, isVertical}}.paint(painter, {},
                                                                                                            palette);
        return;
    }
    const CalendarFamilyReminder& r = *next;
    const Layout shape = layout(size, isVertical);
    const bool veryLong = isVeryLong(size, isVertical);
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    // Only the wide shape has room for the long form, which spells out "Overdue"; elsewhere the
    // red colour tells it.
    const QString due = reminderDueLabel(r, now, shape != Layout::wide);
    const QColor dueColour = reminderIsOverdue(r, now) ? red : remindersAccent();
    const QFont dueFont = faceFont(WidgetTextStyle::caption2, m, QFont::DemiBold);
    const double ringWidth = std::max(0.04 * m, 1.5);

    switch (shape) {
    case Layout::compact: {
        const double hPad = 0.1 * m;
        const double vPad = 0.08 * m;
        const double inner = std::max(0.0, w - 2 * hPad);
        const QFont dueShown = fittedFont(dueFont, due, inner, 0.6);
        double y = vPad;
        drawLine(painter, QRectF(hPad, y, inner, textHeight(dueShown)), dueShown, dueColour, due);
        y += textHeight(dueShown) + 0.02 * m;
        // The title gets the height left under the due line, so the due line must be placed first.
        FaceTextBlock{r.displayTitle(), faceFont(WidgetTextStyle::caption2, m, QFont::DemiBold), 2, 0.7}.paint(
            painter, QRectF(hPad, y, inner, std::max(0.0, h - vPad - y)), primary);
        return;
    }
    case Layout::tall: {
        const double pad = 0.08 * m;
        const double inner = std::max(0.0, w - 2 * pad);
        const double spacing = 0.08 * m;
        const double ring = 0.34 * m;
        // Long single words are likely to exceed a narrow tile, so this title falls back to one
        // word per line instead of breaking them. A very long tile allows five lines, otherwise
        // three.
        const RemindersWordSafeTitle title{
            r.displayTitle(), faceFont(WidgetTextStyle::caption2, 0.8 * m, QFont::DemiBold), veryLong ? 5 : 3};
        const QFont dueShown = fittedFont(dueFont, due, inner, 0.6);
        const QFont listFont = fittedFont(faceFont(WidgetTextStyle::caption2, 0.8 * m), r.listTitle, inner, 0.6);
        const bool showsList = veryLong && !r.listTitle.isEmpty();
        // Measured at the same width used for painting; another width could make wraps() answer
        // differently and leave the wrong height reserved.
        const double titleHeight = title.height(inner);
        // The list name and its spacing are counted under the same condition that draws them,
        // otherwise the block would sit off centre.
        const double total = ring + spacing + titleHeight + spacing + textHeight(dueShown) +
                             (showsList ? spacing + textHeight(listFont) : 0);
        double y = std::max(pad, (h - total) / 2);
        drawRing(painter, QRectF((w - ring) / 2, y, ring, ring), ringWidth, r.listColor);
        y += ring + spacing;
        title.paint(painter, QRectF(pad, y, inner, titleHeight), primary);
        y += titleHeight + spacing;
        drawLine(painter, QRectF(pad, y, inner, textHeight(dueShown)), dueShown, dueColour, due, Qt::AlignHCenter);
        y += textHeight(dueShown) + spacing;
        if (showsList)
            drawLine(painter, QRectF(pad, y, inner, textHeight(listFont)), listFont, secondary, r.listTitle,
                     Qt::AlignHCenter);
        return;
    }
    case Layout::wide: {
        const double pad = 0.14 * m;
        const double ring = veryLong ? 0.36 * m : 0.26 * m;
        drawRing(painter, QRectF(pad, (h - ring) / 2, ring, ring), ringWidth, r.listColor);
        const double x = pad + ring + 0.12 * m;
        const double inner = std::max(0.0, w - pad - x);
        // A second title line needs both a very long tile and a shorter side of at least 60.
        const FaceTextBlock title{r.displayTitle(), faceFont(WidgetTextStyle::subheadline, m, QFont::DemiBold),
                                  m >= 60 && veryLong ? 2 : 1, 0.6};
        const double titleHeight = title.height(inner);
        const bool showsList = veryLong && !r.listTitle.isEmpty();
        const QFont dueShown = fittedFont(dueFont, due, inner, 0.7);
        const double lineHeightShown = textHeight(dueShown);
        // Title, a gap of 0.02 * m and the due line are centred together. The list name shares the
        // due line, so it adds no height.
        double y = (h - titleHeight - 0.02 * m - lineHeightShown) / 2;
        title.paint(painter, QRectF(x, y, inner, titleHeight), primary);
        y += titleHeight + 0.02 * m;
        const double dueWidth = std::min(inner, QFontMetricsF(dueShown).horizontalAdvance(due));
        drawLine(painter, QRectF(x, y, dueWidth, lineHeightShown), dueShown, dueColour, due);
        if (showsList) {
            // The list name follows the due text on the same line and takes the rest. With inner =
            // 100, m = 50 and a due width of 30 it starts 33 in and gets 67; if the due text fills
            // the line the width is 0.
            const double listX = x + dueWidth + 0.06 * m;
            const double listWidth = std::max(0.0, x + inner - listX);
            const QFont listFont = fittedFont(faceFont(WidgetTextStyle::caption2, m), r.listTitle, listWidth, 0.7);
            drawLine(painter, QRectF(listX, y, listWidth, lineHeightShown), listFont, secondary, r.listTitle);
        }
        return;
    }
    }
}

// Splits at Unicode white space, not just ASCII, and skips empty parts: "  Buy  milk " gives "Buy"
// and "milk", and blank text gives an empty list.
QStringList RemindersWordSafeTitle::words(const QString& text) {
    static const QRegularExpression whitespace(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return text.split(whitespace, Qt::SkipEmptyParts);
}

QString RemindersWordSafeTitle::longestWord(const QString& text) {
    const QStringList all = words(text);
    if (all.isEmpty()) return text;
    // Counts grapheme clusters rather than QChars, so a letter with a combining accent counts
    // once. toNextBoundary() returns -1 at the end, which stops the loop.
    const auto characters = [](const QString& word) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
        int count = 0;
        while (finder.toNextBoundary() > 0)
            ++count;
        return count;
    };
    QString longest = all.first();
    int most = characters(longest);
    for (const QString& word : all) {
        const int count = characters(word);
        // Strictly greater, so the earlier of two equally long words is kept.
        if (count > most) {
            most = count;
            longest = word;
        }
    }
    return longest;
}

// height() and paint() both branch on this, so they agree as long as they are given the same
// width. Empty text measures 0 and takes the wrapped form.
bool RemindersWordSafeTitle::wraps(double width) const {
    return QFontMetricsF(font).horizontalAdvance(longestWord(text)) <= width;
}

// In the one-word-per-line form lines have the height of the unshrunk font, as in paint(). Four
// words with a limit of 3 give three lines.
double RemindersWordSafeTitle::height(double width) const {
    if (wraps(width)) return FaceTextBlock{text, font, lineLimit, 0.8, Qt::AlignHCenter}.height(width);
    const qsizetype lines = std::min<qsizetype>(lineLimit, words(text).size());
    // Blank text too wide for the line has no words, and still reserves one line.
    return std::max<qsizetype>(1, lines) * textHeight(font);
}

void RemindersWordSafeTitle::paint(QPainter& painter, const QRectF& rect, const QColor& colour) const {
    if (wraps(rect.width())) {
        FaceTextBlock{text, font, lineLimit, 0.8, Qt::AlignHCenter}.paint(painter, rect, colour);
        return;
    }
    double y = rect.top();
    const QStringList all = words(text);
    // Words past the limit are left out, matching the lines that height() counted.
    for (qsizetype i = 0; i < std::min<qsizetype>(lineLimit, all.size()); ++i) {
        // Each word is shrunk on its own, so a short word keeps its size beside a long one. The
        // line step still uses the original font, which keeps the spacing even.
        const QFont shown = fittedFont(font, all[i], rect.width(), 0.5);
        drawLine(painter, QRectF(rect.left(), y, rect.width(), textHeight(font)), shown, colour, all[i],
                 Qt::AlignHCenter);
        y += textHeight(font);
    }
}

} // namespace quayline
