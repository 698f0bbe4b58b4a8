/*
 * Compares two snapshots of windows by id and sorts the outcome into added records, removed ids
 * and modified records. The id sets of both snapshots are built first and decide which list a
 * window may enter; the field comparison then runs just for ids found in both.
 */
#include "paneforge/tracking/ChangeReport.h"

namespace paneforge {

namespace {
// Exact, unlike QRectF's fuzzy equality.
bool sameRect(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}
} // namespace

const ChangeReport& ChangeReport::empty() {
    // Built once on first use and shared, so the returned reference stays valid between calls.
    static const ChangeReport report;
    return report;
}

ChangeReport ChangeReport::between(const WindowSet& oldSet, const WindowSet& newSet) {
    ChangeReport report;
    const QSet<std::uint32_t> oldIDs = windowset::ids(oldSet);
    const QSet<std::uint32_t> newIDs = windowset::ids(newSet);
    for (const CapturedWindow& window : newSet)
        if (!oldIDs.contains(window.id)) windowset::insert(report.added, window);
    for (std::uint32_t id : oldIDs)
        if (!newIDs.contains(id)) report.removed.insert(id);
    // Only what a user sees counts: owner, display, space, times, preview and elements do not.
    QSet<std::uint32_t> compared;
    for (const CapturedWindow& after : newSet) {
        if (!oldIDs.contains(after.id) || compared.contains(after.id)) continue;
        compared.insert(after.id);
        // Neither lookup can return null, since the id is in both sets. When newSet holds id 7
        // twice, its first record is compared and the second is skipped.
        const CapturedWindow* before = windowset::findID(oldSet, after.id);
        const CapturedWindow* current = windowset::findID(newSet, after.id);
        if (before->title != current->title || before->isMinimized != current->isMinimized ||
            before->isFullscreen != current->isFullscreen || before->isOwnerHidden != current->isOwnerHidden ||
            before->isVisible != current->isVisible || !sameRect(before->bounds, current->bounds))
            windowset::insert(report.modified, *current);
    }
    return report;
}

} // namespace paneforge
