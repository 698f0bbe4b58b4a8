#pragma once

#include <QHash>
#include <QString>

namespace quayline {

// One timed line of synced lyrics: when in the track it begins, and its words (never empty).
struct LyricLine {
    double timestamp = 0; // seconds
    QString text;

    bool operator==(const LyricLine&) const = default;
};

inline size_t qHash(const LyricLine& line, size_t seed = 0) {
    return qHashMulti(seed, line.timestamp, line.text);
}

} // namespace quayline
