/*
 * Finds the application behind a media record and hands it out as a running application, an icon
 * or a dock item. The icon and the dock item share one resolver, which tries the pid first and
 * then the installed application with the bundle identifier. The running-application lookup has
 * its own order, bundle identifier first, and gives back only what is running now. Only the dock
 * item is kept between calls, in a single entry that no lock guards.
 */
#include "widgets/media/MediaSourceLookup.h"

#include "core/ProcessUtilities.h"
#include "model/DockItemIconMetrics.h"
#include "model/PinnedItemRepresentation.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

namespace quayline {
namespace {

struct SourceAppKey {
    std::optional<qint32> pid;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> name;
    bool operator==(const SourceAppKey&) const = default;
};

// An entry whose item is empty is a remembered miss; no entry at all means nothing has been looked
// up since the start or the last clearing.
struct SourceDockItemCache {
    SourceAppKey key;
    std::optional<DockItem> item;
};

std::optional<SourceDockItemCache>& cache() {
    static std::optional<SourceDockItemCache> entry;
    return entry;
}

std::optional<platform::RunningApp> runningByPID(const platform::Platform& platform, const MediaInfo& media) {
    if (!media.appPID) return std::nullopt;
    return platform.workspace().runningApplication(*media.appPID);
}

// The item of the running application by pid, else of the installed application by bundle identifier.
std::optional<DockItem> sourceItem(const platform::Platform& platform, const MediaInfo& media,
                                   std::optional<platform::RunningApp>* running = nullptr) {
    // A running application that yields no item does not end the search: control falls through to
    // the bundle identifier and `running` stays untouched.
    if (const auto app = runningByPID(platform, media)) {
        if (auto item = AppRuntimeIdentity::pinnedAppItem(platform, *app, media.appName, false)) {
            if (running) *running = app;
            return item;
        }
    }
    if (!media.appBundleIdentifier) return std::nullopt;
    const auto installed = platform.fileViewer().applicationWithIdentifier(*media.appBundleIdentifier);
    if (!installed) return std::nullopt;
    // The name falls back step by step: the entry's display name, then the name the player
    // reported, then the bare identifier, so the item is given some name in each case.
    QString name = applicationDisplayName(platform.desktopEntries(), installed->path)
                       .value_or(media.appName.value_or(*media.appBundleIdentifier));
    return DockItem::app(*media.appBundleIdentifier, std::move(name), std::nullopt, installed->path);
}

} // namespace

std::optional<platform::RunningApp> MediaSourceLookup::sourceApplication(const platform::Platform& platform,
                                                                         const MediaInfo& media) {
    const QList<platform::RunningApp> apps = platform.workspace().runningApplications();
    if (media.appBundleIdentifier)
        for (const platform::RunningApp& app : apps)
            if (app.bundleIdentifier == *media.appBundleIdentifier) return app;
    // Reached when the record has no bundle identifier and also when it has one that no running
    // application carries.
    if (const auto app = runningByPID(platform, media)) return app;
    if (media.appName) {
        for (const platform::RunningApp& app : apps) {
            if (app.name == *media.appName) return app;
            const std::optional<QString> entryName =
                app.bundlePath.isEmpty() ? std::nullopt
                                         : applicationDisplayName(platform.desktopEntries(), app.bundlePath);
            const QString shown = entryName.value_or(trimmingWhitespaceAndFormatScalars(app.name));
            if (shown == *media.appName) return app;
        }
    }
    return std::nullopt;
}

SharedIconImage MediaSourceLookup::sourceAppIcon(const platform::Platform& platform, const MediaInfo& media) {
    std::optional<platform::RunningApp> running;
    const std::optional<DockItem> item = sourceItem(platform, media, &running);
    if (!item) return nullptr;
    const DockItemIconMetrics metrics = DockItemIconMetrics::current();
    // `running` is filled only when the item came from the pid, so it also tells which of the two
    // presentations fits.
    const DockItemIconPresentation presentation =
        running ? DockItemIconPresentation::forApp(platform, running, item, metrics.customIconScales,
                                                   metrics.iconInsetPadding, metrics.dockIconSize)
                : DockItemIconPresentation::forItem(platform, *item, metrics.customIconScales, metrics.iconInsetPadding,
                                                    metrics.dockIconSize);
    return DockItemIconPresentation::makeImage(presentation);
}

std::optional<DockItem> MediaSourceLookup::sourceDockItem(const platform::Platform& platform, const MediaInfo& media) {
    const SourceAppKey key{media.appPID, media.appBundleIdentifier, media.appName};
    // There is one entry, so two records asked for in turn replace each other and are looked up
    // each time.
    if (cache() && cache()->key == key) return cache()->item;
    cache() = SourceDockItemCache{key, sourceItem(platform, media)};
    return cache()->item;
}

void MediaSourceLookup::clearCache() {
    cache().reset();
}

} // namespace quayline
