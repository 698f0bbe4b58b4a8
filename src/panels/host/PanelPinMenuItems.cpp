/*
 * Adds the pin and unpin entries to a panel's context menu, chosen by where the panel is pinned
 * now. The section looks up the pin actions of the content widget and, when there are some, adds a
 * separator and hands them to the items. The entries then call the action callbacks when
 * triggered.
 */
#include "panels/host/PanelPinMenuItems.h"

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
    // Returns a handler for one destination. The callback is copied into each handler because the
    // section calls this on a temporary that is gone before an entry is triggered; capturing
    // `this` would dangle. An empty callback leaves its entry visible but without effect.
    const auto pin = [pin = actions.pin](PanelPinDestination destination) {
        return [pin, destination] {
            if (pin) pin(destination);
        };
    };
    const auto unpin = [unpin = actions.unpin] {
        if (unpin) unpin();
    };
    if (!actions.current) {
        QObject::connect(menu.addAction(pinOnScreenTitle()), &QAction::triggered, &menu,
                         pin(PanelPinDestination::screen));
        if (actions.offersLockScreen)
            QObject::connect(menu.addAction(pinToLockScreenTitle()), &QAction::triggered, &menu,
                             pin(PanelPinDestination::lockScreen));
    } else if (*actions.current == PanelPinDestination::screen) {
        QObject::connect(menu.addAction(unpinFromScreenTitle()), &QAction::triggered, &menu, unpin);
        if (actions.offersLockScreen)
            QObject::connect(menu.addAction(pinToLockScreenTitle()), &QAction::triggered, &menu,
                             pin(PanelPinDestination::lockScreen));
    } else {
        QObject::connect(menu.addAction(unpinFromLockScreenTitle()), &QAction::triggered, &menu, unpin);
        // Offered whatever `offersLockScreen` says, since that flag limits only the entries that
        // lead to the lock screen.
        QObject::connect(menu.addAction(pinOnScreenTitle()), &QAction::triggered, &menu,
                         pin(PanelPinDestination::screen));
    }
}

void PanelPinMenuSection::addTo(QMenu& menu, const QWidget* content) {
    const std::optional<PanelPinActions> actions = panelPinActions(content);
    // Returning before the separator leaves the menu untouched for content without pin actions.
    if (!actions) return;
    menu.addSeparator();
    PanelPinMenuItems{*actions}.addTo(menu);
}

} // namespace quayline
