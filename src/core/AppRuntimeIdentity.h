#pragma once

#include "platform/RunningApp.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>

namespace platform {
class Platform;
class ProcessTable;
} // namespace platform

// Which application a running process stands for: the rules every part of the dock uses, over
// process-wide caches (one lock each). Any thread may call them.
//
// Bundles are desktop entries: a bundle identifier is a desktop-file id and a bundle URL the path of
// the entry file. The workspace hands out running applications as values, so an application
// "instance" is its process and the entry it was matched to (InstanceIdentity).
namespace quayline::AppRuntimeIdentity {

struct InstanceIdentity {
    pid_t pid = 0;
    QString bundleIdentifier;
    QString bundlePath;

    static InstanceIdentity of(const platform::RunningApp& app) {
        return {app.pid, app.bundleIdentifier, app.bundlePath};
    }
    bool operator==(const InstanceIdentity&) const = default;
};
inline size_t qHash(const InstanceIdentity& identity, size_t seed = 0) {
    return qHashMulti(seed, identity.pid, identity.bundleIdentifier, identity.bundlePath);
}

// The launcher that owns the icon of a process it started.
struct PassthroughRoot {
    QString bundleIdentifier; // never empty
    QString bundleURL;
    bool operator==(const PassthroughRoot&) const = default;
};

struct CoalitionRootEntry {
    std::optional<PassthroughRoot> root; // none: the coalition had no root
    std::optional<pid_t> rootPID;
    std::optional<QDateTime> rootStartTime;

    bool isStillValid(const platform::ProcessTable& processes) const;
};

struct PinTarget {
    QString bundleIdentifier;
    QString name;
    QString bundleURL;
    bool operator==(const PinTarget&) const = default;
};

// Application keys compare as texts with canonically equivalent forms equal.
bool sameKey(const QString& a, const QString& b);

QString bundleKey(const platform::Platform& platform, const platform::RunningApp& app);
QString displayName(const platform::Platform& platform, const platform::RunningApp& app);

// On the main thread, the pid that the window package tracks for this instance, else the app's own.
pid_t processIdentifier(const platform::RunningApp& app);
// The window package hands in its lookup when it starts (main thread); none removes it.
void setTrackedPIDProvider(std::function<std::optional<pid_t>(const platform::RunningApp&)> provider);

QStringList profileValues(const QStringList& arguments);
bool hasInvalidProfileCharacters(QStringView text);

std::optional<QString> lookupApplicationURL(const platform::Platform& platform, const QString& bundleIdentifier,
                                            const std::optional<QString>& storedPath);
std::optional<QString> applicationURL(const platform::Platform& platform, const QString& bundleIdentifier,
                                      const std::optional<QString>& storedPath);
bool bundleMatches(const platform::Platform& platform, const QString& url, const QString& bundleIdentifier);
std::optional<QString> scanApplicationFolders(const platform::Platform& platform, const QString& bundleIdentifier);
// How many times the application folders have been walked for the index that scanApplicationFolders reads.
quint64 applicationFolderWalks();
std::optional<QString> findApplication(const QString& folder, const QString& bundleIdentifier);

std::optional<PinTarget> pinTarget(const platform::Platform& platform, const platform::RunningApp& app,
                                   bool searchFolders, std::optional<pid_t> pid = std::nullopt);

std::optional<PassthroughRoot> passthroughRoot(const platform::Platform& platform, const platform::RunningApp& app);
std::optional<PassthroughRoot> parentChainRoot(const platform::Platform& platform, const platform::RunningApp& app);
std::optional<PassthroughRoot> executableBundleRoot(const platform::Platform& platform, pid_t pid);
std::optional<PassthroughRoot> coalitionRoot(const platform::Platform& platform, const platform::RunningApp& app);
std::optional<std::tuple<PassthroughRoot, pid_t, std::optional<QDateTime>>>
findCoalitionRoot(const platform::Platform& platform, std::uint64_t coalition, const platform::RunningApp& app);
bool isDescendant(const platform::ProcessTable& processes, pid_t pid, pid_t ancestor);

// The workspace's running application with this pid, if any.
std::optional<platform::RunningApp> runningApplication(const platform::Platform& platform, pid_t pid);

// Empties the caches of this file; tests start each case from nothing.
void clearCaches();

} // namespace quayline::AppRuntimeIdentity
