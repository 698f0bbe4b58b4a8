// The bookkeeping the bar's sections do after a layout: frames for panels and profile edits, the magnification
// viewport and hover regions, and the keys of the widget stacks that can show.

#include "dock/bar/DockView.h"

#include "dock/bar/DockBarSection.h"
#include "dock/bar/DockSelectionState.h"
#include "dock/bar/DragToAppDropReceiver.h"
#include "dock/bar/DropReceiverExclusionStore.h"
#include "dock/bar/ProfileEditController.h"
#include "dock/bar/ProfileEditDropReceiver.h"
#include "dock/bar/ProfileEditFrameKeys.h"
#include "dock/bar/ScrollableDockIconsRow.h"
#include "dock/cells/DockItemCellBuilder.h"
#include "dock/cells/DockProfileButton.h"
#include "dock/cells/NudgeWrapper.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "panelhost/DockFrameRegistry.h"
#include "platform/Platform.h"

#include <algorithm>

namespace quayline {
namespace {

// Near edge along the dock's main axis: left for a horizontal bar, top for a vertical one, so the
// span arithmetic below is written once for both.
double startOf(const QRectF& r, bool horizontal) {
    return horizontal ? r.left() : r.top();
}
double endOf(const QRectF& r, bool horizontal) {
    // QRectF::right() and bottom() are start plus size, with no off-by-one as in QRect, so end
    // minus start is the exact length.
    return horizontal ? r.right() : r.bottom();
}
// The rectangle with its extent along the dock replaced, the cross axis kept.
QRectF withSpan(const QRectF& r, double start, double length, bool horizontal) {
    return horizontal ? QRectF(start, r.top(), length, r.height()) : QRectF(r.left(), start, r.width(), length);
}

} // namespace

// Builds one key per stack from its id and slot size, so a change of either gives a different key.
// Pinned stacks come first in row order and the dock-end trash last.
QStringList DockView::visibleWidgetStackKeys() const {
    QStringList keys;
    if (m_settings.showWidgets)
        for (const DockIconModel& cell : m_resolved.resolvedPinnedIcons) {
            if (cell.kind != DockIconModel::Kind::widgetStack) continue;
            // This id gets no key among the pinned cells; the dock-end trash is asked for
            // separately below, outside the showWidgets check.
            if (cell.widgetStack.id == QLatin1String("default-trash")) continue;
            if (WidgetStackConfig::visibleInstances(isVertical(), cell.widgetStack).empty()) continue;
            keys << cell.widgetStack.id + u':' + WidgetStackConfig::slotSizeRawValue(cell.widgetStack.slotSize);
        }
    // The prefix keeps this key apart from a pinned stack with the same id and size: id a with
    // size s gives a:s when pinned and end:a:s here.
    if (const std::optional<WidgetStackConfig> trash = dockEndTrashStack())
        keys << QStringLiteral("end:") + trash->id + u':' + WidgetStackConfig::slotSizeRawValue(trash->slotSize);
    return keys;
}

// Finds the app under a screen point by testing recorded frames instead of the node tree, so it
// finds nothing without a registry or for cells with no recorded frame. Pinned apps are tried
// before running ones, and the first hit wins.
std::optional<DockAppState> DockView::dragToAppTarget(const QPointF& screenPoint) const {
    const DockFrameRegistry* registry = m_services.frameRegistry;
    if (!registry) return std::nullopt;
    // Half the spacing on each side closes the gaps between icons: with a spacing of 8 each frame
    // grows by 4, so neighbours meet mid-gap and the highlight does not flicker between them.
    const double grow = m_settings.iconSpacing / 2;
    const auto hits = [&](const QString& key) {
        const std::optional<QRectF> frame = registry->screenFrame(key);
        return frame && frame->adjusted(-grow, -grow, grow, grow).contains(screenPoint);
    };
    const auto& pinned = m_resolved.resolvedPinnedIcons;
    for (int i = 0; i < int(pinned.size()); ++i) {
        const DockIconModel& cell = pinned[i];
        if (cell.kind != DockIconModel::Kind::app || cell.app.bundleIdentifier.isEmpty()) continue;
        // The index is part of the key and counts every pinned cell, including the skipped ones,
        // so it must stay the position in the full list.
        if (hits(DockItemCellBuilder::pinnedAppFrameKey(cell.app.id, i))) return cell.app;
    }
    const auto& running = m_resolved.resolvedUnpinnedIcons;
    // Searched from the back, so where grown frames of running apps overlap the later one is
    // chosen.
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        if (it->bundleIdentifier.isEmpty()) continue;
        if (hits(DockItemCellBuilder::runningAppFrameKey(it->id))) return *it;
    }
    return std::nullopt;
}

