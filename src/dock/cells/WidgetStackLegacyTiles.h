#pragma once

#include "model/WidgetInstance.h"

#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionController;
class DockNode;
class FileTrayState;
class MagnificationCoordinator;
class MediaServiceProtocol;
class TrashStatusMonitor;

// The faces of the older built-in widget types, which the dock draws itself with its own services. A face whose
// service the tile was not given is a clear node of the same frame, so the slot keeps its place.
class WidgetStackLegacyTiles {
public:
    struct Services {
        bool hasMediaService = false;
        bool hasAudioService = false;
        FileTrayState* fileTrayState = nullptr;
        DockExpansionController* expansionController = nullptr;
        TrashStatusMonitor* trashMonitor = nullptr;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MediaServiceProtocol* mediaService = nullptr;
        platform::Platform* platform = nullptr;
    };
    struct Face {
        QString typeId;
        const WidgetInstance& instance;
        QSizeF size;
        bool isVertical = false;
        QString identifier; // of the node made
    };

    // None for a type that is not one of them.
    static std::unique_ptr<DockNode> content(const Face& face, const Services& services);
    // What stands in an empty slot.
    static std::unique_ptr<DockNode> clear(const QString& identifier);

private:
    static std::unique_ptr<DockNode> placeholder(const Face& face);
    static std::unique_ptr<DockNode> clock(const Face& face);
    static std::unique_ptr<DockNode> calendar(const Face& face);
    static std::unique_ptr<DockNode> dailyAgenda(const Face& face);
    static std::unique_ptr<DockNode> battery(const Face& face);
    static std::unique_ptr<DockNode> nowPlaying(const Face& face, const Services& services);
    static std::unique_ptr<DockNode> trash(const Face& face, const Services& services);
    static std::unique_ptr<DockNode> fileTray(const Face& face, const Services& services);
    static std::unique_ptr<DockNode> airDrop(const Face& face, const Services& services);
    static std::unique_ptr<DockNode> showDesktop(const Face& face);
    static std::unique_ptr<DockNode> weather(const Face& face);
    static std::unique_ptr<DockNode> audioDevice(const Face& face, const Services& services);
    static std::unique_ptr<DockNode> controlPanelActions(const Face& face, const Services& services);
};

} // namespace quayline
