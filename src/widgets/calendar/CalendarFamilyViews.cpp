/*
 * Paints the small parts that calendar faces share, and derives their sizes, fonts, symbols,
 * colours and application identifiers. The drawing types are plain values that measure themselves
 * from their fields at each call and cache nothing, and their paint methods bracket their own pen,
 * brush, font and opacity changes with save and restore. The free functions at the end read wider
 * state where they need it: the application's palette, the default locale, or the platform held by
 * CalendarFamilyShared.
 */
#include "widgets/calendar/CalendarFamilyViews.h"

#include "core/SharedFormatting.h"
#include "kit/DockAccentColor.h"
#include "kit/FittedFont.h"
#include "kit/PanelSymbol.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "widgets/calendar/CalendarAppLauncher.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quayline {

void CalendarFamilyColorBar::paint(QPainter& painter, const QRectF& rect) const {
    const QRectF bar(rect.left(), rect.top(), std::min(width, rect.width()), rect.height());
    if (bar.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Half the shorter side keeps the ends round in any rectangle: a bar 3 by 20 gets a radius of
    // 1.5, one squeezed to 3 by 2 gets 1.
    const double radius = std::min(bar.width(), bar.height()) * 0.5;
    painter.drawRoundedRect(bar, radius, radius);
    painter.restore();
}

QString CalendarFamilyDateBlock::weekdayText() const {
    return QLocale().toString(date.date(), QStringLiteral("ddd")).toUpper();
}

QString CalendarFamilyDateBlock::dayText() const {
    return QLocale().toString(date.date(), QStringLiteral("d"));
}

QFont CalendarFamilyDateBlock::weekdayFont() const {
    // Without `dim` the style is used at its fixed size; the day number below follows the same
    // rule.
    const WidgetTextStyle style =
        dim ? scaledWidgetTextStyle(WidgetTextStyle::caption2, *dim) : WidgetTextStyle::caption2;
    return widgetFont(style, QFont::Bold);
}

QFont CalendarFamilyDateBlock::dayFont() const {
    const WidgetTextStyle style = dim ? scaledWidgetTextStyle(WidgetTextStyle::title2, *dim) : WidgetTextStyle::title2;
    return widgetFont(style, dayWeight);
}

CalendarFamilyDateBlock::Layout CalendarFamilyDateBlock::layout(const QRectF& rect) const {
    Layout parts;
    // Each line is fitted on its own, so a wide weekday may shrink while the day number keeps its
    // size. The heights below must come from the fitted fonts, not the nominal ones.
    parts.weekdayFont = fittedFont(weekdayFont(), weekdayText(), rect.width(), weekdayMinimumScale);
    parts.dayFont = fittedFont(dayFont(), dayText(), rect.width(), dayMinimumScale);
    const double weekdayHeight = QFontMetricsF(parts.weekdayFont).height();
    const double dayHeight = QFontMetricsF(parts.dayFont).height();
    const double total = weekdayHeight + dayHeight - 1;
    const double top = rect.top() + (rect.height() - total) / 2;
    parts.weekday = QRectF(rect.left(), top, rect.width(), weekdayHeight);
    parts.day = QRectF(rect.left(), top + weekdayHeight - 1, rect.width(), dayHeight);
    return parts;
}

void CalendarFamilyDateBlock::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    const Layout parts = layout(rect);
    painter.save();
    painter.setFont(parts.weekdayFont);
    painter.setPen(calendarFamilyAccentColor());
    painter.drawText(parts.weekday, Qt::AlignCenter, weekdayText());
    painter.setFont(parts.dayFont);
    painter.setPen(widgetForeground(palette, WidgetForeground::primary));
    painter.drawText(parts.day, Qt::AlignCenter, dayText());
    painter.restore();
}

WidgetEmptyState CalendarFamilyPlaceholder::emptyState() const {
    // Tested before hasLoaded, because a denied widget also counts as loaded and would otherwise
    // claim to be empty. Other kinds of access fall through to the loading or empty state.
    if (access == CalendarFamilyAccess::denied) {
        if (entity == CalendarFamilyApp::calendar)
            return {QStringLiteral("calendar.badge.exclamationmark"),
                    //: Calendar widget empty state when permission is denied
                    QCoreApplication::translate("CalendarFamily", "No calendar access"), layout};
        return {QStringLiteral("exclamationmark.triangle"),
                //: Reminders widget empty state when permission is denied
                QCoreApplication::translate("CalendarFamily", "No Reminders access"), layout};
    }
    if (hasLoaded) return {emptySymbol, emptyMessage, layout};
    return {emptySymbol, std::nullopt, layout};
}

double CalendarFamilyPlaceholder::opacity() const {
    return access != CalendarFamilyAccess::denied && !hasLoaded ? 0.5 : 1.0;
}

void CalendarFamilyPlaceholder::paint(QPainter& painter, const QPointF& origin, const QPalette& palette) const {
    painter.save();
    // Multiplied into the painter's own opacity, so a placeholder loading inside a view already at
    // 0.5 is drawn at 0.25 rather than jumping back to 0.5.
    painter.setOpacity(painter.opacity() * opacity());
    emptyState().paint(painter, origin, palette);
    painter.restore();
}

