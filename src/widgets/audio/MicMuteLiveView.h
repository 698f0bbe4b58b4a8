#pragma once

#include "widgets/audio/MicMuteModel.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QPointer>

namespace quayline {

// The "micMute" face over the shared model: attached while it can be seen, and holding one metering lease while
// it can be seen, its slot is elongated and the instance's "showLevel" option is on.
class MicMuteLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    MicMuteLiveView(BuiltInWidgetContext context, MicMuteModel* model, QObject* parent = nullptr);
    ~MicMuteLiveView() override;

    void paint(QPainter& painter, const QSizeF& size) override;
    bool isAttached() const { return m_attached; }
    bool isMetering() const { return m_metering; }
    bool wantsLevel() const;

private:
    void setVisible(bool visible);
    void alignLease();

    BuiltInWidgetContext m_context;
    QPointer<MicMuteModel> m_model;
    bool m_visible = false;
    bool m_attached = false;
    bool m_metering = false;
};

} // namespace quayline
