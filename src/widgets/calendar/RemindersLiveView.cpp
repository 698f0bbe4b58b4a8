/*
 * Draws the reminders tile from live data without keeping a copy between paints: a change signal
 * asks for a repaint, and paint() reads the loader afresh.
 */
#include "widgets/calendar/RemindersLiveView.h"

#include "widgets/calendar/CalendarFamilyLiveEvents.h"
#include "widgets/calendar/CalendarFamilyLiveReminders.h"
#include "widgets/calendar/CalendarFamilyReminderLoader.h"
#include "widgets/calendar/RemindersView.h"

#include <QApplication>

namespace quayline {

RemindersLiveView::RemindersLiveView(const BuiltInWidgetContext& context, RemindersStyle style,
                                     const QString& listFilter, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_style(style) {
    const std::optional<CalendarFamilyTimers> timers = CalendarFamilyTimers::of(context.services);
    // Without timers there is no live source: m_reminders stays null and paint() draws the view
    // with its default state.
    if (!timers) return;
    m_reminders = new CalendarFamilyLiveReminders(listFilter, context.instanceId, visibility(), *timers->clock,
                                                  *timers->scheduler, this);
    connect(m_reminders, &CalendarFamilyLiveReminders::changed, this, &BuiltInWidgetFace::repaintRequested);
}

void RemindersLiveView::paint(QPainter& painter, const QSizeF& size) {
    RemindersView view{size, m_context.isVertical, m_style};
    if (m_reminders) {
        view.now = m_reminders->now();
        // The loader may be null even when the reminders exist; the time is then set, but the
        // items and access keep the view's defaults.
        if (const CalendarFamilyReminderLoader* loader = m_reminders->loader()) {
            view.items = loader->items();
            view.access = loader->access();
            view.hasLoaded = loader->hasLoaded();
            view.listMissing = loader->listMissing();
        }
    }
    // The palette is read at each paint, so a change of theme shows at the next one.
    view.paint(painter, QApplication::palette());
}

} // namespace quayline
