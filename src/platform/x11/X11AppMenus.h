#pragma once

#include "platform/AppMenus.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <functional>
#include <memory>

#include <xcb/xcb.h>

namespace platform::x11 {

class X11Connection;

// Menus that applications export for a global menu bar, found from the process's windows, topmost first:
// com.canonical.dbusmenu at the window's _KDE_NET_WM_APPMENU_SERVICE_NAME/_OBJECT_PATH, else the one an
// AppMenu registrar names for the window (only asked when a registrar runs; we never own its name), else
// GTK's org.gtk.Menus at _GTK_UNIQUE_BUS_NAME/_GTK_MENUBAR_OBJECT_PATH with the "app." and "win." actions of
// org.gtk.Actions. Every call is given `callTimeout` and a reading `readingTimeout` in all; a call that times out
// ends the reading.
class X11AppMenus : public AppMenus {
public:
    X11AppMenus(std::shared_ptr<X11Connection> x, QDBusConnection bus);

    std::optional<std::vector<AppMenuEntry>> menuBar(pid_t pid) const override;
    bool isCurrent(const AppMenuCommand& command) const override;
    void press(const AppMenuCommand& command) override;

    // "_File" is "File", "__" an underscore.
    static QString withoutMnemonic(const QString& label);

    // One read holds at most this many entries; the rest is dropped.
    static constexpr int entryLimit = 10000;

    // Where the items read came from, for their commands.
    struct Origin {
        QString service;
        qint64 ownerPid = 0;
        QString path;       // dbusmenu: the menu's object; GTK: the menus' object
        QString appPath;    // GTK: the "app." actions' object
        QString windowPath; // GTK: the "win." actions' object
    };
    // The menus of a com.canonical.dbusmenu GetLayout reply; none from a reply of another shape.
    static std::vector<AppMenuEntry> dbusmenuMenus(const QDBusMessage& layoutReply, const Origin& origin);
    // The menus of org.gtk.Menus, whose Start for a group answers `start` (nothing: no answer), with the actions
    // that DescribeAll answered for the "app." and "win." groups.
    using StartCall = std::function<std::optional<QDBusMessage>(uint group)>;
    static std::vector<AppMenuEntry> gtkMenus(const StartCall& start, const std::optional<QDBusMessage>& appActions,
                                              const std::optional<QDBusMessage>& windowActions, const Origin& origin);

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
