/*
 * Hosts the microphone panel and ties its use of the shared model to being shown. Model changes
 * flow into the panel as snapshots, and the panel's actions flow back to the model.
 */
#include "widgets/audio/MicMuteLivePanel.h"

#include "widgets/audio/MicMutePanel.h"

#include <QVBoxLayout>

namespace quayline {

MicMuteLivePanel::MicMuteLivePanel(MicMuteModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model) {
    // The actions hold a guarded pointer, so using the panel after the model is gone does nothing.
    QPointer<MicMuteModel> guarded(&model);
    MicMuteActions actions{[guarded] {
                               if (guarded) guarded->toggle();
                           },
                           [guarded](double value) {
                               if (guarded) guarded->setVolume(value);
                           },
                           [guarded] {
                               if (guarded) guarded->requestAccess();
                           }};
    m_panel = new MicMutePanel(model.snapshot(), std::move(actions), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    connect(&model, &MicMuteModel::changed, this, [this] {
        if (!m_model) return;
        m_panel->setSnapshot(m_model->snapshot());
        if (m_shown) takeLeaseIfAllowed();
    });
}

MicMuteLivePanel::~MicMuteLivePanel() {
    // Returns the attachment and lease if the panel is destroyed while shown; after a hide event
    // this does nothing.
    setShown(false);
}

void MicMuteLivePanel::takeLeaseIfAllowed() {
    if (m_metering || !m_model || m_model->snapshot().permission != 3) return;
    // Set before the call, because acquireMeter() can emit changed() at once, and the handler
    // comes back here and would take a second lease.
    m_metering = true;
    m_model->acquireMeter();
}

void MicMuteLivePanel::setShown(bool shown) {
    if (shown == m_shown || !m_model) return;
    // Set before refreshPermission(), whose changed() signal may already take the lease; the call
    // below then finds m_metering set.
    m_shown = shown;
    if (shown) {
        m_model->attach();
        m_model->refreshPermission();
        takeLeaseIfAllowed();
    } else {
        if (m_metering) m_model->releaseMeter();
        m_metering = false;
        m_model->detach();
    }
}

void MicMuteLivePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setShown(true);
}

void MicMuteLivePanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    setShown(false);
}

} // namespace quayline
