/*
 * Draws a month as a grid of days with a title, paging chevrons, circles and event dots, and
 * resolves clicks against the same rectangles it paints. A tap or a page first records the old
 * circles and title, then changes the state, then runs one shared progress from 0 to 1, by spring
 * for a selection and by easing for a month. paintEvent() blends the record into the current state
 * by that progress, so recording after the change would leave nothing to animate.
 */
#include "widgets/calendar/CalendarMonthView.h"

#include "core/ScaledAnimations.h"
#include "core/SharedFormatting.h"
#include "core/SpringValueAnimation.h"
#include "kit/DockAccentColor.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// Serves as the vertical gap above and below the weekday row; the columns themselves are a seventh
// of the width each, with no gap.
constexpr double columnSpacing = 8;

// 1 = Sunday … 7 = Saturday, as the weekday symbols are counted.
int sundayBased(Qt::DayOfWeek day) {
    // Qt counts Monday as 1 and Sunday as 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
    return int(day) % 7 + 1;
}

QFont headerFont() {
    return widgetFont(WidgetTextStyle::subheadline, QFont::DemiBold);
}

} // namespace

CalendarMonthView::CalendarMonthView(QDate selectedDate, QDate displayedMonth, QList<CalendarFamilyEvent> events,
                                     std::function<void(QDate)> onOpenDate, QWidget* parent)
    : QWidget(parent)
    , m_selected(selectedDate)
    , m_month(displayedMonth)
    , m_events(std::move(events))
    , m_onOpenDate(std::move(onOpenDate))
    , m_today([] { return QDate::currentDate(); })
    , m_spring(new SpringValueAnimation(1, this))
    , m_ease(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_spring, &SpringValueAnimation::valueChanged, this, [this](double value) { setProgress(value); });
    m_ease->setStartValue(0.0);
    m_ease->setEndValue(1.0);
    m_ease->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_ease, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // Only a running ease may move the progress; a value reported in another state would
        // overwrite what the spring or a jump to the end has set.
        if (m_ease->state() == QAbstractAnimation::Running) setProgress(value.toDouble());
    });
    // Stopping the ease early does not emit finished, so beginTransition() can halt it without
    // this firing.
    connect(m_ease, &QVariantAnimation::finished, this, [this] { setProgress(1); });
}

// Maps a cell index to its circle's opacity. The selection is tested first, so today gets the full
// circle when selected; blank cells match neither date.
CalendarMonthView::Circles CalendarMonthView::circles() const {
    Circles circled;
    const QDate today = m_today();
    const QList<std::optional<QDate>> days = monthDays(m_month, QLocale().firstDayOfWeek());
    for (int i = 0; i < days.size(); ++i) {
        if (days[i] == m_selected)
            circled.insert(i, 1.0);
        else if (days[i] == today)
            circled.insert(i, todayOpacity);
    }
    return circled;
}

bool CalendarMonthView::isAnimating() const {
    // The spring is asked as well because it can pass 1 and still be swinging back.
    return m_progress < 1 || m_spring->isMoving() || m_ease->state() == QAbstractAnimation::Running;
}

void CalendarMonthView::beginTransition() {
    // A change during another starts from where that one was headed.
    m_fromCircles = circles();
    m_fromTitle = monthTitle(m_month, QLocale());
    // Both animations drive the same progress, so both are brought to rest before either starts
    // again.
    m_spring->jumpTo(1);
    m_ease->stop();
}

void CalendarMonthView::startSpring() {
    const std::optional<double> response = SpringValueAnimation::scaledResponse(selectionResponse);
    // With no response to animate with, the new state shows at once.
    if (!response) return setProgress(1);
    setProgress(0);
    m_spring->jumpTo(0);
    m_spring->animateTo(1, response, selectionDamping);
}

void CalendarMonthView::startEase() {
    const std::optional<double> duration =
        ScaledAnimations::scaledByGlobalSpeed(pagingDuration, ScaledAnimations::currentSpeed());
    if (!duration || *duration <= 0) return setProgress(1);
    setProgress(0);
    // Seconds become whole milliseconds, at least 1: a very fast setting such as 0.0003 s would
    // otherwise round to 0.
    m_ease->setDuration(std::max(1, int(std::lround(*duration * 1000))));
    m_ease->start();
}

