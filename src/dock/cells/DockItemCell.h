#pragma once

#include "dock/bar/DockNode.h"
#include "dock/bar/PinnedReorderDragModifier.h"
#include "dock/icon/DockIcon.h"
#include "dock/icon/RightClickPanelModifier.h"

#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quayline {

class DockSelectionState;
struct DockItem;

// What every cell of a dock bar shares: the keys the bar records it under and the reorder drag the bar puts on
// it. The cell's frame size is its size in the row: the bar moves it, the cell sizes itself from its inputs.
class DockItemCell : public DockNode {
public:
    explicit DockItemCell(QString identifier);
    ~DockItemCell() override;

    // The identity the bar reuses the cell by across rebuilds (kind and item id).
    const QString& cellKey() const { return m_cellKey; }
    void setCellKey(QString key) { m_cellKey = std::move(key); }
    // The slot the magnification engine knows this cell by; empty for cells that take no part.
    const QString& magnificationSlotID() const { return m_magnificationSlotID; }
    void setMagnificationSlotID(QString id) { m_magnificationSlotID = std::move(id); }
    // The key of the cell's frame in the dock item frame registry (app cells); empty for none.
    const QString& frameRegistryKey() const { return m_frameRegistryKey; }
    void setFrameRegistryKey(QString key) { m_frameRegistryKey = std::move(key); }
    // The profile-edit capture key ("profileEditPinnedItem-3", "profileEditRunningApp-0"); none for the cells
    // that are not captured.
    const std::optional<QString>& profileEditCaptureKey() const { return m_profileEditCaptureKey; }
    void setProfileEditCaptureKey(std::optional<QString> key) { m_profileEditCaptureKey = std::move(key); }

    // The icon view that shows the cell's content; none for separators, gaps and tiles.
    virtual DockIcon* icon() const { return nullptr; }

    // The reorder drag the bar attaches once; later builds update its inputs. A cell with an icon view hands it
    // to the icon, which feeds it next to its own tap and long press.
    PinnedReorderDragModifier* reorderDrag() const { return m_reorderDrag; }
    void attachReorderDrag(std::unique_ptr<PinnedReorderDragModifier> drag);

    bool acceptsPointer() const override;
    bool pointerEvent(const DockPointerEvent& event) override;

    // Told when the cell sized itself anew (its content changed), so that the bar lays its cells out again.
    void setResizeHook(std::function<void(DockItemCell&)> hook) { m_resizeHook = std::move(hook); }

    // The cell's laid-out frame in the dock window's coordinates (the root's without a mapping).
    QRectF windowFrame(const DockIcon::Environment& environment) const;

protected:
    // Sets the frame size, keeping the origin; a changed size is told to the resize hook.
    void resize(const QSizeF& size);
    // Hands the icon view its inputs and sizes the cell to the icon.
    void showIcon(DockIcon& icon, DockIcon::Inputs inputs, const DockIcon::Environment& environment);

    // The dock's rule for a click on an item's cell: Command (Super) only toggles the item in the multi-selection
    // and ends the click (true); a plain click clears the selection first and goes on (false).
    static bool selectionTakesClick(DockSelectionState* selection, Qt::KeyboardModifiers modifiers,
                                    const DockItem& item);

    // Records the cell's frame in the window under `id` in the environment's frame registry (none: nothing).
    void captureFrameAs(const QString& id, const DockIcon::Environment& environment) const;

    // The right-click panel of an item's cell under `anchorId`, placed by what the cell's inputs hold (the dock's
    // edge, shelf, magnification, frame registry and screen).
    template <class CellInputs>
    static RightClickPanelModifier::Inputs rightClickPanel(const CellInputs& in, QString anchorId,
                                                           bool keepsMagnificationLive,
                                                           std::function<QWidget*(std::function<void()>)> content) {
        RightClickPanelModifier::Inputs panel;
        panel.anchorId = std::move(anchorId);
        panel.dockPosition = in.dockPosition;
        panel.expansionController = in.expansionController;
        panel.magnificationCoordinator = in.magnificationCoordinator;
        panel.keepsMagnificationLive = keepsMagnificationLive;
        panel.panelContent = std::move(content);
        panel.frameRegistry = in.environment.frameRegistry;
        panel.panelScreen = in.panelScreen;
        return panel;
    }

private:
    QString m_cellKey;
    QString m_magnificationSlotID;
    QString m_frameRegistryKey;
    std::optional<QString> m_profileEditCaptureKey;
    PinnedReorderDragModifier* m_reorderDrag = nullptr;
    std::unique_ptr<PinnedReorderDragModifier> m_ownedReorderDrag; // cells without an icon view
    std::function<void(DockItemCell&)> m_resizeHook;
};

} // namespace quayline
