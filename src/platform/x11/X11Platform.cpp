/*
 * Builds the set of services the program uses on an X11 desktop and wires them together. One X
 * connection is made here and handed to each facility that takes it, while bus connections are
 * passed in by those that speak D-Bus. Construction order matters: several facilities receive
 * references or plain pointers to ones made earlier, so these must exist first and stay alive as
 * long as their users. Signals between facilities, such as waking from sleep, are connected here
 * too, since only this function sees both ends.
 */
#include "platform/x11/X11Platform.h"

#include "BuildInfo.h"

#include "platform/GioDesktopSettings.h"
#include "platform/GioFileSystem.h"
#include "platform/x11/CanberraSystemSounds.h"
#include "platform/x11/DBusAccessoryBatteries.h"
#include "platform/x11/EdsCalendars.h"
#include "platform/x11/EdsContacts.h"
#include "platform/x11/TrackerFileIndex.h"
#include "platform/x11/GeoClueLocation.h"
#include "platform/x11/KernelSystemMonitors.h"
#include "platform/x11/ProcProcessTable.h"
#include "platform/x11/PulseAudioHardware.h"
#include "platform/x11/SystemClock.h"
#include "platform/x11/TimerScheduler.h"
#include "platform/x11/X11Accessibility.h"
#include "platform/x11/X11AppLifecycle.h"
#include "platform/x11/X11AppMenus.h"
#include "platform/x11/X11Appearance.h"
#include "platform/x11/X11AudioInputTap.h"
#include "platform/x11/X11AudioPlayer.h"
#include "platform/x11/X11AudioRecorder.h"
#include "platform/x11/X11BackgroundSounds.h"
#include "platform/x11/X11BadgeSource.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ConnectionNotifier.h"
#include "platform/x11/X11DesktopPicture.h"
#include "platform/x11/X11DisplayLoss.h"
#include "platform/x11/X11Displays.h"
#include "platform/x11/X11FileViewer.h"
#include "platform/x11/X11FrontProcess.h"
#include "platform/x11/X11GlassVariants.h"
#include "platform/x11/X11HapticFeedback.h"
#include "platform/x11/X11Input.h"
#include "platform/x11/X11KeyFocus.h"
#include "platform/x11/X11KeyTap.h"
#include "platform/x11/X11LoginItems.h"
#include "platform/x11/X11MediaPlayers.h"
#include "platform/x11/X11Notifications.h"
#include "platform/x11/X11DayChange.h"
#include "platform/x11/X11OverlayLayer.h"
#include "platform/x11/X11Pasteboard.h"
#include "platform/x11/X11Permissions.h"
#include "platform/x11/X11ScriptRunner.h"
#include "platform/x11/X11SessionMonitor.h"
#include "platform/x11/X11Spaces.h"
#include "platform/x11/X11StatusItem.h"
#include "platform/x11/X11SystemDock.h"
#include "platform/x11/X11SystemPower.h"
#include "platform/x11/X11Batteries.h"
#include "platform/x11/X11Updater.h"
#include "platform/x11/X11WindowCapture.h"
#include "platform/x11/X11WindowServer.h"
#include "platform/x11/X11WindowStash.h"
#include "platform/x11/X11Workspace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>

