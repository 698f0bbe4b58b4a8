#pragma once

#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/media/AppVolumeModel.h"

#include <QPointer>
#include <QWidget>

namespace quayline {

class AppVolumePanel;

// The "appVolume" widget's panel: the mixer over the shared model, with only the apps playing now (or away
// from 100 %) when the instance's "showOnlyPlaying" option is on. While shown it holds one attachment of the
// model, with the instance's "allowBoost" option given to the model first.
class AppVolumeLivePanel : public QWidget {
    Q_OBJECT
public:
    static inline const QString systemKey = QStringLiteral("__system__");

    AppVolumeLivePanel(BuiltInWidgetContext context, AppVolumeModel& model, QWidget* parent = nullptr);
    ~AppVolumeLivePanel() override;

    AppVolumePanel& panel() const { return *m_panel; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setAttached(bool attached);

    BuiltInWidgetContext m_context;
    QPointer<AppVolumeModel> m_model;
    bool m_onlyPlaying = false;
    bool m_attached = false;
    AppVolumePanel* m_panel = nullptr;
};

} // namespace quayline
