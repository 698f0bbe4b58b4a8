/*
 * Chooses what a panel shows for a list of events: rows, the access row, or nothing. Events come
 * first, so rows already at hand are shown whatever the access state.
 */
#include "widgets/calendar/CalendarEventsSection.h"

#include "widgets/calendar/CalendarEventRow.h"
#include "widgets/calendar/CalendarFamilyPanelRows.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/framework/WidgetPanelSection.h"

#include <QVBoxLayout>

#include <utility>

namespace quayline {

WidgetPanelSection* calendarEventsSection(const QList<CalendarFamilyEvent>& events, CalendarFamilyAccess access,
                                          std::optional<QString> title, bool showsRelativeState,
                                          const std::function<QDateTime()>& now) {
    if (!events.isEmpty()) {
        auto* rows = new QWidget;
        auto* column = new QVBoxLayout(rows);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Each row gets its own copy of the event and of the time callback, so the list passed in
        // need not outlive the section.
        for (const CalendarFamilyEvent& shown : events)
            column->addWidget(new CalendarEventRow(shown, showsRelativeState, now));
        return new WidgetPanelSection(std::move(title), false, rows);
    }
    if (access == CalendarFamilyAccess::denied)
        return new WidgetPanelSection(std::nullopt, false,
                                      new CalendarFamilyAccessRow(CalendarFamilyApp::calendar, true));
    // Callers must expect null here: no events, and access not denied.
    return nullptr;
}

} // namespace quayline
