#pragma once

#include "widgets/media/AppVolumeEntry.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace quayline {

// One application's row of the mixer.
struct AppVolumeRow {
    QString key;
    QString name;
    QImage icon;       // null: none
    double volume = 1; // as it takes effect: 1 for a bypassed app, capped at the maximum
    bool isPlaying = false;
    bool isBypassed = false;
    // Rows built by the model always carry it; actions on a row without it do nothing.
    std::optional<AppVolumeEntry> entry;

    bool operator==(const AppVolumeRow& other) const {
        return key == other.key && name == other.name && volume == other.volume && isPlaying == other.isPlaying &&
               isBypassed == other.isBypassed && entry == other.entry && icon.cacheKey() == other.icon.cacheKey();
    }
};

// What the mixer's views draw, copied from the shared model.
struct AppVolumeSnapshot {
    static constexpr double unityTolerance = 0.005;

    double systemVolume = 0;
    bool systemMuted = false;
    bool canSetSystemVolume = false;
    std::optional<QString> outputName;
    std::vector<AppVolumeRow> rows;
    double maximumVolume = 1; // 2 with boost

    bool operator==(const AppVolumeSnapshot&) const = default;

    // The level the system ring shows: 0 while muted.
    double level() const { return systemMuted ? 0 : systemVolume; }
    // Whether a row that is not bypassed sits away from 100 %.
    bool hasChangedVolumes() const;
};

} // namespace quayline
