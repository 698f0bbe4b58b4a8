/*
 * Draws the shared model as a tile and holds an attachment to it while visible. Model changes
 * request a repaint, visibility changes go to setAttached, and a timer refreshes the model while
 * engines exist.
 */
#include "widgets/media/AppVolumeLiveView.h"

#include "widgets/framework/WidgetTickModifier.h"
#include "widgets/media/AppVolumeModel.h"
#include "widgets/media/AppVolumeView.h"

#include <QApplication>
#include <QPointer>

namespace quayline {

bool AppVolumeLiveView::option(const BuiltInWidgetContext& context, const QString& key) {
    const std::optional<WidgetOptionValue> value = context.options.value(key);
    return value && value->boolValue().value_or(false);
}

AppVolumeLiveView::AppVolumeLiveView(BuiltInWidgetContext context, AppVolumeModel* model, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(std::move(context))
    , m_model(model) {
    // Without a model nothing is connected, and paint falls back to an empty snapshot.
    if (!model) return;
    connect(model, &AppVolumeModel::changed, this, &BuiltInWidgetFace::repaintRequested);
    connect(&visibility(), &WidgetVisibilityView::visibilityChanged, this, &AppVolumeLiveView::setAttached);
    if (m_context.services.clock && m_context.services.scheduler) {
        // A weak pointer, since the tick may still fire after the model has gone.
        QPointer<AppVolumeModel> model(m_model);
        // What keeps engines in step with their apps while only the tile is shown.
        widgetTick(*this, *m_context.services.clock, *m_context.services.scheduler, refreshInterval, [model] {
            if (!model || !model->hasEngines()) return;
            model->refreshOutputDevice();
            model->refreshEntries();
        });
    }
}

AppVolumeLiveView::~AppVolumeLiveView() {
    // A tile destroyed while visible would otherwise leave the model's attachment count too high.
    setAttached(false);
}

void AppVolumeLiveView::setAttached(bool attached) {
    if (attached == m_attached || !m_model) return;
    m_attached = attached;
    if (attached) {
        // Set before attaching, because the first attach refreshes the entries and applies
        // engines, whose gain is limited by the maximum volume.
        m_model->setAllowsBoost(option(m_context, QStringLiteral("allowBoost")));
        m_model->attach();
    } else {
        m_model->detach();
    }
}

void AppVolumeLiveView::paint(QPainter& painter, const QSizeF& size) {
    AppVolumeView{size, m_context.isVertical, m_model ? m_model->snapshot(false) : AppVolumeSnapshot()}.paint(
        painter, QApplication::palette());
}

} // namespace quayline
