/*
 * Draws three kinds of calendar panel row by hand with QPainter: an event, a notice that access is
 * off, and a button that opens an application. Size hints and painting measure with the same font
 * helpers and gaps, so a change to a font or gap in one has to be matched in the other. Text that
 * lacks room is elided, except the compact notice's explanation, which wraps and makes the row
 * taller. The two clickable rows look up the shared platform when they need it and hold no pointer
 * to it.
 */
#include "widgets/calendar/CalendarFamilyPanelRows.h"

#include "core/PermissionNames.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/calendar/CalendarAppLauncher.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/calendar/CalendarFamilyViews.h"
#include "widgets/framework/WidgetAppIcon.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// Shared by the size hints, the rectangles and the painting. With text shorter than the bar, a row
// is 3 + 30 + 3 = 36 high.
constexpr double rowPadding = 3;
constexpr double barHeight = 30;
constexpr double barWidth = 3;
constexpr double barGap = 8;

QFont titleFont() {
    return widgetFont(WidgetTextStyle::callout, QFont::Medium);
}
QFont detailFont() {
    return widgetFont(WidgetTextStyle::caption);
}
QFont nowFont() {
    return widgetFont(WidgetTextStyle::caption, QFont::Bold);
}
QFont providerFont() {
    return widgetFont(WidgetTextStyle::caption2);
}

// Both measured in nowRect() and drawn in paintEvent(), so the label's box fits the translated
// word whatever its length.
QString nowText() {
    //: Calendar widget label for an event in progress
    return QCoreApplication::translate("CalendarFamily", "Now");
}

} // namespace

// The time is fixed at construction: the row has no timer, so its "Now" label, relative text and
// fading stay as they were until a new row is built with a later time.
CalendarFamilyPanelEventRow::CalendarFamilyPanelEventRow(CalendarFamilyEvent event, QDateTime now, bool showsRelative,
                                                         QWidget* parent)
    : QWidget(parent)
    , m_event(std::move(event))
    , m_now(std::move(now))
    , m_showsRelative(showsRelative) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString CalendarFamilyPanelEventRow::titleText() const {
    return m_event.displayTitle();
}

// Relative wording needs an end still ahead. For an event from 14:00 to 15:00 it is used at 14:59,
// but at 15:00 the time range takes over even when m_showsRelative is set. The place is added only
// when the event has one to display.
QString CalendarFamilyPanelEventRow::detailText() const {
    QString detail = m_showsRelative && m_event.end > m_now ? m_event.relativeLabel(m_now) : m_event.timeRangeLabel();
    if (const std::optional<QString> location = m_event.displayLocation())
        detail += QStringLiteral("  \u00B7  ") + *location;
    return detail;
}

// The start counts and the end does not: an event from 10:00 to 11:00 shows the label at 10:00 but
// no longer at 11:00, which is when hasEnded() turns true. All-day events don't get the label,
// though they can still end and fade.
bool CalendarFamilyPanelEventRow::showsNow() const {
    return m_event.start <= m_now && m_event.end > m_now && !m_event.isAllDay;
}

bool CalendarFamilyPanelEventRow::hasEnded() const {
    return m_event.end <= m_now;
}

QRectF CalendarFamilyPanelEventRow::barRect() const {
    return {0, rowPadding, barWidth, barHeight};
}

// Empty unless the event is running. The label takes its full width at the right edge, and the
// title gives way to it.
QRectF CalendarFamilyPanelEventRow::nowRect() const {
    if (!showsNow()) return {};
    const QFontMetricsF metrics(nowFont());
    const double width = metrics.horizontalAdvance(nowText());
    return {double(this->width()) - width, rowPadding, width, metrics.height()};
}

// The title and detail lines with 1 between them, or the bar if that is taller, plus padding. The
// 40 is spare width beyond the title. A title 200 wide asks for 3 + 8 + 200 + 40 = 251; one 400
// wide would need 451 and is held to 360, leaving the painting to elide it.
QSize CalendarFamilyPanelEventRow::sizeHint() const {
    const double text = QFontMetricsF(titleFont()).height() + 1 + QFontMetricsF(detailFont()).height();
    const double height = 2 * rowPadding + std::max(barHeight, text);
    const double width = barWidth + barGap + QFontMetricsF(titleFont()).horizontalAdvance(titleText()) + 40;
    return {int(std::ceil(std::min(width, 360.0))), int(std::ceil(height))};
}

