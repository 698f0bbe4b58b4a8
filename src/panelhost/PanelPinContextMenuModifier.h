#pragma once

#include "panelhost/PanelPinActions.h"
#include "panelhost/PinnablePanel.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QMenu;

namespace quayline {

class PinnedPanelManager;

// Wraps a panel's content before it is shown in the floating panel host: a panel that can be pinned gets the pin
// entries in its context menu, and its content finds them through panelPinActions. Without a panel the content is
// shown as it is, without pin entries. Main thread.
class PanelPinContextMenuModifier : public QWidget, public PanelPinActionsSource {
    Q_OBJECT
public:
    // Takes the content.
    PanelPinContextMenuModifier(std::optional<PinnablePanel> panel, PinnedPanelManager* pins, QWidget* content,
                                QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    const std::optional<PinnablePanel>& panel() const { return m_panel; }

    // Read afresh at every call, so the entries follow every change of the pins.
    std::optional<PanelPinActions> panelPinActions() const override;
    void fillContextMenu(QMenu& menu) const;

    // Pins the shown panel where the floating panel stands (a screen pin's top edge at the panel's, centred on it,
    // unless the id has a remembered frame), then hides the floating panel.
    static void pinFromPanel(PinnedPanelManager& pins, const PinnablePanel& panel, PanelPinDestination destination);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::optional<PinnablePanel> m_panel;
    QPointer<PinnedPanelManager> m_pins;
    QPointer<QWidget> m_content;
};

} // namespace quayline
