#pragma once

#include "platform/StatusItem.h"

#include <QIcon>
#include <QList>

#include <xcb/xcb.h>

#include <memory>

class QSystemTrayIcon;

namespace platform::x11 {

class X11Connection;

// A QSystemTrayIcon: the freedesktop tray (XEmbed), or a StatusNotifier host where the session bus has one. A panel
// may start after us: the item follows the tray's manager selection (_NET_SYSTEM_TRAY_Sn, its owner changes and
// MANAGER announcements) and goes into the first tray that appears; once in one, Qt follows its restarts.
class X11StatusItem : public StatusItem {
    Q_OBJECT
public:
    explicit X11StatusItem(std::shared_ptr<X11Connection> connection);
    ~X11StatusItem() override;

    bool isAvailable() const override;
    // Also while it waits for a tray.
    bool isInstalled() const override { return m_wanted; }
    // Into the tray now, or into the first one that appears; false only without a display.
    bool install() override;
    void remove() override;
    void showMenu(QMenu* menu) override;

    // Whether a tray holds the item's icon now, as Qt made it.
    bool isInTray() const { return m_trayIcon != nullptr; }

    // The "dock.rectangle" symbol in the palette's text colour, at the usual tray sizes.
    static QIcon symbolIcon();

private:
    void followTray();
    void trayOwnerChanged(xcb_window_t owner);
    void makeIcon();

    std::shared_ptr<X11Connection> m_connection;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon; // made once a tray is there
    bool m_wanted = false;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_atom_t m_manager = XCB_ATOM_NONE;
    xcb_window_t m_trayOwner = XCB_WINDOW_NONE; // as last heard
    QList<int> m_tokens;
};

} // namespace platform::x11
