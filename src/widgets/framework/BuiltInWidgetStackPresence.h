#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/WidgetOptionValues.h"

#include <QString>

namespace quayline {

// A module that keeps a service running only while one of its instances sits in a dock's widget stack.
// Implementations count presences per instance id: an instance that changes is announced again before its
// old announcement is withdrawn.
class BuiltInWidgetStackPresence : public BuiltInWidgetModule {
public:
    // An instance entered a stack, or changed there.
    virtual void stackPresenceBegan(const QString& instanceId, const WidgetOptionValues& options) const = 0;
    // It left.
    virtual void stackPresenceEnded(const QString& instanceId) const = 0;

protected:
    BuiltInWidgetStackPresence() = default;
};

} // namespace quayline
