#pragma once

#include "model/DockItem.h"
#include "model/DockItemIconPresentation.h"
#include "platform/RunningApp.h"
#include "widgets/media/MediaInfo.h"

#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// The application that plays a media item, as the media views show it and act on it. Main thread only.
class MediaSourceLookup {
public:
    MediaSourceLookup() = delete;

    // By bundle identifier (the first running instance), else by pid, else by a name that is the
    // application's localized name or its entry's display name.
    static std::optional<platform::RunningApp> sourceApplication(const platform::Platform& platform,
                                                                 const MediaInfo& media);
    // The running application's icon as the dock draws it, else the installed application's; null when
    // neither is found.
    static SharedIconImage sourceAppIcon(const platform::Platform& platform, const MediaInfo& media);
    // The app item of the running or installed application. The last answer (a missing one included) is
    // kept while the item's pid, bundle identifier and name stay the same.
    static std::optional<DockItem> sourceDockItem(const platform::Platform& platform, const MediaInfo& media);
    // Forgets the kept answer (tests).
    static void clearCache();
};

} // namespace quayline
