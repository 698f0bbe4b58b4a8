#pragma once

#include "widgets/clocks/CountdownTimerState.h"
#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/WidgetStateStore.h"

#include <QDateTime>

#include <memory>

namespace quayline {

using CountdownTimerStore = WidgetStateStore<CountdownTimerState>;

// The "timer" widget: a kitchen timer per placed instance. A click starts it with the instance's default length,
// pauses and resumes it, and clears it once finished; at the end it plays "Glass" and a silent "Timer Finished"
// notification is due at the same moment. Its end is a wall-clock instant, so a run survives a relaunch: the face
// and the panel complete or re-arm it when shown. Main thread.
class CountdownTimerWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("timer"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("timer"); }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;
    void pruneInstances(const QSet<QString>& keeping) const override;

    static std::shared_ptr<CountdownTimerStore> store(const QString& instanceId);
    // Seconds: the option "minutes" rounded (halves away from zero), below 1 as 0, times 60; a value that is not a
    // finite number in the integer range gives 0 (the length is then picked in the panel).
    static double defaultDuration(const WidgetOptionValues& options);
    static QString completionKey(const QString& instanceId) { return QStringLiteral("timer.") + instanceId; }
    static QString notificationPrefix(const QString& instanceId) {
        return QStringLiteral("quayline.focus.timer.") + instanceId;
    }
    // The installed platform's wall clock, else the system's.
    static QDateTime now();

    static void toggle(CountdownTimerStore& store, const QString& instanceId, double defaultDuration);
    static void pause(CountdownTimerStore& store, const QString& instanceId, const QDateTime& now);
    static void addMinute(CountdownTimerStore& store, const QString& instanceId, double defaultDuration);
    static void reset(CountdownTimerStore& store, const QString& instanceId);
    static void finish(CountdownTimerStore& store);
    static void scheduleCompletion(CountdownTimerStore& store, const QString& instanceId);
    static void sync(CountdownTimerStore& store, const QString& instanceId);
    // A fresh run of `minutes` whatever the state was; nothing for 0 or fewer.
    static void startMinutes(CountdownTimerStore& store, const QString& instanceId, int minutes);

    static QString tooltipText(const CountdownTimerState& state, double defaultDuration, const QDateTime& now);
    // "%lld min" of the duration rounded to whole minutes, halves up.
    static QString lengthText(std::optional<double> duration);
};

} // namespace quayline
