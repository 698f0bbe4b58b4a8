#pragma once

#include "platform/StatusItem.h"

#include <QIcon>

#include <memory>

class QSystemTrayIcon;

namespace platform::x11 {

// A QSystemTrayIcon: the freedesktop tray (XEmbed), or a StatusNotifier host where the session bus has one.
class X11StatusItem : public StatusItem {
    Q_OBJECT
public:
    X11StatusItem();
    ~X11StatusItem() override;

    bool isAvailable() const override;
    bool isInstalled() const override { return m_trayIcon != nullptr; }
    bool install() override;
    void remove() override;
    void showMenu(QMenu* menu) override;

    // The "dock.rectangle" symbol in the palette's text colour, at the usual tray sizes.
    static QIcon symbolIcon();

private:
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
};

} // namespace platform::x11
