#pragma once

#include "widgets/clocks/CountdownTimerWidget.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QDateTime>

#include <memory>
#include <optional>

namespace quayline {

class StopwatchTicking;
struct CountdownTimerDockView;

// The timer's dock face: the store's state drawn at a date that moves each second only while the timer runs.
// When shown, and whenever the end time changes, it syncs the timer (completing an overdue run, re-arming a
// running one that lost its end action after a relaunch).
class CountdownTimerLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    CountdownTimerLiveView(const BuiltInWidgetContext& context, std::shared_ptr<CountdownTimerStore> store,
                           QObject* parent = nullptr);
    ~CountdownTimerLiveView() override;

    CountdownTimerDockView view() const;
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    void stateChanged();
    void syncSoon();

    BuiltInWidgetContext m_context;
    std::shared_ptr<CountdownTimerStore> m_store;
    double m_defaultDuration = 0;
    StopwatchTicking* m_ticking = nullptr;
    std::optional<QDateTime> m_syncedEnd;
    bool m_syncedOnce = false;
};

} // namespace quayline
