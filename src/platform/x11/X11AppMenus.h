#pragma once

#include "platform/AppMenus.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <memory>

#include <xcb/xcb.h>

namespace platform::x11 {

class X11Connection;

// Menus that applications export for a global menu bar, found from the process's windows, topmost first:
// com.canonical.dbusmenu at the window's _KDE_NET_WM_APPMENU_SERVICE_NAME/_OBJECT_PATH, else the one an
// AppMenu registrar names for the window (only asked when a registrar runs; we never own its name), else
// GTK's org.gtk.Menus at _GTK_UNIQUE_BUS_NAME/_GTK_MENUBAR_OBJECT_PATH with the "app." and "win." actions of
// org.gtk.Actions. Every call is given `callTimeout`; one that times out ends the reading.
class X11AppMenus : public AppMenus {
public:
    X11AppMenus(std::shared_ptr<X11Connection> x, QDBusConnection bus);

    std::optional<std::vector<AppMenuEntry>> menuBar(pid_t pid) const override;
    bool isCurrent(const AppMenuCommand& command) const override;
    void press(const AppMenuCommand& command) override;

    // "_File" is "File", "__" an underscore.
    static QString withoutMnemonic(const QString& label);

private:
    enum class Outcome { menus, none, noAnswer };
    struct Reading {
        Outcome outcome = Outcome::none;
        std::vector<AppMenuEntry> menus;
    };

    std::vector<xcb_window_t> windowsOf(pid_t pid) const;
    Reading readWindow(xcb_window_t window) const;
    Reading readDbusmenu(const QString& service, const QString& path) const;
    Reading readGtk(const QString& service, const QString& menuPath, const QString& appPath,
                    const QString& windowPath) const;
    std::optional<QString> registrarMenu(xcb_window_t window, QString* path, bool* noAnswer) const;

    // Nothing when the call failed; `noAnswer` set when it timed out.
    std::optional<QDBusMessage> call(const QDBusMessage& message, bool* noAnswer = nullptr) const;
    std::optional<qint64> ownerPid(const QString& service, bool* noAnswer = nullptr) const;

    std::shared_ptr<X11Connection> m_x;
    QDBusConnection m_bus;
};

} // namespace platform::x11
