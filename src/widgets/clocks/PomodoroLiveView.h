#pragma once

#include "widgets/clocks/PomodoroWidget.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <memory>
#include <optional>

namespace quayline {

class StopwatchTicking;
struct PomodoroDockView;

// The Pomodoro tile: the store's state drawn at a date that moves each second only while a phase runs. When shown,
// and whenever the end or the configuration changes, it syncs the instance (completing phases that ended
// meanwhile, re-arming the running one after a relaunch).
class PomodoroLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    PomodoroLiveView(const BuiltInWidgetContext& context, std::shared_ptr<PomodoroStore> store,
                     QObject* parent = nullptr);
    ~PomodoroLiveView() override;

    PomodoroDockView view() const;
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    void stateChanged();
    void syncSoon();

    BuiltInWidgetContext m_context;
    std::shared_ptr<PomodoroStore> m_store;
    PomodoroConfig m_config;
    StopwatchTicking* m_ticking = nullptr;
    std::optional<PomodoroSyncKey> m_synced;
};

} // namespace quayline
