#pragma once

#include "dock/DockSettings.h"
#include "dock/bar/DockNode.h"
#include "dock/cells/MagnificationAwareCardBackground.h"
#include "dock/icon/DockIcon.h"
#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DockPointerModifier;
class UtilityDockIcon;

// A pinned folder shown by its newest entries: up to three small dock icons in a row along the dock (a column
// on a side dock), 2 points apart, on a card that steps aside while the dock magnifies or a panel is open.
// A click opens the entry; a long press toggles the folder's panel.
class PinnedFolderInlineRow final : public DockNode {
public:
    static constexpr double spacing = 2;
    static constexpr std::size_t maxShown = 3;

    struct Inputs {
        QString panelIdentity;
        std::vector<DockItem> entries; // newest first; the first three are shown
        DockItemIconMetrics iconMetrics;
        double iconSize = 48;
        double adornmentTextSize = 12;
        DockPosition dockPosition = DockPosition::bottom;
        // The entries' icon inputs and the card that take the setting of the same name; the settings' defaults
        // when empty.
        std::shared_ptr<const DockSettings> settings;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        bool isHovered = false;
        std::function<void(const DockItem&)> openEntry;
        std::function<void()> onLongPress;
        DockIcon::Environment environment;
    };

    // The entries the row shows.
    static std::vector<DockItem> shownEntries(const std::vector<DockItem>& entries);
    // The panel identity, "-exp-", the entry's id.
    static QString childID(const QString& panelIdentity, const DockItem& entry);
    static double cardCornerRadius(double iconSize, double cardCornerRadiusExtra) {
        return iconSize * 0.18 + cardCornerRadiusExtra;
    }

    using PointerPieces = std::function<std::unique_ptr<DockPointerModifier>(const DockNode& entry)>;
    // `pointer` makes, for each entry icon, the cell's own pointer pieces (hover, right click, drag) it shares.
    PinnedFolderInlineRow(platform::Platform& platform, Inputs inputs, PointerPieces pointer);
    ~PinnedFolderInlineRow() override;

    const Inputs& inputs() const { return m_inputs; }
    // Entry icons are kept by their id across changes, so that each keeps its hover state.
    void setInputs(Inputs inputs);
    const std::vector<UtilityDockIcon*>& entryIcons() const { return m_icons; }
    const MagnificationAwareCardBackground& card() const { return m_card; }
    // The pointer came onto or left the folder's cell: only the card changes.
    void setHovered(bool hovered);

    void paint(QPainter& painter) const override;
    // The gaps between the entries are the cell's too: the row itself takes the pointer there.
    bool acceptsPointer() const override { return m_rowPointer != nullptr; }
    bool pointerEvent(const DockPointerEvent& event) override;

private:
    const DockSettings& settings() const;
    MagnificationAwareCardBackground::Inputs cardInputs() const;
    void layoutEntries();

    platform::Platform& m_platform;
    Inputs m_inputs;
    PointerPieces m_pointer;
    std::unique_ptr<DockPointerModifier> m_rowPointer;
    std::vector<UtilityDockIcon*> m_icons;
    MagnificationAwareCardBackground m_card;
};

} // namespace quayline
