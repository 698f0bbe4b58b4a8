#pragma once

#include "platform/OverlayLayer.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <optional>
#include <utility>

namespace platform::x11 {

class X11Connection;

// Layers as window-manager hints on our own windows: a layer above level 0 makes its windows sticky (on
// every desktop) and above others; from fullScreenLevel up they are also override-redirect, so that no
// window manager stacks a full-screen window over them, and they re-raise themselves when restacked.
// Dock windows carry the EWMH dock type and states; their input and bounding regions are X shapes.
class X11OverlayLayer : public OverlayLayer {
    Q_OBJECT
public:
    static constexpr int fullScreenLevel = 400;

    explicit X11OverlayLayer(std::shared_ptr<X11Connection> connection);
    ~X11OverlayLayer() override;

    bool isAvailable() const override;
    bool hasLockScreenLayer() const override { return false; }
    bool hasSystemOverlays() const override { return false; }
    SpaceId createLayer() override;
    bool setLevel(SpaceId layer, int level) override;
    bool addWindows(SpaceId layer, const QList<WindowId>& windowIDs) override;
    void prepareDockWindow(WindowId window) override;
    void setInputRegion(WindowId window, const std::optional<QList<QRect>>& rects) override;
    void setBoundingRegion(WindowId window, const std::optional<QList<QRect>>& rects) override;
    bool hasCompositingManager() const override;
    bool queryCompositingManager() const override { return askCompositingManager(); }
    void setCoversFullScreen(WindowId window, bool covers) override;
    void stackBelow(WindowId window, WindowId sibling) override;
    void preparePanelWindow(WindowId window, int rank) override;
    void setStackingRank(WindowId window, int rank) override;
    void releasePanelWindow(WindowId window) override;
    void restackOwnWindows() override;

private:
    struct Layer {
        int level = 0;
        QList<WindowId> windows;
    };
    void apply(WindowId window, int level);
    void setOverrideRedirect(WindowId window, bool on);
    void waitUntilUnparented(WindowId window);
    void writeDockProperties(WindowId window);
    // Puts the dock's states back where a manager rewrote them without ours (mutter, taking in an
    // override-redirect window, leaves out ABOVE), at most once a second per window.
    void followDockStates(WindowId window);
    void restoreDockStates(WindowId window);
    void raiseCovering();
    // The frame of the lowest mapped dock window that is not among those raised, bottom to top, by rank.
    std::optional<uint32_t> lowestManagedDock(const QList<std::pair<int, WindowId>>& raised);
    bool isOurs(WindowId window) const;
    // The visible tooltip windows of this process (main thread only; none elsewhere).
    static QList<uint32_t> ownToolTips();
    void setShape(WindowId window, uint8_t kind, const std::optional<QList<QRect>>& rects);
    void followCompositingManager();
    bool askCompositingManager() const; // a round trip

    std::shared_ptr<X11Connection> m_connection;
    SpaceId m_nextLayer = 0;
    QHash<SpaceId, Layer> m_layers;
    QSet<WindowId> m_dockWindows;
    QSet<WindowId> m_coveringWindows;
    QSet<WindowId> m_panelWindows;
    QHash<WindowId, int> m_ranks; // the rest: dockRank
    int m_dockStatesToken = 0;
    QHash<WindowId, qint64> m_dockStatesRestored; // when, on the steady clock (ms)
    QSet<WindowId> m_dockStatesPending;
    int m_restackToken = 0;
    int m_restackBatchToken = 0;
    bool m_restackPending = false;
    int m_compositingToken = 0;
    uint32_t m_compositingSelection = 0; // the atom whose owner changes we asked to hear
    bool m_compositing = false;          // as last heard
    bool m_followsCompositing = false;   // without XFixes nothing is heard: every answer is asked for
};

} // namespace platform::x11
