#pragma once

#include "dock/icon/RightClickNSView.h"
#include "kit/DockPointerModifier.h"
#include "platform/Displays.h"
#include "settings/store/DockPosition.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quayline {

class DockExpansionController;
class DockFrameRegistry;
class MagnificationCoordinator;
class PanelCoordinator;

// A right click on a dock item opens a panel anchored to the item's frame; a second right click closes it.
class RightClickPanelModifier final : public DockPointerModifier {
public:
    struct Inputs {
        QString anchorId; // the item's frame key in the frame registry
        DockPosition dockPosition = DockPosition::bottom;
        DockExpansionController* expansionController = nullptr;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        bool keepsMagnificationLive = false;
        // Awaited before the panel opens: call `done` on the main thread when ready.
        std::function<void(std::function<void()> done)> prepare;
        // Builds the panel; the argument closes it.
        std::function<QWidget*(std::function<void()> dismiss)> panelContent;
        DockFrameRegistry* frameRegistry = nullptr;
        std::optional<platform::DisplayInfo> panelScreen;
    };

    // Without a coordinator the shared one is used.
    explicit RightClickPanelModifier(Inputs inputs, PanelCoordinator* coordinator = nullptr);
    ~RightClickPanelModifier() override;

    void setInputs(Inputs inputs) { m_inputs = std::move(inputs); }
    const Inputs& inputs() const { return m_inputs; }

    // Enter and leave report hovering (and pass on); a right press opens or closes the panel.
    bool pointerEvent(const DockPointerEvent& event) override;
    void rightClick();

    QString panelId() const;
    bool isHovered() const { return m_isHovered; }
    bool hasPendingShow() const { return m_pendingShow; }

private:
    PanelCoordinator* coordinator() const;
    void showPanel();

    Inputs m_inputs;
    QPointer<PanelCoordinator> m_coordinator;
    RightClickNSView m_rightClick;
    bool m_isHovered = false;
    bool m_pendingShow = false;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace quayline
