/*
 * Turns pin actions into menu entries and wires each one to its action. The current destination
 * picks the entries, and the entry that pins to the lock screen is left out where that is not
 * offered. The section variant looks the actions up from a content first and adds nothing, not
 * even the separator, when it finds none.
 */
#include "panelhost/PanelPinMenuItems.h"

#include "core/SymbolCatalog.h"

#include <QCoreApplication>
#include <QMenu>

namespace quayline {

namespace {

QString pinOnScreenTitle() {
    //: Widget panel context menu action
    return QCoreApplication::translate("PanelPinMenuItems", "Pin on Screen");
}

QString pinToLockScreenTitle() {
    //: Widget panel context menu action
    return QCoreApplication::translate("PanelPinMenuItems", "Pin to Lock Screen");
}

QString unpinFromScreenTitle() {
    //: Widget panel context menu action
    return QCoreApplication::translate("PanelPinMenuItems", "Unpin from Screen");
}

QString unpinFromLockScreenTitle() {
    //: Widget panel context menu action
    return QCoreApplication::translate("PanelPinMenuItems", "Unpin from Lock Screen");
}

} // namespace

void PanelPinMenuItems::addTo(QMenu& menu) const {
    // The icons take the menu's own text colour, as it is when the entries are added.
    const QColor ink = menu.palette().color(QPalette::WindowText);
    const auto add = [&](const QString& title, const char* symbol, std::function<void()> action) {
        QAction* entry = menu.addAction(SymbolCatalog::icon(QString::fromLatin1(symbol), ink), title);
        // With the menu as context object the connection ends with it. An empty action still gets
        // its entry, which then does nothing.
        QObject::connect(entry, &QAction::triggered, &menu, [action = std::move(action)] {
            if (action) action();
        });
    };
    const auto pin = [pin = actions.pin](PanelPinDestination destination) -> std::function<void()> {
        // A missing pin stays an empty function, which the check in the entry catches; a wrapper
        // around it would throw when called.
        if (!pin) return nullptr;
        return [pin, destination] { pin(destination); };
    };
    if (!actions.current) {
        add(pinOnScreenTitle(), "pin.fill", pin(PanelPinDestination::screen));
        if (actions.offersLockScreen) add(pinToLockScreenTitle(), "lock.fill", pin(PanelPinDestination::lockScreen));
    } else if (*actions.current == PanelPinDestination::screen) {
        add(unpinFromScreenTitle(), "pin.slash.fill", actions.unpin);
        if (actions.offersLockScreen) add(pinToLockScreenTitle(), "lock.fill", pin(PanelPinDestination::lockScreen));
    } else {
        // Not tied to offersLockScreen: a panel that is on the lock screen can be unpinned in
        // either case.
        add(unpinFromLockScreenTitle(), "pin.slash.fill", actions.unpin);
        add(pinOnScreenTitle(), "pin.fill", pin(PanelPinDestination::screen));
    }
}

void PanelPinMenuSection::addTo(QMenu& menu, const QWidget* content) {
    const std::optional<PanelPinActions> actions = panelPinActions(content);
    if (!actions) return;
    menu.addSeparator();
    PanelPinMenuItems{*actions}.addTo(menu);
}

} // namespace quayline