namespace platform::x11 {

namespace {

// A desktop that names no icon theme leaves Qt on the base theme, which holds no generic icons
// ("application-x-executable", "folder"); GTK programs there draw from GTK's own fallback theme,
// and so do we where it is installed.
void useFallbackIconTheme() {
    // hicolor is the base theme of the icon theme standard, so finding it named counts the same as
    // finding no theme at all.
    const QString baseTheme = QStringLiteral("hicolor");
    const QString gtkFallback = QStringLiteral("Adwaita");
    const QString theme = QIcon::themeName();
    const QString fallback = QIcon::fallbackThemeName();
    // A real theme in either place is left alone. With the theme "hicolor" and an empty fallback
    // the search goes on; with the theme "Papirus", or with that as the fallback, it ends here.
    if ((!theme.isEmpty() && theme != baseTheme) || (!fallback.isEmpty() && fallback != baseTheme)) return;
    // The theme counts as installed when its index.theme is found under a search path. The first
    // hit is enough, as Qt searches the paths by itself afterwards; with no hit the fallback stays
    // as it was.
    for (const QString& folder : QIcon::themeSearchPaths()) {
        if (QFileInfo::exists(folder + u'/' + gtkFallback + QStringLiteral("/index.theme"))) {
            QIcon::setFallbackThemeName(gtkFallback);
            return;
        }
    }
}

} // namespace

// A line that dereferences another facility, such as *facilities.displays, needs that facility
// made above it; moving it up would dereference an empty pointer. Before reordering, look for such
// uses in the arguments, in the captures and in the connect calls.
Platform::Facilities createFacilities(const FileLocations& locations) {
    Platform::Facilities facilities;
    // Runs before any facility exists, so an icon that one of them looks up already has the
    // fallback behind it.
    useFallbackIconTheme();
    // One connection of our own, shared by every facility that talks to the X server.
    const auto xConnection = std::make_shared<X11Connection>();
    // The clock, the scheduler and the displays depend on nothing else made here, and later
    // facilities take references to them, so they come early.
    facilities.clock = std::make_unique<SystemClock>();
    facilities.scheduler = std::make_unique<TimerScheduler>();
    facilities.displays = std::make_unique<X11Displays>();
    facilities.appLifecycle = std::make_unique<X11AppLifecycle>(
        QDBusConnection::sessionBus(), QString::fromLatin1(quayline::BuildInfo::bundleIdentifier));
    // Our connection and Qt's go with the same server; whichever notices first ends the program.
    xConnection->setBrokenHandler([] { X11DisplayLoss::report(); });
    // The first facility to get the shared connection. The broken handler is set by now, so it is
    // in place before anyone else can use the connection.
    facilities.statusItem = std::make_unique<X11StatusItem>(xConnection);
    facilities.loginItems =
        std::make_unique<X11LoginItems>(locations.loginItemFile(), QCoreApplication::applicationFilePath());
    X11Updater::Configuration updates;
    // The environment may name another feed, as it may other services; what installs is still only what the
    // build's key signed.
    const QString feedOverride = qEnvironmentVariable("QUAYLINE_UPDATE_FEED_URL");
    // An empty variable counts as unset, and the feed address of the build is used.
    updates.feedUrl = feedOverride.isEmpty() ? QString::fromLatin1(quayline::BuildInfo::updateFeedUrl) : feedOverride;
    updates.publicKey = QString::fromLatin1(quayline::BuildInfo::updatePublicKey);
    updates.currentVersion = QString::fromLatin1(quayline::BuildInfo::version);
    updates.executablePath = QCoreApplication::applicationFilePath();
    // The first argument is the program's own name, which executablePath already covers. Started
    // as "dock --flag", only "--flag" is passed on to the relaunch.
    updates.relaunchArguments = QCoreApplication::arguments().mid(1);
    // Ends the event loop instead of the process, so the program still shuts down in its normal
    // order.
    updates.terminateApplication = [] { QCoreApplication::quit(); };
    facilities.updater = std::make_unique<X11Updater>(std::move(updates), locations);
    facilities.appearance = std::make_unique<X11Appearance>(QDBusConnection::sessionBus(), xConnection);
    facilities.systemDock = std::make_unique<X11SystemDock>();
    facilities.scriptRunner = std::make_unique<X11ScriptRunner>();
    facilities.audioHardware = std::make_unique<PulseAudioHardware>();
    // Two separate taps, this one and the recording one below, so each is an object with its own
    // state.
    facilities.audioInputTap = std::make_unique<X11AudioInputTap>();
    facilities.recordingInputTap = std::make_unique<X11AudioInputTap>();
    facilities.audioRecorder = std::make_unique<X11AudioRecorder>();
    facilities.audioPlayer = std::make_unique<X11AudioPlayer>();
    facilities.backgroundSounds = std::make_unique<X11BackgroundSounds>();
    facilities.calendars = std::make_shared<EdsCalendars>();
    facilities.contacts = std::make_shared<EdsContacts>();
    facilities.hapticFeedback = std::make_unique<X11HapticFeedback>();
    facilities.permissions = std::make_unique<X11Permissions>();
    facilities.fileSystem = std::make_shared<GioFileSystem>();
    facilities.fileIndex = std::make_shared<TrackerFileIndex>();
    facilities.processTable = std::make_unique<ProcProcessTable>(locations.procDirectory());
    facilities.systemMonitors = std::make_shared<KernelSystemMonitors>(
        locations.procDirectory(), locations.sysDirectory(), locations.mountTableFile(), locations.homeDirectory(),
        locations.diskLabelsDirectory());
    facilities.accessoryBatteries = std::make_shared<DBusAccessoryBatteries>(QDBusConnection::systemBus());
    facilities.desktopPicture = std::make_shared<X11DesktopPicture>();
    facilities.desktopSettings = std::make_shared<GioDesktopSettings>();
    // Held by shared ownership: the badge source's lambda below keeps a copy of this pointer, so
    // the entries live at least as long as that lambda.
    facilities.desktopEntries = std::make_unique<DesktopEntries>(DesktopEntries::standardApplicationFolders(locations));
    // Badges are kept for the installed applications, and for a few others.
    facilities.badgeSource = std::make_unique<X11BadgeSource>(
        QDBusConnection::sessionBus(),
        [entries = facilities.desktopEntries](const QString& appId) { return entries->entry(appId).has_value(); });
    // After the entries and the process table, which it reads while events are handled, and before the
    // facilities that name window owners: it handles each X event first, and reads what a batch of events changed
    // first, so they find a new window's application known.
    facilities.workspace = std::make_unique<X11Workspace>(xConnection, *facilities.desktopEntries,
                                                          *facilities.processTable, locations.mountTableFile());
    // Opening files with an application is one more launch of the workspace's.
    facilities.fileViewer = std::make_unique<X11FileViewer>(QDBusConnection::sessionBus(), facilities.workspace.get());
    facilities.sessionMonitor =
        std::make_unique<X11SessionMonitor>(QDBusConnection::sessionBus(), QDBusConnection::systemBus(), xConnection);
    // Signal to signal: a wake noticed by the session monitor is passed on as the workspace's own
    // didWake, so its listeners need not know the monitor. Both objects have to exist by now.
    QObject::connect(facilities.sessionMonitor.get(), &SessionMonitor::didWake, facilities.workspace.get(),
                     &Workspace::didWake);
    // Borrows the scheduler made near the top, as the notifications and the system sounds do
    // further down.
    facilities.systemPower = std::make_unique<X11SystemPower>(QDBusConnection::systemBus(),
                                                              QDBusConnection::sessionBus(), *facilities.scheduler);
    facilities.batteries = std::make_unique<X11Batteries>(QDBusConnection::systemBus());
    facilities.location = std::make_unique<GeoClueLocation>(
        QDBusConnection::systemBus(), QString::fromLatin1(quayline::BuildInfo::bundleIdentifier));
    // The window server comes before the window capture, which takes a reference to it as well as
    // to the displays.
    facilities.windowServer = std::make_unique<X11WindowServer>(xConnection, *facilities.displays);
    facilities.windowCapture =
        std::make_unique<X11WindowCapture>(xConnection, *facilities.windowServer, *facilities.displays);
    facilities.frontProcess = std::make_unique<X11FrontProcess>(xConnection);
    facilities.overlayLayer = std::make_unique<X11OverlayLayer>(xConnection);
    facilities.connectionNotifier = std::make_unique<X11ConnectionNotifier>(xConnection);
    facilities.windowStash = std::make_unique<X11WindowStash>();
    facilities.accessibility =
        std::make_unique<X11Accessibility>(xConnection, *facilities.displays, facilities.workspace.get());
    facilities.spaces = std::make_unique<X11Spaces>(xConnection, *facilities.displays);
    facilities.input = std::make_unique<X11Input>(xConnection, *facilities.displays);
    facilities.keyTap = std::make_unique<X11KeyTap>(xConnection);
    facilities.keyFocus = std::make_unique<X11KeyFocus>(xConnection);
    // Given the shared connection, the pasteboard has no need to open one of its own for watching
    // the selection's owner.
    facilities.pasteboard = std::make_unique<X11Pasteboard>(xConnection);
    facilities.mediaPlayers = std::make_unique<X11MediaPlayers>(QDBusConnection::sessionBus(), *facilities.clock);
    // Borrows both the scheduler and the clock. Its last option names a file in the product's
    // support directory, so that directory decides where the scheduled notifications are kept.
    facilities.notifications = std::make_unique<X11Notifications>(
        QDBusConnection::sessionBus(), *facilities.scheduler, *facilities.clock,
        X11Notifications::Options{QCoreApplication::applicationName(),
                                  QString::fromLatin1(quayline::BuildInfo::bundleIdentifier),
                                  QString::fromLatin1(quayline::BuildInfo::bundleIdentifier),
                                  locations.productSupportDirectory() + QStringLiteral("/ScheduledNotifications.json")});
    facilities.systemSounds = std::make_unique<CanberraSystemSounds>(*facilities.scheduler);
    facilities.glassVariants = std::make_unique<X11GlassVariants>();
    facilities.appMenus = std::make_shared<X11AppMenus>(xConnection, QDBusConnection::sessionBus());
    // Held under its concrete type until the wake signal is connected, because recheck is named as
    // a member of X11DayChange. Only then is ownership moved into the facilities; after the move
    // the local pointer is empty and must not be used.
    auto dayChange = std::make_unique<X11DayChange>(X11DayChange::Options{});
    // The timer waits on the wall clock, which may have passed midnight while the machine slept.
    QObject::connect(facilities.sessionMonitor.get(), &SessionMonitor::didWake, dayChange.get(),
                     &X11DayChange::recheck);
    facilities.dayChange = std::move(dayChange);
    return facilities;
}

} // namespace platform::x11