void DockView::dragToAppTargetChanged(const std::optional<DockAppState>& target) {
    DockSelectionState* selection = m_services.dockSelectionState;
    if (!selection) return;
    const std::optional<QString> id = target ? std::optional(target->id) : std::nullopt;
    // An empty target clears the selection. Writing only on a difference keeps repeated reports of
    // the same app from setting the state again.
    if (selection->dragToAppTargetId() != id) selection->setDragToAppTargetId(id);
}

DropReceiverExclusion DockView::dropReceiverExclusion() const {
    DropReceiverExclusion exclusion;
    exclusion.store = m_rowDropExclusionStore.get();
    exclusion.isHorizontal = !isVertical();
    // The guarded pointer lets this callback outlive the view; it then answers with no frame.
    exclusion.localFrame = [view = QPointer<const DockView>(this)](const QRectF& rect) -> std::optional<QRectF> {
        return view ? view->dropAreaLocalFrame(rect) : std::nullopt;
    };
    return exclusion;
}

std::optional<QRectF> DockView::pinnedDropAreaInView() const {
    const DockFrameRegistry* registry = m_services.frameRegistry;
    const std::optional<QRectF> area =
        registry ? registry->frame(ProfileEditFrameKeys::pinnedDropArea()) : std::optional<QRectF>();
    if (!area) return std::nullopt;
    // The registry frame is relative to the window, so the view's own offset in it is taken off:
    // an area at y 24 in a view placed at y 20 comes out at y 4.
    return area->translated(-QPointF(mapTo(window(), QPoint(0, 0))));
}

// Brings the two receivers in line with the current drop behaviour. At most one exists afterwards,
// since injecting and dragging to an app exclude each other, and one that still applies is kept,
// so repeated calls are cheap.
void DockView::syncDropReceivers() {
    if (!m_services.platform || !m_profileEdits) return;
    struct WatchFirst {
        DockView* view;
        // Runs at every return below, after any receiver has been created with this view, so the
        // view's own event filter is again the last installed.
        ~WatchFirst() { view->watchTileDragsFirst(); }
    } watchFirst{this};
    using Behavior = DockExternalDropBehavior;
    const Behavior behavior = m_settings.externalDropBehavior;
    const bool dragToApp = behavior == Behavior::dragToApp || behavior == Behavior::dragToAppExpose;
    if (behavior != Behavior::injectIntoDock) {
        m_dropReceiver.reset();
    } else if (!m_dropReceiver) {
        m_dropReceiver = std::make_unique<ProfileEditDropReceiver>(
            *m_profileEdits, m_services.platform->desktopEntries(), this, m_rowDropExclusionStore.get());
    }
    if (!dragToApp) {
        m_dragToAppReceiver.reset();
        return;
    }
    if (m_dragToAppReceiver) return;
    DragToAppDropReceiver::Inputs inputs;
    inputs.targetAtScreenPoint = [this](const QPointF& point) { return dragToAppTarget(point); };
    // An exit reported after the bar went reaches nothing.
    inputs.onTargetChanged = [view = QPointer<DockView>(this)](const std::optional<DockAppState>& target) {
        if (view) view->dragToAppTargetChanged(target);
    };
    inputs.magnificationCoordinator = m_magnification.get();
    inputs.exclusion = dropReceiverExclusion();
    // Read at call time, because switching between dragToApp and dragToAppExpose keeps the
    // existing receiver.
    inputs.externalDropBehavior = [this] { return m_settings.externalDropBehavior; };
    inputs.showAppExpose = m_services.appHooks.showAppExpose;
    m_dragToAppReceiver = std::make_unique<DragToAppDropReceiver>(
        *m_services.platform, this, [this] { return pinnedDropAreaInView(); }, std::move(inputs));
}

std::optional<QRectF> DockView::dropAreaLocalFrame(const QRectF& rect) const {
    const DockFrameRegistry* registry = m_services.frameRegistry;
    if (!registry) return std::nullopt;
    const std::optional<QRectF> area = registry->frame(ProfileEditFrameKeys::pinnedDropArea());
    if (!area) return std::nullopt;
    // The rectangle must be in the same space as the registry's frame: with the area at (40, 10),
    // a rectangle at (60, 14) moves to (20, 4).
    return rect.translated(-area->topLeft());
}

// Cuts the viewport v to the content c when the bar is floating and fitted, then starts it after
// the leading controls l if they overlap. With v 100 to 500, c 150 to 450 and l 120 to 180, the
// result is 180 to 450. Without the fitted case and without overlapping controls the result is
// empty, meaning no clip was needed.
QRectF DockView::clippedMagnificationViewport(const QRectF& v, const QRectF& c, const QRectF& l, bool floatingFitted,
                                              bool horizontal) {
    if (v.isEmpty()) return {};
    const auto afterControls = [&](const QRectF& r) {
        // Clamped to the far end, so controls that cover the whole span leave a length of zero and
        // not a negative one.
        const double start = std::min(std::max(endOf(l, horizontal), startOf(r, horizontal)), endOf(r, horizontal));
        return withSpan(r, start, endOf(r, horizontal) - start, horizontal);
    };
    if (floatingFitted && !c.isEmpty()) {
        const double start = std::max(startOf(v, horizontal), startOf(c, horizontal));
        // Content lying wholly outside the viewport would give a negative length; it becomes zero.
        const double length = std::max(std::min(endOf(v, horizontal), endOf(c, horizontal)) - start, 0.0);
        const QRectF r = withSpan(v, start, length, horizontal);
        if (!l.isEmpty() && l.intersects(r)) return afterControls(r);
        return r;
    }
    if (!l.isEmpty() && l.intersects(v)) return afterControls(v);
    return {};
}

