#pragma once

#include "scripting/ScriptCommands.h"

#include <QObject>

#include <memory>

namespace platform {
class Platform;
class ScriptingEndpoint;
} // namespace platform

namespace quayline {

// Offers the script commands on the platform's scripting endpoint, one method per command, from the moment it is
// published; the commands that need the running docks wait for setServices. Main thread.
class ScriptingInterface : public QObject {
    Q_OBJECT
public:
    ScriptingInterface(platform::Platform& platform, std::unique_ptr<platform::ScriptingEndpoint> endpoint,
                       QObject* parent = nullptr);
    ~ScriptingInterface() override;

    // False when the endpoint could not be offered (no session bus).
    bool publish();
    void setServices(std::optional<ScriptingServices> services) { m_commands.setServices(std::move(services)); }

    ScriptCommands& commands() { return m_commands; }
    platform::ScriptingEndpoint& endpoint() const { return *m_endpoint; }

private:
    platform::Platform& m_platform;
    ScriptCommands m_commands;
    std::unique_ptr<platform::ScriptingEndpoint> m_endpoint;
};

} // namespace quayline
