/*
 * Finds the Dock among the running applications, asks the process table about a pid, and reads a
 * bundle's identifier from its desktop entry, keeping no state of its own.
 */
#include "paneforge/dock/DockProcess.h"

#include "platform/Platform.h"

#include <QDir>

namespace paneforge {

int32_t DockProcess::currentPID(const platform::Platform& platform) {
    for (const platform::RunningApp& app : platform.workspace().runningApplications())
        if (app.bundleIdentifier == bundleIdentifier()) return app.pid;
    return 0;
}

bool DockProcess::exists(const platform::Platform& platform, int32_t pid) {
    // A pid of 0, which currentPID gives without a Dock, never counts as existing.
    return pid > 0 && platform.processTable().isAlive(pid);
}

std::optional<QString> DockProcess::bundleIdentifierAt(const platform::Platform& platform, const QUrl& url) {
    if (!url.isLocalFile()) return std::nullopt;
    const QString path = QDir::cleanPath(url.toLocalFile());
    if (path.isEmpty()) return std::nullopt;
    const auto entry = platform.desktopEntries().read(path);
    // A blank id counts as none.
    if (!entry || entry->id.trimmed().isEmpty()) return std::nullopt;
    return entry->id;
}

} // namespace paneforge
