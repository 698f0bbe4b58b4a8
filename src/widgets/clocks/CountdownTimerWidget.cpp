/*
 * Runs the countdown as transitions on a per-instance store: an action copies the state, changes
 * the copy and writes it back. A run is kept as the instant it ends rather than as a counter, so
 * the time left is computed on demand. Starting or extending a run arms a focus action and a
 * notification for that instant, and both are looked up again by keys made from the instance id
 * when the run is paused or reset. The armed action ends the run through finish(); sync() ends an
 * overdue run or arms one that has no action scheduled.
 */
#include "widgets/clocks/CountdownTimerWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "widgets/clocks/CountdownTimerLiveView.h"
#include "widgets/clocks/CountdownTimerPanel.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/clocks/FocusTexts.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace quayline {

namespace {

QString timerText(const char* text) {
    return QCoreApplication::translate("CountdownTimer", text);
}

double secondsUntil(const QDateTime& from, const QDateTime& to) {
    return from.msecsTo(to) / 1000.0;
}

QDateTime plusSeconds(const QDateTime& date, double seconds) {
    // Rounds to whole milliseconds, so 1.5 becomes 1500. llround() has no defined result beyond
    // its integer range, which is why toggle() checks a stored length with isUsableLength() first.
    return date.addMSecs(qint64(std::llround(seconds * 1000)));
}

// Seconds of a run that fit a date: a damaged length past a few thousand years would overflow the date.
bool isUsableLength(double seconds) {
    return std::isfinite(seconds) && std::abs(seconds) < 1e11;
}

} // namespace

QString CountdownTimerWidget::name() const {
    //: Widget name
    return timerText("Timer");
}

QStringList CountdownTimerWidget::keywords() const {
    //: Widget search keyword
    return {timerText("countdown"), timerText("alarm"), timerText("kitchen")};
}

std::vector<WidgetOptionDescriptor> CountdownTimerWidget::optionDescriptors() const {
    WidgetOptionDescriptor::Number minutes;
    minutes.lowerBound = 0;
    minutes.upperBound = 180;
    minutes.step = 1;
    minutes.default_ = 5;
    //: Minutes unit suffix
    minutes.unit = timerText("min");
    return {{QStringLiteral("minutes"),
             //: Timer widget option
             timerText("Default Length"), minutes,
             //: Timer widget option footnote
             timerText("Clicking the widget starts a timer of this length. Set to 0 to pick a length from the panel "
                       "instead."),
             {}}};
}

std::shared_ptr<CountdownTimerStore> CountdownTimerWidget::store(const QString& instanceId) {
    return CountdownTimerStore::store(instanceId, QStringLiteral("timer"), {});
}

double CountdownTimerWidget::defaultDuration(const WidgetOptionValues& options) {
    const std::optional<WidgetOptionValue> value = options.value(QStringLiteral("minutes"));
    const std::optional<double> number = value ? value->numberValue() : std::nullopt;
    if (!number || !std::isfinite(*number)) return 0;
    const double rounded = std::round(*number);
    // Tested after rounding: 0.5 rounds to 1 and gives 60 seconds, 0.4 rounds to 0 and gives 0. A
    // result of 0 makes tap() open the panel when the state holds no duration of its own.
    if (rounded < 1 || rounded > double(std::numeric_limits<int>::max())) return 0;
    return rounded * 60;
}

QDateTime CountdownTimerWidget::now() {
    if (platform::Platform* platform = FocusNotifications::platform()) return platform->clock().wallNow();
    return QDateTime::currentDateTime();
}

// Pauses a running timer; in the other phases it starts or resumes one. A resume runs for the
// banked rest, a fresh start for the last length or else the default. Paused with 90 of 300
// seconds left, it ends 90 seconds from now and the duration stays 300, so the ring goes on from
// 0.3.
void CountdownTimerWidget::toggle(CountdownTimerStore& store, const QString& instanceId, double defaultDuration) {
    if (store.value().phase() == CountdownTimerPhase::running) {
        pause(store, instanceId, now());
        return;
    }
    CountdownTimerState state = store.value();
    const QDateTime started = now();
    // The duration is kept, so a finished timer repeats its last length. The other fields must go:
    // finishedAt would still make the phase finished, and a leftover remainder would be taken as
    // the length below.
    if (state.phase() == CountdownTimerPhase::finished) {
        state.endsAt.reset();
        state.pausedRemaining.reset();
        state.finishedAt.reset();
    }
    const double length = state.pausedRemaining ? *state.pausedRemaining : state.duration.value_or(defaultDuration);
    // Leaves before anything is stored, so a finished timer stays finished when no usable length
    // exists. The negated test also catches NaN.
    if (!(length > 0) || !isUsableLength(length)) return;
    // Fixes the length at the first start, so changing the option during a run does not rescale
    // the ring.
    state.duration = state.duration.value_or(defaultDuration);
    state.pausedRemaining.reset();
    state.endsAt = plusSeconds(started, length);
    store.setValue(std::move(state));
    // Has to follow setValue(), because the end to arm is read back from the store.
    scheduleCompletion(store, instanceId);
}

