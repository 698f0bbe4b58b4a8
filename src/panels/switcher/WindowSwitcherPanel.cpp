// The switcher's panel: its screen and position, the initial selection, cycling and row moves, the hover gate and
// the batched pictures.

#include "panels/switcher/WindowSwitcherController.h"

#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "core/ScreenIdentity.h"
#include "model/PreviewConfiguration.h"
#include "paneforge/windowserver/ScreenCoordinates.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/switcher/WindowSwitcherSessionPreviewPanelContent.h"
#include "platform/Platform.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <QLineF>
#include <QPointer>

#include <cmath>

namespace quayline {

// Hands the list and the screen to the panel state, then builds a panel only if the switcher's is
// not up yet. Refreshes therefore reuse the shown panel, and a call without a host or screen still
// updates the state.
void WindowSwitcherController::showPanel(QList<WindowPreview> previews, std::optional<platform::DisplayInfo> screen) {
    if (previews.isEmpty()) return;
    const qsizetype n = previews.size();
    // With a query the passed list is not used: the filter reads m_currentPreviews, so callers
    // must assign that member before they call.
    if (!m_searchQuery.isEmpty()) previews = searchFilteredPreviews();
    m_panelState.setPreviews(previews);
    m_panelState.setScreen(screen);
    DebugLogger::log(QStringLiteral("[Switcher] showPanel"), QStringLiteral("count=%1").arg(n));
    PanelCoordinator* host = PanelCoordinator::shared();
    if (!host || !screen) return;
    // A panel already up follows the state set above; the host would drop a new one unseen.
    if (host->currentlyDisplayedID() == panelID) {
        showSearchPanelWithSwitcher();
        return;
    }

    // The panel's callbacks may run after the controller is destroyed; each one then does nothing.
    QPointer<WindowSwitcherController> self(this);
    WindowSwitcherSessionPreviewPanelContent::Inputs inputs;
    inputs.configuration = PreviewConfiguration::current(PreviewContext::altTabWindowSwitcher);
    inputs.quaylineService = &m_quaylineService;
    inputs.onWindowSelected = [self](qint64 id) {
        if (self) self->selectAndCommit(id);
    };
    inputs.onWindowHovered = [self](qint64 id) {
        if (self) self->hoverSelect(id);
    };
    inputs.onDismiss = [self] {
        if (self) self->finish(false);
    };
    inputs.onRowLayoutChange = [self](const PreviewPanelRows& rows) {
        if (self) self->setPanelRowLayout(rows);
    };
    inputs.onCardAppeared = [self](qint64 id) {
        if (self) self->requestCardCapture(id);
    };
    auto* content = new WindowSwitcherSessionPreviewPanelContent(m_panelState, std::move(inputs));
    // Nothing but the session ends it: the pointer may rest anywhere.
    DismissalContainer::Inputs containerInputs;
    containerInputs.isAnchorStillHovered = [] { return true; };
    auto* container = new DismissalContainer(m_platform, containerInputs, content);

    PanelCoordinator::ShowRequest request;
    request.id = panelID;
    request.content = container;
    request.screen = *screen;
    request.showsBackground = SettingsStore::read(SettingsKeys::previewShowPanelBackground());
    // The positioner runs with the panel's size, possibly after this call returned, so it holds
    // its own copy of the screen.
    const platform::DisplayInfo placedOn = *screen;
    platform::Platform* platform = &m_platform;
    request.freePositioner = [placedOn, platform](const QSizeF& size) {
        const QPointF origin = switcherPanelOrigin(placedOn, size.width(), size.height());
        // The origin is computed with y growing upwards. The whole rectangle is flipped, not just
        // the point, because its top edge depends on the height too.
        return paneforge::ScreenCoordinates::flip(platform->displays(), QRectF(origin, size)).topLeft();
    };
    request.onDismiss = [self] {
        if (self) self->finish(false);
    };
    host->show(std::move(request));
    // Comes after show, because the search panel is placed from the host's frame and is skipped
    // while the host is not on the screen.
    showSearchPanelWithSwitcher();
}

// Picks the display by the user's strategy. Each case that finds no match leaves the switch and
// ends at the screen under the mouse, for example when the pinned screen is unplugged.
platform::DisplayInfo WindowSwitcherController::screenForSwitcher(const QList<WindowPreview>& previews) const {
    const platform::Displays& displays = m_platform.displays();
    switch (SettingsStore::read(SettingsKeys::windowSwitcherPlacementStrategy())) {
    case PreviewPanelPlacementStrategy::screenWithMouse:
        break;
    case PreviewPanelPlacementStrategy::pinnedToScreen: {
        const QString pinned = SettingsStore::read(SettingsKeys::windowSwitcherPinnedScreenIdentifier());
        if (pinned.isEmpty()) break;
        for (const platform::DisplayInfo& screen : displays.displays())
            if (ScreenIdentity::stableIdentifier(displays, screen) == pinned) return screen;
        break;
    }
    case PreviewPanelPlacementStrategy::screenWithLastActiveWindow: {
        std::optional<std::uint32_t> display;
        const auto focused = std::find_if(previews.cbegin(), previews.cend(),
                                          [](const WindowPreview& preview) { return preview.isFocused; });
        if (focused != previews.cend()) display = focused->owningDisplayID;
        // Used when no preview is focused, and also when the focused one has no known display.
        if (!display && !previews.isEmpty()) display = previews.first().owningDisplayID;
        if (!display) break;
        for (const platform::DisplayInfo& screen : displays.displays())
            if (screen.displayID == *display) return screen;
        break;
    }
    }
    return ScreenIdentity::screenUnderMouse(displays);
}

QPointF WindowSwitcherController::switcherPanelOrigin(const platform::DisplayInfo& screen, double width,
                                                      double height) {
    const QRectF v = screen.visibleFrame;
    const double h = SettingsStore::read(SettingsKeys::windowSwitcherHorizontalOffsetPercent());
    const double p = SettingsStore::read(SettingsKeys::windowSwitcherVerticalOffsetPercent());
    // Centred, then shifted by a share of the visible width. In a frame 1000 wide starting at 0, a
    // panel 400 wide with an offset of 10 gets 500 - 200 + 100 = 400.
    const double x = v.center().x() - width / 2 + v.width() * h / 100;
    // Bottom-left origin: the frame's top is its bottom plus its height.
    const double top = v.y() + v.height();
    // A positive offset moves the panel down from the top edge but up from the centre. In a frame
    // 800 high starting at 0, with height 200 and offset 5, the results are 800 - 200 - 40 = 560
    // and 400 - 100 + 40 = 340.
    const double y = SettingsStore::read(SettingsKeys::windowSwitcherAnchorToTop())
                         ? top - height - v.height() * p / 100
                         : v.center().y() - height / 2 + v.height() * p / 100;
    return {x, y};
}

std::optional<qint64> WindowSwitcherController::focusedWindowId(const QList<WindowPreview>& previews) {
    for (const WindowPreview& preview : previews)
        if (preview.isFocused) return preview.windowId;
    return std::nullopt;
}

// Chooses the first selected card and avoids the focused window, since switching to it would
// change nothing. For ids 10, 20, 30 with 10 focused and a start at index 0, the result is 1;
// going backward with 30 focused it is 0.
int WindowSwitcherController::initialSelectionIndex(bool startsBackward, const QList<qint64>& windowIDs,
                                                    std::optional<qint64> focusedWindowID) {
    // Also returns 0 for an empty list, so the result is not proof that an entry exists.
    if (windowIDs.size() < 2) return 0;
    const int p = startsBackward                                                           ? int(windowIDs.size()) - 1
                  : SettingsStore::read(SettingsKeys::windowSwitcherStartOnSecondWindow()) ? 1
                                                                                           : 0;
    if (!focusedWindowID || windowIDs[p] != *focusedWindowID) return p;
    for (int i = 0; i < windowIDs.size(); ++i)
        if (windowIDs[i] != *focusedWindowID) return i;
    // Reached only when each id equals the focused one.
    return p;
}

void WindowSwitcherController::cycleForward() {
    cycle(1);
}

void WindowSwitcherController::cycleBackward() {
    cycle(-1);
}

void WindowSwitcherController::cycle(int direction) {
    const int n = int(m_sessionWindowIDs.size());
    if (n == 0) return;
    resetMouseSelection(std::nullopt);
    // The remainder keeps its sign in C++, so the count is added before the second one. From index
    // 0 of 4 going back: -1 % 4 is -1, plus 4 is 3. From index 3 going forward, 4 % 4 wraps to 0.
    const int index = ((m_selectedIndex + direction) % n + n) % n;
    setSelectedIndex(index);
    publishSelection();
    DebugLogger::log(QStringLiteral("[Switcher] cycle"), QStringLiteral("index=%1 count=%2").arg(index).arg(n));
    HapticFeedback::performGenericFull();
}

// Moves to the card in the next row whose centre is closest, using the layout the panel content
// reports through onRowLayoutChange.
void WindowSwitcherController::moveSelectionVertically(int step) {
    const std::optional<qint64> selected = selectedWindowID();
    const Rows& rows = m_panelRowLayout;
    const auto rowOf = [&]() -> int {
        if (!selected) return -1;
        for (int i = 0; i < rows.size(); ++i)
            for (const PreviewPanelRowLayoutItem& item : rows[i])
                if (item.windowId == *selected) return i;
        return -1;
    };
    // With fewer than two rows, or a selection the layout does not hold, up and down act as plain
    // cycling.
    const int i = rows.size() < 2 ? -1 : rowOf();
    if (i < 0) {
        if (step <= -1)
            cycleBackward();
        else
            cycleForward();
        return;
    }
    const auto& row = rows[i];
    // The result can be dereferenced without a check, because rowOf has just found the selected
    // window in this row.
    const double x = std::find_if(row.cbegin(), row.cend(), [&](const PreviewPanelRowLayoutItem& item) {
                         return item.windowId == *selected;
                     })->midX;
    const int count = int(rows.size());
    // Wraps like cycle: up from row 0 of 3 lands on row 2.
    const int t = ((i + step) % count + count) % count;
    const auto& target = rows[t];
    if (target.isEmpty()) return;
    const PreviewPanelRowLayoutItem* chosen = &target.first();
    for (const PreviewPanelRowLayoutItem& item : target)
        if (std::abs(item.midX - x) < std::abs(chosen->midX - x)) chosen = &item;
    // The layout may lag behind the session, and an id missing from the session would give index
    // -1.
    if (chosen->windowId == *selected || !m_sessionWindowIDs.contains(chosen->windowId)) return;
    resetMouseSelection(std::nullopt);
    setSelectedIndex(int(m_sessionWindowIDs.indexOf(chosen->windowId)));
    publishSelection();
    HapticFeedback::performGenericFull();
}

// Lets hovering select only after the pointer has really moved, so a panel that opens or scrolls
// under a resting pointer changes nothing. Once open, the gate stays open until the mouse
// selection is reset.
bool WindowSwitcherController::acceptMouseHoverSelection() {
    if (m_mouseSelectionHasMoved) return true;
    const std::optional<QPointF> location = mouseLocation();
    if (!location) return false;
    if (!m_mouseSelectionInitialLocation) {
        m_mouseSelectionInitialLocation = location;
        return false;
    }
    // From 100,100 a move to 101,100 has length 1 and is ignored; 101,101 has about 1.41 and opens
    // the gate.
    if (QLineF(*m_mouseSelectionInitialLocation, *location).length() > 1) {
        m_mouseSelectionHasMoved = true;
        return true;
    }
    return false;
}

void WindowSwitcherController::enqueueCapturedImage(qint64 windowID, const QImage& image) {
    // Its size in points is its size in pixels.
    QImage picture = image;
    picture.setDevicePixelRatio(1);
    m_pendingCapturedImages.insert(windowID, picture);
    // The first picture starts the delay and later ones join its batch. A newer picture of the
    // same window replaces the waiting one.
    if (m_captureFlushTask) return;
    const int generation = m_sessionGeneration;
    QPointer<WindowSwitcherController> self(this);
    m_captureFlushTask = after(captureFlushDelay, [self, generation] {
        if (!self) return;
        // Cleared before the flush, so the next picture can schedule another batch.
        self->m_captureFlushTask.reset();
        if (self->m_isActive && generation == self->m_sessionGeneration) self->flushPendingCapturedImages();
    });
}

void WindowSwitcherController::flushPendingCapturedImages() {
    if (m_pendingCapturedImages.isEmpty()) return;
    // Written into the full list, not the filtered one, so a card hidden by the search has its
    // picture when the query changes. Pictures of windows no longer listed are dropped by the
    // clear below.
    for (WindowPreview& preview : m_currentPreviews)
        if (const auto it = m_pendingCapturedImages.constFind(preview.windowId); it != m_pendingCapturedImages.cend())
            preview.image = *it;
    m_pendingCapturedImages.clear();
    if (isSwitcherPanelDisplayed()) m_panelState.setPreviews(searchFilteredPreviews());
}

} // namespace quayline