void CalendarMonthView::setProgress(double progress) {
    // Stored unclamped, so a spring's overshoot is kept here and limited only when painting.
    m_progress = progress;
    update();
}

// The result is always whole weeks, with nullopt for the blanks, and is empty for an invalid
// month; cellRect() and sizeHint() rely on that. A 30-day month starting on a Wednesday, with
// weeks from Monday, has (4 - 2 + 7) % 7 = 2 leading blanks, and its 32 cells are filled up to 35.
// The added 7 keeps the difference from going negative, as for a Sunday start: (1 - 2 + 7) % 7 =
// 6.
QList<std::optional<QDate>> CalendarMonthView::monthDays(QDate displayedMonth, Qt::DayOfWeek firstWeekday) {
    if (!displayedMonth.isValid()) return {};
    const QDate first(displayedMonth.year(), displayedMonth.month(), 1);
    if (!first.isValid()) return {};
    QList<std::optional<QDate>> days;
    const int leading = (sundayBased(Qt::DayOfWeek(first.dayOfWeek())) - sundayBased(firstWeekday) + 7) % 7;
    for (int i = 0; i < leading; ++i)
        days.append(std::nullopt);
    for (int d = 0; d < first.daysInMonth(); ++d)
        days.append(first.addDays(d));
    while (days.size() % 7 != 0)
        days.append(std::nullopt);
    return days;
}

QStringList CalendarMonthView::weekdayLetters(const QLocale& locale) {
    QStringList sundayFirst;
    sundayFirst.append(narrowDayName(7, locale, true));
    for (int day = 1; day <= 6; ++day)
        sundayFirst.append(narrowDayName(day, locale, true));
    const int f = sundayBased(locale.firstDayOfWeek());
    // Rotates the list to the locale's first day: for Monday f is 2, so Monday to Saturday come
    // first and the one Sunday entry moves to the end.
    return sundayFirst.mid(f - 1) + sundayFirst.first(f - 1);
}

bool CalendarMonthView::eventFallsOnDay(const CalendarFamilyEvent& event, QDate day, const QTimeZone& zone) {
    const QDateTime dayStart = day.startOfDay(zone);
    // The end is the start of the next date, not 24 hours later, so days of 23 or 25 hours at a
    // clock change keep their true bounds.
    const QDateTime dayEnd = day.addDays(1).startOfDay(zone);
    if (!dayStart.isValid() || !dayEnd.isValid()) return false;
    // An event without length needs its own test: at exactly midnight the overlap test below would
    // place it on neither the day it starts nor the one before.
    if (event.start == event.end) return dayStart <= event.start && event.start < dayEnd;
    // Both comparisons are strict, so an event from 22:00 to midnight marks one day only, while
    // one from 23:00 to 01:00 marks both.
    return event.start < dayEnd && event.end > dayStart;
}

bool CalendarMonthView::hasEvent(const QList<CalendarFamilyEvent>& events, QDate day, const QTimeZone& zone) {
    return std::any_of(events.begin(), events.end(),
                       [&](const CalendarFamilyEvent& event) { return eventFallsOnDay(event, day, zone); });
}

QString CalendarMonthView::monthTitle(QDate month, const QLocale& locale) {
    // The year is formatted without the locale, which keeps a group separator out of it.
    return locale.standaloneMonthName(month.month(), QLocale::LongFormat) + u' ' + QString::number(month.year());
}

void CalendarMonthView::setEvents(QList<CalendarFamilyEvent> events) {
    m_events = std::move(events);
    update();
}

void CalendarMonthView::setSelectedDate(QDate date) {
    // Switches without starting a transition; tapDay() wraps this call in one.
    if (date == m_selected) return;
    m_selected = date;
    update();
    Q_EMIT selectedDateChanged(date);
}

