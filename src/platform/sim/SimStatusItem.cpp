/*
 * Imitates a menu bar item: the counters follow real changes between installed and removed, and
 * showing a menu records its entries and triggers a scripted choice without blocking.
 */
#include "platform/sim/SimStatusItem.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace platform::sim {

bool SimStatusItem::install() {
    // Checked before availability, so an installed item keeps reporting success without being
    // counted again.
    if (m_installed) return true;
    if (!m_available) return false;
    m_installed = true;
    ++m_installCount;
    return true;
}

void SimStatusItem::remove() {
    if (!m_installed) return;
    m_installed = false;
    ++m_removeCount;
}

void SimStatusItem::click() {
    if (m_installed) Q_EMIT clicked();
}

void SimStatusItem::showMenu(QMenu* menu) {
    if (!menu) return;
    ++m_menusShown;
    m_lastMenuActionTexts.clear();
    QAction* chosen = nullptr;
    // Taken for this menu only, and used up even when no entry matches.
    const QString choice = std::exchange(m_nextChoice, QString());
    for (QAction* action : menu->actions()) {
        // Separators add an entry too, which keeps positions in line with the menu's actions.
        m_lastMenuActionTexts.append(action->isSeparator() ? QString() : action->text());
        // The first enabled action with the text wins; a disabled one is passed over.
        if (!chosen && !choice.isEmpty() && action->text() == choice && action->isEnabled()) chosen = action;
    }
    Q_EMIT menu->aboutToShow();
    Q_EMIT menu->aboutToHide();
    if (chosen) chosen->trigger();
}

} // namespace platform::sim
