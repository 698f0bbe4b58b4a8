/*
 * Supplies calendar panels and painted faces with live events and the date to show them for.
 * Becoming visible creates the loader, a tick then loads the window at its interval, and changes
 * of events, access, loaded state or date all leave as one changed signal. The panel answers it by
 * rebuilding its content widget, the face by requesting a repaint and reading the state while
 * painting. Clock and scheduler come from the widget's services or, failing that, from the
 * platform.
 */
#include "widgets/calendar/CalendarFamilyLiveEvents.h"

#include "kit/DockAccentColor.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/framework/WidgetTickModifier.h"
#include "widgets/framework/WidgetTimeline.h"
#include "widgets/framework/WidgetVisibilityView.h"

#include <QApplication>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quayline {

CalendarFamilyLiveEvents::CalendarFamilyLiveEvents(Window window, WidgetVisibilityView& visibility,
                                                   const platform::Clock& clock, platform::Scheduler& scheduler,
                                                   QObject* parent)
    : QObject(parent)
    , m_window(std::move(window))
    , m_clock(clock)
    , m_shared(CalendarFamilyShared::shared()) {
    m_timeline = new WidgetTimeline(m_window.interval, visibility, clock, scheduler, this);
    connect(m_timeline, &WidgetTimeline::dateChanged, this, &CalendarFamilyLiveEvents::changed);
    // The loader exists before the first tick runs.
    connect(&visibility, &WidgetVisibilityView::visibilityChanged, this, &CalendarFamilyLiveEvents::setVisible);
    // A visibility reported before the connection above would otherwise be missed, so the last
    // known value is applied by hand.
    if (visibility.lastReported()) setVisible(*visibility.lastReported());
    m_tick = new WidgetTickModifier(
        m_window.refreshInterval,
        [this](std::function<void()> done) {
            // Without a loader the tick has nothing to load but still reports done. With one, done
            // runs as soon as the load has been started, not when its events arrive.
            if (m_loader) m_loader->load(m_window.days, m_window.pastDays);
            done();
        },
        visibility, clock, scheduler, this);
}

CalendarFamilyLiveEvents::~CalendarFamilyLiveEvents() = default;

// Hiding does not drop the loader, so its events are still there when the widget is shown again.
void CalendarFamilyLiveEvents::setVisible(bool visible) {
    if (visible && !m_loader) makeLoader();
}

void CalendarFamilyLiveEvents::makeLoader() {
    if (!m_shared) return;
    CalendarFamilyStore& store = m_shared->store();
    m_loader = std::make_unique<CalendarFamilyEventLoader>(
        store, [clock = &m_clock] { return clock->wallNow(); }, dockAccentColor(QApplication::palette()));
    // The loader must not outlive its store, which goes with the shared state or the application's calendars.
    const auto drop = [this] {
        // The loader goes before the signal, so listeners that call state get the empty default
        // rather than a loader whose store is going away.
        m_loader.reset();
        Q_EMIT changed();
    };
    connect(m_shared, &QObject::destroyed, this, drop);
    connect(&store, &QObject::destroyed, this, drop);
    const auto changedState = [this] { Q_EMIT changed(); };
    connect(m_loader.get(), &CalendarFamilyEventLoader::eventsChanged, this, [this, changedState] {
        // The cache is filled before changed is sent, so a listener that reads it finds the same
        // events as in state.
        storeInCache();
        changedState();
    });
    connect(m_loader.get(), &CalendarFamilyEventLoader::accessChanged, this, changedState);
    connect(m_loader.get(), &CalendarFamilyEventLoader::hasLoadedChanged, this, changedState);
    storeInCache();
}

void CalendarFamilyLiveEvents::storeInCache() {
    if (m_window.cacheKey && m_loader) CalendarFamilyShared::cacheEvents(*m_window.cacheKey, m_loader->events());
}

CalendarFamilyEventState CalendarFamilyLiveEvents::state() const {
    if (!m_loader) return {};
    return {m_loader->events(), m_loader->access(), m_loader->hasLoaded()};
}

QDateTime CalendarFamilyLiveEvents::date() const {
    return m_timeline->date();
}