void CalendarMonthView::setDisplayedMonth(QDate month) {
    if (month == m_month) return;
    m_month = month;
    update();
    Q_EMIT displayedMonthChanged(month);
}

void CalendarMonthView::tapDay(QDate day) {
    // A tap on the day already selected opens it; with no callback that tap does nothing.
    if (day == m_selected && m_onOpenDate) {
        m_onOpenDate(day);
        return;
    }
    if (day == m_selected) return;
    beginTransition();
    setSelectedDate(day);
    startSpring();
}

void CalendarMonthView::page(int months) {
    // Qt shortens the day where the target month lacks it, so 31 January moves to the end of
    // February. That does no harm to the display, which uses only the year and month. The selected
    // date stays as it is.
    const QDate moved = m_month.addMonths(months);
    if (!moved.isValid() || moved == m_month) return;
    beginTransition();
    setDisplayedMonth(moved);
    startEase();
}

double CalendarMonthView::headerHeight() const {
    return std::ceil(QFontMetricsF(headerFont()).height());
}

double CalendarMonthView::weekdayHeight() const {
    return std::ceil(QFontMetricsF(headerFont()).height());
}

QRectF CalendarMonthView::previousButtonRect() const {
    const double side = headerHeight();
    return QRectF(0, 0, side, side);
}

QRectF CalendarMonthView::nextButtonRect() const {
    const double side = headerHeight();
    return QRectF(width() - side, 0, side, side);
}

QRectF CalendarMonthView::cellRect(int index) const {
    const double column = width() / 7.0;
    const double top = headerHeight() + columnSpacing + weekdayHeight() + columnSpacing;
    // Cells count row by row: at a width of 238, index 9 is column 2 of the second row, its left
    // edge at 68.
    return QRectF(index % 7 * column, top + index / 7 * (cellHeight + rowSpacing), column, cellHeight);
}

QSize CalendarMonthView::sizeHint() const {
    const int rows = int(monthDays(m_month, QLocale().firstDayOfWeek()).size() / 7);
    // Must add up the same gaps as cellRect(). Row spacing counts only between rows, and the floor
    // keeps an invalid month with no rows from subtracting one.
    const double height = headerHeight() + columnSpacing + weekdayHeight() + columnSpacing + rows * cellHeight +
                          std::max(0, rows - 1) * rowSpacing;
    return QSize(7 * 34, int(std::ceil(height)));
}

