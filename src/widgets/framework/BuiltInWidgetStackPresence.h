#pragma once

#include <QJsonObject>
#include <QString>

namespace quayline {

// Widget modules that keep a service running only while one of their instances sits in a dock's widget
// stack. Implementations count presences per instance id: an instance that changes is announced again
// before its old announcement is withdrawn.
class BuiltInWidgetStackPresence {
public:
    virtual ~BuiltInWidgetStackPresence() = default;

    // An instance entered a stack, or changed there.
    virtual void stackPresenceBegan(const QString& instanceId, const QJsonObject& optionValues) = 0;
    // It left.
    virtual void stackPresenceEnded(const QString& instanceId) = 0;

protected:
    BuiltInWidgetStackPresence() = default;
};

} // namespace quayline
