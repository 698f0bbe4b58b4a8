#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>

namespace platform {
class Platform;
struct AccessibilityElement;
} // namespace platform

namespace quayline {

// Finds the picture of the browser profile that owns a window of a Chromium-family browser. Data
// directories live under the user's configuration folder (~/.config/<browser>/ holding "Local State").
// The file side runs on the main thread; the Accessibility search must run off it.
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
    // The profile's names in "Local State" (shortcut_name, name, gaia_given_name, gaia_name).
    QStringList profileNames(const QString& profileDirectory);

    std::optional<QImage> browserProfileIcon(const QString& description);
    QHash<QString, QImage> loadBrowserProfileIcons();
    std::optional<QString> detectBrowserDataDirectory(const QString& bundleIdentifier);
    std::optional<QString> dataDirectoryLockedByProcess(const QString& directory, const QSet<std::int32_t>& pids) const;
    static std::optional<QString> localStateDataDirectory(const QString& localStatePath);
    QList<DataDirectory> discoverBrowserDataDirectories() const;

private:
    std::optional<QString> basePath();

    platform::Platform& m_platform;
    QString m_configurationFolder;
    QHash<QString, QImage> m_icons;
    QHash<QString, QStringList> m_namesByDirectory;
    std::optional<std::chrono::nanoseconds> m_lastLoad;
    std::optional<std::pair<QString, QString>> m_detected;
};

} // namespace quayline
