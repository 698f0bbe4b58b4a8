/*
 * Ties a mixer panel to the shared model: model changes become new snapshots, the panel's actions
 * go back to the model, and showing or hiding attaches or detaches it.
 */
#include "widgets/media/AppVolumeLivePanel.h"

#include "widgets/media/AppVolumeLiveView.h"
#include "widgets/media/AppVolumePanel.h"

#include <QVBoxLayout>

namespace quayline {

AppVolumeLivePanel::AppVolumeLivePanel(BuiltInWidgetContext context, AppVolumeModel& model, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_model(&model)
    , m_onlyPlaying(AppVolumeLiveView::option(m_context, QStringLiteral("showOnlyPlaying"))) {
    // The options are read from m_context because the parameter has been moved from by now.
    m_panel = new AppVolumePanel(model.snapshot(m_onlyPlaying), model.actions(), systemKey, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    connect(&model, &AppVolumeModel::changed, this, [this] {
        if (m_model) m_panel->setSnapshot(m_model->snapshot(m_onlyPlaying));
    });
}

AppVolumeLivePanel::~AppVolumeLivePanel() {
    // QWidget's own destructor no longer reaches this class's hideEvent, so the attachment is
    // given back here.
    setAttached(false);
}

void AppVolumeLivePanel::setAttached(bool attached) {
    // Repeated show or hide events stop here, which keeps attach and detach paired.
    if (attached == m_attached || !m_model) return;
    m_attached = attached;
    if (attached) {
        m_model->setAllowsBoost(AppVolumeLiveView::option(m_context, QStringLiteral("allowBoost")));
        m_model->attach();
    } else {
        m_model->detach();
    }
}

void AppVolumeLivePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setAttached(true);
}

void AppVolumeLivePanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    setAttached(false);
}

} // namespace quayline