// The width may shrink to 3 + 8 + 40 = 51, since both lines can be elided, but the height may not.
QSize CalendarFamilyPanelEventRow::minimumSizeHint() const {
    return {int(barWidth + barGap + 40), sizeHint().height()};
}

void CalendarFamilyPanelEventRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Set before anything is drawn, so the bar, symbol and label fade together with the text of an
    // ended event.
    painter.setOpacity(rowOpacity());
    const QPalette& colours = palette();
    CalendarFamilyColorBar{m_event.color, barWidth}.paint(painter, barRect());
    const double x = barWidth + barGap;
    // The right limit of the title line. It moves to 6 left of the "Now" label when that is drawn.
    double right = width();
    if (showsNow()) {
        const QRectF now = nowRect();
        painter.setFont(nowFont());
        painter.setPen(calendarFamilyAccentColor());
        painter.drawText(now, Qt::AlignRight | Qt::AlignVCenter, nowText());
        right = now.left() - 6;
    }
    const QFontMetricsF title(titleFont());
    const QFontMetricsF provider(providerFont());
    // The symbol is a square as high as the provider font, and its side plus a gap of 4 is taken
    // off the title's room before eliding. In a row 300 wide without "Now", a symbol of 12 leaves
    // 300 - 11 - 16 = 273 for the title.
    const double symbol = m_event.meeting ? provider.height() : 0;
    const double titleRoom = std::max(0.0, right - x - (symbol > 0 ? symbol + 4 : 0));
    const QString titleLine = title.elidedText(titleText(), Qt::ElideRight, titleRoom);
    painter.setFont(titleFont());
    painter.setPen(widgetForeground(colours, WidgetForeground::primary));
    const QRectF titleRect(x, rowPadding, titleRoom, title.height());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, titleLine);
    if (m_event.meeting) {
        // Measured from the elided title, so the symbol sits right after the visible text and not
        // at the far edge of the title's room.
        const double left = x + title.horizontalAdvance(titleLine) + 4;
        PanelSymbol::paint(painter, meetingProviderSymbol(m_event.meeting->provider),
                           QRectF(left, titleRect.center().y() - symbol / 2, symbol, symbol),
                           meetingProviderTint(m_event.meeting->provider));
    }
    const QFontMetricsF detail(detailFont());
    painter.setFont(detailFont());
    painter.setPen(widgetForeground(colours, WidgetForeground::secondary));
    // The detail line runs to the row's full width, because "Now" takes space only on the title
    // line.
    const QRectF detailRect(x, titleRect.bottom() + 1, std::max(0.0, width() - x), detail.height());
    painter.drawText(detailRect, Qt::AlignLeft | Qt::AlignVCenter,
                     detail.elidedText(detailText(), Qt::ElideRight, detailRect.width()));
}

namespace {

// These four helpers choose fonts by compactness for both heightForWidth() and paintEvent(); the
// symbol and chevron are squares whose side is their font's height.
QFont accessTitleFont(bool compact) {
    return widgetFont(compact ? WidgetTextStyle::caption : WidgetTextStyle::callout, QFont::DemiBold);
}
QFont accessDetailFont(bool compact) {
    return widgetFont(compact ? WidgetTextStyle::caption2 : WidgetTextStyle::caption);
}
QFont accessSymbolFont(bool compact) {
    return widgetFont(compact ? WidgetTextStyle::caption : WidgetTextStyle::body);
}
QFont chevronFont(bool compact) {
    return widgetFont(compact ? WidgetTextStyle::caption2 : WidgetTextStyle::caption, QFont::DemiBold);
}

} // namespace

