/*
 * Turns the positions of an incoming drag into an insertion slot and keeps it in the preview state
 * the caller points to. Entering resets that state and carries on as an update. A drop runs one
 * more update, so the committed index belongs to the release point, and then marks the state
 * committed, which stops further updates until the next entry. The geometry comes from a resolver
 * rebuilt from the current fields for each question.
 */
#include "dock/bar/ProfileEditDockDropDelegate.h"

namespace quayline {

ProfileEditFrameResolver ProfileEditDockDropDelegate::resolver() const {
    return ProfileEditFrameResolver{
        dockPosition,      iconSize,      spacing,        pinnedItemCount, includesDropAreaWhitespace,
        leadingDropOutset, dropAreaFrame, pinnedItemFrame};
}

std::optional<int> ProfileEditDockDropDelegate::previousSlot() const {
    // An inactive or committed state gives no previous slot, so a finished drag has no influence
    // on the next one.
    if (state && state->isPreview()) return state->index();
    return std::nullopt;
}

std::vector<ProfileEditFrameResolver::LocalFrame>
ProfileEditDockDropDelegate::frames(const ProfileEditFrameResolver& resolver) const {
    const std::optional<QRectF> area = dropAreaFrame ? dropAreaFrame() : std::nullopt;
    if (!area) return {};
    return resolver.localItemFrames(*area);
}

void ProfileEditDockDropDelegate::setDropTargeted(bool targeted) {
    if (isDropTargeted) *isDropTargeted = targeted;
}

void ProfileEditDockDropDelegate::clearPreview() {
    if (state) state->clearPreview();
}

bool ProfileEditDockDropDelegate::acceptsLocation(const QPointF& location) const {
    const ProfileEditFrameResolver r = resolver();
    return r.accepts(previousSlot(), frames(r), location);
}

void ProfileEditDockDropDelegate::dropEntered(const QPointF& location, const std::vector<DockItem>& items) {
    if (!isEnabled || !editModeActive) {
        clearPreview();
        setDropTargeted(false);
        return;
    }
    // A state left committed by the last drop would make dropUpdated return at once.
    if (state) *state = ProfileEditDropState::inactive();
    setDropTargeted(true);
    dropUpdated(location, items);
}

void ProfileEditDockDropDelegate::dropUpdated(const QPointF& location, const std::vector<DockItem>& items) {
    if (!state || state->isCommitted()) return;
    if (isEnabled && editModeActive && !items.empty() && acceptsLocation(location)) {
        const ProfileEditFrameResolver r = resolver();
        const int slot = r.slot(previousSlot(), frames(r), location);
        // The slot is normalized before it is stored, so the next update's previous slot and the
        // index read on the drop are normalized too.
        state->setPreview(normalizeSlot ? normalizeSlot(slot) : slot, items, true);
        return;
    }
    clearPreview();
}

bool ProfileEditDockDropDelegate::performDrop(const QPointF& location, const std::vector<DockItem>& items,
                                              const QString& dropDescription) {
    if (!isEnabled || !editModeActive) {
        clearPreview();
        setDropTargeted(false);
        return false;
    }
    dropUpdated(location, items);
    std::optional<int> insertionIndex;
    // Without a preview the index stays empty, which stands for the end of the profile.
    if (state && state->isPreview())
        insertionIndex = configInsertionIndex ? configInsertionIndex(state->index()) : state->index();
    bool accepted = false;
    // A drag that gives no items is refused there, with its reason in the log.
    if (acceptsLocation(location) && performProfileEditDrop)
        accepted = performProfileEditDrop(profileId, insertionIndex, true, items, dropDescription);
    // Set for a refused drop as well, after the preview's index has been read.
    if (state) *state = ProfileEditDropState::committed();
    setDropTargeted(false);
    return accepted;
}

} // namespace quayline
