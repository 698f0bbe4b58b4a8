#pragma once

#include "platform/HoldDesktop.h"

#include <xcb/xcb.h>

#include <optional>
#include <vector>

namespace platform::x11 {

// The hold helper's desktop on X11, over a plain xcb connection of its own (the helper has no Qt). The
// front process owns _NET_ACTIVE_WINDOW (its _NET_WM_PID); making a process front asks the window manager
// to activate a window, as a pager does. X11 has no UI modes and no permitted-front list, and the helper
// has no windows to hide: those calls do nothing. The display is opened on first use, once; when that
// fails every call does nothing and every query gives nothing.
class XcbHoldDesktop : public HoldDesktop {
public:
    XcbHoldDesktop() = default;
    ~XcbHoldDesktop() override;
    XcbHoldDesktop(const XcbHoldDesktop&) = delete;
    XcbHoldDesktop& operator=(const XcbHoldDesktop&) = delete;

    std::optional<int32_t> frontProcessID() override;
    using HoldDesktop::makeFront;
    bool makeFront(int32_t pid, uint32_t window) override;
    std::optional<HoldTarget> topWindow(int32_t excludedPid) override;
    void setUIMode(UIMode) override {}
    void addToPermittedFront() override {}
    void removeFromPermittedFront() override {}
    void hideSelf() override {}

private:
    enum Atom {
        netActiveWindow,
        netWmPid,
        netClientListStacking,
        netWmWindowType,
        netWmWindowTypeDesktop,
        netWmWindowTypeDock,
        netWmState,
        netWmStateHidden,
        netWmStateAbove,
        netWmStateBelow,
        netWmWindowOpacity,
        atomCount
    };

    bool connect();
    std::optional<std::vector<uint32_t>> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
    std::optional<uint32_t> cardinal(xcb_window_t window, xcb_atom_t property, xcb_atom_t type = XCB_ATOM_CARDINAL);
    // Bottom to top, as the window manager keeps it.
    std::vector<uint32_t> stackingOrder();
    bool isOrdinaryShownWindow(xcb_window_t window);

    bool m_triedToConnect = false;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_atoms[atomCount] = {};
};

} // namespace platform::x11
