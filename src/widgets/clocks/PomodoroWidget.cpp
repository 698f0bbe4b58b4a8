#include "widgets/clocks/PomodoroWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/clocks/FocusTexts.h"
#include "widgets/clocks/PomodoroLiveView.h"
#include "widgets/clocks/PomodoroPanel.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace quayline {

namespace {

QString pomodoroText(const char* text) {
    return QCoreApplication::translate("Pomodoro", text);
}

// Seconds that still give a date: a damaged length past a few thousand years would overflow it.
bool isUsableLength(double seconds) {
    return std::isfinite(seconds) && std::abs(seconds) < 1e11;
}

QDateTime plusSeconds(const QDateTime& date, double seconds) {
    return date.addMSecs(qint64(std::llround(isUsableLength(seconds) ? seconds * 1000 : 0)));
}

// The phase after `state`'s at its end or skip; `completed` is the cycle's count to decide by.
PomodoroPhase nextPhase(PomodoroPhase phase, int completed, const PomodoroConfig& config) {
    if (phase != PomodoroPhase::focus) return PomodoroPhase::focus;
    return completed < config.sessions ? PomodoroPhase::shortBreak : PomodoroPhase::longBreak;
}

qint64 lengthMSecs(double seconds) {
    return isUsableLength(seconds) ? qint64(std::llround(seconds * 1000)) : 0;
}

// A whole cycle: every session with the short breaks between them, then the long break.
qint64 cycleMSecs(const PomodoroConfig& config) {
    return qint64(config.sessions) * (lengthMSecs(config.focus) + lengthMSecs(config.shortBreak)) -
           lengthMSecs(config.shortBreak) + lengthMSecs(config.longBreak);
}

// Passes over whole stretches of the cycle whose ends all lie before `keepFrom`, a focus phase's end at a time:
// whole cycles from the cycle's start, then pairs of focus session and short break up to the cycle's last
// session. What they counted on their days no longer shows; only the place in the cycle stays. Returns whether
// anything was passed over.
bool skipStretchesBefore(PomodoroState& state, const PomodoroConfig& config, const QDateTime& keepFrom) {
    if (state.phase != PomodoroPhase::focus || !state.endsAt) return false;
    const auto skip = [&](qint64 stretch, qint64 most) -> qint64 {
        const qint64 gap = state.endsAt->msecsTo(keepFrom);
        if (stretch <= 0 || most <= 0 || gap < stretch) return 0;
        const qint64 count = std::min(gap / stretch, most);
        state.endsAt = state.endsAt->addMSecs(count * stretch);
        return count;
    };
    bool skipped = false;
    if (state.completedInCycle == 0) skipped = skip(cycleMSecs(config), std::numeric_limits<qint64>::max()) > 0;
    const qint64 pair = lengthMSecs(config.focus) + lengthMSecs(config.shortBreak);
    const qint64 pairs = skip(pair, qint64(config.sessions) - 1 - state.completedInCycle);
    state.completedInCycle += int(pairs);
    return skipped || pairs > 0;
}

void stopPlanning(const QString& instanceId) {
    cancelFocusAction(PomodoroWidget::deadlineKey(instanceId));
    replaceFocusNotifications(PomodoroWidget::notificationPrefix(instanceId), {});
}

WidgetOptionDescriptor minutesOption(const char* key, QString title, double lowest, double highest, double step,
                                     double default_) {
    WidgetOptionDescriptor::Number number;
    number.lowerBound = lowest;
    number.upperBound = highest;
    number.step = step;
    number.default_ = default_;
    //: Minutes unit suffix
    number.unit = pomodoroText("min");
    return {QString::fromLatin1(key), std::move(title), number, std::nullopt, {}};
}

} // namespace

QString PomodoroWidget::name() const {
    //: Widget name
    return pomodoroText("Pomodoro");
}

QStringList PomodoroWidget::keywords() const {
    //: Widget search keyword
    return {pomodoroText("focus"), pomodoroText("tomato"), pomodoroText("break"), pomodoroText("productivity")};
}

