/*
 * Resolves a drag location to an insertion slot in two stages: accepts() decides whether the
 * location counts at all, then slot() picks the index, and slotForDraggedFrame() runs both for a
 * dragged cell. Each stage tries the measured frames first and falls back to multiples of the
 * pitch. Small axis helpers reduce points and rectangles to one coordinate along the bar. The
 * previous slot matters only in the fallback, where its open preview gap shifts the cells behind
 * it.
 */
#include "dock/bar/ProfileEditFrameResolver.h"

#include <algorithm>
#include <cmath>

namespace quayline {

double ProfileEditFrameResolver::along(const QPointF& point) const {
    return isHorizontal(dockPosition) ? point.x() : point.y();
}

double ProfileEditFrameResolver::along(const QSizeF& size) const {
    return isHorizontal(dockPosition) ? size.width() : size.height();
}

double ProfileEditFrameResolver::start(const QRectF& rect) const {
    return isHorizontal(dockPosition) ? rect.left() : rect.top();
}

double ProfileEditFrameResolver::end(const QRectF& rect) const {
    return isHorizontal(dockPosition) ? rect.right() : rect.bottom();
}

double ProfileEditFrameResolver::centre(const QRectF& rect) const {
    return along(rect.center());
}

double ProfileEditFrameResolver::extent(const QRectF& rect) const {
    return isHorizontal(dockPosition) ? rect.width() : rect.height();
}

std::optional<double> ProfileEditFrameResolver::dropAreaExtent() const {
    const std::optional<QRectF> area = dropAreaFrame ? dropAreaFrame() : std::nullopt;
    if (!area) return std::nullopt;
    return extent(*area);
}

std::vector<ProfileEditFrameResolver::LocalFrame>
ProfileEditFrameResolver::localItemFrames(const QRectF& dropArea) const {
    std::vector<LocalFrame> frames;
    if (!itemFrame) return frames;
    for (int i = 0; i < itemCount; ++i) {
        const std::optional<QRectF> frame = itemFrame(i);
        // A left-out cell leaves no placeholder, so each frame carries its own index and the
        // indexes may skip numbers.
        if (!frame || frame->width() <= 1 || frame->height() <= 1) continue;
        frames.push_back({i, frame->translated(-dropArea.left(), -dropArea.top())});
    }
    return frames;
}

std::optional<int> ProfileEditFrameResolver::frameSlot(const std::vector<LocalFrame>& frames, double coordinate) const {
    if (frames.empty()) return std::nullopt;
    std::vector<LocalFrame> sorted = frames;
    // Equal centres are ordered by index, so the answer does not depend on how the frames came in.
    std::stable_sort(sorted.begin(), sorted.end(), [this](const LocalFrame& a, const LocalFrame& b) {
        const double ca = centre(a.frame), cb = centre(b.frame);
        return ca != cb ? ca < cb : a.index < b.index;
    });
    // The first centre past the coordinate names the cell to insert before. With centres at 24, 80
    // and 136, a coordinate of 60 gives slot 1 and one exactly on 80 gives slot 2.
    for (const LocalFrame& entry : sorted)
        if (centre(entry.frame) > coordinate) return std::clamp(entry.index, 0, itemCount);
    const double lastEnd = end(sorted.back().frame) + pitch();
    double limit = lastEnd;
    if (includesDropAreaWhitespace) limit = std::max(lastEnd, dropAreaExtent().value_or(0));
    if (coordinate <= limit) return itemCount;
    return std::nullopt;
}

// The previous slot holds while the pointer stays in its own gap: with a pitch of 56, slot 2
// covers 112 to 168. For slot 0 the whole range moves back by the outset, so an outset of 10 gives
// -10 to 46.
bool ProfileEditFrameResolver::isInsidePreviousSlot(int previousSlot, double coordinate) const {
    const double p = pitch();
    double lo = previousSlot * p;
    if (previousSlot == 0) lo -= leadingDropOutset;
    return lo <= coordinate && coordinate <= lo + p;
}

// With a pitch of 56 and previous slot 1, the gap ends at 112, so 130 becomes 74. A gap after the
// last cell shifts nothing and is left in.
double ProfileEditFrameResolver::withoutPreviewGap(std::optional<int> previousSlot, double coordinate) const {
    if (previousSlot && *previousSlot < itemCount && coordinate > (*previousSlot + 1) * pitch())
        return coordinate - pitch();
    return coordinate;
}

int ProfileEditFrameResolver::slot(std::optional<int> previousSlot, const std::vector<LocalFrame>& frames,
                                   const QPointF& location) const {
    double a = along(location);
    if (const std::optional<int> fromFrames = frameSlot(frames, a)) return *fromFrames;
    if (previousSlot) {
        if (isInsidePreviousSlot(*previousSlot, a)) return *previousSlot;
        a = withoutPreviewGap(previousSlot, a);
    }
    const double p = pitch();
    // Rounds to the nearest cell boundary: with a pitch of 56, 27 gives slot 0 and 28 gives slot
    // 1.
    const double raw = std::floor((a + p / 2) / p);
    // A NaN cannot be converted to int, so it is caught before the clamp.
    if (!std::isfinite(raw)) return 0;
    return int(std::clamp(raw, 0.0, double(itemCount)));
}

bool ProfileEditFrameResolver::framesAccept(const std::vector<LocalFrame>& frames, double coordinate) const {
    if (frames.empty()) return false;
    double first = start(frames.front().frame), last = end(frames.front().frame);
    for (const LocalFrame& entry : frames) {
        first = std::min(first, start(entry.frame));
        last = std::max(last, end(entry.frame));
    }
    const double p = pitch();
    const double endLimit = last + p;
    if (!includesDropAreaWhitespace) return first - p / 2 - leadingDropOutset <= coordinate && coordinate <= endLimit;
    return coordinate >= -leadingDropOutset && coordinate <= std::max(endLimit, dropAreaExtent().value_or(0));
}

bool ProfileEditFrameResolver::accepts(std::optional<int> previousSlot, const std::vector<LocalFrame>& frames,
                                       const QPointF& location) const {
    double a = along(location);
    if (framesAccept(frames, a)) return true;
    // Measured frames have the final say; the pitch gets no second try at a location they reject.
    if (!frames.empty()) return false;
    if (previousSlot) {
        if (isInsidePreviousSlot(*previousSlot, a)) return true;
        a = withoutPreviewGap(previousSlot, a);
    }
    // An empty row still accepts over one pitch, so that a first item can be dropped.
    double limit = pitch() * std::max(1, itemCount);
    if (includesDropAreaWhitespace) limit = std::max(limit, dropAreaExtent().value_or(0));
    return -leadingDropOutset <= a && a <= limit;
}

std::optional<int> ProfileEditFrameResolver::slotForDraggedFrame(std::optional<int> previousSlot,
                                                                 const QRectF& cellFrame, QSizeF translation) const {
    const std::optional<QRectF> area = dropAreaFrame ? dropAreaFrame() : std::nullopt;
    if (!area) return std::nullopt;
    const std::vector<LocalFrame> frames = localItemFrames(*area);
    const QPointF centre = cellFrame.translated(-area->left(), -area->top()).center();
    // Only the movement along the bar counts; the cell's centre across it stays where it was.
    const QPointF location = isHorizontal(dockPosition) ? QPointF(centre.x() + translation.width(), centre.y())
                                                        : QPointF(centre.x(), centre.y() + translation.height());
    if (!accepts(previousSlot, frames, location)) return std::nullopt;
    return slot(previousSlot, frames, location);
}

} // namespace quayline
