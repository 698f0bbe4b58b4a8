/*
 * Connects the panel's content to one instance's store in both directions: button actions run
 * timer operations on the store, and its change signal hands the new state back to the content.
 * Showing the panel, or an end time that moves while it is visible, queues a sync.
 */
#include "widgets/clocks/CountdownTimerPanel.h"

#include "platform/Platform.h"
#include "widgets/clocks/CountdownTimerPanelContent.h"
#include "widgets/clocks/FocusNotifications.h"

#include <QTimer>
#include <QVBoxLayout>

namespace quayline {

CountdownTimerPanel::CountdownTimerPanel(std::shared_ptr<CountdownTimerStore> store, QString instanceId,
                                         double defaultDuration, const BuiltInWidgetServices& services, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_instanceId(std::move(instanceId)) {
    const FocusTimers timers = focusTimers(services.clock, services.scheduler);
    // The actions look the store up by instance, as the face and the click do.
    const QString id = m_instanceId;
    CountdownTimerPanelActions actions;
    // The closures hold copies of the id and the default length, not the panel, so they do not
    // depend on its lifetime.
    actions.toggle = [id, defaultDuration] {
        CountdownTimerWidget::toggle(*CountdownTimerWidget::store(id), id, defaultDuration);
    };
    actions.reset = [id] { CountdownTimerWidget::reset(*CountdownTimerWidget::store(id), id); };
    actions.addMinute = [id, defaultDuration] {
        CountdownTimerWidget::addMinute(*CountdownTimerWidget::store(id), id, defaultDuration);
    };
    actions.startMinutes = [id](int minutes) {
        CountdownTimerWidget::startMinutes(*CountdownTimerWidget::store(id), id, minutes);
    };
    m_content =
        new CountdownTimerPanelContent(m_store->value(), defaultDuration, std::nullopt, std::move(actions), timers);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, [this] {
        m_content->setState(m_store->value());
        // A hidden panel skips this; showEvent() syncs when it next appears.
        if (isVisible() && m_store->value().endsAt != m_syncedEnd) syncSoon();
    });
}

CountdownTimerPanel::~CountdownTimerPanel() = default;

void CountdownTimerPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    syncSoon();
}

void CountdownTimerPanel::syncSoon() {
    m_syncedEnd = m_store->value().endsAt;
    // The zero timer lets the current store change finish first, and having the panel as its
    // context drops the task if the panel is destroyed before it runs.
    QTimer::singleShot(0, this, [this] {
        m_syncedEnd = m_store->value().endsAt;
        CountdownTimerWidget::sync(*m_store, m_instanceId);
    });
}

} // namespace quayline
