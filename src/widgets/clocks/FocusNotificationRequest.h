#pragma once

#include "platform/Notifications.h"

#include <QString>

namespace quayline {

// One notification a focus widget schedules: the texts already localized, when it fires, and whether it is silent.
struct FocusNotificationRequest {
    using Trigger = platform::NotificationTrigger;

    QString title;
    QString body;
    Trigger trigger;
    bool silent = false;
    bool operator==(const FocusNotificationRequest&) const = default;
};

} // namespace quayline
