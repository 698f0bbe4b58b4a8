#pragma once

#include "dock/DockSettings.h"
#include "dock/WidgetStackServices.h"
#include "model/DockConfiguration.h"
#include "platform/Displays.h"
#include "settings/store/DockPosition.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionController;
class DockFrameRegistry;
class DockNavController;
class DockScrollRouter;
class FileTrayState;
class MagnificationCoordinator;
class QuaylineService;
class TrashStatusMonitor;

// What a bar hands its shelf: the shared objects of its display and the bar's own measures.
struct DockShelfInputs {
    platform::Platform* platform = nullptr;
    DockExpansionController* expansionController = nullptr;
    FileTrayState* fileTrayState = nullptr;
    DockScrollRouter* scrollRouter = nullptr;
    DockNavController* keyboardNavController = nullptr;
    QuaylineService* quaylineService = nullptr;
    TrashStatusMonitor* trashMonitor = nullptr;
    // What the shelf's widget stacks share with the bar's.
    WidgetStackServices widgetStacks;
    // The bar's pager, made by the container through the installed factory.
    QObject* pager = nullptr;
    DockSettings settings;
    // The bar's profile and where its cells register their frames, for the shelf's own cells.
    DockConfiguration dockConfig;
    DockFrameRegistry* frameRegistry = nullptr;
    std::optional<platform::DisplayInfo> panelScreen;
    QString screenIdentifier;
    QString displayName; // whose frame clock the reveal runs on
    DockPosition dockPosition = DockPosition::bottom;
    double iconSize = 48;
    double spacing = 0;
    double cardRadius = 0;
    double adornmentTextSize = 12;
    double seamPadding = 0;
    MagnificationCoordinator* magnificationCoordinator = nullptr;
    bool keepMagnificationWithPanels = false;
    // Whether a drop zone of the shelf is targeted, owned by the bar.
    std::function<bool()> isAnyZoneTargeted;
    std::function<void(bool)> setAnyZoneTargeted;
    // The shelf reaches another distance across the dock: the bar lays itself out again.
    std::function<void()> crossExtentChanged;
};

// The bar's face of its shelf: a widget the bar places beside its icon row, towards the screen edge.
class DockShelf {
public:
    virtual ~DockShelf() = default;
    virtual QWidget& widget() = 0;
    // How far it reaches across the dock now, the seam included; 0 while it is closed.
    virtual double crossExtent() const = 0;
    // The bar's measures or settings changed.
    virtual void update(const DockShelfInputs& inputs) = 0;
};

// Made by the shelf's module and installed by the application at start; the dock knows none of its types.
// Without one a dock has no shelf.
class DockShelfFactory {
public:
    virtual ~DockShelfFactory() = default;
    // One per dock bar, made by its container.
    virtual std::unique_ptr<QObject> makePager() = 0;
    virtual std::unique_ptr<DockShelf> makeShelf(const DockShelfInputs& inputs, QWidget& parent) = 0;

    // nullptr uninstalls; the factory must outlive its installation.
    static void install(DockShelfFactory* factory);
    static DockShelfFactory* installed();
};

} // namespace quayline
