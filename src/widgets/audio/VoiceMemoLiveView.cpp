/*
 * Draws the memo face from a fresh snapshot of the shared model and runs its timers only while a
 * recording lasts. Each change signal first starts or stops those timers, then asks for a repaint.
 * The model pointer may be null from the start or become null later; the face then paints a
 * default snapshot.
 */
#include "widgets/audio/VoiceMemoLiveView.h"

#include "widgets/audio/VoiceMemoView.h"
#include "widgets/framework/WidgetTickModifier.h"
#include "widgets/framework/WidgetTimeline.h"

#include <QApplication>

namespace quayline {

VoiceMemoLiveView::VoiceMemoLiveView(BuiltInWidgetContext context, VoiceMemoModel* model, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(std::move(context))
    , m_model(model) {
    if (!model) return;
    connect(model, &VoiceMemoModel::changed, this, [this] {
        followRecording();
        Q_EMIT repaintRequested();
    });
    connect(&visibility(), &WidgetVisibilityView::visibilityChanged, this, &VoiceMemoLiveView::appear);
    followRecording();
}

VoiceMemoLiveView::~VoiceMemoLiveView() = default;

void VoiceMemoLiveView::appear(bool visible) {
    if (!visible || !m_model) return;
    m_model->refreshPermission();
    if (!m_model->hasLoaded()) {
        // Marked before the listing starts, so that another face appearing meanwhile does not list
        // the folder again.
        m_model->setHasLoaded(true);
        m_model->reload();
    }
}

void VoiceMemoLiveView::followRecording() {
    const bool recording = m_model && m_model->isRecording();
    const platform::Clock* clock = m_context.services.clock;
    platform::Scheduler* scheduler = m_context.services.scheduler;
    // m_timeline also marks that the timers run, so repeated change signals during one recording
    // add no second pair.
    if (recording && !m_timeline && clock && scheduler) {
        m_timeline = widgetTimeline(*this, *clock, *scheduler, 1);
        // Compact faces show no level and do not meter.
        if (VoiceMemoView::isElongated(m_context.size, m_context.isVertical)) {
            QPointer<VoiceMemoModel> model(m_model);
            m_tick = widgetTick(*this, *clock, *scheduler, levelInterval, [model] {
                if (model) model->updateLevel();
            });
        }
    } else if (!recording && m_timeline) {
        delete m_timeline;
        // Null on a compact face, where deleting it does nothing.
        delete m_tick;
        m_timeline = nullptr;
        m_tick = nullptr;
    }
}

void VoiceMemoLiveView::paint(QPainter& painter, const QSizeF& size) {
    VoiceMemoView{size, m_context.isVertical, m_model ? m_model->snapshot() : VoiceMemoSnapshot()}.paint(
        painter, QApplication::palette());
}

} // namespace quayline
