#include "platform/x11/X11Platform.h"

#include "BuildInfo.h"

#include "platform/x11/SystemClock.h"
#include "platform/x11/TimerScheduler.h"
#include "platform/x11/X11AppLifecycle.h"
#include "platform/x11/X11Appearance.h"
#include "platform/x11/X11Displays.h"
#include "platform/x11/X11StatusItem.h"
#include "platform/x11/X11Updater.h"
#include "platform/x11/X11Workspace.h"

namespace platform::x11 {

Platform::Facilities createFacilities(const FileLocations&) {
    Platform::Facilities facilities;
    facilities.clock = std::make_unique<SystemClock>();
    facilities.scheduler = std::make_unique<TimerScheduler>();
    facilities.workspace = std::make_unique<X11Workspace>();
    facilities.displays = std::make_unique<X11Displays>();
    facilities.appLifecycle = std::make_unique<X11AppLifecycle>(
        QDBusConnection::sessionBus(), QString::fromLatin1(quayline::BuildInfo::bundleIdentifier));
    facilities.statusItem = std::make_unique<X11StatusItem>();
    facilities.updater = std::make_unique<X11Updater>(QString::fromLatin1(quayline::BuildInfo::updateFeedUrl),
                                                      QString::fromLatin1(quayline::BuildInfo::updatePublicKey));
    facilities.appearance = std::make_unique<X11Appearance>(QDBusConnection::sessionBus());
    return facilities;
}

} // namespace platform::x11
