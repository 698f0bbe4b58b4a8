#pragma once

#include "dock/bar/DockNode.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/DockItemIconPresentation.h"
#include "model/DockProfile.h"
#include "settings/store/DockPosition.h"
#include "settings/store/ProfileButtonMode.h"

#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionController;

// The button first in a bar's leading section that shows the display's dock profile: a card with the
// profile's custom icon when it has one, else its initial. What a click does (the profile panel, or switching
// in place) belongs to the action the bar hands it.
class DockProfileButton : public DockNode {
public:
    struct Inputs {
        std::optional<DockProfile> activeProfile;
        DockExpansionController* expansionController = nullptr;
        double iconSize = 48;
        DockPosition dockPosition = DockPosition::bottom;
        double cardRadius = 0;
        double dockBackgroundRadius = 14;
        bool sizeBarsInsideDockContainer = false;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        bool keepMagnificationWithPanels = false;
        bool compactProfileButton = true;
        ProfileButtonMode profileButtonMode = ProfileButtonMode::panel;
        bool showProfileButtonIndicator = false;
        double contentsScaleBoost = 1;
        QString iconId = QStringLiteral("profileButton");
        std::function<void()> onTap;
        std::function<void(double delta)> onScroll; // wheel along the dock, in the inline mode
    };

    DockProfileButton(platform::Platform& platform, Inputs inputs);

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    // Along the dock: 0.55 × the icon size when compact, the icon size otherwise; the icon size across.
    static QSizeF sizeFor(const Inputs& inputs);
    bool isHovered() const { return m_hovered; }

    bool acceptsPointer() const override { return true; }
    bool pointerEvent(const DockPointerEvent& event) override;
    void paint(QPainter& painter) const override;

private:
    platform::Platform& m_platform;
    Inputs m_inputs;
    bool m_hovered = false;
    bool m_pressed = false;
    mutable std::optional<QString> m_customIconPath;
    mutable SharedIconImage m_customIcon;
};

} // namespace quayline
