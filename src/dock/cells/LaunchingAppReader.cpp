/*
 * Tells whether the app with a given key is among those still launching, by deriving a key for
 * each launching app and comparing it with the cell's. The facade's change signal triggers a new
 * reading.
 */
#include "dock/cells/LaunchingAppReader.h"

#include "core/ProcessUtilities.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/Platform.h"

#include <algorithm>

namespace quayline {

LaunchingAppReader::LaunchingAppReader(const platform::Platform& platform, paneforge::Paneforge* facade, QString appKey,
                                       Binding binding)
    : DockStateReader(facade, std::move(appKey), std::move(binding))
    , m_platform(platform) {
    // Runs once m_platform is bound, since compute() needs it.
    restart();
}

void LaunchingAppReader::follow(paneforge::Paneforge& facade, QObject* context) {
    QObject::connect(&facade, &paneforge::Paneforge::launchingApplicationsChanged, context, [this] { refresh(); });
}

// The cell's key must be built by the same order of fallbacks, or the comparison in isLaunching()
// fails. A bundle path that yields no display name falls through to the app's own name.
QString LaunchingAppReader::launchingKey(const platform::Platform& platform, const platform::RunningApp& app) {
    if (!app.bundleIdentifier.isEmpty()) return app.bundleIdentifier;
    if (!app.bundlePath.isEmpty())
        if (const auto name = applicationDisplayName(platform.desktopEntries(), app.bundlePath)) return *name;
    return trimmingWhitespaceAndFormatScalars(app.name);
}

bool LaunchingAppReader::isLaunching(const platform::Platform& platform, paneforge::Paneforge* facade,
                                     const QString& appKey) {
    if (!facade) return false;
    const QList<platform::RunningApp>& launching = facade->launchingApplications();
    return std::any_of(launching.begin(), launching.end(),
                       [&](const platform::RunningApp& app) { return launchingKey(platform, app) == appKey; });
}

} // namespace quayline