void CountdownTimerWidget::pause(CountdownTimerStore& store, const QString& instanceId, const QDateTime& at) {
    if (!store.value().endsAt) return;
    CountdownTimerState state = store.value();
    // Banks at least one second, even if the end has just passed: 0.3 seconds left becomes 1. A
    // remainder of 0 would make toggle() refuse to resume.
    state.pausedRemaining = std::max(1.0, secondsUntil(at, *state.endsAt));
    // Stored in two steps, remainder first. In between, both fields are set and the phase is still
    // running; clearing the end first would pass through an idle state.
    store.setValue(state);
    state.endsAt.reset();
    store.setValue(std::move(state));
    // The action and the notification were armed for the old end, which no longer applies once the
    // timer is paused. A later resume arms new ones.
    cancelFocusAction(completionKey(instanceId));
    replaceFocusNotifications(notificationPrefix(instanceId), {});
}

void CountdownTimerWidget::addMinute(CountdownTimerStore& store, const QString& instanceId, double defaultDuration) {
    CountdownTimerState state = store.value();
    switch (state.phase()) {
    case CountdownTimerPhase::running:
        // The end and the duration grow together, so the added minute counts in the ring's total:
        // 240 of 300 seconds left becomes 300 of 360. The end has moved, so completion is armed
        // again below.
        state.endsAt = state.endsAt->addSecs(60);
        state.duration = state.duration.value_or(defaultDuration) + 60;
        store.setValue(std::move(state));
        scheduleCompletion(store, instanceId);
        return;
    case CountdownTimerPhase::paused:
        // Only the stored numbers change; nothing is armed while paused, so there is nothing to
        // move.
        state.pausedRemaining = *state.pausedRemaining + 60;
        state.duration = state.duration.value_or(defaultDuration) + 60;
        store.setValue(std::move(state));
        return;
    case CountdownTimerPhase::idle:
    case CountdownTimerPhase::finished:
        return;
    }
}

void CountdownTimerWidget::reset(CountdownTimerStore& store, const QString& instanceId) {
    // The empty state drops the duration too, so the next start uses the default length and not
    // the last one.
    store.setValue({});
    cancelFocusAction(completionKey(instanceId));
    replaceFocusNotifications(notificationPrefix(instanceId), {});
}

void CountdownTimerWidget::finish(CountdownTimerStore& store) {
    if (!store.value().endsAt) return;
    // Read once, so that the early and the late test below judge the same instant.
    const QDateTime at = now();
    const QDateTime end = *store.value().endsAt;
    // An early call changes nothing: the action armed for the current end completes the run.
    if (end > at.addMSecs(500)) return;
    CountdownTimerState state = store.value();
    state.endsAt.reset();
    state.pausedRemaining.reset();
    // Records the planned end, not the moment of handling, which may be much later. The duration
    // stays, ready for toggle() to repeat the run.
    state.finishedAt = end;
    store.setValue(std::move(state));
    // Handled late (the machine slept, the application was not running): silent.
    if (secondsUntil(end, at) < 10)
        if (platform::Platform* platform = FocusNotifications::platform())
            platform->systemSounds().playOrBeep(QStringLiteral("Glass"));
}

QString CountdownTimerWidget::lengthText(std::optional<double> duration) {
    // Adding 0.5 before floor() rounds halves up: 90 seconds give 2, 89 give 1. An absent duration
    // gives 0.
    const double minutes = std::floor(duration.value_or(0) / 60 + 0.5);
    // Converting a double outside the range of qint64 is undefined, so such values and non-finite
    // ones are shown as 0.
    const qint64 whole = std::isfinite(minutes) && std::abs(minutes) < 9e18 ? qint64(minutes) : 0;
    return SafeLocalizedFormat::format("%lld min", whole);
}

