#include "panelhost/PanelMenuTracking.h"

#include <QMenu>

#include <memory>

namespace quayline {

void PanelMenuTracking::hold(QMenu* menu) {
    if (!menu) return;
    // One count per showing: a hide, or the menu's end while it shows, gives it back once.
    auto counted = std::make_shared<bool>(false);
    const auto release = [counted] {
        if (std::exchange(*counted, false)) end();
    };
    QObject::connect(menu, &QMenu::aboutToShow, menu, [counted] {
        if (!std::exchange(*counted, true)) begin();
    });
    QObject::connect(menu, &QMenu::aboutToHide, menu, release);
    QObject::connect(menu, &QObject::destroyed, release);
    if (menu->isVisible()) {
        *counted = true;
        begin();
    }
}

} // namespace quayline
