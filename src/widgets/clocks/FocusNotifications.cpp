#include "widgets/clocks/FocusNotifications.h"

#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace quayline {

namespace {

platform::Platform* installedPlatform = nullptr;

struct FocusAction {
    platform::Scheduler* scheduler = nullptr;
    platform::Scheduler::Token token = 0;
};

QHash<QString, FocusAction>& focusActionTasks() {
    static QHash<QString, FocusAction> tasks;
    return tasks;
}

QStringList withPrefix(const QStringList& identifiers, const QString& prefix) {
    QStringList result;
    for (const QString& identifier : identifiers)
        if (identifier.startsWith(prefix)) result.append(identifier);
    return result;
}

// An "at" moment less than a second ahead (or past) fires a second after it is added; repeats are a minute apart
// at least.
platform::NotificationTrigger normalized(const platform::NotificationTrigger& trigger, const QDateTime& now) {
    platform::NotificationTrigger result = trigger;
    if (auto* at = std::get_if<platform::NotificationTrigger::At>(&result.when)) {
        const QDateTime earliest = now.addSecs(1);
        if (!at->date.isValid() || at->date < earliest) at->date = earliest;
    } else if (auto* every = std::get_if<platform::NotificationTrigger::Every>(&result.when)) {
        every->seconds = std::isfinite(every->seconds) ? std::max(every->seconds, 60.0) : 60.0;
    }
    return result;
}

} // namespace

void FocusNotifications::install(platform::Platform* platform) {
    // The actions armed on another platform's scheduler are not ours to cancel any more.
    if (platform != installedPlatform) focusActionTasks().clear();
    installedPlatform = platform;
}

FocusTimers focusTimers(const platform::Clock* clock, platform::Scheduler* scheduler) {
    if ((!clock || !scheduler) && FocusNotifications::platform())
        return {&FocusNotifications::platform()->clock(), &FocusNotifications::platform()->scheduler()};
    return {clock, scheduler};
}

platform::Platform* FocusNotifications::platform() {
    return installedPlatform;
}

bool focusNotificationsAvailable() {
    return installedPlatform && installedPlatform->notifications().isAvailable();
}

void replaceFocusNotifications(const QString& prefix, const std::vector<FocusNotificationRequest>& requests) {
    if (!focusNotificationsAvailable()) return;
    platform::Notifications& center = installedPlatform->notifications();
    // Every call runs to its end on the main thread, so replacements under one prefix follow the order of the calls.
    if (const QStringList pending = withPrefix(center.pendingIdentifiers(), prefix); !pending.isEmpty())
        center.removePending(pending);
    if (const QStringList delivered = withPrefix(center.deliveredIdentifiers(), prefix); !delivered.isEmpty())
        center.removeDelivered(delivered);
    if (requests.empty()) return;
    if (!center.requestAuthorization()) return;
    const QDateTime now = installedPlatform->clock().wallNow();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const FocusNotificationRequest& request = requests[i];
        center.add({prefix + QLatin1Char('.') + QString::number(i), request.title, request.body,
                    normalized(request.trigger, now), request.silent});
    }
}

void pruneFocusNotifications(const QSet<QString>& keeping) {
    if (!focusNotificationsAvailable()) return;
    platform::Notifications& center = installedPlatform->notifications();
    QStringList removed;
    for (const QString& identifier : center.pendingIdentifiers() + center.deliveredIdentifiers()) {
        const QStringList pieces = identifier.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        if (pieces.size() < 4 || pieces[0] != QLatin1String("quayline") || pieces[1] != QLatin1String("focus"))
            continue;
        if (keeping.isEmpty() || !keeping.contains(pieces[3])) removed.append(identifier);
    }
    if (removed.isEmpty()) return;
    center.removePending(removed);
    center.removeDelivered(removed);
}

void scheduleFocusAction(const QString& key, const QDateTime& at, std::function<void()> action) {
    cancelFocusAction(key);
    if (!installedPlatform) return;
    platform::Scheduler& scheduler = installedPlatform->scheduler();
    const QDateTime now = installedPlatform->clock().wallNow();
    // Damaged state can put the end centuries ahead, past what the scheduler's nanoseconds hold; the action
    // re-checks the end when it runs, so waking early after a year is harmless.
    constexpr qint64 longestDelayMs = 366LL * 24 * 60 * 60 * 1000;
    const qint64 delayMs = at.isValid() ? std::clamp<qint64>(now.msecsTo(at), 0, longestDelayMs) : 0;
    // The entry is removed before the action runs, so the action may schedule again under its own key.
    auto token = std::make_shared<platform::Scheduler::Token>(0);
    *token = scheduler.scheduleAfterContinuous(
        std::chrono::milliseconds(delayMs + 50), [key, token, scheduler = &scheduler, action = std::move(action)] {
            const auto found = focusActionTasks().constFind(key);
            if (found != focusActionTasks().constEnd() && found->scheduler == scheduler && found->token == *token)
                focusActionTasks().erase(found);
            if (action) action();
        });
    focusActionTasks().insert(key, {&scheduler, *token});
}

void cancelFocusAction(const QString& key) {
    const auto found = focusActionTasks().constFind(key);
    if (found == focusActionTasks().constEnd()) return;
    found->scheduler->cancel(found->token);
    focusActionTasks().erase(found);
}

bool isFocusActionScheduled(const QString& key) {
    return focusActionTasks().contains(key);
}

} // namespace quayline
