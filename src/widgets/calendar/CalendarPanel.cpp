/*
 * Joins a month grid, an event loader and a list of the selected day's events into one panel. A
 * new selection goes from the grid's signal straight to rebuild(), which filters the events
 * already loaded. A new month goes to loadMonth() instead, and its events come back through the
 * loader's signals, which also end in rebuild(). The clock passed to the constructor supplies
 * today and the time zone, so the grid, the load range and the day filter agree on where a day
 * begins.
 */
#include "widgets/calendar/CalendarPanel.h"

#include "kit/DockAccentColor.h"
#include "widgets/calendar/CalendarAppLauncher.h"
#include "widgets/calendar/CalendarEventRow.h"
#include "widgets/calendar/CalendarEventsSection.h"
#include "widgets/calendar/CalendarFamilyPanelRows.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/calendar/CalendarMonthView.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"

#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace quayline {

CalendarPanel::CalendarPanel(std::function<QDateTime()> now, std::function<void()> onDismiss,
                             CalendarFamilyStore* store, std::function<void(const QDateTime&)> openDate,
                             QWidget* parent)
    : QWidget(parent)
    , m_now(std::move(now))
    , m_onDismiss(std::move(onDismiss))
    , m_openDate(std::move(openDate)) {
    if (!m_openDate) m_openDate = [](const QDateTime& date) { openPreferredCalendarApp(date); };
    // With neither a given nor a shared store, m_loader stays null; loadMonth() then returns early
    // and rebuild() shows no events with unknown access.
    if (!store)
        if (CalendarFamilyShared* shared = CalendarFamilyShared::shared()) store = &shared->store();
    if (store) {
        // Uses m_now because the parameter `now` has already been moved from.
        m_loader =
            std::make_unique<CalendarFamilyEventLoader>(*store, m_now, dockAccentColor(QGuiApplication::palette()));
        for (auto signal : {&CalendarFamilyEventLoader::eventsChanged, &CalendarFamilyEventLoader::accessChanged})
            connect(m_loader.get(), signal, this, &CalendarPanel::rebuild);
    }
    const QDateTime today = m_now();
    m_selected = today.date();
    m_month = today.date();
    m_grid = new CalendarMonthView(m_selected, m_month, {}, [this](QDate day) {
        const QDateTime at = day.startOfDay(m_now().timeZone());
        if (m_onDismiss) m_onDismiss();
        m_openDate(at);
    });
    m_grid->setTimeZone(today.timeZone());
    m_grid->setToday([this] { return m_now().date(); });
    auto* framed = new QWidget;
    auto* frame = new QVBoxLayout(framed);
    frame->setContentsMargins(8, 8, 8, 8);
    frame->addWidget(m_grid);
    connect(m_grid, &CalendarMonthView::selectedDateChanged, this, [this](QDate day) {
        m_selected = day;
        rebuild();
    });
    connect(m_grid, &CalendarMonthView::displayedMonthChanged, this, [this](QDate month) {
        m_month = month;
        loadMonth();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new WidgetPanel(width, maximumWidth, std::nullopt, std::nullopt,
                              {new WidgetPanelSection(std::nullopt, false, framed)});
    layout->addWidget(m_panel);
    // Fills the panel before the first load, which waits for showEvent().
    rebuild();
}

CalendarPanel::~CalendarPanel() = default;

QList<CalendarFamilyEvent> CalendarPanel::selectedDayEvents(const QList<CalendarFamilyEvent>& events,
                                                            const QDate& selected, const QTimeZone& zone) {
    // Both bounds come from startOfDay() rather than from adding 24 hours, so days of 23 or 25
    // hours at a clock change keep their true length.
    const QDateTime dayStart = selected.startOfDay(zone);
    const QDateTime dayEnd = selected.addDays(1).startOfDay(zone);
    if (!dayStart.isValid() || !dayEnd.isValid()) return {};
    QList<CalendarFamilyEvent> result;
    for (const CalendarFamilyEvent& event : events) {
        // The day includes its start but not its end: an event from 23:00 to 00:00 stays off the
        // next day. A zero-length event at 00:00 would fail `end > dayStart` on its own day, hence
        // its separate test.
        const bool touches = event.start == event.end ? dayStart <= event.start && event.start < dayEnd
                                                      : event.start < dayEnd && event.end > dayStart;
        if (touches) result.append(event);
    }
    return result;
}

QString CalendarPanel::dayHeader(const QDate& day) {
    const QLocale locale;
    // The locale's own order of weekday, month and day, with the month abbreviated.
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Takes the year out with its separator: "dddd, MMMM d, yyyy" becomes "dddd, MMMM d", and the
    // next step makes it "dddd, MMM d". Where the year leads, trimmed() drops the space it leaves
    // behind.
    format.replace(QRegularExpression(QStringLiteral("[,.]?\\s*y+[.年]?")), QString());
    format.replace(QRegularExpression(QStringLiteral("M{3,}")), QStringLiteral("MMM"));
    return locale.toString(day, format.trimmed());
}

void CalendarPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    loadMonth();
}

void CalendarPanel::loadMonth() {
    if (!m_loader) return;
    // m_month may be any day of its month, so 15 February gives the range from 1 February to 1
    // March.
    const QDate first(m_month.year(), m_month.month(), 1);
    const QTimeZone zone = m_now().timeZone();
    const QDateTime start = first.startOfDay(zone);
    const QDateTime end = first.addMonths(1).startOfDay(zone);
    // A month that cannot be formed loads nothing and the old events stay.
    if (!first.isValid() || !start.isValid() || !end.isValid()) return;
    m_loader->load(start, end);
}

void CalendarPanel::rebuild() {
    const QList<CalendarFamilyEvent> events = m_loader ? m_loader->events() : QList<CalendarFamilyEvent>{};
    const CalendarFamilyAccess access = m_loader ? m_loader->access() : CalendarFamilyAccess::unknown;
    m_grid->setEvents(events);
    // The section is destroyed at once, so rebuild() must not be called from one of its own
    // signals or event handlers.
    delete m_daySection;
    m_daySection = nullptr;
    const QList<CalendarFamilyEvent> day = selectedDayEvents(events, m_selected, m_now().timeZone());
    m_daySection = calendarEventsSection(day, access, dayHeader(m_selected), false, m_now);
    // A day may have no section; otherwise the layout hands the new one to its parent widget,
    // which then owns it.
    if (m_daySection) m_panel->column()->layout()->addWidget(m_daySection);
}

} // namespace quayline
