/*
 * Plays the Dock's context menus on the simulated accessibility tree: setMenu stores entries and
 * hooks the tile's show action, which builds the elements, and pressing an item or cancelling
 * leads to close. The maps from tile to open menu and window are shared between scripting and
 * actions under m_lock. That mutex is not recursive and show and close take it themselves, so it
 * is released before they or the other simulated services are called. The handlers capture this
 * object, which must outlive any action on them.
 */
#include "platform/sim/SimDockMenus.h"

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimWindowServer.h"

namespace platform::sim {

SimDockMenus::SimDockMenus(SimAccessibility& accessibility)
    : m_accessibility(accessibility) {}

SimDockMenus::SimDockMenus(SimDesktop& desktop)
    : m_accessibility(desktop.accessibility())
    , m_desktop(&desktop) {
    m_helperPid = 870;
    // Steps past pids in use: with 870 and 871 alive, the helper gets 872.
    while (desktop.processTable().isAlive(m_helperPid))
        ++m_helperPid;
    SimProcessTable::Process helper;
    helper.pid = m_helperPid;
    helper.executablePath = QStringLiteral("/opt/sim/SystemDock/DockHelper.xpc/Contents/MacOS/DockHelper");
    desktop.processTable().addProcess(helper);
}

QList<WindowId> SimDockMenus::menuWindows() const {
    // The windows come from a hash, so their order means nothing.
    QMutexLocker lock(&m_lock);
    return m_windows.values();
}

void SimDockMenus::setMenuWindow(MenuWindow window) {
    QMutexLocker lock(&m_lock);
    m_window = window;
}

std::optional<WindowId> SimDockMenus::menuWindow(const AccessibilityElement& tile) const {
    QMutexLocker lock(&m_lock);
    if (!m_windows.contains(tile)) return std::nullopt;
    return m_windows.value(tile);
}

void SimDockMenus::setMenu(const AccessibilityElement& tile, QList<Entry> entries) {
    {
        QMutexLocker lock(&m_lock);
        m_menus.insert(tile, std::move(entries));
    }
    // The handler captures the tile, not the entries. They are looked up on each show, so calling
    // setMenu while a menu is open affects the next opening only.
    m_accessibility.setActionHandler(tile, QStringLiteral("AXShowMenu"), [this, tile] {
        show(tile);
        return AccessibilityResult::success;
    });
}

QStringList SimDockMenus::presses() const {
    QMutexLocker lock(&m_lock);
    return m_presses;
}

bool SimDockMenus::isMenuShown(const AccessibilityElement& tile) const {
    QMutexLocker lock(&m_lock);
    return m_shown.contains(tile);
}

void SimDockMenus::show(const AccessibilityElement& tile) {
    // Showing a tile's menu twice must leave one menu: without this, the inserts below would
    // overwrite the older menu and window, and close could no longer find them to remove.
    close(tile);
    QList<Entry> entries;
    {
        QMutexLocker lock(&m_lock);
        entries = m_menus.value(tile);
    }
    const AccessibilityElement menu =
        m_accessibility.addElement(tile, {{QStringLiteral("AXRole"), QStringLiteral("AXMenu")}});
    build(tile, menu, entries, {});
    m_accessibility.setActionHandler(menu, QStringLiteral("AXCancel"), [this, tile] {
        // Success is reported even when the cancel is ignored, so a caller can tell a stuck menu
        // only by its still being shown.
        if (!m_cancelIgnored) close(tile);
        return AccessibilityResult::success;
    });
    MenuWindow look;
    {
        QMutexLocker lock(&m_lock);
        m_shown.insert(tile, menu);
        look = m_window;
    }
    if (m_desktop && look.created) {
        // The frame is fixed and does not follow the number of entries. An owner of 0 falls back
        // to the helper's pid.
        const WindowId window = m_desktop->windowServer().addWindow({.ownerPid = look.owner ? look.owner : m_helperPid,
                                                                     .frame = {600, 400, 220, 180},
                                                                     .level = look.level,
                                                                     .isOnScreen = look.onScreen});
        QMutexLocker lock(&m_lock);
        m_windows.insert(tile, window);
    }
    // Published last, so whoever finds the menu through this attribute finds its items built and
    // its window already made.
    m_accessibility.setElementAttribute(tile, QStringLiteral("AXShownMenuUIElement"), AccessibilityValue(menu));
}

void SimDockMenus::close(const AccessibilityElement& tile) {
    std::optional<AccessibilityElement> menu;
    std::optional<WindowId> window;
    {
        // Taking the entries out under the lock means that of two closes at once only one gets the
        // menu and window; the other finds nothing and does no harm. This also makes close
        // harmless on a tile with no open menu.
        QMutexLocker lock(&m_lock);
        if (m_shown.contains(tile)) menu = m_shown.take(tile);
        if (m_windows.contains(tile)) window = m_windows.take(tile);
    }
    if (window && m_desktop) m_desktop->windowServer().removeWindow(*window);
    if (!menu) return;
    // Cleared before the element goes, so the tile does not point at a removed menu.
    m_accessibility.setElementAttribute(tile, QStringLiteral("AXShownMenuUIElement"), std::nullopt);
    m_accessibility.removeElement(*menu);
}

void SimDockMenus::build(const AccessibilityElement& tile, const AccessibilityElement& menu,
                         const QList<Entry>& entries, const QString& path) {
    // Local to one level of the recursion, so an alternate refers to a sibling and not to an item
    // of another submenu.
    std::optional<AccessibilityElement> previous;
    for (const Entry& entry : entries) {
        QHash<QString, AccessibilityValue> attributes{{QStringLiteral("AXRole"), QStringLiteral("AXMenuItem")},
                                                      {QStringLiteral("AXTitle"), entry.title},
                                                      {QStringLiteral("AXEnabled"), entry.enabled}};
        if (!entry.identifier.isEmpty()) attributes.insert(QStringLiteral("AXIdentifier"), entry.identifier);
        if (!entry.markChar.isEmpty()) attributes.insert(QStringLiteral("AXMenuItemMarkChar"), entry.markChar);
        // Tests whether a value was given, not whether it is nonzero: modifiers of 0 are still
        // written as an attribute.
        if (entry.cmdModifiers) attributes.insert(QStringLiteral("AXMenuItemCmdModifiers"), *entry.cmdModifiers);
        if (!entry.cmdChar.isEmpty()) attributes.insert(QStringLiteral("AXMenuItemCmdChar"), entry.cmdChar);
        // A first entry marked as alternate has nothing before it and gets no primary element. An
        // alternate after another alternate points at that one, not at the first of the run.
        if (entry.alternateOfPrevious && previous)
            attributes.insert(QStringLiteral("AXMenuItemPrimaryUIElement"), *previous);
        const AccessibilityElement item = m_accessibility.addElement(menu, attributes);
        // "Open" inside "File" gets the path "File/Open". Only entries without children get a
        // press action, so "File" itself is not recorded.
        const QString itemPath = path.isEmpty() ? entry.title : path + QLatin1Char('/') + entry.title;
        if (!entry.children.isEmpty()) {
            const AccessibilityElement submenu =
                m_accessibility.addElement(item, {{QStringLiteral("AXRole"), QStringLiteral("AXMenu")}});
            build(tile, submenu, entry.children, itemPath);
        } else {
            m_accessibility.setActionHandler(item, QStringLiteral("AXPress"), [this, tile, itemPath] {
                {
                    // The press is recorded before the menu closes, so a test that sees the menu
                    // gone already finds it in presses(). The inner scope frees the lock that
                    // close needs.
                    QMutexLocker lock(&m_lock);
                    m_presses.append(itemPath);
                }
                close(tile);
                return AccessibilityResult::success;
            });
        }
        previous = item;
    }
}

} // namespace platform::sim
