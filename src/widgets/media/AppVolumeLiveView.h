#pragma once

#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include "widgets/media/AppVolumeModel.h"

#include <QPointer>

namespace quayline {

// The "appVolume" tile's face: draws the shared model's snapshot (every app, not only playing ones) and
// repaints when it changes. While it can be seen it holds one attachment of the model, with the instance's
// "allowBoost" option given to the model first, and every 3 s, while the model has engines, it refreshes the
// model's device and apps.
class AppVolumeLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    static constexpr double refreshInterval = 3;

    // Without a model it draws an empty mixer.
    AppVolumeLiveView(BuiltInWidgetContext context, AppVolumeModel* model, QObject* parent = nullptr);
    ~AppVolumeLiveView() override;

    void paint(QPainter& painter, const QSizeF& size) override;
    bool isAttached() const { return m_attached; }

    // The instance's Boolean option; missing or of another kind counts as off.
    static bool option(const BuiltInWidgetContext& context, const QString& key);

private:
    void setAttached(bool attached);

    BuiltInWidgetContext m_context;
    QPointer<AppVolumeModel> m_model; // the container may drop it first
    bool m_attached = false;
};

} // namespace quayline
