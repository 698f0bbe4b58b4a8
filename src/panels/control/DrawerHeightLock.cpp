/*
 * Turns height measurements into a lock and works out the drawer's height from it. A first
 * measurement goes from handleHeightProbe() through the pending box and a posted
 * commitPendingLockHeight() to lockAt(); later ones reach lockAt() directly or are ignored. The
 * height queries take the inputs as an argument and change nothing, while state changes end in
 * changed(), apart from the pending height and the pinned content height.
 */
#include "panels/control/DrawerHeightLock.h"

#include "kit/DrawerActionRow.h"
#include "panels/control/ControlPanelPinnedGrid.h"
#include "panels/control/ControlPanelQuickActionsStrip.h"

#include <algorithm>
#include <utility>

namespace quayline {

namespace {

double boundedBy(double height, const std::optional<double>& maximum) {
    return maximum ? std::min(height, *maximum) : height;
}

} // namespace

DrawerHeightLock::DrawerHeightLock(std::function<Inputs()> inputs, std::function<void(std::function<void()>)> post,
                                   std::function<void()> onChange)
    : m_inputs(std::move(inputs))
    , m_post(std::move(post))
    , m_onChange(std::move(onChange)) {}

double DrawerHeightLock::minimumDrawerHeight(bool quickActionsVisible, int buttonCount, double contentWidth) {
    const bool overflows = quickActionsVisible && buttonCount > 0 &&
                           ControlPanelQuickActionsStrip::capacity(buttonCount, contentWidth).overflows;
    return overflows ? 420 : 300;
}

bool DrawerHeightLock::usesAdjustedLockedHeight(const Inputs& inputs) const {
    return m_lockedHeight && inputs.runningVisible && inputs.appsVisible && inputs.drawerItemCount > 0 &&
           !inputs.pinnedCollapsed;
}

// Gives the same positive amount for either direction of change since the lock;
// lockedFrameHeight() calls it only while the section is expanded, so there it means growth. In
// list style 12 items count as 8 rows, plus 4.
double DrawerHeightLock::pinnedExpansionHeightDelta(const Inputs& inputs) const {
    if (!inputs.appsVisible || inputs.drawerItemCount == 0 || !m_pinnedCollapsedAtLock ||
        *m_pinnedCollapsedAtLock == inputs.pinnedCollapsed)
        return 0;
    const double content = inputs.pinnedStyle == ControlPanelPinnedStyle::list
                               ? std::min(inputs.drawerItemCount, 8) * DrawerActionRow::standardHeight()
                               : ControlPanelPinnedGrid::gridHeight(inputs.drawerItemCount, inputs.leadingContentWidth);
    return content + 4;
}

std::optional<double> DrawerHeightLock::lockedFrameHeight(const Inputs& inputs) const {
    if (!m_lockedHeight) return std::nullopt;
    if (!inputs.showsHomeSections) return m_lockedHeight;
    if (!usesAdjustedLockedHeight(inputs)) return std::nullopt;
    double height = *m_lockedHeight + pinnedExpansionHeightDelta(inputs);
    if (inputs.systemVisible) height += m_systemExpansionHeight;
    if (inputs.profilesVisible) height += m_profilesExpansionHeight;
    // The maximum is applied last and wins: a sum of 280 with a minimum of 300 and a maximum of
    // 250 gives 250.
    return boundedBy(std::max(height, inputs.minimumDrawerHeight), inputs.panelMaxContentHeight);
}

double DrawerHeightLock::contentMaxHeight(const Inputs& inputs) const {
    const double first = lockedFrameHeight(inputs).value_or(m_lockedHeight.value_or(inputs.minimumDrawerHeight));
    return boundedBy(first, inputs.panelMaxContentHeight);
}

void DrawerHeightLock::handleHeightProbe(const HeightLockProbe& probe) {
    if (probe.height <= 0) return;
    if (!m_lockedHeight) {
        // One commit per turn of the loop: a later measurement only replaces the height it will take.
        const bool scheduled = m_pendingLockHeight->value.has_value();
        m_pendingLockHeight->value = probe.height;
        if (!scheduled && m_post) m_post([this] { commitPendingLockHeight(); });
        return;
    }
    const Inputs inputs = m_inputs();
    // Off the home page the lock has to survive other content, and in adjusted mode the height is
    // computed from the lock, so neither case takes a new one.
    if (usesAdjustedLockedHeight(inputs) || !inputs.showsHomeSections) return;
    lockAt(probe.height, inputs);
}

void DrawerHeightLock::commitPendingLockHeight() {
    // Emptying the box lets a later measurement schedule again; a commit left over from before a
    // reset finds nothing, or takes the newer height early.
    const std::optional<double> pending = std::exchange(m_pendingLockHeight->value, std::nullopt);
    if (!pending || m_lockedHeight) return;
    lockAt(*pending, m_inputs());
}

// The two expansion heights stay, since they are the sections' own reports and not part of the
// lock.
void DrawerHeightLock::resetHeightLock() {
    m_pendingLockHeight->value.reset();
    m_lockedHeight.reset();
    m_pinnedCollapsedAtLock.reset();
    m_pinnedContentHeight = 0;
    changed();
}

void DrawerHeightLock::setSystemExpansionHeight(double height) {
    if (std::exchange(m_systemExpansionHeight, height) != height) changed();
}

void DrawerHeightLock::setProfilesExpansionHeight(double height) {
    if (std::exchange(m_profilesExpansionHeight, height) != height) changed();
}

// Kept for the record only: the expansion delta comes from the item count, so the drawer needs no new pass.
void DrawerHeightLock::setPinnedContentHeight(double height) {
    m_pinnedContentHeight = height;
}

void DrawerHeightLock::lockAt(double height, const Inputs& inputs) {
    // Bounded before the comparison, so with a maximum of 600 and the same collapsed state,
    // measurements of 650 and 700 are one lock and the second notifies nobody.
    const std::optional<double> locked = boundedBy(height, inputs.panelMaxContentHeight);
    const std::optional<bool> collapsed = inputs.pinnedCollapsed;
    if (m_lockedHeight == locked && m_pinnedCollapsedAtLock == collapsed) return;
    m_lockedHeight = locked;
    m_pinnedCollapsedAtLock = collapsed;
    changed();
}

void DrawerHeightLock::changed() {
    if (m_onChange) m_onChange();
}

} // namespace quayline
