#pragma once

#include "platform/Accessibility.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <optional>

namespace platform::sim {

class SimAccessibility;

// Context menus for the simulated Dock's tiles: "AXShowMenu" on a tile builds its menu ("AXMenu",
// the tile's "AXShownMenuUIElement"); "AXPress" on an item records the press and closes the menu,
// "AXCancel" on the menu closes it. Scripting is for the main thread; the actions come from any.
//
//     SimDockMenus menus(desktop.accessibility());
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

    explicit SimDockMenus(SimAccessibility& accessibility);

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
    bool m_cancelIgnored = false;
    mutable QMutex m_lock;
    QHash<AccessibilityElement, QList<Entry>> m_menus;
    QHash<AccessibilityElement, AccessibilityElement> m_shown; // tile -> open menu
    QStringList m_presses;
};

} // namespace platform::sim
