#pragma once

#include "dock/bar/DockNode.h"
#include "dock/cells/FanOutArcLayout.h"
#include "dock/magnification/DockFrameTicker.h"
#include "platform/Appearance.h"
#include "settings/store/DockPosition.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class FanOutLabelPill;

// One slot of a fan, placed and drawn between its collapsed state (half size, against the dock edge, clear) and its
// expanded one on the arc. Its content turns and scales with it; the hover pill beside it does neither.
class FanOutSlotPlacement final : public DockNode {
public:
    FanOutSlotPlacement(QString id, std::unique_ptr<DockNode> content, double iconSize);

    // `progress` runs from 0 (collapsed) to 1 (expanded).
    void apply(const FanOutSlotGeometry& geometry, double progress, bool hovered, const std::optional<QString>& label,
               platform::ColorScheme scheme);

    DockNode* content() const { return m_content; }
    FanOutLabelPill* pill() const { return m_pill; }
    const FanOutSlotGeometry& geometry() const { return m_geometry; }
    double progress() const { return m_progress; }
    // The content's turn and scale as drawn now.
    double drawnRotation() const { return m_rotation; }
    double drawnScale() const { return m_scale; }

private:
    double m_iconSize;
    DockNode* m_holder = nullptr;  // turns and scales the content about its centre
    DockNode* m_content = nullptr; // in the holder
    FanOutLabelPill* m_pill = nullptr;
    std::optional<QString> m_pillText;
    FanOutSlotGeometry m_geometry;
    double m_progress = 0;
    double m_rotation = 0;
    double m_scale = 1;
};

// Places any list of slots on a fan's arc (FanOutArcLayout), from the dock outward, and plays their entrance: when
// first shown each slot springs from its collapsed to its expanded state after its own delay, at the speed of
// `globalAnimationSpeed`. The slot under the pointer is drawn above the others with its label. A slot's content
// reports hover through the function it is built with; a leave only clears the hover it still names.
class FanOutArcStack final : public DockNode {
public:
    using ContentBuilder =
        std::function<std::unique_ptr<DockNode>(int index, std::function<void(bool hovered)> onHoverChanged)>;

    struct Inputs {
        DockPosition dockPosition = DockPosition::bottom;
        double iconSize = 40;
        std::vector<QString> slotIDs; // from the dock outward
        // The pill text of a slot; no labels (and no room for them) when empty.
        std::function<std::optional<QString>(int index)> label;
        ContentBuilder content;
        double backingScale = 1; // of the panel's screen
        double crossAxisShift = 0;
        platform::ColorScheme colorScheme = platform::ColorScheme::light;
    };

    static constexpr double entranceResponse = 0.16;

    FanOutArcStack(const platform::Platform& platform, Inputs inputs);
    ~FanOutArcStack() override;

    const Inputs& inputs() const { return m_inputs; }
    FanOutArcLayout layout() const;
    const std::vector<FanOutSlotPlacement*>& placements() const { return m_placements; }
    FanOutSlotPlacement* placement(const QString& slotID) const;

    // Starts the entrance once; later calls change nothing.
    void expand();
    bool isExpanded() const { return m_expanded; }
    bool isAnimating() const { return m_ticker.isRunning(); }
    const std::optional<QString>& hoveredSlotID() const { return m_hoveredSlotID; }
    void slotHoverChanged(const QString& slotID, bool hovered);
    // The panel follows the magnified icon along the dock.
    void setCrossAxisShift(double shift);

private:
    bool tick();
    void place();
    double slotProgress(int index) const;

    const platform::Platform& m_platform;
    Inputs m_inputs;
    std::vector<FanOutSlotPlacement*> m_placements;
    bool m_expanded = false;
    std::optional<QString> m_hoveredSlotID;
    std::chrono::nanoseconds m_startedAt{0};
    double m_speed = 1;
    bool m_instant = false;
    std::vector<double> m_progress;
    DockFrameTicker m_ticker;
};

} // namespace quayline
