#pragma once

#include "widgets/calendar/CalendarFamilyEventLoader.h"

class QWidget;

namespace quayline {

// The row that says access to `app` is off, for the panels.
QWidget* calendarAccessRow(CalendarFamilyApp app, bool compact);

} // namespace quayline

#include "panels/kit/WidgetLayout.h"

#include <QPalette>
#include <QString>

class QPainter;

namespace quayline {

// What a calendar face shows before its first load and without access.
void paintCalendarPlaceholder(QPainter& painter, CalendarFamilyAccess access, bool hasLoaded, CalendarFamilyApp app,
                              const QString& emptySymbol, const QString& emptyMessage, const WidgetLayout& layout,
                              const QPalette& palette);

} // namespace quayline
