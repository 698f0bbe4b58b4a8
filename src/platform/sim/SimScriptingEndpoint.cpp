/*
 * Stands between a test and the published handler: a call is passed on only while a handler is set
 * and the method is among the published names. Publishing again replaces both the names and the
 * handler.
 */
#include "platform/sim/SimScriptingEndpoint.h"

#include <memory>

namespace platform::sim {

bool SimScriptingEndpoint::publish(const QStringList& methods, Handler handler) {
    m_methods = methods;
    m_handler = std::move(handler);
    return true;
}

void SimScriptingEndpoint::withdraw() {
    m_methods.clear();
    m_handler = {};
}

void SimScriptingEndpoint::call(const QString& method, const ScriptArguments& arguments, ScriptReply reply) {
    if (!m_handler || !m_methods.contains(method)) {
        reply({QStringLiteral("No such method \"%1\"").arg(method), ScriptErrorKind::failed});
        return;
    }
    m_handler(method, arguments, std::move(reply));
}

std::optional<ScriptAnswer> SimScriptingEndpoint::callNow(const QString& method, const ScriptArguments& arguments) {
    // Shared with the reply, because a delayed one may arrive after this function has returned and
    // must still have somewhere to write.
    auto answer = std::make_shared<std::optional<ScriptAnswer>>();
    call(method, arguments, [answer](const ScriptAnswer& given) { *answer = given; });
    return *answer;
}

} // namespace platform::sim
