#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <chrono>
#include <optional>
#include <vector>

#include <sys/types.h>

namespace platform {

// How to reach one exported menu item again: the bus name and object that export it, the item's own key
// there, and what the item was when it was read, so that a press can first check it is still the same.
struct AppMenuCommand {
    enum class Protocol { dbusmenu, gtkActions, sim };

    Protocol protocol = Protocol::dbusmenu;
    QString busName{};
    // dbusmenu: the menu's object; GTK: the action group's object ("app." or "win." actions).
    QString objectPath{};
    // GTK: the menus' object, read again to check the label.
    QString menuPath{};
    // dbusmenu and sim: the item's id.
    int itemId = 0;
    // GTK: the action's name with its group prefix ("app.save"), and its target (empty or one value).
    QString action{};
    QVariantList target{};
    // The process that owned the bus name when the item was read.
    qint64 ownerPid = 0;
    QString label{};

    bool operator==(const AppMenuCommand&) const = default;
};

// One item of an application's exported menus, as read.
struct AppMenuEntry {
    QString title{};
    bool isEnabled = true;
    bool isSeparator = false;
    // Check or radio items: "✓" when on, "" when off; nothing for plain items.
    std::optional<QString> checkmark{};
    // The shortcut as the exporter names it: a chord of keysym or Qt key names ("Control", "Shift", "s"), or one
    // GTK accelerator ("<Primary><Shift>s"). Empty without a shortcut.
    QStringList shortcut{};
    // A submenu's items; `hasSubmenu` tells a submenu that holds nothing from a leaf.
    bool hasSubmenu = false;
    std::vector<AppMenuEntry> children{};
    // Nothing for separators and submenu titles.
    std::optional<AppMenuCommand> command{};

    bool operator==(const AppMenuEntry&) const = default;
};

// The menu bars that applications export for a global menu. Queries block their thread while the application
// answers, at most `callTimeout` per call and `readingTimeout` in all (counted off the main thread), and may run on
// any thread.
class AppMenus {
public:
    static constexpr std::chrono::milliseconds callTimeout{2000};
    static constexpr std::chrono::milliseconds readingTimeout{4000};

    virtual ~AppMenus() = default;

    // The menu-bar titles of the process's topmost window that exports any, in bar order, each with its items;
    // nothing when the process exports no menus or does not answer.
    virtual std::optional<std::vector<AppMenuEntry>> menuBar(pid_t pid) const = 0;
    // Whether the bus name still belongs to the process that exported the command and the item still has its
    // label and is enabled: an app that rebuilt its menus may give the id to another item.
    virtual bool isCurrent(const AppMenuCommand& command) const = 0;
    // Sends the press without waiting for an answer.
    virtual void press(const AppMenuCommand& command) = 0;

protected:
    AppMenus() = default;
};

} // namespace platform
