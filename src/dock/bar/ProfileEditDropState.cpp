/*
 * Moves the drop state into and out of a preview, each step answering whether it changed anything.
 */
#include "dock/bar/ProfileEditDropState.h"

#include "core/HapticFeedback.h"

namespace quayline {

bool ProfileEditDropState::setPreview(int index, std::vector<DockItem> items, bool haptic) {
    if (isPreview() && m_index == index && m_items == items) return false;
    // Read before the fields are overwritten; new items at the same index play no haptic.
    const bool indexMoved = !isPreview() || m_index != index;
    m_kind = Kind::preview;
    m_index = index;
    m_items = std::move(items);
    if (haptic && indexMoved) HapticFeedback::performAlignmentMedium();
    return true;
}

bool ProfileEditDropState::clearPreview() {
    if (!isPreview()) return false;
    *this = inactive();
    return true;
}

} // namespace quayline
