/*
 * Joins the stored timer state to the dock drawing. A store change switches the ticking on or off
 * and asks for a repaint, and each paint builds a fresh view from the store and the current date.
 * Becoming visible, or an end time that moved while visible, queues a sync.
 */
#include "widgets/clocks/CountdownTimerLiveView.h"

#include "platform/Platform.h"
#include "widgets/clocks/CountdownTimerDockView.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/framework/StopwatchTicking.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace quayline {

CountdownTimerLiveView::CountdownTimerLiveView(const BuiltInWidgetContext& context,
                                               std::shared_ptr<CountdownTimerStore> store, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_store(std::move(store))
    , m_defaultDuration(CountdownTimerWidget::defaultDuration(context.options)) {
    const auto [clock, scheduler] = focusTimers(context.services.clock, context.services.scheduler);
    if (clock && scheduler) {
        m_ticking = new StopwatchTicking(1, visibility(), *clock, *scheduler, this);
        connect(m_ticking, &StopwatchTicking::dateChanged, this, &BuiltInWidgetFace::repaintRequested);
    }
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, &CountdownTimerLiveView::stateChanged);
    connect(&visibility(), &WidgetVisibilityView::visibilityChanged, this, [this](bool visible) {
        if (visible) syncSoon();
    });
    // Run once by hand, so a timer already running in the store ticks without waiting for a
    // change.
    stateChanged();
}

CountdownTimerLiveView::~CountdownTimerLiveView() = default;

void CountdownTimerLiveView::stateChanged() {
    const CountdownTimerState& state = m_store->value();
    if (m_ticking) m_ticking->setRunning(state.phase() == CountdownTimerPhase::running);
    // The flag holds back syncs until the face has first become visible, which also covers the
    // constructor's own call.
    if (m_syncedOnce && state.endsAt != m_syncedEnd && visibility().isVisible()) syncSoon();
    Q_EMIT repaintRequested();
}

// On the next pass of the event loop, as a task of the face: never inside the store's own change.
void CountdownTimerLiveView::syncSoon() {
    m_syncedOnce = true;
    m_syncedEnd = m_store->value().endsAt;
    QTimer::singleShot(0, this, [this] {
        // Read again because the end may have moved since queuing. It is noted before the sync, so
        // an end that the sync itself changes still counts as new.
        m_syncedEnd = m_store->value().endsAt;
        CountdownTimerWidget::sync(*m_store, m_context.instanceId);
    });
}

CountdownTimerDockView CountdownTimerLiveView::view() const {
    const QDateTime date = m_ticking ? m_ticking->date() : CountdownTimerWidget::now();
    return {m_store->value(), m_defaultDuration, date, m_context.layout()};
}

void CountdownTimerLiveView::paint(QPainter& painter, const QSizeF& size) {
    CountdownTimerDockView shown = view();
    shown.layout.size = size;
    shown.paint(painter, QGuiApplication::palette());
}

} // namespace quayline
