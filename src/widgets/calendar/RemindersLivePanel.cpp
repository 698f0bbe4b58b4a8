/*
 * Feeds a RemindersPanel from live reminders and sends its check-offs and additions back to their
 * loader. When the reminders signal a change, update() gathers the loader's data into a fresh
 * state and passes it on if it differs from the panel's. Showing and hiding the widget switches
 * the visibility object that the reminders were given.
 */
#include "widgets/calendar/RemindersLivePanel.h"

#include "widgets/calendar/CalendarFamilyLiveEvents.h"
#include "widgets/calendar/CalendarFamilyLiveReminders.h"
#include "widgets/calendar/CalendarFamilyReminderLoader.h"
#include "widgets/calendar/RemindersPanel.h"
#include "widgets/framework/WidgetVisibilityView.h"

#include <QVBoxLayout>

namespace quayline {

RemindersLivePanel::RemindersLivePanel(const BuiltInWidgetContext& context, RemindersStyle style,
                                       const QString& listFilter, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_visibility(std::make_unique<WidgetVisibilityView>()) {
    // Off screen until showEvent(), so the reminders start out with a hidden view.
    m_visibility->setOnScreen(false);
    RemindersPanel::Actions actions;
    actions.dismiss = std::move(dismiss);
    if (const std::optional<CalendarFamilyTimers> timers = CalendarFamilyTimers::of(context.services)) {
        m_reminders = new CalendarFamilyLiveReminders(listFilter, std::nullopt, *m_visibility, *timers->clock,
                                                      *timers->scheduler, this);
        connect(m_reminders, &CalendarFamilyLiveReminders::changed, this, &RemindersLivePanel::update);
        // The loader is looked up at each click because loader() can return null, in which case
        // nothing happens.
        actions.onToggle = [this](const CalendarFamilyReminder& reminder) {
            if (CalendarFamilyReminderLoader* loader = m_reminders->loader())
                loader->setCompleted(reminder, !reminder.isCompleted);
        };
        actions.onAdd = [this](const QString& title) {
            if (CalendarFamilyReminderLoader* loader = m_reminders->loader()) loader->addReminder(title);
        };
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new RemindersPanel({m_style}, std::move(actions));
    layout->addWidget(m_panel);
    // Needs m_panel, so it comes last. Without timers the state equals the panel's defaults and
    // the call returns early, leaving the loading text.
    update();
}

RemindersLivePanel::~RemindersLivePanel() {
    // Its timers go before the visibility they follow.
    delete m_reminders;
}

void RemindersLivePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // windowHandle() is null until the window has a native handle, so attaching waits for the show
    // event.
    m_visibility->attach(window()->windowHandle());
    m_visibility->setOnScreen(true);
}

void RemindersLivePanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_visibility->setOnScreen(false);
}

void RemindersLivePanel::update() {
    RemindersPanel::State state{m_style};
    if (m_reminders) {
        state.now = m_reminders->now();
        if (const CalendarFamilyReminderLoader* loader = m_reminders->loader()) {
            state.items = loader->items();
            state.access = loader->access();
            state.hasLoaded = loader->hasLoaded();
            state.listMissing = loader->listMissing();
        }
    }
    // setState() rebuilds the panel's widgets, so an equal state is dropped. The style is not
    // compared since it is fixed at construction. A new time alone does rebuild, as due texts and
    // overdue marks depend on it.
    if (m_panel->state().items == state.items && m_panel->state().access == state.access &&
        m_panel->state().hasLoaded == state.hasLoaded && m_panel->state().listMissing == state.listMissing &&
        m_panel->state().now == state.now)
        return;
    m_panel->setState(std::move(state));
}

} // namespace quayline
