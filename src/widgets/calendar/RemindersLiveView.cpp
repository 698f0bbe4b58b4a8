#include "widgets/calendar/RemindersLiveView.h"

#include "platform/Clock.h"
#include "widgets/calendar/CalendarFamilyLiveEvents.h"
#include "widgets/calendar/CalendarFamilyReminderLoader.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/calendar/RemindersPanel.h"
#include "widgets/calendar/RemindersView.h"
#include "widgets/framework/WidgetTickModifier.h"
#include "widgets/framework/WidgetTimeline.h"
#include "widgets/framework/WidgetVisibilityView.h"

#include <QApplication>
#include <QHash>
#include <QVBoxLayout>

namespace quayline {

namespace {

QHash<QString, QList<CalendarFamilyReminder>>& cache() {
    static QHash<QString, QList<CalendarFamilyReminder>> items;
    return items;
}

} // namespace

RemindersLiveReminders::RemindersLiveReminders(QString listFilter, std::optional<QString> cacheKey,
                                               WidgetVisibilityView& visibility, const platform::Clock& clock,
                                               platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_listFilter(std::move(listFilter))
    , m_cacheKey(std::move(cacheKey))
    , m_clock(clock) {
    // Ahead of the tick, which refreshes the loader made here.
    connect(&visibility, &WidgetVisibilityView::visibilityChanged, this, &RemindersLiveReminders::setVisible);
    auto* timeline = new WidgetTimeline(redrawInterval, visibility, clock, scheduler, this);
    connect(timeline, &WidgetTimeline::dateChanged, this, &RemindersLiveReminders::changed);
    new WidgetTickModifier(
        refreshInterval,
        [this](std::function<void()> done) {
            if (m_loader) m_loader->refresh();
            done();
        },
        visibility, clock, scheduler, this);
    if (visibility.isVisible()) setVisible(true);
}

RemindersLiveReminders::~RemindersLiveReminders() = default;

QDateTime RemindersLiveReminders::now() const {
    return m_clock.wallNow();
}

std::optional<QList<CalendarFamilyReminder>> RemindersLiveReminders::cachedItems(const QString& key) {
    const auto found = cache().constFind(key);
    if (found == cache().cend()) return std::nullopt;
    return *found;
}

void RemindersLiveReminders::setVisible(bool visible) {
    if (!visible || m_loader) return;
    CalendarFamilyShared* shared = CalendarFamilyShared::shared();
    if (!shared) return;
    m_loader = std::make_unique<CalendarFamilyReminderLoader>(shared->store(),
                                                              [clock = &m_clock] { return clock->wallNow(); });
    m_loader->setListFilter(m_listFilter);
    // The store goes with the shared state; the loader must not outlive it.
    connect(shared, &QObject::destroyed, this, [this] {
        m_loader.reset();
        Q_EMIT changed();
    });
    const auto publish = [this] {
        if (m_cacheKey && m_loader && m_loader->hasLoaded()) cache().insert(*m_cacheKey, m_loader->items());
        Q_EMIT changed();
    };
    for (auto signal :
         {&CalendarFamilyReminderLoader::itemsChanged, &CalendarFamilyReminderLoader::accessChanged,
          &CalendarFamilyReminderLoader::hasLoadedChanged, &CalendarFamilyReminderLoader::listMissingChanged})
        connect(m_loader.get(), signal, this, publish);
}

RemindersLiveView::RemindersLiveView(const BuiltInWidgetContext& context, RemindersStyle style,
                                     const QString& listFilter, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_style(style) {
    const std::optional<CalendarFamilyTimers> timers = CalendarFamilyTimers::of(context.services);
    if (!timers) return;
    m_reminders = new RemindersLiveReminders(listFilter, context.instanceId, visibility(), *timers->clock,
                                             *timers->scheduler, this);
    connect(m_reminders, &RemindersLiveReminders::changed, this, &BuiltInWidgetFace::repaintRequested);
}

void RemindersLiveView::paint(QPainter& painter, const QSizeF& size) {
    RemindersView view{size, m_context.isVertical, m_style};
    if (m_reminders) {
        view.now = m_reminders->now();
        if (const CalendarFamilyReminderLoader* loader = m_reminders->loader()) {
            view.items = loader->items();
            view.access = loader->access();
            view.hasLoaded = loader->hasLoaded();
            view.listMissing = loader->listMissing();
        }
    }
    view.paint(painter, QApplication::palette());
}

RemindersLivePanel::RemindersLivePanel(const BuiltInWidgetContext& context, RemindersStyle style,
                                       const QString& listFilter, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_visibility(std::make_unique<WidgetVisibilityView>()) {
    m_visibility->setOnScreen(false);
    RemindersPanel::Actions actions;
    actions.dismiss = std::move(dismiss);
    if (const std::optional<CalendarFamilyTimers> timers = CalendarFamilyTimers::of(context.services)) {
        m_reminders = new RemindersLiveReminders(listFilter, std::nullopt, *m_visibility, *timers->clock,
                                                 *timers->scheduler, this);
        connect(m_reminders, &RemindersLiveReminders::changed, this, &RemindersLivePanel::update);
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
    update();
}

RemindersLivePanel::~RemindersLivePanel() {
    // Its timers go before the visibility they follow.
    delete m_reminders;
}

void RemindersLivePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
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
    if (m_panel->state().items == state.items && m_panel->state().access == state.access &&
        m_panel->state().hasLoaded == state.hasLoaded && m_panel->state().listMissing == state.listMissing &&
        m_panel->state().now == state.now)
        return;
    m_panel->setState(std::move(state));
}

} // namespace quayline
