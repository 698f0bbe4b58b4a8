#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace platform {
struct InstalledApplication;
}

namespace quayline {

struct DockItem;

// An app the now-playing widget offers as a playback source while nothing plays.
struct MediaSourceApplication {
    QString bundleIdentifier;
    QString name;

    // The three built-in source apps, built once per process.
    static const std::vector<MediaSourceApplication>& defaultSources();
    // Those of the default sources that are installed now, in order.
    static std::vector<MediaSourceApplication> installedDefaults();

    // The installed app's own name (its entry's name, else its file name without the extension); the stored
    // name when it is not installed.
    QString displayName() const;
    // Whether the lookup finds the app installed now.
    bool isInstalled() const;
    // An app item for the dock's icon machinery, with the installed entry as its path when there is one.
    DockItem dockItem() const;

    // How installed apps are found; the application hands in its desktop's lookup at start. Without one no
    // app counts as installed.
    using ApplicationLookup =
        std::function<std::optional<platform::InstalledApplication>(const QString& bundleIdentifier)>;
    static void setApplicationLookup(ApplicationLookup lookup);

    QJsonObject toJson() const;
    static std::optional<MediaSourceApplication> fromJson(const QJsonObject& object, QString* error = nullptr);

    bool operator==(const MediaSourceApplication&) const = default;
};

std::size_t qHash(const MediaSourceApplication& source, std::size_t seed = 0);

// The list without repeated apps (the first entry of a bundle identifier wins), cut to three.
std::vector<MediaSourceApplication> normalizedMediaSourceApplications(const std::vector<MediaSourceApplication>& list);

} // namespace quayline
