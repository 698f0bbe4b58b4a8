#include "model/NowPlayingSettings.h"

#include "model/LenientJsonReader.h"

#include <QJsonArray>

namespace quayline {

NowPlayingSettings NowPlayingSettings::defaults() {
    NowPlayingSettings settings;
    settings.mediaSourceApplications = normalizedMediaSourceApplications(MediaSourceApplication::installedDefaults());
    return settings;
}

QJsonObject NowPlayingSettings::toJson() const {
    QJsonArray sources;
    for (const MediaSourceApplication& source : mediaSourceApplications)
        sources.append(source.toJson());
    return {{QStringLiteral("idleSymbol"), idleSymbol},
            {QStringLiteral("showVolumeWhenIdle"), showVolumeWhenIdle},
            {QStringLiteral("panelMode"), StoredJson::fromOption(panelMode)},
            {QStringLiteral("mediaSourceApplications"), sources},
            {QStringLiteral("clickAlwaysTogglesPlayPause"), clickAlwaysTogglesPlayPause}};
}

std::optional<NowPlayingSettings> NowPlayingSettings::fromJson(const QJsonObject& object, QString* error) {
    NowPlayingSettings settings;
    LenientJsonReader reader(object);
    reader.read("idleSymbol", settings.idleSymbol);
    reader.read("showVolumeWhenIdle", settings.showVolumeWhenIdle);
    reader.read("panelMode", settings.panelMode);
    reader.read("clickAlwaysTogglesPlayPause", settings.clickAlwaysTogglesPlayPause);
    if (!reader.present("mediaSourceApplications")) {
        settings.mediaSourceApplications = defaults().mediaSourceApplications;
        return reader.finish(std::move(settings), error);
    }
    const QJsonValue sources = reader.value("mediaSourceApplications");
    if (!sources.isArray()) reader.fail(QStringLiteral("Type mismatch: mediaSourceApplications"));
    std::vector<MediaSourceApplication> decoded;
    for (const QJsonValue& element : sources.toArray()) {
        QString sourceError;
        std::optional<MediaSourceApplication> source =
            element.isObject() ? MediaSourceApplication::fromJson(element.toObject(), &sourceError) : std::nullopt;
        if (!source) {
            reader.fail(sourceError.isEmpty() ? QStringLiteral("Type mismatch: mediaSourceApplications") : sourceError);
            break;
        }
        decoded.push_back(std::move(*source));
    }
    settings.mediaSourceApplications = normalizedMediaSourceApplications(decoded);
    return reader.finish(std::move(settings), error);
}

} // namespace quayline
