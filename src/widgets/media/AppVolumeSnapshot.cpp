/*
 * A row at 1.004 still counts as unchanged, one at 0.99 as changed.
 */
#include "widgets/media/AppVolumeSnapshot.h"

#include <cmath>

namespace quayline {

bool AppVolumeSnapshot::hasChangedVolumes() const {
    for (const AppVolumeRow& row : rows)
        if (!row.isBypassed && std::abs(row.volume - 1) > unityTolerance) return true;
    return false;
}

} // namespace quayline
