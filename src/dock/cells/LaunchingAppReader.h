#pragma once

#include "dock/cells/DockStateReader.h"
#include "platform/RunningApp.h"

#include <QString>

namespace platform {
class Platform;
}

namespace quayline {

// Follows the apps that are still launching and writes into a cell whether its app (by its key) is among them.
class LaunchingAppReader final : public DockStateReader<bool, QString> {
public:
    LaunchingAppReader(const platform::Platform& platform, paneforge::Paneforge* facade, QString appKey,
                       Binding binding);

    static bool isLaunching(const platform::Platform& platform, paneforge::Paneforge* facade, const QString& appKey);
    // The key a launching app is known by: its bundle identifier, else its entry's name, else its own name.
    static QString launchingKey(const platform::Platform& platform, const platform::RunningApp& app);

private:
    void follow(paneforge::Paneforge& facade, QObject* context) override;
    bool compute() const override { return isLaunching(m_platform, m_facade, m_inputs); }

    const platform::Platform& m_platform;
};

} // namespace quayline
