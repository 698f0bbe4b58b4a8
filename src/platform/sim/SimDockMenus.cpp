#include "platform/sim/SimDockMenus.h"

#include "platform/sim/SimAccessibility.h"

namespace platform::sim {

SimDockMenus::SimDockMenus(SimAccessibility& accessibility)
    : m_accessibility(accessibility) {}

void SimDockMenus::setMenu(const AccessibilityElement& tile, QList<Entry> entries) {
    {
        QMutexLocker lock(&m_lock);
        m_menus.insert(tile, std::move(entries));
    }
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
        if (!m_cancelIgnored) close(tile);
        return AccessibilityResult::success;
    });
    {
        QMutexLocker lock(&m_lock);
        m_shown.insert(tile, menu);
    }
    m_accessibility.setElementAttribute(tile, QStringLiteral("AXShownMenuUIElement"), AccessibilityValue(menu));
}

void SimDockMenus::close(const AccessibilityElement& tile) {
    std::optional<AccessibilityElement> menu;
    {
        QMutexLocker lock(&m_lock);
        if (m_shown.contains(tile)) menu = m_shown.take(tile);
    }
    if (!menu) return;
    m_accessibility.setElementAttribute(tile, QStringLiteral("AXShownMenuUIElement"), std::nullopt);
    m_accessibility.removeElement(*menu);
}

void SimDockMenus::build(const AccessibilityElement& tile, const AccessibilityElement& menu,
                         const QList<Entry>& entries, const QString& path) {
    std::optional<AccessibilityElement> previous;
    for (const Entry& entry : entries) {
        QHash<QString, AccessibilityValue> attributes{{QStringLiteral("AXRole"), QStringLiteral("AXMenuItem")},
                                                      {QStringLiteral("AXTitle"), entry.title},
                                                      {QStringLiteral("AXEnabled"), entry.enabled}};
        if (!entry.identifier.isEmpty()) attributes.insert(QStringLiteral("AXIdentifier"), entry.identifier);
        if (!entry.markChar.isEmpty()) attributes.insert(QStringLiteral("AXMenuItemMarkChar"), entry.markChar);
        if (entry.cmdModifiers) attributes.insert(QStringLiteral("AXMenuItemCmdModifiers"), *entry.cmdModifiers);
        if (!entry.cmdChar.isEmpty()) attributes.insert(QStringLiteral("AXMenuItemCmdChar"), entry.cmdChar);
        if (entry.alternateOfPrevious && previous)
            attributes.insert(QStringLiteral("AXMenuItemPrimaryUIElement"), *previous);
        const AccessibilityElement item = m_accessibility.addElement(menu, attributes);
        const QString itemPath = path.isEmpty() ? entry.title : path + QLatin1Char('/') + entry.title;
        if (!entry.children.isEmpty()) {
            const AccessibilityElement submenu =
                m_accessibility.addElement(item, {{QStringLiteral("AXRole"), QStringLiteral("AXMenu")}});
            build(tile, submenu, entry.children, itemPath);
        } else {
            m_accessibility.setActionHandler(item, QStringLiteral("AXPress"), [this, tile, itemPath] {
                {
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
