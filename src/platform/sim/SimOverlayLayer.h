/*
 * Stands in for a desktop's overlay layers by storing each request and handing it back through
 * matching getters. Layers own an ordered list of windows, while regions, ranks, stacking and
 * roles are kept per window in separate containers, so a window can have them without being in a
 * layer. Switches such as availability and the compositing manager are set by the test and change
 * what the overridden queries answer.
 */
#pragma once

#include "platform/OverlayLayer.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace platform::sim {

// Overlay layers in memory: their levels and windows, for tests to read back.
class SimOverlayLayer : public OverlayLayer {
    Q_OBJECT
public:
    SimOverlayLayer() = default;

    bool isAvailable() const override { return m_available; }
    bool hasLockScreenLayer() const override { return true; }
    bool hasSystemOverlays() const override { return m_hasSystemOverlays; }
    void setHasSystemOverlays(bool has) { m_hasSystemOverlays = has; }
    SpaceId createLayer() override;
    bool setLevel(SpaceId layer, int level) override;
    bool addWindows(SpaceId layer, const QList<WindowId>& windowIDs) override;
    void prepareDockWindow(WindowId window) override { m_dockWindows.insert(window); }
    void setInputRegion(WindowId window, const std::optional<QList<QRect>>& rects) override;
    void setBoundingRegion(WindowId window, const std::optional<QList<QRect>>& rects) override;
    bool hasCompositingManager() const override { return m_compositing; }
    // Reads the same flag as hasCompositingManager(), so the two cannot disagree here.
    bool queryCompositingManager() const override { return m_compositing; }
    void setCoversFullScreen(WindowId window, bool covers) override;
    void stackBelow(WindowId window, WindowId sibling) override;
    void preparePanelWindow(WindowId window, int rank) override;
    void setStackingRank(WindowId window, int rank) override;
    // Undoes preparePanelWindow() only: the role and the rank go, while regions, stacking records
    // and layer membership stay.
    void releasePanelWindow(WindowId window) override {
        m_panelWindows.remove(window);
        m_ranks.remove(window);
    }
    void restackOwnWindows() override { ++m_restacks; }

    // Scripting.
    // False: no layer can be made.
    void setAvailable(bool available) { m_available = available; }
    // Keys of a hash, so the order is arbitrary and not that of creation.
    QList<SpaceId> layers() const { return m_layers.keys(); }
    // Nothing for an unknown layer.
    std::optional<int> level(SpaceId layer) const;
    // Empty both for an unknown layer and for one without windows; level() tells the two apart.
    QList<WindowId> windows(SpaceId layer) const;
    // The layer that holds the window.
    std::optional<SpaceId> layerOf(WindowId window) const;
    // Every level applied, in order, as (layer, level).
    const QList<std::pair<SpaceId, int>>& levelChanges() const { return m_levelChanges; }
    // Tells of the change as a desktop would.
    void setCompositingManager(bool running);
    bool isDockWindow(WindowId window) const { return m_dockWindows.contains(window); }
    bool coversFullScreen(WindowId window) const { return m_covering.contains(window); }
    // Nothing: the whole window.
    std::optional<QList<QRect>> inputRegion(WindowId window) const { return m_inputRegions.value(window); }
    // Also nothing for a window whose region was never set, which looks the same as one reset to
    // the whole window.
    std::optional<QList<QRect>> boundingRegion(WindowId window) const { return m_boundingRegions.value(window); }
    // The window that the window was last placed beneath, and how often.
    std::optional<WindowId> stackedBelow(WindowId window) const {
        // Looked up with find() so that a window never stacked gives nothing instead of a default
        // identifier of 0.
        const auto found = m_stackedBelow.find(window);
        return found == m_stackedBelow.end() ? std::nullopt : std::optional<WindowId>(*found);
    }
    // Counts stackBelow() calls for this window; restackOwnWindows() is counted apart, in
    // ownRestacks().
    int restackCount(WindowId window) const { return m_restackCounts.value(window); }
    bool isPanelWindow(WindowId window) const { return m_panelWindows.contains(window); }
    // A rank can be present without the panel role, since setStackingRank() does not check
    // isPanelWindow().
    std::optional<int> stackingRank(WindowId window) const {
        const auto found = m_ranks.find(window);
        return found == m_ranks.end() ? std::nullopt : std::optional<int>(*found);
    }
    int ownRestacks() const { return m_restacks; }
    // How often the window's input region was set.
    int inputRegionChanges(WindowId window) const { return m_inputRegionChanges.value(window); }

private:
    struct Layer {
        int level = 0;
        QList<WindowId> windows;
    };
    bool m_available = true;
    bool m_hasSystemOverlays = true;
    // The last identifier handed out, raised before each use.
    SpaceId m_nextLayer = 0x7000'0000;
    QHash<SpaceId, Layer> m_layers;
    QList<std::pair<SpaceId, int>> m_levelChanges;
    bool m_compositing = true;
    QSet<WindowId> m_dockWindows;
    QSet<WindowId> m_covering;
    // Two levels of absence: no entry means never set, an entry holding nothing means set to the
    // whole window. inputRegion() folds them together, and m_inputRegionChanges keeps them
    // distinguishable.
    QHash<WindowId, std::optional<QList<QRect>>> m_inputRegions;
    QHash<WindowId, std::optional<QList<QRect>>> m_boundingRegions;
    QHash<WindowId, int> m_inputRegionChanges;
    // Holds just the latest sibling for each window; earlier ones are overwritten, though
    // m_restackCounts still counts them.
    QHash<WindowId, WindowId> m_stackedBelow;
    QHash<WindowId, int> m_restackCounts;
    QSet<WindowId> m_panelWindows;
    QHash<WindowId, int> m_ranks;
    int m_restacks = 0;
};

} // namespace platform::sim
