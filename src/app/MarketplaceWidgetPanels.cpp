#include "app/MarketplaceWidgetPanels.h"

#include "model/DockProfileManager.h"
#include "panelhost/PanelCoordinator.h"
#include "panelhost/PinnedPanelManager.h"

#include <QCoreApplication>

namespace quayline {

void closeMarketplaceWidgetPanels(const QString& typeId) {
    PanelCoordinator* panels = PanelCoordinator::shared();
    if (!panels) return;
    // Removing or replacing a widget is rare; closing an unrelated panel with it costs nothing.
    if (panels->isShowingPanel()) panels->hide(false, false);
    if (PinnedPanelManager* pins = panels->pins(); pins && DockProfileManager::shared())
        for (const WidgetStackConfig& stack : DockProfileManager::shared()->widgetStackLibrary())
            for (const WidgetInstance& instance : stack.widgetInstances)
                if (instance.typeId == typeId && pins->destination(instance.id)) pins->unpin(instance.id);
    // The panels' content goes with deleteLater; it must not outlive the provider that made it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace quayline
