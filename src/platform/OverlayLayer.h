#pragma once

#include "platform/WindowServer.h"

#include <QList>
#include <QObject>
#include <QRect>

#include <optional>

namespace platform {

// Layers of the product's own windows above every space: a layer at level 0 has no effect, a layer above 0
// keeps its windows above ordinary and full-screen windows on every space (higher levels above lower).
// Main thread.
class OverlayLayer : public QObject {
    Q_OBJECT
public:
    ~OverlayLayer() override = default;

    virtual bool isAvailable() const = 0;
    // Whether our windows can be shown on the lock screen. x11: the locker is another program, and a window of ours
    // over it would show what it hides to anyone at the machine, or hide its prompt.
    virtual bool hasLockScreenLayer() const = 0;
    // Whether the desktop has overlays of its own (its notification and control centres, picture in picture) that
    // a raised layer keeps our docks above. x11: docks stay above every other window at any level, so raising the
    // layer changes nothing for them.
    virtual bool hasSystemOverlays() const = 0;
    // A new, shown layer at level 0; 0 when none can be made.
    virtual SpaceId createLayer() = 0;
    // False for an unknown layer.
    virtual bool setLevel(SpaceId layer, int level) = 0;
    // Moves windows of this process into the layer (out of any other layer); false for an unknown layer.
    virtual bool addWindows(SpaceId layer, const QList<WindowId>& windowIDs) = 0;

    // Our own dock and sensor windows. Rectangles are relative to the window, in its logical pixels.
    //
    // Marks a window of this process, after it was created and before it is first shown, as a dock: on every
    // desktop, above ordinary windows, left out of task bars and pagers, never given the keyboard focus. Such a
    // window stays above at every layer level.
    virtual void prepareDockWindow(WindowId window) = 0;
    // The part of the window that takes pointer input; the pointer passes through the rest to what lies
    // beneath. Nothing: the whole window (the default); an empty list: none of it.
    virtual void setInputRegion(WindowId window, const std::optional<QList<QRect>>& rects) = 0;
    // The part of the window that is drawn at all, for desktops without a compositing manager, where
    // translucent pixels come out black. Nothing: the whole window (the default).
    virtual void setBoundingRegion(WindowId window, const std::optional<QList<QRect>>& rects) = 0;
    // Whether translucent windows blend with what lies beneath (a compositing manager runs), as last heard:
    // compositingManagerChanged tells of every change.
    virtual bool hasCompositingManager() const = 0;
    // Whether one runs now, as the server answers (a round trip): for a window whose pixels are chosen once, as
    // it is made, where a manager that started before its notice was heard must still count.
    virtual bool queryCompositingManager() const = 0;
    // On: the window stays above full-screen windows too and comes back to the top whenever another window
    // is restacked over it. Off: it is an ordinary dock window again.
    virtual void setCoversFullScreen(WindowId window, bool covers) = 0;
    // Places a window of this process that the window manager does not manage just beneath another of our
    // windows (its frame, where the window manager gave it one). Once: call again after others restacked.
    virtual void stackBelow(WindowId window, WindowId sibling) = 0;

    // Our windows above full-screen ones are kept in one order, bottom to top, by rank: the peek window, docks
    // and pins, then the panels by depth (the main panel is depth 0, its first child panel 1), each backing
    // window right below its panel, then the switcher's search panel and the drag picture on top.
    static constexpr int peekRank = 0;
    static constexpr int dockRank = 10;
    static constexpr int switcherSearchRank = 1000;
    static constexpr int dragPictureRank = 1010;
    static constexpr int panelRank(int depth) { return 21 + 2 * depth; }
    static constexpr int panelBackingRank(int depth) { return panelRank(depth) - 1; }
    // Marks a window of this process, after it was created and before it is first shown, as a panel: a pop-up
    // menu that the window manager leaves alone (override-redirect), on every desktop, above full-screen
    // windows at its rank, never given the keyboard by the window manager.
    virtual void preparePanelWindow(WindowId window, int rank) = 0;
    // A panel window that is about to be destroyed leaves the order.
    virtual void releasePanelWindow(WindowId window) = 0;
    // Moves one of our windows to another rank (a child panel that changed depth).
    virtual void setStackingRank(WindowId window, int rank) = 0;
    // Puts our windows above full-screen ones back in their order, on top of all others (after one was mapped).
    virtual void restackOwnWindows() = 0;

Q_SIGNALS:
    // A compositing manager started or stopped: translucent windows blend from now on, or come out black.
    void compositingManagerChanged(bool running);

protected:
    OverlayLayer() = default;
};

} // namespace platform
