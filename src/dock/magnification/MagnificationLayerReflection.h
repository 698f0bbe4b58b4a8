#pragma once

#include <optional>

namespace quayline {

// How a dock icon's reflection on the shelf looks: a mirrored copy on the side that faces the screen edge,
// squashed across the dock axis and fading out over `floor` points from the icon's edge.
struct MagnificationLayerReflection {
    double opacity = 0.45;       // of the copy, 0 ... 1
    double foreshortening = 0.7; // 1: as deep as the icon
    double floor = 6;            // points; below 1 counts as 1
    bool operator==(const MagnificationLayerReflection&) const = default;
};

// The reflection of the icons of a dock row: with the reflective shelf on, the dock's own (its floor 0.35 times the
// icon size to the nearest point, at least 6 points); none otherwise.
std::optional<MagnificationLayerReflection> dockIconReflection(bool reflectiveShelf, double iconSize);

} // namespace quayline
