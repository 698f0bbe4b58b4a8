#pragma once

#include "widgets/clocks/PomodoroState.h"
#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/WidgetStateStore.h"

#include <QDateTime>

#include <memory>

namespace quayline {

using PomodoroStore = WidgetStateStore<PomodoroState>;

// The "pomodoro" widget: focus sessions and breaks in turn, a long break after the configured number of sessions.
// A click starts or pauses the phase. A phase's end is a wall-clock instant handled twice over: by an in-process
// action that moves on to the next phase and plays "Glass", and by silent notifications planned ahead. The faces
// catch up with ends that passed while nothing ran. Main thread.
class PomodoroWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("pomodoro"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("brain.head.profile"); }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;
    void pruneInstances(const QSet<QString>& keeping) const override;

    static std::shared_ptr<PomodoroStore> store(const QString& instanceId);
    static QString deadlineKey(const QString& instanceId) { return QStringLiteral("pomodoro.") + instanceId; }
    static QString notificationPrefix(const QString& instanceId) {
        return QStringLiteral("quayline.focus.pomodoro.") + instanceId;
    }
    // The installed platform's wall clock, else the system's.
    static QDateTime now();

    // Most phase ends one catch-up replays one by one: the ends of the last day and two cycles, with phases of a
    // minute and the longest cycle, stay below it; a deadline armed at a past end would run the rest at once.
    static constexpr int catchUpLimit = 10'000;
    // Phase ends announced ahead with automatic start on.
    static constexpr int plannedWithAutoStart = 8;

    static void toggle(PomodoroStore& store, const PomodoroConfig& config, const QString& instanceId,
                       const QDateTime& now);
    static void skip(PomodoroStore& store, const PomodoroConfig& config, const QString& instanceId,
                     const QDateTime& now);
    static void reset(PomodoroStore& store, const QString& instanceId);
    static void sync(PomodoroStore& store, const PomodoroConfig& config, const QString& instanceId);
    static void completeEndedPhases(PomodoroStore& store, const PomodoroConfig& config);
    static void schedulePhaseEnds(PomodoroStore& store, const PomodoroConfig& config, const QString& instanceId);

    // The end of the current phase at `end`: counts a focus session (on the local day of `end`) and moves on.
    static void applyPhaseEnd(PomodoroState& state, const PomodoroConfig& config, const QDateTime& end);
    static QString tooltipText(const PomodoroState& state, const PomodoroConfig& config, const QDateTime& now);
    // The session shown as "n of sessions": the one in progress during focus, the last completed during a break.
    static int sessionNumber(const PomodoroState& state, const PomodoroConfig& config);
};

} // namespace quayline