QSizeF CalendarFamilyCompactLabelStyle::size(const QString& title, const QFont& font) const {
    const QFontMetricsF metrics(font);
    // With a line height of 16, the default spacing and a title 50 wide, this gives 16 + 4 + 50 =
    // 70 by 16.
    return {metrics.height() + spacing + metrics.horizontalAdvance(title), metrics.height()};
}

void CalendarFamilyCompactLabelStyle::paint(QPainter& painter, const QRectF& rect, Qt::Alignment alignment,
                                            const QString& symbol, const QString& title, const QFont& font,
                                            const QColor& color) const {
    const QFontMetricsF metrics(font);
    // Cut to the rectangle before aligning, so an overlong label starts at the left edge under
    // every alignment instead of sticking out.
    const QSizeF whole = size(title, font).boundedTo(rect.size());
    double x = rect.left();
    if (alignment & Qt::AlignHCenter) x = rect.center().x() - whole.width() / 2;
    if (alignment & Qt::AlignRight) x = rect.right() - whole.width();
    const double y = rect.center().y() - metrics.height() / 2;
    const double icon = metrics.height();
    PanelSymbol::paint(painter, symbol, QRectF(x, y, icon, icon), color);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // The icon keeps its full size and the title takes the loss: in a width of 60 with an icon of
    // 16 and spacing of 4, the title gets 40. The floor of 0 covers a rectangle narrower than the
    // icon and its gap.
    const QRectF text(x + icon + spacing, y, std::max(0.0, whole.width() - icon - spacing), metrics.height());
    // The extra half point keeps a title that fits exactly from being elided through rounding in
    // the subtraction above.
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(title, Qt::ElideRight, text.width() + 0.5));
    painter.restore();
}

// `isVertical` only picks which side is the length; tall or wide then follows from the real
// proportions. A slot 100 by 60 in a horizontal dock has m = 60 and length 100, which is over 90
// but not over 150: wide, not very long. The same slot in a vertical dock has length 60 and is
// compact, as is an empty size.
CalendarFamilyFaceShape CalendarFamilyFaceShape::of(const QSizeF& size, bool isVertical) {
    CalendarFamilyFaceShape shape;
    shape.m = std::min(size.width(), size.height());
    const double length = isVertical ? size.height() : size.width();
    shape.veryLong = length > 2.5 * shape.m;
    if (length <= 1.5 * shape.m)
        shape.kind = Kind::compact;
    else if (size.height() > 1.2 * size.width())
        shape.kind = Kind::tall;
    else
        shape.kind = Kind::wide;
    return shape;
}

QColor calendarFamilyAccentColor() {
    // Taken from the application's palette, not a widget's, since callers here pass none.
    return dockAccentColor(QApplication::palette());
}

QString meetingProviderSymbol(MeetingProvider provider) {
    switch (provider) {
    case MeetingProvider::teams:
        return QStringLiteral("person.2.fill");
    case MeetingProvider::faceTime:
        return QStringLiteral("video.circle.fill");
    default:
        return QStringLiteral("video.fill");
    }
}

QString calendarFamilyAppBundleIdentifier(CalendarFamilyApp app) {
    // Where there is no reminders application (any x11 desktop), task lists live in the calendar application.
    if (app == CalendarFamilyApp::reminders) {
        const QString reminders = calendarFamilyRemindersAppIdentifier;
        // Without an installed platform there is nothing to ask, and the calendar application is
        // used as if no reminders application were found.
        if (platform::Platform* platform = CalendarFamilyShared::platform();
            platform && platform->fileViewer().applicationWithIdentifier(reminders))
            return reminders;
    }
    if (const std::optional<platform::InstalledApplication> application = preferredCalendarApp())
        if (!application->bundleIdentifier.isEmpty()) return application->bundleIdentifier;
    return CalendarAppLauncher::systemCalendarIdentifier;
}

QString compactClockTime(const QDateTime& date) {
    const QLocale locale;
    // The locale's own short time, its day-period marker taken out, so a 12-hour locale keeps its hours.
    QString text = shortTimeText(date.time(), locale);
    // "3:05 PM" loses its marker and becomes "3:05 ", and simplified() then drops the space left
    // over. That works wherever the locale puts the marker, before or after the time.
    for (const QString& marker : {locale.amText(), locale.pmText()})
        if (!marker.isEmpty()) text.remove(marker, Qt::CaseInsensitive);
    return text.simplified();
}

const std::map<WidgetTextStyle, double>& textStylePointSizes() {
    static const std::map<WidgetTextStyle, double> sizes{
        {WidgetTextStyle::caption2, 10}, {WidgetTextStyle::caption, 11}, {WidgetTextStyle::subheadline, 12},
        {WidgetTextStyle::callout, 13},  {WidgetTextStyle::body, 14},    {WidgetTextStyle::title3, 16},
        {WidgetTextStyle::title2, 18},   {WidgetTextStyle::title, 23},   {WidgetTextStyle::largeTitle, 27},
    };
    return sizes;
}

double scaledLineHeight(WidgetTextStyle style, double width) {
    const auto& sizes = textStylePointSizes();
    // The lookup uses the style after scaling, not the one passed in: if scaling ends at title2,
    // the height is 18 × 1.2 = 21.6. The fallback equals the line height of callout, 13 × 1.2.
    const auto found = sizes.find(scaledWidgetTextStyle(style, width));
    return found == sizes.end() ? 15.6 : found->second * 1.2;
}

} // namespace quayline
