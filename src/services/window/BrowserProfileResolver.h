#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QThreadPool;

namespace platform {
class Platform;
struct AccessibilityElement;
} // namespace platform

namespace quayline {

// Finds the picture of the browser profile that owns a window of a Chromium-family browser. Data
// directories live under the user's configuration folder (~/.config/<browser>/ holding "Local State").
// The profiles and their pictures are read on a thread of their own (the browser's files may be large, and
// decoding is slow); the main thread is handed what was read last. The Accessibility search must run off it.
class BrowserProfileResolver {
public:
    struct DataDirectory {
        QString name; // relative to the configuration folder: "one" or "one/two"
        QString path;
        bool operator==(const DataDirectory&) const = default;
    };

    BrowserProfileResolver(platform::Platform& platform, QString configurationFolder);

    // The avatar button's description under a browser window, at most eight levels down. Blocking
    // Accessibility reads: never call on the main thread.
    static std::optional<QString> findAvatarToolbarButton(platform::Platform& platform,
                                                          const platform::AccessibilityElement& element, int depth);
    static QStringList parseAvatarDescriptionNames(const QString& description);

    // The profile directory that a browser process was started with (--profile-directory=), read
    // from its arguments; "Default" when it names none.
    QString profileDirectoryOfProcess(std::int32_t pid) const;
    // The profile's names in "Local State" (shortcut_name, name, gaia_given_name, gaia_name), as last read.
    QStringList profileNames(const QString& profileDirectory);

    // The picture of the profile the description names, as last read.
    std::optional<QImage> browserProfileIcon(const QString& description);
    // The pictures by profile name as last read (none before the first read has landed). A read older than 10 s
    // starts a new one, off this thread; this never waits for it.
    QHash<QString, QImage> loadBrowserProfileIcons();
    // Starts a read when the last one is over 10 s old; true while one is under way.
    bool refreshIfStale();
    // Runs `done` on this thread once the read under way has landed, at once when none is.
    void whenLoaded(std::function<void()> done);
    std::optional<QString> detectBrowserDataDirectory(const QString& bundleIdentifier);
    std::optional<QString> dataDirectoryLockedByProcess(const QString& directory, const QSet<std::int32_t>& pids) const;
    static std::optional<QString> localStateDataDirectory(const QString& localStatePath);
    QList<DataDirectory> discoverBrowserDataDirectories() const;

    // The thread the reads run on (one, so at most one read and its 64 decodes at a time).
    static QThreadPool& readingPool();

private:
    struct Read;
    static Read readProfiles(const QString& storedPath, const QString& bundleIdentifier,
                             const QSet<std::int32_t>& pids, const QString& configurationFolder,
                             std::optional<QString> detected);
    static std::optional<QString> detectIn(const QString& configurationFolder, const QSet<std::int32_t>& pids);
    QSet<std::int32_t> browserPids(const QString& bundleIdentifier) const;
    void land(Read read);

    platform::Platform& m_platform;
    QString m_configurationFolder;
    QHash<QString, QImage> m_icons;
    QHash<QString, QStringList> m_namesByDirectory;
    std::optional<std::chrono::nanoseconds> m_lastLoad;
    std::optional<std::pair<QString, QString>> m_detected;
    bool m_reading = false;
    std::vector<std::function<void()>> m_whenLoaded;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace quayline
