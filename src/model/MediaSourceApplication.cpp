#include "model/MediaSourceApplication.h"

#include "model/DockItem.h"
#include "platform/FileViewer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

namespace quayline {

namespace {

constexpr std::size_t maximumSources = 3;

QMutex& lookupMutex() {
    static QMutex mutex;
    return mutex;
}

MediaSourceApplication::ApplicationLookup& applicationLookup() {
    static MediaSourceApplication::ApplicationLookup lookup;
    return lookup;
}

std::optional<platform::InstalledApplication> installedApplication(const QString& bundleIdentifier) {
    MediaSourceApplication::ApplicationLookup lookup;
    {
        QMutexLocker locker(&lookupMutex());
        lookup = applicationLookup();
    }
    if (!lookup || bundleIdentifier.isEmpty()) return std::nullopt;
    return lookup(bundleIdentifier);
}

MediaSourceApplication source(const char* bundleIdentifier, const char* name) {
    return {QString::fromLatin1(bundleIdentifier), QCoreApplication::translate("Quayline", name)};
}

} // namespace

const std::vector<MediaSourceApplication>& MediaSourceApplication::defaultSources() {
    static const std::vector<MediaSourceApplication> sources{
        //: Default Now Playing media source app name
        source("com.apple.Music", QT_TRANSLATE_NOOP("Quayline", "Music")),
        //: Default Now Playing media source app name
        source("com.apple.Safari", QT_TRANSLATE_NOOP("Quayline", "Safari")),
        //: Default Now Playing media source app name
        source("com.spotify.client", QT_TRANSLATE_NOOP("Quayline", "Spotify")),
    };
    return sources;
}

std::vector<MediaSourceApplication> MediaSourceApplication::installedDefaults() {
    std::vector<MediaSourceApplication> installed;
    for (const MediaSourceApplication& candidate : defaultSources())
        if (installedApplication(candidate.bundleIdentifier)) installed.push_back(candidate);
    return installed;
}

QString MediaSourceApplication::displayName() const {
    const std::optional<platform::InstalledApplication> application = installedApplication(bundleIdentifier);
    if (!application) return name;
    if (!application->displayName.isEmpty()) return application->displayName;
    const QString fileName = QFileInfo(application->path).completeBaseName();
    return fileName.isEmpty() ? name : fileName;
}

bool MediaSourceApplication::isInstalled() const {
    return installedApplication(bundleIdentifier).has_value();
}

DockItem MediaSourceApplication::dockItem() const {
    const std::optional<platform::InstalledApplication> application = installedApplication(bundleIdentifier);
    std::optional<QString> path;
    if (application && !application->path.isEmpty()) path = application->path;
    return DockItem::app(bundleIdentifier, displayName(), std::nullopt, path);
}

void MediaSourceApplication::setApplicationLookup(ApplicationLookup lookup) {
    QMutexLocker locker(&lookupMutex());
    applicationLookup() = std::move(lookup);
}

QJsonObject MediaSourceApplication::toJson() const {
    return {{QStringLiteral("bundleIdentifier"), bundleIdentifier}, {QStringLiteral("name"), name}};
}

std::optional<MediaSourceApplication> MediaSourceApplication::fromJson(const QJsonObject& object, QString* error) {
    const QJsonValue bundleIdentifier = object.value(QLatin1String("bundleIdentifier"));
    const QJsonValue name = object.value(QLatin1String("name"));
    if (!bundleIdentifier.isString() || !name.isString()) {
        if (error) *error = QStringLiteral("Media source without a bundleIdentifier or name");
        return std::nullopt;
    }
    return MediaSourceApplication{bundleIdentifier.toString(), name.toString()};
}

std::size_t qHash(const MediaSourceApplication& source, std::size_t seed) {
    return qHashMulti(seed, source.bundleIdentifier, source.name);
}

std::vector<MediaSourceApplication> normalizedMediaSourceApplications(const std::vector<MediaSourceApplication>& list) {
    std::vector<MediaSourceApplication> kept;
    QSet<QString> seen;
    for (const MediaSourceApplication& entry : list) {
        if (kept.size() == maximumSources) break;
        if (seen.contains(entry.bundleIdentifier)) continue;
        seen.insert(entry.bundleIdentifier);
        kept.push_back(entry);
    }
    return kept;
}

} // namespace quayline
