#pragma once

#include "dock/cells/AppIconActionsPanelModifier.h"
#include "kit/DockPointerModifier.h"

#include <memory>

namespace quayline {

// An app icon's right-click piece: the action panel behind it, made again by its cell when what the panel shows
// changes.
class AppActionsRightClick final : public DockPointerModifier {
public:
    void setPanel(std::unique_ptr<AppIconActionsPanelModifier> panel) { m_panel = std::move(panel); }
    AppIconActionsPanelModifier* panel() const { return m_panel.get(); }
    bool pointerEvent(const DockPointerEvent& event) override {
        if (!m_panel) return false;
        m_panel->setBounds(bounds());
        return m_panel->pointerEvent(event);
    }
    void cancelGesture() override {
        if (m_panel) m_panel->cancelGesture();
    }

private:
    std::unique_ptr<AppIconActionsPanelModifier> m_panel;
};

} // namespace quayline
