// The preview navigator of DockNavController: walking the dock's apps and their preview windows from the
// keyboard, and carrying on with a neighbouring app when the previewed one loses its windows.

#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "dock/bar/DockNavController.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "services/window/WindowPreview.h"

namespace quayline {

// Letter navigation is left first, with the saved app brought back before stopNavigation().
// m_isActive is read after that, so the choice between starting and stepping rests on the state
// stopNavigation() leaves.
void DockNavController::previewNavigatorStep(bool forward) {
    setLastPreviewNavigatorForward(forward);
    if (m_isLetterNavActive) {
        if (m_savedApp) m_platform.workspace().activate(m_savedApp->pid);
        stopNavigation();
    }
    if (!m_isActive)
        startPreviewNavigator(forward);
    else if (forward)
        nextWindow();
    else
        previousWindow();
}

void DockNavController::startPreviewNavigator(bool forward) {
    setPreviewKeyboardConfig(WindowPreviewKeyboardConfig::current(PreviewContext::dockPreview));
    if (!m_previewKeyboardConfig.shortcutsEnabled || !m_previewKeyboardConfig.previewsEnabled) return;
    if (!m_activeScreen) {
        setActiveScreen(screenUnderMouse());
        if (DebugLogger::isEnabled()) {
            const QPointF mouse = m_platform.input().pointerPosition().value_or(QPointF());
            DebugLogger::log(QStringLiteral("[Nav] startPreviewNavigator"),
                             QStringLiteral("activeScreen=%1 mouse=(%2, %3)")
                                 .arg(m_activeScreen ? stableIdentifier(*m_activeScreen) : QStringLiteral("nil"))
                                 .arg(mouse.x())
                                 .arg(mouse.y()));
        }
    }
    const std::optional<ScreenNavData> dock = currentScreenNavData();
    // The screen's own hover callback wins over the stored flag, which serves only when there is
    // no callback. The result is stored before the test, so the flag is up to date even when the
    // start is blocked.
    const bool hovered = dock && dock->isDockHovered ? dock->isDockHovered() : m_isDockHovered;
    setDockHovered(hovered);
    if (hovered) {
        DebugLogger::log(QStringLiteral("[Nav] startPreviewNavigator blocked"), QStringLiteral("dock is hovered"));
        return;
    }
    const int count = currentItemCount();
    if (count < 1) {
        DebugLogger::log(QStringLiteral("[Nav] startPreviewNavigator blocked"),
                         QStringLiteral("itemCount=0 screen=") +
                             (m_activeScreen ? stableIdentifier(*m_activeScreen) : QStringLiteral("nil")));
        return;
    }
    installKeyHandler();
    if (m_previewKeyboardConfig.activationMode == WindowCycleActivationMode::onConfirmation)
        setSavedApp(frontmostApplication());
    const std::optional<int> startIndex = frontmostAppIconIndex(dock);
    if (DebugLogger::isEnabled())
        DebugLogger::log(
            QStringLiteral("[Nav] startPreviewNavigator"),
            QStringLiteral("forward=%1 startIndex=%2 itemCount=%3")
                .arg(DebugLogger::flag(forward), startIndex ? QString::number(*startIndex) : QStringLiteral("nil"))
                .arg(count));
    // Starting on the frontmost app selects its first window in both directions; the direction
    // counts only in the search below.
    if (startIndex && isPreviewable(*startIndex)) {
        setCyclingWindowIndex(0);
        setFocusIndex(*startIndex);
        setPopoverRequestIndex(*startIndex);
        setSelectedWindowIndex(0);
        HapticFeedback::performGenericFull();
        return;
    }
    std::optional<int> first;
    for (int step = 0; step < count && !first; ++step) {
        // Forward tries 0, 1, 2 and so on; backward starts at the far end, so with five icons it
        // tries 4, 3, 2, 1, 0.
        const int index = forward ? step : count - 1 - step;
        if (isPreviewable(index)) first = index;
    }
    if (!first) {
        DebugLogger::log(QStringLiteral("[Nav] startPreviewNavigator blocked"), QStringLiteral("no previewable icons"));
        return;
    }
    // Going backward should land on the last window, but the window count is not known yet. -1
    // marks that, and updatePreviewWindows() replaces it once the windows arrive; until then the
    // selection is held at 0.
    setCyclingWindowIndex(forward ? 0 : -1);
    setFocusIndex(*first);
    setPopoverRequestIndex(*first);
    setSelectedWindowIndex(std::max(m_cyclingWindowIndex, 0));
    HapticFeedback::performGenericFull();
}

bool DockNavController::isPreviewable(int index) const {
    const std::optional<ScreenNavData> dock = currentScreenNavData();
    return dock && dock->isIndexPreviewable && dock->isIndexPreviewable(index);
}

void DockNavController::nextWindow() {
    // With three windows the cycle goes 0, 1, 2 and the next step leaves for the neighbouring
    // icon. A count of zero, as before the windows have arrived, also moves on to the next icon.
    if (m_popoverWindowCount < 1 || m_cyclingWindowIndex + 1 >= m_popoverWindowCount) {
        moveToAdjacentPreviewableIcon(true);
        return;
    }
    setCyclingWindowIndex(m_cyclingWindowIndex + 1);
    setSelectedWindowIndex(m_cyclingWindowIndex);
    HapticFeedback::performGenericFull();
}

void DockNavController::previousWindow() {
    // Covers the first window (0) and the still unresolved last window (-1): both go to the
    // previous icon.
    if (m_cyclingWindowIndex < 1) {
        moveToAdjacentPreviewableIcon(false);
        return;
    }
    setCyclingWindowIndex(m_cyclingWindowIndex - 1);
    setSelectedWindowIndex(m_cyclingWindowIndex);
    HapticFeedback::performGenericFull();
}

// The first previewable index after `from` in the direction, wrapping round, never `from` itself.
std::optional<int> DockNavController::adjacentPreviewableIndex(int from, bool forward) const {
    const int count = currentItemCount();
    std::vector<int> order;
    // From 2 with five icons, forward tries 3, 4, 0, 1 and backward tries 1, 0, 4, 3. The min()
    // with count keeps the order within the dock when `from` lies past its end: from 7 with five
    // icons, forward tries 0 to 4.
    if (forward) {
        for (int index = from + 1; index < count; ++index)
            order.push_back(index);
        for (int index = 0; index < std::min(from, count); ++index)
            order.push_back(index);
    } else {
        for (int index = std::min(from, count) - 1; index >= 0; --index)
            order.push_back(index);
        for (int index = count - 1; index > from; --index)
            order.push_back(index);
    }
    for (const int index : order)
        if (isPreviewable(index)) return index;
    return std::nullopt;
}

// False means that nothing changed: no focus, an empty dock or no other previewable icon.
// handlePreviewWindowsEmptied() relies on this to end the navigation.
bool DockNavController::moveToAdjacentPreviewableIcon(bool forward) {
    if (!m_focusIndex || currentItemCount() < 1) return false;
    const std::optional<int> found = adjacentPreviewableIndex(*m_focusIndex, forward);
    if (!found) return false;
    focusPreviewIcon(*found, forward);
    return true;
}

// Hides the old panel before asking for the new one, then sets the cycling index as
// startPreviewNavigator() does: 0 going forward, -1 going backward until the windows are known.
void DockNavController::focusPreviewIcon(int index, bool forward) {
    hidePanel(true);
    setCyclingWindowIndex(forward ? 0 : -1);
    setFocusIndex(index);
    setPopoverRequestIndex(index);
    setSelectedWindowIndex(std::max(m_cyclingWindowIndex, 0));
    HapticFeedback::performGenericFull();
}

// Reconciles the indexes with the windows that are really there. An empty list clears the selected
// id but leaves the cycling index alone, so a pending -1 survives until a list with windows comes.
void DockNavController::updatePreviewWindows(const QList<WindowPreview>& windows) {
    const int count = int(windows.size());
    setPopoverWindowCount(count);
    if (count == 0) {
        setSelectedWindowIndex(0);
        setSelectedWindowId(std::nullopt);
        return;
    }
    // A backward move arrived here with -1: with three windows it now becomes 2, the last one.
    if (m_cyclingWindowIndex < 0) {
        setCyclingWindowIndex(count - 1);
        setSelectedWindowIndex(m_cyclingWindowIndex);
    }
    // Windows may have closed since the selection was made. With selection 3 and two windows left,
    // both indexes become 1, so the next step continues from the window shown.
    if (m_selectedWindowIndex >= count) {
        setSelectedWindowIndex(count - 1);
        setCyclingWindowIndex(m_selectedWindowIndex);
    }
    setSelectedWindowId(windows[std::max(m_selectedWindowIndex, 0)].windowId);
}

void DockNavController::selectPreviewWindow(int index, qint64 windowId) {
    setSelectedWindowIndex(index);
    setSelectedWindowId(windowId);
}

void DockNavController::resetPreviewState() {
    setPopoverRequestIndex(std::nullopt);
    setSelectedWindowIndex(0);
    setPopoverWindowCount(0);
    setSelectedWindowId(std::nullopt);
}

void DockNavController::performWindowAction(PreviewAction action) {
    if (!m_isActive || !m_selectedWindowId) return;
    // These actions can take the app out of the dock. The neighbours must be noted before the
    // action runs, while the indexes still describe the present order.
    if (action == PreviewAction::close || action == PreviewAction::quit || action == PreviewAction::forceQuit)
        prepareRemovalTarget();
    const std::optional<ScreenNavData> dock = currentScreenNavData();
    if (dock && dock->onWindowAction) dock->onWindowAction(action, *m_selectedWindowId);
}

void DockNavController::prepareRemovalTarget() {
    // With one icon or none there is no neighbour to go to, and a target kept from an earlier
    // action must not be used.
    if (!m_isActive || !m_focusIndex || currentItemCount() <= 1) {
        setPendingRemovalTarget(std::nullopt);
        return;
    }
    setPendingRemovalTarget(PreviewRemovalTarget{
        removalCandidate(*m_focusIndex, true), removalCandidate(*m_focusIndex, false), m_lastPreviewNavigatorForward});
}

// Remembers a neighbour both by app key and by index. Without a key, resolving falls back on the
// index alone.
std::optional<DockNavController::PreviewRemovalCandidate> DockNavController::removalCandidate(int index,
                                                                                              bool forward) const {
    const std::optional<int> found = adjacentPreviewableIndex(index, forward);
    if (!found) return std::nullopt;
    const std::optional<ScreenNavData> dock = currentScreenNavData();
    std::optional<QString> appKey;
    if (dock && dock->iconIndexToAppKey) appKey = dock->iconIndexToAppKey(*found);
    return PreviewRemovalCandidate{appKey, *found};
}

std::optional<int> DockNavController::resolvePendingRemovalTarget() {
    if (!m_pendingRemovalTarget) return std::nullopt;
    // Copied and cleared first, so that a target serves once, whether or not it resolves.
    const PreviewRemovalTarget target = *m_pendingRemovalTarget;
    setPendingRemovalTarget(std::nullopt);
    const std::optional<ScreenNavData> dock = currentScreenNavData();
    const int count = currentItemCount();
    const auto resolve = [&](const PreviewRemovalCandidate& candidate) -> std::optional<int> {
        // The app's icon may have moved when an icon before it left the dock.
        if (candidate.appKey && dock && dock->appKeyToIconIndex)
            if (const std::optional<int> index = dock->appKeyToIconIndex(*candidate.appKey);
                index && isPreviewable(*index))
                return index;
        // Without a usable key the old index and its two neighbours are tried: for 4 that is 4, 3,
        // 5. Position 3 is where the icon ends up when one icon before it has gone.
        for (const int index : {candidate.fallbackIndex, candidate.fallbackIndex - 1, candidate.fallbackIndex + 1})
            if (index >= 0 && index < count && isPreviewable(index)) return index;
        return std::nullopt;
    };
    const std::optional<PreviewRemovalCandidate>& first = target.preferredForward ? target.next : target.previous;
    const std::optional<PreviewRemovalCandidate>& second = target.preferredForward ? target.previous : target.next;
    // The direction of the last step comes first; the opposite neighbour is used only when that
    // side was not recorded or no longer resolves.
    if (first)
        if (const std::optional<int> index = resolve(*first)) return index;
    if (second) return resolve(*second);
    return std::nullopt;
}

// Returns false when navigation is inactive or no preview was requested, and true once it has
// dealt with the loss: by showing the noted neighbour, by moving to another previewable icon, or
// by closing the panel and stopping.
bool DockNavController::handlePreviewWindowsEmptied() {
    if (!m_isActive || !m_popoverRequestIndex) return false;
    if (const std::optional<int> index = resolvePendingRemovalTarget()) {
        focusPreviewIcon(*index, m_lastPreviewNavigatorForward);
        return true;
    }
    const int count = currentItemCount();
    bool otherPreviewable = false;
    // Without a focus index the comparison holds for every index, so any previewable icon counts;
    // the move below then returns false and navigation stops.
    for (int index = 0; index < count && !otherPreviewable; ++index)
        otherPreviewable = index != m_focusIndex && isPreviewable(index);
    if (otherPreviewable) {
        if (!moveToAdjacentPreviewableIcon(m_lastPreviewNavigatorForward)) stopNavigation();
        return true;
    }
    setPendingRemovalTarget(std::nullopt);
    hidePanel(false);
    stopNavigation();
    return true;
}

} // namespace quayline