CalendarFamilyAccessRow::CalendarFamilyAccessRow(CalendarFamilyApp entity, bool compact, QWidget* parent)
    : QAbstractButton(parent)
    , m_entity(entity)
    , m_compact(compact) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(titleText());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Layouts ask a widget for heightForWidth() only when its size policy has this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The platform is looked up at the click, so one installed after the row was built is still
    // found. With none, the click does nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (platform::Platform* platform = CalendarFamilyShared::platform())
            openSystemSettingsPane(*platform, paneIdentifier(m_entity));
    });
}

QString CalendarFamilyAccessRow::paneIdentifier(CalendarFamilyApp entity) {
    return entity == CalendarFamilyApp::calendar ? QStringLiteral("com.apple.preference.security?Privacy_Calendars")
                                                 : QStringLiteral("com.apple.preference.security?Privacy_Reminders");
}

QString CalendarFamilyAccessRow::titleText() const {
    if (m_entity == CalendarFamilyApp::calendar)
        //: Calendar widget panel denied title
        return QCoreApplication::translate("CalendarFamily", "Calendar access is off");
    //: Reminders widget panel denied title
    return QCoreApplication::translate("CalendarFamily", "Reminders access is off");
}

QString CalendarFamilyAccessRow::explanationText() const {
    if (m_compact)
        //: Calendar access denied row detail
        return QCoreApplication::translate("CalendarFamily",
                                           "Allow Full Access in System Settings, then events will appear.");
    //: Calendar widget panel denied detail
    return QCoreApplication::translate("CalendarFamily", "Allow Full Access in System Settings.");
}

// The space between the warning symbol and the chevron. The height is left at 0, so callers take
// only the left edge and width and work out heights themselves. In a compact row 280 wide, with a
// symbol of 14 and a chevron of 12, the left is 4 + 14 + 8 = 26 and the width 280 - 26 - 8 - 4 -
// 12 - 4 = 226.
QRectF CalendarFamilyAccessRow::textColumn(double width) const {
    const double padding = m_compact ? 4 : 0;
    const double symbol = QFontMetricsF(accessSymbolFont(m_compact)).height();
    const double chevron = QFontMetricsF(chevronFont(m_compact)).height();
    const double left = padding + symbol + 8;
    return {left, padding, std::max(0.0, width - left - 8 - 4 - chevron - padding), 0};
}

// The compact explanation is measured with the font, width and word wrap that paintEvent() draws
// it with, in a box tall enough not to limit it. The width is kept at 1 or more so there is always
// a box to wrap in. The other form counts a single line, since its explanation is elided.
int CalendarFamilyAccessRow::heightForWidth(int width) const {
    const double padding = m_compact ? 4 : 0;
    const QRectF column = textColumn(width);
    const QFontMetricsF title(accessTitleFont(m_compact));
    const QFontMetricsF detail(accessDetailFont(m_compact));
    double detailHeight = detail.height();
    if (m_compact)
        detailHeight =
            detail.boundingRect(QRectF(0, 0, std::max(1.0, column.width()), 1e6), Qt::TextWordWrap, explanationText())
                .height();
    return int(std::ceil(2 * padding + title.height() + 1 + detailHeight));
}

// 280 is only a starting width; a layout giving another one gets its height from heightForWidth().
QSize CalendarFamilyAccessRow::sizeHint() const {
    const int width = 280;
    return {width, heightForWidth(width)};
}

void CalendarFamilyAccessRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const double padding = m_compact ? 4 : 0;
    const QRectF column = textColumn(width());
    const double middle = height() / 2.0;
    const double symbol = QFontMetricsF(accessSymbolFont(m_compact)).height();
    PanelSymbol::paint(painter, QStringLiteral("exclamationmark.triangle"),
                       QRectF(padding, middle - symbol / 2, symbol, symbol),
                       widgetForeground(colours, WidgetForeground::secondary));
    const QFontMetricsF title(accessTitleFont(m_compact));
    const QFontMetricsF detail(accessDetailFont(m_compact));
    const double textHeight = height() - 2 * padding;
    const QRectF titleRect(column.left(), padding, column.width(), title.height());
    painter.setFont(accessTitleFont(m_compact));
    painter.setPen(widgetForeground(colours, WidgetForeground::primary));
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     title.elidedText(titleText(), Qt::ElideRight, titleRect.width()));
    painter.setFont(accessDetailFont(m_compact));
    painter.setPen(widgetForeground(colours, WidgetForeground::secondary));
    // The explanation gets what the title leaves. In a compact row 40 high with a title of 14,
    // that is 40 - 8 - 14 - 1 = 17, and it is never less than one line even if the row is
    // squeezed.
    const QRectF detailRect(column.left(), titleRect.bottom() + 1, column.width(),
                            std::max(detail.height(), textHeight - title.height() - 1));
    if (m_compact)
        painter.drawText(detailRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, explanationText());
    else
        painter.drawText(detailRect, Qt::AlignLeft | Qt::AlignTop,
                         detail.elidedText(explanationText(), Qt::ElideRight, detailRect.width()));
    const double chevron = QFontMetricsF(chevronFont(m_compact)).height();
    PanelSymbol::paint(painter, QStringLiteral("chevron.right"),
                       QRectF(width() - padding - chevron, middle - chevron / 2, chevron, chevron),
                       widgetForeground(colours, WidgetForeground::tertiary));
}

CalendarFamilyOpenAppButton::CalendarFamilyOpenAppButton(QString title, CalendarFamilyApp app,
                                                         std::function<void()> dismiss, QWidget* parent)
    : QAbstractButton(parent)
    , m_app(app)
    , m_dismiss(std::move(dismiss)) {
    setText(std::move(title));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &CalendarFamilyOpenAppButton::activate);
}

QString CalendarFamilyOpenAppButton::iconBundleIdentifier() const {
    return calendarFamilyAppBundleIdentifier(m_app);
}

// The reminders application opens only if a platform exists, the button is for reminders and the
// identifier found for it equals the reminders constant. In other cases the preferred calendar
// application opens. The dismiss callback is optional and runs last on either path.
void CalendarFamilyOpenAppButton::activate() {
    platform::Platform* platform = CalendarFamilyShared::platform();
    if (platform && m_app == CalendarFamilyApp::reminders &&
        calendarFamilyAppBundleIdentifier(m_app) == calendarFamilyRemindersAppIdentifier)
        openApplicationByBundleID(*platform, calendarFamilyRemindersAppIdentifier);
    else
        openPreferredCalendarApp();
    if (m_dismiss) m_dismiss();
}

// Icon, gap, text, gap, then a square as wide as the row is high for the arrow. Text 100 wide with
// a line height of 17 gives 16 + 6 + 100 + 6 + 17 = 145 by 17. The height is at least 16 so the
// icon fits.
QSize CalendarFamilyOpenAppButton::sizeHint() const {
    const QFontMetricsF metrics(widgetFont(WidgetTextStyle::callout));
    const double height = std::max(16.0, metrics.height());
    return {int(std::ceil(16 + 6 + metrics.horizontalAdvance(text()) + 6 + height)), int(std::ceil(height))};
}

void CalendarFamilyOpenAppButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double middle = height() / 2.0;
    WidgetAppIcon{iconBundleIdentifier(), CalendarFamilyShared::platform()}.paint(painter,
                                                                                  QRectF(0, middle - 8, 16, 16));
    const QFont font = widgetFont(WidgetTextStyle::callout);
    const QFontMetricsF metrics(font);
    const QFontMetricsF arrowMetrics(widgetFont(WidgetTextStyle::caption, QFont::DemiBold));
    const double arrow = arrowMetrics.height();
    // The text starts at 22, the icon's 16 plus a gap of 6, and stops 6 before the arrow. The room
    // is held at 0 in a very narrow row.
    const QRectF textRect(22, 0, std::max(0.0, width() - 22 - 6 - arrow), height());
    painter.setFont(font);
    painter.setPen(widgetForeground(palette(), WidgetForeground::primary));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text(), Qt::ElideRight, textRect.width()));
    PanelSymbol::paint(painter, QStringLiteral("arrow.up.forward"),
                       QRectF(width() - arrow, middle - arrow / 2, arrow, arrow),
                       widgetForeground(palette(), WidgetForeground::tertiary));
}

} // namespace quayline
