#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/StopwatchState.h"
#include "widgets/framework/WidgetStateStore.h"

#include <QDateTime>

#include <memory>

namespace quayline {

using StopwatchStore = WidgetStateStore<StopwatchState>;

// The "stopwatch" widget: a click on the tile starts and pauses it, its panel shows the time to the hundredth with
// Reset, Lap and Start/Pause and the laps. A run is a wall-clock start, so it goes on counting while the program is
// closed. Main thread.
class StopwatchWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("stopwatch"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("stopwatch"); }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    static std::shared_ptr<StopwatchStore> store(const QString& instanceId);
    static QString tooltipText(const StopwatchState& state, const QDateTime& now);
    // "Ready", "Running" or "Paused".
    static QString statusText(const StopwatchState& state);
};

// The time with hundredths: the whole-second time, then ".%02d" of the truncated hundredths (negative as 0).
QString stopwatchHundredthsText(double seconds);

} // namespace quayline
