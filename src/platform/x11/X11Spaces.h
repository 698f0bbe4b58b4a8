#pragma once

#include "platform/Spaces.h"

#include <xcb/xcb.h>

#include <memory>

namespace platform {
class Displays;
}

namespace platform::x11 {

class X11Connection;

// EWMH desktops as spaces: _NET_NUMBER_OF_DESKTOPS, _NET_CURRENT_DESKTOP, _NET_DESKTOP_NAMES and a
// window's _NET_WM_DESKTOP (0xFFFFFFFF: every desktop). Desktops span every screen, so each display
// lists them all. Space id = desktop index + 1.
class X11Spaces : public Spaces {
    Q_OBJECT
public:
    X11Spaces(std::shared_ptr<X11Connection> connection, const Displays& displays);
    ~X11Spaces() override;

    std::optional<QList<DisplaySpaces>> managedDisplays() const override;
    QList<SpaceId> spacesOfWindow(WindowId window) const override;
    QList<WindowId> windowsInSpace(SpaceId space) const override;
    bool moveWindows(const QList<WindowId>& windows, SpaceId space) override;
    bool showSpaces(const QList<SpaceId>& spaces) override;

private:
    std::optional<uint32_t> desktopCount() const;

    std::shared_ptr<X11Connection> m_x;
    const Displays& m_displays;
    int m_token = 0;
};

} // namespace platform::x11
