/*
 * Wires the card state's callbacks to the full-size peek and to the window drag. A card's drag
 * reports go through the shared card state to the drag state, whose current preview id is written
 * back so the cards can follow it. The drag state is owned here, while the card state is held
 * weakly, so each callback first checks that what it needs still exists.
 */
#include "panels/previews/PreviewPanelPeekAndDrag.h"

#include "panelhost/PanelCoordinator.h"
#include "panels/previews/PreviewCardPanelState.h"
#include "panels/previews/PreviewCompactRow.h"
#include "panels/previews/WindowFullSizePreviewCoordinator.h"
#include "panels/previews/WindowPreviewCard.h"

namespace quayline {

namespace {

void hidePeek() {
    if (WindowFullSizePreviewCoordinator* peek = WindowFullSizePreviewCoordinator::shared()) peek->hide();
}

} // namespace

PreviewPanelPeekAndDrag::PreviewPanelPeekAndDrag(platform::Platform& platform, QuaylineService& service,
                                                 std::shared_ptr<PreviewCardPanelState> panel,
                                                 std::function<void()> dismiss)
    : m_panel(panel) {
    m_drag = std::make_shared<WindowPreviewDragState>(
        platform, service,
        [](bool active) {
            if (PanelCoordinator* host = PanelCoordinator::shared()) host->setWindowDragActive(active);
        },
        hidePeek);
    if (!panel) return;
    PreviewCardPanelState& state = *panel;
    // The configuration is copied when the callback is made, so a peek uses the values of that
    // moment; the drag callback below reads the panel's configuration anew at each move.
    state.onPeekRequested = [configuration = state.configuration()](const WindowPreview& preview, QWidget*) {
        if (WindowFullSizePreviewCoordinator* peek = WindowFullSizePreviewCoordinator::shared())
            peek->show(preview, configuration.fullSizeDimsPanel, configuration.hoverActionDelay);
    };
    state.onPeekHidden = hidePeek;
    // The closures stay with the cards' state, which may outlive this.
    std::weak_ptr<WindowPreviewDragState> weakDrag = m_drag;
    // A strong pointer here would have the card state own a closure that owns the card state, and
    // it would never be freed.
    std::weak_ptr<PreviewCardPanelState> weakPanel = panel;
    state.onCardDragChanged = [weakDrag, weakPanel](const WindowPreview& preview, QWidget* card, QPointF translation) {
        const auto drag = weakDrag.lock();
        const auto panel = weakPanel.lock();
        if (!drag || !panel) return;
        // A widget that is neither a card nor a compact row keeps square corners. A compact row in
        // a panel of radius 24 gets 24 - 10 = 14.
        double cornerRadius = 0;
        if (auto* previewCard = qobject_cast<WindowPreviewCard*>(card))
            cornerRadius = previewCard->cornerRadius();
        else if (qobject_cast<PreviewCompactRow*>(card))
            cornerRadius = PreviewCompactRow::selectionCornerRadius(panel->panelCornerRadius());
        if (card) drag->setSnapshotView(preview.id, card);
        drag->dragChanged(preview, translation, panel->configuration().cardWidth, cornerRadius);
        // The id is read back from the drag state, not taken from the preview, so the cards show
        // what the drag state holds after this move.
        panel->setDraggingPreviewId(drag->draggingPreviewId());
    };
    state.onCardDragEnded = [weakDrag, weakPanel, dismiss = std::move(dismiss)](const WindowPreview& preview) {
        const auto drag = weakDrag.lock();
        if (!drag) return;
        // Cleared before the dismissal, which may take the cards and their state with it.
        if (const auto panel = weakPanel.lock(); panel && drag->draggingPreviewId() == preview.id)
            panel->setDraggingPreviewId(std::nullopt);
        // The strong reference to the panel state ended with the if above, so this closure does
        // not keep that state alive through the dismissal.
        drag->dragEnded(preview, dismiss);
    };
}

PreviewPanelPeekAndDrag::~PreviewPanelPeekAndDrag() {
    panelDisappeared();
    // The card state may live on; its drag callbacks are dropped since the drag they serve goes
    // with this object.
    if (const auto panel = m_panel.lock()) {
        panel->onCardDragChanged = {};
        panel->onCardDragEnded = {};
    }
}

void PreviewPanelPeekAndDrag::panelDisappeared() {
    m_drag->panelDisappeared();
    if (const auto panel = m_panel.lock()) panel->setDraggingPreviewId(std::nullopt);
}

} // namespace quayline