void CountdownTimerWidget::scheduleCompletion(CountdownTimerStore& store, const QString& instanceId) {
    if (!store.value().endsAt) return;
    const QDateTime end = *store.value().endsAt;
    // Captures the id and fetches the store when the action fires, so the action does not depend
    // on the caller's reference still being valid.
    scheduleFocusAction(completionKey(instanceId), end, [instanceId] { finish(*CountdownTimerWidget::store(instanceId)); });
    FocusNotificationRequest request;
    //: Timer completion notification title
    request.title = timerText("Timer Finished");
    request.body = SafeLocalizedFormat::format("Your %@ timer is done.", lengthText(store.value().duration));
    request.trigger = {platform::NotificationTrigger::At{end}};
    // The application plays its own sound when the run finishes.
    request.silent = true;
    replaceFocusNotifications(notificationPrefix(instanceId), {request});
}

void CountdownTimerWidget::sync(CountdownTimerStore& store, const QString& instanceId) {
    if (!store.value().endsAt) return;
    // An end equal to the present counts as reached. An overdue run is finished here instead of
    // being armed for a date in the past.
    if (*store.value().endsAt <= now()) {
        finish(store);
        return;
    }
    // Arms only when no action is pending, so repeated calls do not schedule the same end again.
    if (!isFocusActionScheduled(completionKey(instanceId))) scheduleCompletion(store, instanceId);
}

void CountdownTimerWidget::startMinutes(CountdownTimerStore& store, const QString& instanceId, int minutes) {
    // Multiplied as a double, so a large number of minutes cannot overflow int.
    const double seconds = 60.0 * minutes;
    if (seconds <= 0) return;
    // Starts from an empty state, which drops any banked remainder or finish date of an earlier
    // run.
    CountdownTimerState state;
    state.duration = seconds;
    state.endsAt = plusSeconds(now(), seconds);
    store.setValue(std::move(state));
    scheduleCompletion(store, instanceId);
}

BuiltInWidgetTap CountdownTimerWidget::tap(const BuiltInWidgetContext& context) const {
    const double length = defaultDuration(context.options);
    const QString instanceId = context.instanceId;
    // The phase seen now picks the kind of tap; the callbacks fetch the store again by id when
    // they run.
    const CountdownTimerState state = store(instanceId)->value();
    if (state.finishedAt) return BuiltInWidgetTap::perform([instanceId] { reset(*store(instanceId), instanceId); });
    // A stored duration outranks the option, so with the option at 0 a timer started from the
    // panel can still be paused and resumed by a click.
    if (state.duration.value_or(length) > 0)
        return BuiltInWidgetTap::perform([instanceId, length] { toggle(*store(instanceId), instanceId, length); });
    return BuiltInWidgetTap::showPanel();
}

QString CountdownTimerWidget::tooltipText(const CountdownTimerState& state, double defaultDuration,
                                          const QDateTime& at) {
    // A run past its end reads as zero until finish() has handled it.
    const auto clamp = [](double seconds) { return std::isnan(seconds) ? 0.0 : std::max(0.0, seconds); };
    const auto timeText = [](double seconds) { return formatClockDuration(wholeSecondsUp(seconds), true); };
    switch (state.phase()) {
    case CountdownTimerPhase::running:
        return SafeLocalizedFormat::format("%@ remaining", timeText(clamp(secondsUntil(at, *state.endsAt))));
    case CountdownTimerPhase::paused:
        return SafeLocalizedFormat::format("Timer paused, %@ left", timeText(clamp(*state.pausedRemaining)));
    case CountdownTimerPhase::finished:
        //: Timer tooltip when done
        return timerText("Timer finished");
    case CountdownTimerPhase::idle:
        break;
    }
    //: Widget name
    return timerText("Timer");
}

std::optional<QString> CountdownTimerWidget::tooltip(const BuiltInWidgetContext& context) const {
    return tooltipText(store(context.instanceId)->value(), defaultDuration(context.options), now());
}

std::unique_ptr<BuiltInWidgetFace> CountdownTimerWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<CountdownTimerLiveView>(context, store(context.instanceId));
}

QWidget* CountdownTimerWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    return new CountdownTimerPanel(store(context.instanceId), context.instanceId, defaultDuration(context.options),
                                   context.services);
}

void CountdownTimerWidget::pruneInstances(const QSet<QString>& keeping) const {
    pruneFocusNotifications(keeping);
}

} // namespace quayline
