/*
 * Wires a PomodoroPanelContent to one instance's store. A store change is pushed into the content
 * through setState, while the buttons go the other way: their callbacks run PomodoroWidget
 * operations on the store, and a resulting change comes back through the same signal. Syncs are
 * posted to the event loop, with m_syncedEnd guarding against repeats for the same end.
 */
#include "widgets/clocks/PomodoroPanel.h"

#include "platform/Platform.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/clocks/PomodoroPanelContent.h"

#include <QTimer>
#include <QVBoxLayout>

namespace quayline {

PomodoroPanel::PomodoroPanel(std::shared_ptr<PomodoroStore> store, PomodoroConfig config, QString instanceId,
                             const BuiltInWidgetServices& services, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_config(config)
    , m_instanceId(std::move(instanceId)) {
    const FocusTimers timers = focusTimers(services.clock, services.scheduler);
    // The actions look the store up by instance, as the face and the click do.
    const QString id = m_instanceId;
    PomodoroPanelActions actions;
    actions.toggle = [id, config] {
        PomodoroWidget::toggle(*PomodoroWidget::store(id), config, id, PomodoroWidget::now());
    };
    actions.skip = [id, config] { PomodoroWidget::skip(*PomodoroWidget::store(id), config, id, PomodoroWidget::now()); };
    actions.reset = [id] { PomodoroWidget::reset(*PomodoroWidget::store(id), id); };
    // No fixed date is given, so the content follows the ticking or the current time.
    m_content = new PomodoroPanelContent(m_store->value(), m_config, std::nullopt, std::move(actions), timers);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, [this] {
        m_content->setState(m_store->value());
        // A hidden panel skips this because showEvent syncs anyway.
        if (isVisible() && m_store->value().endsAt != m_syncedEnd) syncSoon();
    });
}

PomodoroPanel::~PomodoroPanel() = default;

// Started on show, never in the constructor: the stack builds panels only to ask whether there is one.
void PomodoroPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    syncSoon();
}

void PomodoroPanel::syncSoon() {
    // Recorded at posting time so that another change with the same end does not post a second
    // sync.
    m_syncedEnd = m_store->value().endsAt;
    QTimer::singleShot(0, this, [this] {
        m_syncedEnd = m_store->value().endsAt;
        PomodoroWidget::sync(*m_store, m_config, m_instanceId);
    });
}

} // namespace quayline
