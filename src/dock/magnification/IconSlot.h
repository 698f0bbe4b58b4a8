#pragma once

#include "dock/magnification/MagnificationSpring.h"

#include <QHash>
#include <QPointF>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace quayline {

// Accessories are the fixed pieces before and after the scrolling row (dock controls, widgets).
enum class SlotRegion { content, leadingAccessory, trailingAccessory };

inline size_t qHash(SlotRegion region, size_t seed = 0) {
    return ::qHash(int(region), seed);
}

// An interval along the dock axis.
struct AxisSpan {
    double min = 0;
    double max = 0;
    bool operator==(const AxisSpan&) const = default;
};

// How a slot's values reach its view. Shared by every copy of one registration, so a delivery holds them
// alive for the length of the call without copying them, even when the call withdraws the slot.
struct SlotCallbacks {
    std::function<void(double scale, double nudge, double tilt, bool isNearest)> onUpdate;
    std::function<void(double offset, double rotation)> onBounceUpdate;
    std::function<void()> onEaseToRest;
    std::function<bool()> hitWhereDrawn;
};

// One registration of a slot id by one owner: the element's unmagnified place on the dock axis, what was
// last delivered to it, its spring and its style motion.
struct IconSlot {
    QString id;
    QUuid ownerID;
    double centerAxis = 0;
    // Extra half extent beyond half an icon; 0 for a plain icon.
    double halfWidth = 0;
    SlotRegion region = SlotRegion::content;
    bool magnifies = true;
    bool anchorTracksTransform = false;
    double lastScale = 1;
    double lastNudge = 0;
    double lastTilt = 0;
    double bouncePhase = 0;        // radians: the slot's place on the wave
    double bounceScaleCurrent = 1; // the smoothed wave weight
    double hopStartTime = 0;       // 0: no hop or breath
    double hopEnvelope = 0;
    bool hopSustained = false;
    double lastBounceOffset = 0;
    double lastBounceRotation = 0;
    bool isNearest = false;
    quint64 generation = 0;
    std::shared_ptr<const SlotCallbacks> callbacks;
    MagnificationSpring spring;
    bool hasSpring = false;
    // Withdrawn inside a batch of removals; gone from the registry when the batch ends.
    bool withdrawn = false;

    // Back to rest as a fresh registration is.
    void resetMotion() {
        lastScale = 1;
        lastNudge = 0;
        lastTilt = 0;
        bouncePhase = 0;
        bounceScaleCurrent = 1;
        hopStartTime = 0;
        hopEnvelope = 0;
        hopSustained = false;
        lastBounceOffset = 0;
        lastBounceRotation = 0;
        isNearest = false;
        spring.rest();
        hasSpring = false;
    }
};

} // namespace quayline
