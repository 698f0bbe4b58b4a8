#pragma once

#include <QString>

namespace quayline {

// What the scrolling one-line text view is given on every update.
struct MarqueeNativeBridge {
    QString text;
    double textWidth = 0;
    double maxWidth = 0;
    // Seconds the text rests at its start before each cycle.
    double delay = 0;
    // Points per second.
    double speed = 0;
    // Points between the end of the text and its repeated copy.
    double spacing = 0;
    // Points over which each edge fades out.
    double fadeLength = 0;

    bool operator==(const MarqueeNativeBridge&) const = default;
};

} // namespace quayline
