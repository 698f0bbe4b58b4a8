#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace platform {
class Platform;
}

namespace paneforge {

// Where the system Dock's process and the applications its tiles point at are found. Any thread.
class DockProcess {
public:
    DockProcess() = delete;

    static QString bundleIdentifier() { return QStringLiteral("com.apple.dock"); }
    // The pid of the first running application with the Dock's bundle identifier; 0 when none runs.
    static int32_t currentPID(const platform::Platform& platform);
    // Whether the process still exists.
    static bool exists(const platform::Platform& platform, int32_t pid);
    // The bundle identifier of the application bundle (desktop entry) at the address; nothing when no
    // bundle is there or it has none.
    static std::optional<QString> bundleIdentifierAt(const platform::Platform& platform, const QUrl& url);
};

} // namespace paneforge
