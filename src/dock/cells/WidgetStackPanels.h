#pragma once

#include "model/NowPlayingSettings.h"
#include "model/WeatherSettings.h"
#include "platform/Displays.h"
#include "settings/store/DockPosition.h"
#include "widgets/framework/BuiltInWidgetContext.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace platform {
class Platform;
}

namespace quayline {

class AudioDeviceServiceProtocol;
class BuiltInWidgetModule;
class DockExpansionController;
class DockFrameRegistry;
class FileTrayState;
class MagnificationCoordinator;
class MediaServiceProtocol;
class PanelCoordinator;
class QuaylineService;
class WidgetMarketplace;

// The panels of a widget stack tile: which panel a widget's type id goes to, whether the tile has one, and the
// presenters that hand it to the one panel host, anchored at the tile's frame under the panel id. A presenter
// keeps nothing: every call builds the panel from the tile as it is; without what it needs, no panel opens.
class WidgetStackPanels {
public:
    enum class Presenter {
        none,
        module,
        nowPlaying,
        trash,
        fileTray,
        controlPanel,
        audioDevice,
        weather,
        calendar,
        dailyAgenda,
        marketplace,
    };

    // What decides whether the active widget has a panel and where it goes.
    struct Widget {
        std::optional<QString> typeId;
        bool hasActiveInstance = false;
        bool variantHasPanel = false; // its style variant module gives a panel view
        bool isRegisteredModule = false;
        bool moduleHasPanel = false;
        bool marketplaceHasPanel = false; // a loaded provider whose panel gives a view
        bool hasMediaService = false;
    };
    static bool hasPanel(const Widget& widget);
    // The presenter the tile's showPanel calls; a variant with a panel first, then by type id.
    static Presenter presenter(const Widget& widget);

    // The tile as a presenter sees it.
    struct Tile {
        QString panelId; // "widgetStack-" + stack id: the panel's id and its anchor key
        QString pinId;   // the active instance's id, else panelId + "."
        DockPosition dockPosition = DockPosition::bottom;
        std::optional<platform::DisplayInfo> panelScreen;
        DockExpansionController* expansionController = nullptr;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        bool keepMagnificationWithPanels = false;
        DockFrameRegistry* frameRegistry = nullptr;
        PanelCoordinator* panels = nullptr; // none: the shared host
        // The tile's hover, which keeps the panel valid while the pointer moves into it.
        std::function<bool()> isHovered;
        FileTrayState* fileTrayState = nullptr;
        QuaylineService* quaylineService = nullptr;
        platform::Platform* platform = nullptr;
        MediaServiceProtocol* mediaService = nullptr;
        AudioDeviceServiceProtocol* audioService = nullptr;
        // The active now-playing instance's settings (none: it has none) and where its media sources go back.
        std::optional<NowPlayingSettings> nowPlayingSettings;
        std::function<void(std::vector<MediaSourceApplication>)> setMediaSources;
        // The active weather instance's settings; none: their defaults.
        std::optional<WeatherSettings> weatherSettings;
    };
    // Builds a panel; the argument closes it (animated). Null: nothing to show.
    using Content = std::function<QWidget*(std::function<void()> dismiss)>;

    // What became of a panel asked for: shown; the widget gave none; or the tile cannot show one now (no screen,
    // shelf, frame or host), so the widget was not asked.
    enum class Outcome { shown, noPanel, unavailable };

    // The common steps: screen, shelf and frame present, then the panel built once and shown in a dismissal
    // container with the pin menu (makeContent builds the pinned copy; unset: not pinnable).
    static Outcome present(const Tile& tile, const Content& content, std::function<QWidget*()> makeContent);

    // The module's panel, built once for this showing; a module that gives none opens nothing.
    static Outcome showModulePanel(const Tile& tile, const BuiltInWidgetModule& module,
                                   const BuiltInWidgetContext& context);
    // The Trash actions panel; `content` is the tile's.
    static void showTrashPanel(const Tile& tile, const Content& content);
    // The file tray's summary with its open and clear actions; `content` is the tile's.
    static void showFileTrayPanel(const Tile& tile, const Content& content);
    // The quick-actions drawer: not pinnable, and it keeps the frame it opened with.
    static void showControlPanel(const Tile& tile);
    static Outcome showMarketplacePanel(const Tile& tile, const QString& typeId, WidgetMarketplace* marketplace);
    // The popover while media is reported, else the media-source fan-out.
    static void showNowPlayingPanel(const Tile& tile);
    static void showAudioDevicePanel(const Tile& tile);
    // The forecast over the weather scene, seeded with what the weather cache holds for the instance's place.
    static void showWeatherPanel(const Tile& tile);
    // These panels come with their own widgets; until then the tile opens none.
    // The month and the selected day's events, for the calendar and clock tiles.
    static void showCalendarPanel(const Tile& tile);
    // Today's events; the panel loads them once shown.
    static void showDailyAgendaPanel(const Tile& tile);

    // Runs the module's tap; false when it asks for a panel it has none of (the caller goes on by type id).
    // A second showPanel tap while the tile's panel is open closes it.
    static bool performModuleTap(platform::Platform& platform, const Tile& tile, const BuiltInWidgetModule& module,
                                 const BuiltInWidgetContext& context);

    static PanelCoordinator* host(const Tile& tile);
    static bool isOpen(const Tile& tile);
};

} // namespace quayline
