#pragma once

#include "platform/Accessibility.h"
#include "platform/WindowServer.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <optional>

namespace platform::sim {

class SimAccessibility;
class SimDesktop;

// Context menus for the simulated Dock's tiles: "AXShowMenu" on a tile builds its menu ("AXMenu",
// the tile's "AXShownMenuUIElement"); "AXPress" on an item records the press and closes the menu,
// "AXCancel" on the menu closes it. Built on a SimDesktop, an open menu also has a window of the Dock's
// menu helper process, made when it opens and removed when it closes. Scripting is for the main thread;
// the actions come from any.
//
//     SimDockMenus menus(desktop);
//     menus.setMenu(*dock.element(mail), {{.title = "New Window", .identifier = "new"}, {}});
class SimDockMenus {
public:
    struct Entry {
        QString title{};
        QString identifier{}; // empty with a title: a header; empty without one: a separator
        bool enabled = true;
        QString markChar{}; // non-empty: checked
        std::optional<qint64> cmdModifiers{};
        QString cmdChar{};
        bool alternateOfPrevious = false; // its primary element is the entry before it
        QList<Entry> children{};          // a submenu
    };

    // How the Dock's menu helper draws an open menu: one window per shown menu, made when the menu opens
    // and removed when it closes.
    struct MenuWindow {
        bool created = true;
        int32_t level = 101;   // pop-up menus
        pid_t owner = 0;       // 0: the menu helper process
        bool onScreen = false; // true: shown where the user sees it until something moves it away
    };

    explicit SimDockMenus(SimAccessibility& accessibility);
    // Also draws menu windows, owned by a menu helper process ("/DockHelper.xpc/Contents/MacOS/DockHelper")
    // that it adds to the desktop's process table.
    explicit SimDockMenus(SimDesktop& desktop);

    void setMenuWindow(MenuWindow window);
    pid_t helperProcess() const { return m_helperPid; }
    // The window of the tile's open menu; nothing while it is closed or was drawn without one.
    std::optional<WindowId> menuWindow(const AccessibilityElement& tile) const;
    // The windows of every open menu.
    QList<WindowId> menuWindows() const;

    void setMenu(const AccessibilityElement& tile, QList<Entry> entries);
    // True: cancel leaves the menu open (a stuck menu).
    void setCancelIgnored(bool ignored) { m_cancelIgnored = ignored; }
    // Titles along the path of each pressed item, joined with "/", in order.
    QStringList presses() const;
    bool isMenuShown(const AccessibilityElement& tile) const;

private:
    void show(const AccessibilityElement& tile);
    void close(const AccessibilityElement& tile);
    void build(const AccessibilityElement& tile, const AccessibilityElement& menu, const QList<Entry>& entries,
               const QString& path);

    SimAccessibility& m_accessibility;
    SimDesktop* m_desktop = nullptr;
    pid_t m_helperPid = 0;
    MenuWindow m_window;
    QHash<AccessibilityElement, WindowId> m_windows; // tile -> its open menu's window
    bool m_cancelIgnored = false;
    mutable QMutex m_lock;
    QHash<AccessibilityElement, QList<Entry>> m_menus;
    QHash<AccessibilityElement, AccessibilityElement> m_shown; // tile -> open menu
    QStringList m_presses;
};

} // namespace platform::sim
