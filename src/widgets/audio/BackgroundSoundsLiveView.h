#pragma once

#include "widgets/audio/BackgroundSoundsModel.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QPointer>

namespace quayline {

// The "backgroundSounds" face over the shared model, with the instance's preferred sound. The model has no
// timers and nothing to start, so a face that cannot be seen costs nothing but a repaint request on a change.
class BackgroundSoundsLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    BackgroundSoundsLiveView(BuiltInWidgetContext context, BackgroundSoundsModel* model, QObject* parent = nullptr);

    void paint(QPainter& painter, const QSizeF& size) override;

private:
    BuiltInWidgetContext m_context;
    QPointer<BackgroundSoundsModel> m_model;
};

} // namespace quayline
