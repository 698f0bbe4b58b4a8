/*
 * Provides what calendar and reminders widgets show in place of content: a text row for panels and
 * a painted placeholder for faces.
 */
#include "widgets/calendar/CalendarAccessSeam.h"

#include <QCoreApplication>
#include <QLabel>

namespace quayline {

// The label has no parent, so the caller must place it in a layout or delete it. The second
// argument does not change the row.
QWidget* calendarAccessRow(CalendarFamilyApp app, bool) {
    auto* label = new QLabel(app == CalendarFamilyApp::calendar
                                 ? QCoreApplication::translate("CalendarAccess", "Calendar access is off")
                                 : QCoreApplication::translate("CalendarAccess", "Reminders access is off"));
    label->setWordWrap(true);
    return label;
}

} // namespace quayline

#include "panels/kit/WidgetEmptyState.h"

namespace quayline {

void paintCalendarPlaceholder(QPainter& painter, CalendarFamilyAccess access, bool, CalendarFamilyApp,
                              const QString& emptySymbol, const QString& emptyMessage, const WidgetLayout& layout,
                              const QPalette& palette) {
    // Denied access replaces only the symbol; the caller's message is shown either way, and an
    // empty one is passed on as no message at all.
    const bool denied = access == CalendarFamilyAccess::denied;
    WidgetEmptyState{denied ? QStringLiteral("exclamationmark.triangle") : emptySymbol,
                     emptyMessage.isEmpty() ? std::nullopt : std::optional(emptyMessage), layout}
        .paint(painter, {}, palette);
}

} // namespace quayline
