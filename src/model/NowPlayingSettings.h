#pragma once

#include "model/MediaSourceApplication.h"
#include "settings/store/NowPlayingPanelMode.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace quayline {

// The now-playing widget's own settings. A stored object without a key reads that key's default; without
// "mediaSourceApplications" it reads the installed default sources.
struct NowPlayingSettings {
    QString idleSymbol = QStringLiteral("music.quarternote.3");
    bool showVolumeWhenIdle = false;
    NowPlayingPanelMode panelMode = NowPlayingPanelMode::compact;
    std::vector<MediaSourceApplication> mediaSourceApplications; // at most three, no app twice
    bool clickAlwaysTogglesPlayPause = false;

    // What a new now-playing widget gets: the defaults above with the installed default sources.
    static NowPlayingSettings defaults();

    QJsonObject toJson() const;
    static std::optional<NowPlayingSettings> fromJson(const QJsonObject& object, QString* error = nullptr);

    bool operator==(const NowPlayingSettings&) const = default;
};

} // namespace quayline
