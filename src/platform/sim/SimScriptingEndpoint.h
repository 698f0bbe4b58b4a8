#pragma once

#include "platform/ScriptingEndpoint.h"

#include <optional>

namespace platform::sim {

// Script calls made directly by tests, answered as the bus endpoint would answer them.
class SimScriptingEndpoint : public ScriptingEndpoint {
    Q_OBJECT
public:
    bool publish(const QStringList& methods, Handler handler) override;
    void withdraw() override;

    bool isPublished() const { return bool(m_handler); }
    const QStringList& methods() const { return m_methods; }
    // An unknown method or a withdrawn endpoint answers at once with `failed`, as a bus would with UnknownMethod.
    void call(const QString& method, const ScriptArguments& arguments, ScriptReply reply);
    // The answer when it came before the call returned; none for a delayed one.
    std::optional<ScriptAnswer> callNow(const QString& method, const ScriptArguments& arguments = {});

private:
    QStringList m_methods;
    Handler m_handler;
};

} // namespace platform::sim
