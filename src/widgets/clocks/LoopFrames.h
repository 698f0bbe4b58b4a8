#pragma once

#include "widgets/clocks/LoopedSceneSource.h"

#include <QImage>
#include <QSizeF>

#include <atomic>
#include <vector>

namespace quayline {

// One drawn loop: its frames in order, all of one pixel size.
using LoopFrames = std::vector<QImage>;

// The frames of one loop: max(fps, 1) frames per second over the loop's duration (at least one), each a bitmap of
// the size in points times the scale, the scale lowered so that the longer side stays within the source's
// `maxPixelSize`. An empty or negative size, or a render cancelled before its last frame, gives no frames: a
// partly drawn loop is never returned. Runs on any thread.
LoopFrames renderLoopFrames(const LoopedSceneSource& source, QSizeF size, double scale,
                            const std::atomic<bool>* cancelled = nullptr);

// The number of frames of a loop: ceil(duration × max(fps, 1)), at least 1; a duration that is not finite or a
// count beyond an int gives 1.
int loopFrameCount(double loopDuration, int fps);
// The scale a loop is drawn at: the given one, lowered so that the longer side stays within `maxPixelSize`.
double loopFrameScale(QSizeF size, double scale, double maxPixelSize);

} // namespace quayline
