#pragma once

#include "widgets/media/LyricLine.h"

#include <QString>

#include <vector>

namespace quayline {

// The parsed lyrics of one track. Two values are the same lyrics when they belong to the same track.
struct SyncedLyrics {
    std::vector<LyricLine> lines; // sorted by timestamp, never empty
    QString trackId;              // lowercased artist, "|", lowercased title

    bool operator==(const SyncedLyrics& other) const { return trackId == other.trackId; }
};

} // namespace quayline