std::vector<WidgetOptionDescriptor> PomodoroWidget::optionDescriptors() const {
    WidgetOptionDescriptor::Number sessions;
    sessions.lowerBound = 2;
    sessions.upperBound = 8;
    sessions.step = 1;
    sessions.default_ = 4;
    //: Pomodoro widget option: the focus session length
    return {minutesOption("focusMinutes", pomodoroText("Focus"), 5, 90, 5, 25),
            //: Pomodoro widget option
            minutesOption("shortBreakMinutes", pomodoroText("Short Break"), 1, 30, 1, 5),
            //: Pomodoro widget option
            minutesOption("longBreakMinutes", pomodoroText("Long Break"), 5, 60, 5, 15),
            //: Pomodoro widget option
            {QStringLiteral("sessions"), pomodoroText("Sessions Before Long Break"), sessions, std::nullopt, {}},
            //: Pomodoro widget option
            {QStringLiteral("autoStart"), pomodoroText("Start Next Phase Automatically"),
             WidgetOptionDescriptor::Toggle{false}, std::nullopt, {}}};
}

std::shared_ptr<PomodoroStore> PomodoroWidget::store(const QString& instanceId) {
    return PomodoroStore::store(instanceId, QStringLiteral("pomodoro"), {});
}

QDateTime PomodoroWidget::now() {
    if (platform::Platform* platform = FocusNotifications::platform()) return platform->clock().wallNow();
    return QDateTime::currentDateTime();
}

void PomodoroWidget::applyPhaseEnd(PomodoroState& state, const PomodoroConfig& config, const QDateTime& end) {
    switch (state.phase) {
    case PomodoroPhase::focus: {
        const QString day = dayKeyString(end);
        state.completedToday = state.countDay == day ? state.completedToday + 1 : 1;
        state.countDay = day;
        state.completedInCycle += 1;
        break;
    }
    case PomodoroPhase::shortBreak:
        break;
    case PomodoroPhase::longBreak:
        state.completedInCycle = 0;
        break;
    }
    state.phase = nextPhase(state.phase, state.completedInCycle, config);
}

void PomodoroWidget::toggle(PomodoroStore& store, const PomodoroConfig& config, const QString& instanceId,
                            const QDateTime& at) {
    PomodoroState state = store.value();
    if (state.endsAt) {
        const double left = at.msecsTo(*state.endsAt) / 1000.0;
        // A phase paused in its last second keeps one.
        state.pausedRemaining = std::isnan(left) ? 1.0 : std::max(left, 1.0);
        state.endsAt.reset();
        store.setValue(std::move(state));
        stopPlanning(instanceId);
        return;
    }
    const double banked = state.pausedRemaining.value_or(config.duration(state.phase));
    state.endsAt = plusSeconds(at, isUsableLength(banked) ? banked : config.duration(state.phase));
    state.pausedRemaining.reset();
    store.setValue(std::move(state));
    schedulePhaseEnds(store, config, instanceId);
}

void PomodoroWidget::skip(PomodoroStore& store, const PomodoroConfig& config, const QString& instanceId,
                          const QDateTime& at) {
    PomodoroState state = store.value();
    const bool ran = state.isRunning();
    // A skipped focus session is not counted.
    const PomodoroPhase next = nextPhase(state.phase, state.completedInCycle, config);
    if (state.phase == PomodoroPhase::longBreak) state.completedInCycle = 0;
    state.phase = next;
    state.pausedRemaining.reset();
    if (ran)
        state.endsAt = plusSeconds(at, config.duration(next));
    else
        state.endsAt.reset();
    store.setValue(std::move(state));
    if (ran)
        schedulePhaseEnds(store, config, instanceId);
    else
        stopPlanning(instanceId);
}

void PomodoroWidget::reset(PomodoroStore& store, const QString& instanceId) {
    PomodoroState state;
    state.countDay = store.value().countDay;
    state.completedToday = store.value().completedToday;
    store.setValue(std::move(state));
    stopPlanning(instanceId);
}

