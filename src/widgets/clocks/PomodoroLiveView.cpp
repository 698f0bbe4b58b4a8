/*
 * Keeps a Pomodoro face in step with its store. The store's changes and the ticking's dates lead
 * to repaint requests, and paint() then builds a fresh PomodoroDockView from the current state and
 * date. Syncing is posted to the event loop, and m_synced remembers the end it was last requested
 * for.
 */
#include "widgets/clocks/PomodoroLiveView.h"

#include "platform/Platform.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/clocks/PomodoroDockView.h"
#include "widgets/framework/StopwatchTicking.h"

#include <QGuiApplication>
#include <QTimer>

namespace quayline {

PomodoroLiveView::PomodoroLiveView(const BuiltInWidgetContext& context, std::shared_ptr<PomodoroStore> store,
                                   QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_store(std::move(store))
    , m_config(context.options) {
    const auto [clock, scheduler] = focusTimers(context.services.clock, context.services.scheduler);
    if (clock && scheduler) {
        m_ticking = new StopwatchTicking(1, visibility(), *clock, *scheduler, this);
        connect(m_ticking, &StopwatchTicking::dateChanged, this, &BuiltInWidgetFace::repaintRequested);
    }
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, &PomodoroLiveView::stateChanged);
    connect(&visibility(), &WidgetVisibilityView::visibilityChanged, this, [this](bool visible) {
        if (visible) syncSoon();
    });
    // Starts the ticking if a phase already runs; m_synced is still empty, so this call posts no
    // sync, and the first comes from visibilityChanged.
    stateChanged();
}

PomodoroLiveView::~PomodoroLiveView() = default;

void PomodoroLiveView::stateChanged() {
    const PomodoroState& state = m_store->value();
    if (m_ticking) m_ticking->setRunning(state.isRunning());
    if (m_synced && m_synced->endsAt != state.endsAt && visibility().isVisible()) syncSoon();
    Q_EMIT repaintRequested();
}

// On the next pass of the event loop, as a task of the face: never inside the store's own change.
void PomodoroLiveView::syncSoon() {
    m_synced = PomodoroSyncKey{m_store->value().endsAt, m_config};
    QTimer::singleShot(0, this, [this] {
        // Read again because the store may have changed since the post; set before sync() so a new
        // end it writes counts as a change in stateChanged.
        m_synced = PomodoroSyncKey{m_store->value().endsAt, m_config};
        PomodoroWidget::sync(*m_store, m_config, m_context.instanceId);
    });
}

PomodoroDockView PomodoroLiveView::view() const {
    const QDateTime date = m_ticking ? m_ticking->date() : PomodoroWidget::now();
    return {m_store->value(), m_config, date, m_context.layout()};
}

// The size being painted overrides the one in the context's layout.
void PomodoroLiveView::paint(QPainter& painter, const QSizeF& size) {
    PomodoroDockView shown = view();
    shown.layout.size = size;
    shown.paint(painter, QGuiApplication::palette());
}

} // namespace quayline
