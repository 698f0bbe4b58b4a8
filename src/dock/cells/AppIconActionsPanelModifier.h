#pragma once

#include "dock/cells/AppActionsPanelSource.h"
#include "dock/cells/AppIconActionsPanelPresentation.h"
#include "dock/icon/RightClickNSView.h"
#include "dock/icon/RightClickPanelModifier.h"
#include "kit/DockPointerModifier.h"
#include "platform/Displays.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quayline {

class DockFrameRegistry;
class DockSelectionState;
class PanelCoordinator;

// The app icon's action panel on right click: anchored to the icon on the dock bar, or as a child panel when
// the icon sits inside a panel. With several apps selected, this one among them, the bulk panel shows instead.
class AppIconActionsPanelModifier final : public DockPointerModifier {
public:
    struct Inputs : AppActionsPanelSubject {
        DockSelectionState* selectionState = nullptr;
        AppIconActionsPanelPresentation presentation;
    };

    // The frame registry and panel screen are the dock window's; without a coordinator the shared one is used.
    AppIconActionsPanelModifier(Inputs inputs, DockFrameRegistry* frameRegistry,
                                std::optional<platform::DisplayInfo> panelScreen,
                                PanelCoordinator* coordinator = nullptr);
    ~AppIconActionsPanelModifier() override;

    bool pointerEvent(const DockPointerEvent& event) override;

    // The panel for a right click at this depth (0 for the anchored panel); the caller shows it.
    QWidget* panelContent(std::function<void()> dismiss, int depth);
    RightClickPanelModifier* anchoredModifier() const { return m_anchored.get(); }

private:
    PanelCoordinator* coordinator() const;
    void openChildPanel(int depth);

    Inputs m_inputs;
    QPointer<PanelCoordinator> m_coordinator;
    std::unique_ptr<RightClickPanelModifier> m_anchored;
    RightClickNSView m_childRightClick;
};

} // namespace quayline
