#pragma once

#include "dock/cells/WidgetStackContext.h"
#include "kit/MediaTooltipInfo.h"
#include "widgets/framework/BuiltInWidgetContext.h"

#include <QString>

#include <functional>
#include <optional>

namespace quayline {

class BuiltInWidgetModule;
class BuiltInWidgetRegistry;
class MediaServiceProtocol;

// The texts a stack tile shows for its active widget: its tooltip, the hover title (the tooltip with the
// page when the stack holds several widgets) and the now-playing details of the name pill.
class WidgetStackTexts {
public:
    // What the media service reports of the item playing now.
    struct Media {
        QString title;
        QString artist;
        double durationSeconds = 0;
        QString appName;
    };
    struct Sources {
        const BuiltInWidgetRegistry* registry = nullptr;
        std::function<BuiltInWidgetContext(const BuiltInWidgetModule&, const WidgetInstance*)> widgetContext;
        // The output volume while a scroll over a tile changes it.
        bool volumeScrollActive = false;
        QString volumeSymbolName;
        double volume = 0;
        bool hasMediaService = false;
        std::optional<Media> media; // none: nothing is playing
        std::optional<QString> controlPanelHoveredButton;
        // What the face names under the pointer (a button's title); it goes before the tile's own text.
        std::optional<QString> faceTooltip;
        int fileTrayStoredFiles = 0;
        bool hasAudioService = false;
        std::optional<QString> defaultOutputDeviceName;
    };

    // Reads the service's current report on each call (none while nothing plays); unset without a service.
    static std::function<std::optional<Media>()> nowPlaying(const MediaServiceProtocol* service);

    static QString tooltip(const WidgetStackContext& context, const Sources& sources);
    static QString hoverTitle(const WidgetStackContext& context, const Sources& sources);
    static std::optional<MediaTooltipInfo> mediaTooltipInfo(const WidgetStackContext& context, const Sources& sources);
};

} // namespace quayline