void CalendarMonthView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QPalette palette = this->palette();
    const QLocale locale;
    const QColor accent = dockAccentColor(palette);
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);

    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const double chevron = QFontMetricsF(widgetFont(WidgetTextStyle::caption, QFont::DemiBold)).height();
    for (const auto& [rect, name] :
         {std::pair{previousButtonRect(), "chevron.left"}, std::pair{nextButtonRect(), "chevron.right"}})
        PanelSymbol::paint(painter, QString::fromLatin1(name),
                           QRectF(rect.center() - QPointF(chevron / 2, chevron / 2), QSizeF(chevron, chevron)),
                           secondary);
    // Eased or sprung, the change is drawn at `p`; a spring's overshoot is held at the end.
    const double p = std::clamp(m_progress, 0.0, 1.0);
    const QString title = monthTitle(m_month, locale);
    painter.setFont(headerFont());
    painter.setPen(primary);
    const QRectF titleRect(0, 0, width(), headerHeight());
    // A change of selection leaves the title alike, so only paging rolls it. At p = 0.25 with a
    // header 20 high, the old title is 5 up at opacity 0.75 and the new one 15 down at 0.25.
    if (p < 1 && m_fromTitle != title) {
        // The new title rolls in from below as the old one leaves upwards.
        painter.save();
        // Keeps the moving titles out of the weekday row; the restore below lifts the clip again.
        painter.setClipRect(titleRect);
        painter.setOpacity(1 - p);
        painter.drawText(titleRect.translated(0, -p * titleRect.height()), Qt::AlignCenter, m_fromTitle);
        painter.setOpacity(p);
        painter.drawText(titleRect.translated(0, (1 - p) * titleRect.height()), Qt::AlignCenter, title);
        painter.restore();
    } else {
        painter.drawText(titleRect, Qt::AlignCenter, title);
    }

    const double weekdayTop = headerHeight() + columnSpacing;
    const double column = width() / 7.0;
    QColor faded = primary;
    faded.setAlphaF(faded.alphaF() * 0.6);
    painter.setPen(faded);
    const QStringList letters = weekdayLetters(locale);
    for (int i = 0; i < letters.size(); ++i)
        painter.drawText(QRectF(i * column, weekdayTop, column, weekdayHeight()), Qt::AlignCenter, letters[i]);

    const QDate today = m_today();
    const QList<std::optional<QDate>> days = monthDays(m_month, locale.firstDayOfWeek());
    QFont number = widgetFont(WidgetTextStyle::callout);
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    const Circles now = circles();
    // A circle inserted grows from half its size as it fades in; one removed shrinks towards half as it fades out.
    const auto drawCircle = [&](int index, double opacity, double scale) {
        if (opacity <= 0) return;
        const QRectF cell = cellRect(index);
        // The circle shrinks about its own centre, since half of the lost side is added back at
        // the left and the top.
        const double side = circleSide * scale;
        QColor fill = accent;
        fill.setAlphaF(fill.alphaF() * opacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(cell.center().x() - side / 2, cell.top() + (circleSide - side) / 2, side, side));
    };
    const auto scaleAt = [](double shown) { return transitionScale + (1 - transitionScale) * shown; };
    // The -1 stands for no circle. A cell with equal opacity before and after is skipped here and
    // drawn steadily below; if the selection leaves today, the cell's full circle fades out while
    // its fainter one fades in. Cells are compared by position, so after paging a circle may stay
    // put under another date.
    if (p < 1)
        for (auto it = m_fromCircles.begin(); it != m_fromCircles.end(); ++it)
            if (now.value(it.key(), -1) != it.value()) drawCircle(it.key(), it.value() * (1 - p), scaleAt(1 - p));
    for (auto it = now.begin(); it != now.end(); ++it) {
        const bool inserted = p < 1 && m_fromCircles.value(it.key(), -1) != it.value();
        drawCircle(it.key(), inserted ? it.value() * p : it.value(), inserted ? scaleAt(p) : 1);
    }
    // Numbers and dots come after the circles so as to lie on top of them. They follow the new
    // state at once and take no part in the blend.
    for (int i = 0; i < days.size(); ++i) {
        if (!days[i]) continue;
        const QDate day = *days[i];
        const QRectF cell = cellRect(i);
        const bool isToday = day == today;
        const bool isSelected = day == m_selected;
        const QRectF circle(cell.center().x() - circleSide / 2, cell.top(), circleSide, circleSide);
        number.setWeight(isToday ? QFont::Bold : QFont::Normal);
        painter.setFont(number);
        painter.setPen(isSelected ? QColor(Qt::white) : primary);
        painter.drawText(circle, Qt::AlignCenter, plain.toString(day.day()));
        // The selected day shows no dot, even when it has events.
        if (!isSelected && hasEvent(m_events, day, m_zone)) {
            QColor dot = primary;
            dot.setAlphaF(dot.alphaF() * 0.5);
            painter.setPen(Qt::NoPen);
            painter.setBrush(dot);
            painter.drawEllipse(QRectF(cell.center().x() - dotSide / 2, circle.bottom() + 1, dotSide, dotSide));
        }
    }
}

// Acts on the release position alone, with the chevrons tested before the days. The whole cell
// counts as the day, not just its circle; blanks and the gaps between rows do nothing.
void CalendarMonthView::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (previousButtonRect().contains(at)) return page(-1);
    if (nextButtonRect().contains(at)) return page(1);
    const QList<std::optional<QDate>> days = monthDays(m_month, QLocale().firstDayOfWeek());
    for (int i = 0; i < days.size(); ++i)
        if (days[i] && cellRect(i).contains(at)) return tapDay(*days[i]);
}

} // namespace quayline
