#pragma once

#include "platform/ScriptingEndpoint.h"

#include <QDBusConnection>
#include <QPointer>

#include <memory>

namespace platform::x11 {

class X11AppLifecycle;
class ScriptingBusObject;

// The scripting methods at /com/vovudidazov/quayline/Scripting on the connection that owns the application's name.
// Each call takes one a{sv}, read in the order the caller wrote it, and is served only once the lifecycle's caller
// check has admitted its sender.
class X11ScriptingEndpoint : public ScriptingEndpoint {
    Q_OBJECT
public:
    // At most this many arguments of one call are read; the rest are dropped.
    static constexpr int maxArguments = 64;

    explicit X11ScriptingEndpoint(X11AppLifecycle& lifecycle);
    ~X11ScriptingEndpoint() override;

    bool publish(const QStringList& methods, Handler handler) override;
    void withdraw() override;

private:
    friend class ScriptingBusObject;
    X11AppLifecycle& m_lifecycle;
    QDBusConnection m_bus;
    std::unique_ptr<ScriptingBusObject> m_object;
    QStringList m_methods;
    Handler m_handler;
};

} // namespace platform::x11
