#pragma once

#include "widgets/audio/VoiceMemoModel.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QPointer>

namespace quayline {

class WidgetTickModifier;
class WidgetTimeline;

// The "voiceMemo" face over the shared model. When it first shows it reads the permission and (once for all
// faces) lists the memos. While the model records it redraws every second and, on a wide or tall slot, reads the
// level every 0.15 s; idle it schedules nothing.
class VoiceMemoLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    static constexpr double levelInterval = 0.15;

    VoiceMemoLiveView(BuiltInWidgetContext context, VoiceMemoModel* model, QObject* parent = nullptr);
    ~VoiceMemoLiveView() override;

    void paint(QPainter& painter, const QSizeF& size) override;
    bool hasTimeline() const { return m_timeline != nullptr; }
    bool hasLevelTick() const { return m_tick != nullptr; }

private:
    void appear(bool visible);
    void followRecording();

    BuiltInWidgetContext m_context;
    QPointer<VoiceMemoModel> m_model;
    WidgetTimeline* m_timeline = nullptr;
    WidgetTickModifier* m_tick = nullptr;
};

} // namespace quayline
