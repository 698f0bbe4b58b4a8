#include "scripting/ScriptingInterface.h"

#include "core/FreedMemoryRelease.h"
#include "platform/Platform.h"
#include "platform/ScriptingEndpoint.h"

namespace quayline {

namespace {

// A call or an answer of this many characters leaves the heap well above what the program needs once it has gone.
constexpr qsizetype largeCallCharacters = 1 << 20;

qsizetype textCharacters(const platform::ScriptArguments& arguments) {
    qsizetype characters = 0;
    for (const platform::ScriptArgument& argument : arguments)
        characters += argument.key.size() + argument.value.text.size();
    return characters;
}

} // namespace

ScriptingInterface::ScriptingInterface(platform::Platform& platform,
                                       std::unique_ptr<platform::ScriptingEndpoint> endpoint, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_commands(platform)
    , m_endpoint(std::move(endpoint)) {}

ScriptingInterface::~ScriptingInterface() {
    m_endpoint->withdraw();
}

bool ScriptingInterface::publish() {
    QStringList methods;
    for (const ScriptCommandEntry& entry : scriptCommandTable())
        methods << entry.method();
    return m_endpoint->publish(methods, [this](const QString& method, const platform::ScriptArguments& arguments,
                                               platform::ScriptReply reply) {
        // Once a large call and its answer are gone (the bus's copies with them), the memory goes back.
        const bool largeCall = textCharacters(arguments) >= largeCallCharacters;
        platform::Scheduler& scheduler = m_platform.scheduler();
        m_commands.runMethod(method, arguments,
                             [largeCall, &scheduler, reply = std::move(reply)](const platform::ScriptAnswer& answer) {
                                 reply(answer);
                                 if (largeCall || answer.text.size() >= largeCallCharacters)
                                     FreedMemoryRelease::soon(scheduler);
                             });
    });
}

} // namespace quayline
