/*
 * Builds the pin actions of a wrapped panel from the pin manager and turns a context menu request
 * into a menu of them. The menu request, the filling of the menu and a lookup from the content all
 * go through panelPinActions, so they agree on whether there is anything to offer. A chosen entry
 * ends in pinFromPanel or in the manager's unpin.
 */
#include "panelhost/PanelPinContextMenuModifier.h"

#include "panelhost/PanelMenuTracking.h"
#include "panelhost/PanelPinMenuItems.h"
#include "panelhost/PinnedPanelManager.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QVBoxLayout>

namespace quayline {

PanelPinContextMenuModifier::PanelPinContextMenuModifier(std::optional<PinnablePanel> panel, PinnedPanelManager* pins,
                                                         QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_panel(std::move(panel))
    , m_pins(pins)
    , m_content(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content) layout->addWidget(content);
}

std::optional<PanelPinActions> PanelPinContextMenuModifier::panelPinActions() const {
    if (!m_panel || !m_pins) return std::nullopt;
    PanelPinActions actions;
    actions.current = m_pins->destination(m_panel->id);
    // The closures hold the panel by value and the manager through a QPointer, so they may outlive
    // this widget and do nothing once the manager is gone.
    actions.pin = [pins = m_pins, panel = *m_panel](PanelPinDestination destination) {
        if (pins) pinFromPanel(*pins, panel, destination);
    };
    actions.unpin = [pins = m_pins, id = m_panel->id] {
        if (pins) pins->unpin(id);
    };
    actions.offersLockScreen = m_pins->offersLockScreen();
    return actions;
}

void PanelPinContextMenuModifier::fillContextMenu(QMenu& menu) const {
    if (const std::optional<PanelPinActions> actions = panelPinActions()) PanelPinMenuItems{*actions}.addTo(menu);
}

void PanelPinContextMenuModifier::contextMenuEvent(QContextMenuEvent* event) {
    if (!panelPinActions()) {
        // An ignored event goes on to the parent widget, which may show a menu of its own.
        event->ignore();
        return;
    }
    // Not a child of the panel, which a pin hides and may release while the menu still runs.
    auto* menu = new QMenu;
    // Nothing owns the menu, so closing it must free it; popup returns at once, which rules out a
    // menu on the stack.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillContextMenu(*menu);
    // The floating panel stays open while its menu shows.
    PanelMenuTracking::hold(menu);
    menu->popup(event->globalPos());
    event->accept();
}

void PanelPinContextMenuModifier::pinFromPanel(PinnedPanelManager& pins, const PinnablePanel& panel,
                                               PanelPinDestination destination) {
    // Returning before the unpin leaves the current pin as it was and the floating panel open.
    if (destination == PanelPinDestination::lockScreen && !pins.offersLockScreen()) return;
    const PinnedPanelManager::PanelHost& host = pins.host();
    // Frame and screen are read first, while the floating panel still shows; hidePanel comes last.
    const std::optional<QRectF> anchorFrame = host.panelFrame ? std::optional(host.panelFrame()) : std::nullopt;
    const std::optional<platform::DisplayInfo> screen = host.currentScreen ? host.currentScreen() : std::nullopt;
    pins.unpin(panel.id);
    pins.registerPanel(panel);
    if (destination == PanelPinDestination::lockScreen)
        pins.pinToLockScreen(panel.id, panel.makeContent, screen);
    else
        pins.pinOnScreen(panel.id, panel.makeContent, anchorFrame, screen);
    pins.setDestination(panel.id, destination);
    if (host.hidePanel) host.hidePanel();
}

} // namespace quayline
