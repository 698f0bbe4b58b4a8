/*
 * Fills a RunningAppEntry from a platform app, looking things up through AppRuntimeIdentity and
 * ThemeIcon.
 */
#include "panels/control/RunningAppEntry.h"

#include "core/AppRuntimeIdentity.h"
#include "model/PinnedItemRepresentation.h"
#include "model/ThemeIcon.h"

namespace quayline {

RunningAppEntry RunningAppEntry::fromRunningApp(const platform::Platform& platform, const platform::RunningApp& app) {
    RunningAppEntry entry;
    entry.id = app.pid;
    entry.app = app;
    entry.name = AppRuntimeIdentity::displayName(platform, app);
    // Needs the name resolved above, since the item is made with it; without an item the theme
    // supplies the picture.
    entry.item = AppRuntimeIdentity::pinnedAppItem(platform, app, entry.name, false);
    if (!entry.item) {
        const std::optional<IconImage> own = ThemeIcon::find({app.iconName});
        entry.fallbackIcon = own ? own->pixels : ThemeIcon::generic(GenericIcon::application).pixels;
    }
    return entry;
}

} // namespace quayline
