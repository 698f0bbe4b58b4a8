/*
 * Draws the widget face by taking a new snapshot from the model on every paint, so no copy of the
 * values is kept here; the model's changed() signal leads straight to a repaint request, and
 * without a model the default snapshot is drawn.
 */
#include "widgets/audio/BackgroundSoundsLiveView.h"

#include "widgets/audio/BackgroundSoundsView.h"
#include "widgets/audio/BackgroundSoundsWidget.h"

#include <QApplication>

namespace quayline {

BackgroundSoundsLiveView::BackgroundSoundsLiveView(BuiltInWidgetContext context, BackgroundSoundsModel* model,
                                                   QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(std::move(context))
    , m_model(model) {
    if (model) connect(model, &BackgroundSoundsModel::changed, this, &BuiltInWidgetFace::repaintRequested);
}

void BackgroundSoundsLiveView::paint(QPainter& painter, const QSizeF& size) {
    BackgroundSoundsView{size, m_context.isVertical,
                         BackgroundSoundsSnapshot::of(m_model, BackgroundSoundsWidget::preferredSound(m_context))}
        .paint(painter, QApplication::palette());
}

} // namespace quayline
