#pragma once

#include "widgets/clocks/FocusNotificationRequest.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace platform {
class Clock;
class Platform;
class Scheduler;
}

namespace quayline {

// The one place the timers talk to the desktop's notifications and run their in-process end actions, over the
// platform the application installs. Identifiers are a widget's prefix ("quayline.focus.timer." + instance id)
// followed by "." and the request's position. Main thread.
class FocusNotifications {
public:
    // None: no notifications and no actions (the actions already scheduled stay with the old platform).
    static void install(platform::Platform* platform);
    static platform::Platform* platform();
};

// The clock and scheduler a focus view runs on: the ones it was handed, else the installed platform's when either is
// missing (both null without one).
struct FocusTimers {
    const platform::Clock* clock = nullptr;
    platform::Scheduler* scheduler = nullptr;
};
FocusTimers focusTimers(const platform::Clock* clock, platform::Scheduler* scheduler);

// Whether notifications reach a service at all; the in-process actions work either way.
bool focusNotificationsAvailable();
// Withdraws the pending and delivered notifications whose identifiers begin with `prefix`, then schedules
// `requests` under it (asking for permission first); an empty list only withdraws.
void replaceFocusNotifications(const QString& prefix, const std::vector<FocusNotificationRequest>& requests);
// Withdraws the focus notifications of every instance not in `keeping` ("quayline.focus.<kind>.<instance>…").
void pruneFocusNotifications(const QSet<QString>& keeping);

// Runs `action` once, 50 ms after `at` on the continuous clock (so a moment passed in a sleep runs soon after
// waking), replacing an action under the same key.
void scheduleFocusAction(const QString& key, const QDateTime& at, std::function<void()> action);
void cancelFocusAction(const QString& key);
// True from scheduling until the action ran or was cancelled.
bool isFocusActionScheduled(const QString& key);

} // namespace quayline
