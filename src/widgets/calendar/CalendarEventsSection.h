#pragma once

#include "widgets/calendar/CalendarFamilyEvent.h"
#include "widgets/calendar/CalendarFamilyEventLoader.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quayline {

class WidgetPanelSection;

// A panel's section of `events` as rows under `title` (see CalendarEventRow); with no events, the row that asks
// for calendar access when it was denied, else none.
WidgetPanelSection* calendarEventsSection(const QList<CalendarFamilyEvent>& events, CalendarFamilyAccess access,
                                          std::optional<QString> title, bool showsRelativeState,
                                          const std::function<QDateTime()>& now);

} // namespace quayline