CalendarFamilyLivePanel::CalendarFamilyLivePanel(CalendarFamilyLiveEvents::Window window, const platform::Clock& clock,
                                                 platform::Scheduler& scheduler, Content content, QWidget* parent)
    : QWidget(parent)
    , m_visibility(std::make_unique<WidgetVisibilityView>())
    , m_build(std::move(content)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Starts off screen, so the loader waits for showEvent. The visibility has to exist before the
    // live events that take a reference to it.
    m_visibility->setOnScreen(false);
    m_events = new CalendarFamilyLiveEvents(std::move(window), *m_visibility, clock, scheduler, this);
    connect(m_events, &CalendarFamilyLiveEvents::changed, this, &CalendarFamilyLivePanel::rebuild);
    // Builds once from the empty state, so the panel has content to measure before it is first
    // shown.
    rebuild();
}

CalendarFamilyLivePanel::~CalendarFamilyLivePanel() {
    // Its timers go before the visibility they follow.
    delete m_events;
}

void CalendarFamilyLivePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The native window may not exist yet in the constructor, so its handle is fetched on each
    // show. This also picks up a new window if the panel has been moved to another one.
    m_visibility->attach(window()->windowHandle());
    m_visibility->setOnScreen(true);
}

void CalendarFamilyLivePanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_visibility->setOnScreen(false);
}

void CalendarFamilyLivePanel::rebuild() {
    std::pair<CalendarFamilyEventState, QDateTime> inputs{m_events->state(), m_events->date()};
    // Several signals can follow one fetch. Those that leave both state and date as last shown
    // stop here, which keeps the content widget and whatever state it holds.
    if (m_shown == inputs) return;
    m_shown = inputs;
    QWidget* next = m_build ? m_build(inputs.first, inputs.second) : nullptr;
    if (m_content) {
        layout()->removeWidget(m_content);
        // Deletion waits for the event loop, as the rebuild may have been set off from within the
        // old content. Hiding it at once keeps it from showing beside its successor.
        m_content->deleteLater();
        m_content->hide();
    }
    m_content = next;
    if (m_content) {
        // Adding it to the layout makes the panel its parent, so the build function may return a
        // widget without one.
        layout()->addWidget(m_content);
        // A widget put into a shown one stays hidden until shown itself, and would be measured as nothing.
        if (isVisible()) m_content->show();
    }
    updateGeometry();
}

std::optional<CalendarFamilyTimers> CalendarFamilyTimers::of(const BuiltInWidgetServices& services) {
    // Both are taken as a pair: services that offer only one of them are passed over, so a clock
    // is never combined with a scheduler from elsewhere.
    if (services.clock && services.scheduler) return CalendarFamilyTimers{services.clock, services.scheduler};
    if (platform::Platform* platform = CalendarFamilyShared::platform())
        return CalendarFamilyTimers{&platform->clock(), &platform->scheduler()};
    return std::nullopt;
}

CalendarFamilyLiveFace::CalendarFamilyLiveFace(const BuiltInWidgetContext& context,
                                               CalendarFamilyLiveEvents::Window window, Paint paint, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_paint(std::move(paint)) {
    const std::optional<CalendarFamilyTimers> timers = CalendarFamilyTimers::of(context.services);
    // Without timers m_events stays null, and paint falls back to the empty state and the system's
    // current time.
    if (!timers) return;
    m_events = new CalendarFamilyLiveEvents(std::move(window), visibility(), *timers->clock, *timers->scheduler, this);
    connect(m_events, &CalendarFamilyLiveEvents::changed, this, &BuiltInWidgetFace::repaintRequested);
}

void CalendarFamilyLiveFace::paint(QPainter& painter, const QSizeF& size) {
    if (!m_paint) return;
    m_paint(painter, size, m_events ? m_events->state() : CalendarFamilyEventState(),
            m_events ? m_events->date() : QDateTime::currentDateTime());
}

// Returns null when no clock and scheduler can be found, so callers must check. Otherwise the
// panel has no parent, and the caller takes charge of it.
QWidget* calendarFamilyLivePanel(const BuiltInWidgetContext& context, CalendarFamilyLiveEvents::Window window,
                                 CalendarFamilyLivePanel::Content content) {
    const std::optional<CalendarFamilyTimers> timers = CalendarFamilyTimers::of(context.services);
    if (!timers) return nullptr;
    return new CalendarFamilyLivePanel(std::move(window), *timers->clock, *timers->scheduler, std::move(content));
}

} // namespace quayline
