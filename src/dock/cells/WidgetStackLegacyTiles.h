#pragma once

#include "model/TrashSettings.h"
#include "model/WidgetInstance.h"
#include "model/WidgetStackConfig.h"
#include "widgets/weather/WeatherWidgetContent.h"

#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class AudioDeviceServiceProtocol;
class BuiltInWidgetFace;
class DockExpansionController;
class DockNode;
class FileTrayState;
class MagnificationCoordinator;
class MediaServiceProtocol;
class TrashStatusMonitor;
struct WidgetStackSettings;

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
        AudioDeviceServiceProtocol* audioService = nullptr; // with the platform: the audio-device face
        platform::Platform* platform = nullptr; // the Trash, the quick actions and the now-playing face run on it
        const WidgetStackSettings* settings = nullptr; // the quick actions' buttons; none: no buttons
        double cardRadius = 0;                         // the tile's card corners, which a face filling the slot keeps
        // The dock's own Trash stack, whose Trash pictures every Trash tile shows; unset: none.
        std::function<WidgetStackConfig()> trashStack;
        // Whether the tile has just recognised a long press, so that the click ending it runs no quick action.
        std::function<bool()> didParentLongPress;
        // The quick-action button under the pointer (its name), for the tile's tooltip.
        std::function<void(const std::optional<QString>&)> hoveredButtonNameChanged;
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

    // The Trash pictures of a Trash tile drawing `drawn`: those of the first "trash" instance of the dock's Trash
    // stack when it has one (none when that instance has no Trash settings), else the drawn instance's own.
    static TrashSettings trashIconPaths(const std::optional<WidgetStackConfig>& trashStack,
                                        const WidgetInstance& drawn);
    // Whether a widget of the type takes drops on its own face (the bar's drop receivers then leave its tile alone).
    static bool hostsDropTarget(const QString& typeId);
    // The weather tile's inputs from the instance's weather settings (their defaults when it holds none).
    static WeatherWidgetContent::Inputs weatherInputs(const Face& face, double cardRadius);

private:
    static std::unique_ptr<DockNode> placeholder(const Face& face);
    static std::unique_ptr<DockNode> faceNode(const Face& face, std::unique_ptr<BuiltInWidgetFace> content);
    static std::unique_ptr<DockNode> clock(const Face& face, const Services& services);
    static std::unique_ptr<DockNode> calendar(const Face& face, const Services& services);
    static std::unique_ptr<DockNode> dailyAgenda(const Face& face, const Services& services);
    static std::unique_ptr<DockNode> battery(const Face& face);
    static std::unique_ptr<DockNode> nowPlaying(const Face& face, const Services& services);
    static std::unique_ptr<DockNode> trash(const Face& face, const Services& services);
    static std::unique_ptr<DockNode> fileTray(const Face& face, const Services& services);
    static std::unique_ptr<DockNode> airDrop(const Face& face, const Services& services);
    static std::unique_ptr<DockNode> showDesktop(const Face& face);
    static std::unique_ptr<DockNode> weather(const Face& face, const Services& services);
    static std::unique_ptr<DockNode> audioDevice(const Face& face, const Services& services);
    static std::unique_ptr<DockNode> controlPanelActions(const Face& face, const Services& services);
};

} // namespace quayline
