#pragma once

#include "platform/DesktopPicture.h"

#include <QVariantMap>

namespace platform::x11 {

// The picture as the running desktop keeps it, chosen by XDG_CURRENT_DESKTOP at each call: GNOME's settings
// (org.gnome.desktop.background, looked up before use, since opening a missing schema ends the process) and Xfce's
// settings service (org.xfce.Xfconf on the session bus, channel "xfce4-desktop": every last-image of every screen,
// monitor and workspace). On other desktops nothing can be read or set.
class X11DesktopPicture : public DesktopPicture {
public:
    enum class Desktop { none, gnome, xfce };

    // From XDG_CURRENT_DESKTOP, a colon-separated list.
    static Desktop currentDesktop();

    std::optional<QString> currentPicture(bool dark) const override;
    bool setPicture(const QString& path) override;

    // Of Xfce's last-image properties (path → value), the picture shown on the monitor (its output's name) and
    // workspace (counted from 0) that are current: that exact one, else the workspace's on any monitor, else the
    // monitor's on any workspace, else the first by name. Only absolute paths count; an empty monitor or a negative
    // workspace is unknown.
    static std::optional<QString> xfceCurrentImage(const QVariantMap& images, const QString& monitor, int workspace);
};

} // namespace platform::x11