void PomodoroWidget::completeEndedPhases(PomodoroStore& store, const PomodoroConfig& config) {
    const QDateTime at = now();
    // Half a second early counts: a deadline that fires a little early still ends the phase.
    const QDateTime limit = at.addMSecs(500);
    PomodoroState state = store.value();
    if (!state.endsAt || *state.endsAt > limit) return;
    const QDateTime firstEnd = *state.endsAt;
    // Every end from the start of the day of the last focus end on is replayed (one lies within a cycle of the
    // limit); the stretches before it are passed over at once, so a long absence settles in one catch-up.
    const QDateTime keepFrom = limit.addMSecs(-cycleMSecs(config)).toLocalTime().date().startOfDay();
    for (int step = 0; step < catchUpLimit && state.endsAt && *state.endsAt <= limit; ++step) {
        if (config.autoStart && keepFrom.isValid() && skipStretchesBefore(state, config, keepFrom)) {
            // The days of the ends passed over are over: the count starts again from the replayed ones.
            state.countDay.clear();
            state.completedToday = 0;
        }
        const QDateTime end = *state.endsAt;
        applyPhaseEnd(state, config, end);
        state.pausedRemaining.reset();
        // Counted from the scheduled end, so phases that ended unseen are replayed in order.
        if (config.autoStart)
            state.endsAt = plusSeconds(end, config.duration(state.phase));
        else
            state.endsAt.reset();
    }
    store.setValue(std::move(state));
    // Ends caught up late (after a sleep, or a relaunch) make no sound.
    if (firstEnd.msecsTo(at) < 10'000)
        if (platform::Platform* platform = FocusNotifications::platform())
            platform->systemSounds().playOrBeep(QStringLiteral("Glass"));
}

void PomodoroWidget::sync(PomodoroStore& store, const PomodoroConfig& config, const QString& instanceId) {
    if (!store.value().endsAt) return;
    completeEndedPhases(store, config);
    if (store.value().isRunning()) schedulePhaseEnds(store, config, instanceId);
}

void PomodoroWidget::schedulePhaseEnds(PomodoroStore& store, const PomodoroConfig& config,
                                       const QString& instanceId) {
    if (!store.value().endsAt) return;
    const QDateTime firstEnd = *store.value().endsAt;
    scheduleFocusAction(deadlineKey(instanceId), firstEnd,
                        [instanceId, config] { sync(*PomodoroWidget::store(instanceId), config, instanceId); });
    PomodoroState planned = store.value();
    QDateTime end = firstEnd;
    // While a catch-up is still under way its ends are past: a notification for them would be shown at once.
    const QDateTime at = now();
    std::vector<FocusNotificationRequest> requests;
    const int count = config.autoStart ? plannedWithAutoStart : 1;
    for (int i = 0; i < count; ++i) {
        FocusNotificationRequest request;
        if (planned.phase == PomodoroPhase::focus) {
            //: Notification title after a focus session
            request.title = pomodoroText("Focus Session Complete");
            request.body = planned.completedInCycle + 1 < config.sessions
                               //: Notification body before a short break
                               ? pomodoroText("Time for a short break.")
                               //: Notification body before a long break
                               : pomodoroText("Time for a long break. Nice work.");
        } else {
            //: Notification title after a break
            request.title = pomodoroText("Break Over");
            //: Notification body before a focus session
            request.body = pomodoroText("Time to focus.");
        }
        request.trigger = {platform::NotificationTrigger::At{end}};
        // The application plays "Glass" itself when it handles the end.
        request.silent = true;
        if (end > at) requests.push_back(std::move(request));
        applyPhaseEnd(planned, config, end);
        end = plusSeconds(end, config.duration(planned.phase));
    }
    replaceFocusNotifications(notificationPrefix(instanceId), requests);
}

int PomodoroWidget::sessionNumber(const PomodoroState& state, const PomodoroConfig& config) {
    const int number = state.phase == PomodoroPhase::focus ? state.completedInCycle + 1 : state.completedInCycle;
    return std::min(number, config.sessions);
}

QString PomodoroWidget::tooltipText(const PomodoroState& state, const PomodoroConfig& config, const QDateTime& at) {
    const QString title = pomodoroPhaseTitle(state.phase);
    const QString time = formatClockDuration(wholeSecondsUp(state.remaining(at, config)), true);
    if (state.isRunning()) return SafeLocalizedFormat::format("%@, %@ left", title, time);
    if (state.pausedRemaining) return SafeLocalizedFormat::format("%@ paused, %@ left", title, time);
    return SafeLocalizedFormat::format("%@ ready", title);
}

BuiltInWidgetTap PomodoroWidget::tap(const BuiltInWidgetContext& context) const {
    const PomodoroConfig config(context.options);
    const QString instanceId = context.instanceId;
    return BuiltInWidgetTap::perform([instanceId, config] { toggle(*store(instanceId), config, instanceId, now()); });
}

std::optional<QString> PomodoroWidget::tooltip(const BuiltInWidgetContext& context) const {
    return tooltipText(store(context.instanceId)->value(), PomodoroConfig(context.options), now());
}

std::unique_ptr<BuiltInWidgetFace> PomodoroWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<PomodoroLiveView>(context, store(context.instanceId));
}

QWidget* PomodoroWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    return new PomodoroPanel(store(context.instanceId), PomodoroConfig(context.options), context.instanceId,
                             context.services);
}

void PomodoroWidget::pruneInstances(const QSet<QString>& keeping) const {
    pruneFocusNotifications(keeping);
}

} // namespace quayline
