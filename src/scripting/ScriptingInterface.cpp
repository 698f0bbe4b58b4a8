#include "scripting/ScriptingInterface.h"

#include "platform/ScriptingEndpoint.h"

namespace quayline {

ScriptingInterface::ScriptingInterface(platform::Platform& platform,
                                       std::unique_ptr<platform::ScriptingEndpoint> endpoint, QObject* parent)
    : QObject(parent)
    , m_commands(platform)
    , m_endpoint(std::move(endpoint)) {}

ScriptingInterface::~ScriptingInterface() {
    m_endpoint->withdraw();
}

bool ScriptingInterface::publish() {
    QStringList methods;
    for (const ScriptCommandEntry& entry : scriptCommandTable())
        methods << entry.method();
    return m_endpoint->publish(
        methods, [this](const QString& method, const platform::ScriptArguments& arguments,
                        platform::ScriptReply reply) { m_commands.runMethod(method, arguments, std::move(reply)); });
}

} // namespace quayline
