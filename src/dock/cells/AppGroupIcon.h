#pragma once

#include "dock/DockSettings.h"
#include "dock/cells/DockItemCell.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/AppGroupRuntime.h"
#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"
#include "model/DockItemIconPresentation.h"

#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DockKeyboardNavCoordinator;
class DockExpansionController;
class DockNavController;
class DockSelectionState;
class QuaylineService;

// The cell of an app group: the group's picture, running when a member runs, and the overlay that shows that a
// dragged app would join it.
class AppGroupIcon final : public DockItemCell {
public:
    struct Inputs {
        DockItem item;
        std::vector<DockItem> items;
        DockItemIconPresentation icon;
        AppGroupRuntime runtime;
        DockItemIconMetrics iconMetrics;
        double iconSize = 48;
        double adornmentTextSize = 0;
        int keyboardIndex = 0;
        DockNavController* navController = nullptr;
        int pinnedIndex = 0;
        std::function<void()> onRemove;
        DockExpansionController* expansionController = nullptr;
        QuaylineService* quaylineService = nullptr;
        DockPosition dockPosition = DockPosition::bottom;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        bool hoverToActivate = false;
        double cardRadius = 0;
        DockSelectionState* dockSelectionState = nullptr;
        QString profileId;
        bool isPendingGroupDrop = false;
        // Followed while a drag runs, so that the pending-drop overlay needs no rebuild of the bar.
        DockKeyboardNavCoordinator* reorderCoordinator = nullptr;
        std::shared_ptr<const DockSettings> settings;
        // The icon's magnification slot and frame key ("a-0"); the item's id when empty.
        QString slotID;
        DockIcon::Environment environment;
    };

    AppGroupIcon(platform::Platform& platform, Inputs inputs);
    ~AppGroupIcon() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    void remove() const;
    DockIcon* icon() const override { return m_icon; }
    bool isPendingGroupDrop() const;

    void paint(QPainter& painter) const override;

private:
    DockIcon::Inputs iconInputs() const;
    void follow(DockKeyboardNavCoordinator* coordinator);

    platform::Platform& m_platform;
    Inputs m_inputs;
    DockIcon* m_icon = nullptr;
    QPointer<DockKeyboardNavCoordinator> m_followed;
    QMetaObject::Connection m_pendingConnection;
};

} // namespace quayline