QRectF DockView::clippedMagnificationViewport() const {
    const bool floatingFitted = m_settings.dockStyle == DockStyle::floating && !m_settings.forceIdealIconSize;
    return clippedMagnificationViewport(m_magnificationViewportFrame, m_magnificationContentFrame,
                                        m_leadingControlsRestFrame, floatingFitted, !isVertical());
}

// Passes on the frames captureLayout has stored, so it must run after they are updated. A plain
// taskbar row uses its content frame for both values; other rows send an empty content frame and
// the clipped viewport.
void DockView::updateMagnificationViewport() {
    if (!m_magnification) return;
    const bool plain = isPlainTaskbarRow();
    const QRectF content = plain ? m_magnificationContentFrame : QRectF();
    const QRectF active = plain ? content : clippedMagnificationViewport();
    if (m_magnification->contentViewportFrame() != content) m_magnification->setContentViewportFrame(content);
    if (m_magnification->activeContentFrame() != active) m_magnification->setActiveContentFrame(active);
    // Left unset when there are no resting controls, which clears an edge sent by an earlier
    // layout.
    std::optional<double> deadZone;
    if (!m_leadingControlsRestFrame.isEmpty()) deadZone = endOf(m_leadingControlsRestFrame, !isVertical());
    m_magnification->setLeadingDeadZoneRestEdge(deadZone);
}

// Publishes the finished layout to its consumers: icon frames first, then profile edit frames,
// then magnification. Missing sections are skipped, and the magnification part needs a
// coordinator.
void DockView::captureLayout() {
    const auto toWindow = [this](const QRectF& rect) { return rect.translated(m_restingFrame.topLeft()); };
    // Icons record their frames for panels and move their magnification slots, measured in the icon row.
    const QPointF rowOrigin = iconRowRect().topLeft();
    DockItemCellBuilder::captureFrames(*m_content,
                                       [rowOrigin](const QRectF& rect) { return rect.translated(-rowOrigin); });

    if (ProfileEditController* edits = m_profileEdits.get()) {
        if (m_leading) edits->captureFrame(ProfileEditFrameKeys::leadingSection(), toWindow(m_leading->rootFrame()));
        if (m_row) edits->captureFrame(ProfileEditFrameKeys::pinnedDropArea(), toWindow(m_row->rootFrame()));
        if (m_trailing) edits->captureFrame(ProfileEditFrameKeys::trailingSection(), toWindow(m_trailing->rootFrame()));
        // Every cell with a capture key, at its laid-out slot (magnification does not move it).
        edits->captureCellFrames(*m_content, toWindow);
        // Comes after the captures above, so the overlay is updated once this layout's frames have
        // been handed over.
        if (m_row) edits->updateOverlayNodes(*m_row);
    }

    if (!m_magnification) return;
    // The row's frame (V) and the profile button at rest (L), in window coordinates.
    const QRectF viewport = m_row ? toWindow(iconRowRect()) : QRectF();
    if (viewport != m_magnificationViewportFrame) {
        m_magnificationViewportFrame = viewport;
        m_magnification->setViewportFrame(viewport, 0.0);
    }
    // Stays empty when no profile button is found or the controls magnify, which removes the dead
    // zone.
    QRectF controls;
    // Where the button is laid out, not where a nudge has moved it; controls that magnify are slots of their own
    // and no dead zone.
    if (m_leading && !magnifiesDockControls())
        for (const auto& child : m_leading->children())
            if (dynamic_cast<const DockProfileButton*>(&NudgeWrapper::unwrapped(*child)))
                controls = toWindow(m_leading->toRootTransform().mapRect(child->frame()));
    m_leadingControlsRestFrame = controls;
    updateMagnificationViewport();
    using Region = MagnificationCoordinator::SlotRegion;
    // The content region is always active; the accessory regions join only when their side takes
    // part in magnification.
    QSet<Region> regions{Region::content};
    if (magnifiesLeadingAccessory()) regions.insert(Region::leadingAccessory);
    if ((hasTrailingSection() && m_settings.enableMagnification) || magnifiesTrailingAccessory())
        regions.insert(Region::trailingAccessory);
    if (m_magnification->activeHoverRegions() != regions) m_magnification->setActiveHoverRegions(regions);
}

} // namespace quayline
