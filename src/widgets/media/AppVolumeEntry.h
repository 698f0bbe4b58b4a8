#pragma once

#include "platform/AudioHardware.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace quayline {

// One application that owns audio now, with the process objects (streams) it plays through.
struct AppVolumeEntry {
    // Identity, and where its volume is stored: the bundle identifier, else the name.
    QString key;
    qint32 pid = 0;
    QString name;
    std::optional<QString> bundleIdentifier;
    bool isPlaying = false;
    // Manages its own audio and is never changed.
    bool isBypassed = false;
    // Ascending, without duplicates.
    std::vector<platform::AudioObjectID> audioObjects;
    QImage icon; // null: none

    // The identifier and the icon take no part: a list that differs only in them is unchanged.
    bool operator==(const AppVolumeEntry& other) const {
        return key == other.key && pid == other.pid && name == other.name && isPlaying == other.isPlaying &&
               isBypassed == other.isBypassed && audioObjects == other.audioObjects;
    }

    // Conferencing and studio programs that mix their own output, by identifier prefix, or by a name that
    // begins with "zoom" when no prefix matches.
    static bool isBypassedApplication(const std::optional<QString>& bundleIdentifier, const QString& name);
};

} // namespace quayline
