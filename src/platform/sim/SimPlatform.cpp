/*
 * Builds a complete set of platform facilities for tests and wires them into one consistent
 * simulated desktop. A single VirtualTime drives the clock, the scheduler and the other parts that
 * depend on time, and a single SimWindowServer backs the parts that deal with windows.
 * Construction order matters, because many constructors take a reference to a facility made
 * earlier. Links that cannot be made in a constructor are added afterwards through setters, attach
 * calls and signal connections.
 */
#include "platform/sim/SimPlatform.h"

#include "platform/GioFileSystem.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimAccessoryBatteries.h"
#include "platform/sim/SimAppLifecycle.h"
#include "platform/sim/SimAppMenus.h"
#include "platform/sim/SimAppearance.h"
#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimAudioInputTap.h"
#include "platform/sim/SimAudioPlayer.h"
#include "platform/sim/SimAudioRecorder.h"
#include "platform/sim/SimBackgroundSounds.h"
#include "platform/sim/SimCalendars.h"
#include "platform/sim/SimContacts.h"
#include "platform/sim/SimDayChange.h"
#include "platform/sim/SimDesktopPicture.h"
#include "platform/sim/SimDesktopSettings.h"
#include "platform/sim/SimMediaPlayers.h"
#include "platform/sim/SimLocation.h"
#include "platform/sim/SimNotifications.h"
#include "platform/sim/SimSystemSounds.h"
#include "platform/sim/SimBadgeSource.h"
#include "platform/sim/SimConnectionNotifier.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimFrontProcess.h"
#include "platform/sim/SimGlassVariants.h"
#include "platform/sim/SimHapticFeedback.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimKeyFocus.h"
#include "platform/sim/SimKeyTap.h"
#include "platform/sim/SimLoginItems.h"
#include "platform/sim/SimOverlayLayer.h"
#include "platform/sim/SimPasteboard.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimScriptRunner.h"
#include "platform/sim/SimSessionMonitor.h"
#include "platform/sim/SimSpaces.h"
#include "platform/sim/SimStatusItem.h"
#include "platform/sim/SimSystemDock.h"
#include "platform/sim/SimSystemMonitors.h"
#include "platform/sim/SimSystemPower.h"
#include "platform/sim/SimBatteries.h"
#include "platform/sim/SimUpdater.h"
#include "platform/sim/SimWindowCapture.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWindowStash.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"

namespace platform::sim {

Platform::Facilities createFacilities(const FileLocations& locations) {
    Platform::Facilities facilities;
    // Shared by the clock, scheduler, accessibility, app menus and day change, so that they agree
    // on the time. Giving one of them its own instance would let it drift from the rest.
    auto time = std::make_shared<VirtualTime>();
    facilities.clock = std::make_unique<VirtualClock>(time);
    facilities.scheduler = std::make_unique<VirtualScheduler>(time);
    facilities.workspace = std::make_unique<SimWorkspace>();
    facilities.displays = std::make_unique<SimDisplays>();
    facilities.appLifecycle = std::make_unique<SimAppLifecycle>();
    facilities.statusItem = std::make_unique<SimStatusItem>();
    facilities.loginItems = std::make_unique<SimLoginItems>();
    facilities.updater = std::make_unique<SimUpdater>();
    facilities.appearance = std::make_unique<SimAppearance>();
    facilities.systemDock = std::make_unique<SimSystemDock>();
    facilities.scriptRunner = std::make_unique<SimScriptRunner>();
    facilities.audioHardware = std::make_unique<SimAudioHardware>();
    facilities.audioInputTap = std::make_unique<SimAudioInputTap>();
    // A second, separate tap: what a test scripts on audioInputTap does not reach this one.
    facilities.recordingInputTap = std::make_unique<SimAudioInputTap>();
    facilities.audioRecorder = std::make_unique<SimAudioRecorder>();
    facilities.audioPlayer = std::make_unique<SimAudioPlayer>();
    facilities.backgroundSounds = std::make_unique<SimBackgroundSounds>();
    facilities.calendars = std::make_shared<SimCalendars>();
    facilities.contacts = std::make_shared<SimContacts>();
    facilities.hapticFeedback = std::make_unique<SimHapticFeedback>();
    facilities.permissions = std::make_unique<SimPermissions>();
    facilities.fileViewer = std::make_unique<SimFileViewer>();
    // Not a Sim class, unlike nearly all the others; tests reach this facility through the same
    // GIO-backed class, so there is no scripting interface to cast to here.
    facilities.fileSystem = std::make_shared<GioFileSystem>();
    // Must exist before the system monitors and the dock, which are both given this same table
    // below.
    facilities.processTable = std::make_unique<SimProcessTable>();
    {
        // Their processes are the simulated desktop's table.
        auto monitors = std::make_shared<SimSystemMonitors>();
        // attachProcessTable() belongs to the Sim class, so it is called while the local still has
        // that type. The raw pointer carries no ownership: the table has to outlive any use the
        // monitors make of it, even though the monitors themselves are shared.
        monitors->attachProcessTable(static_cast<const SimProcessTable*>(facilities.processTable.get()));
        facilities.systemMonitors = std::move(monitors);
    }
    facilities.accessoryBatteries = std::make_shared<SimAccessoryBatteries>();
    facilities.desktopPicture = std::make_shared<SimDesktopPicture>();
    facilities.desktopSettings = std::make_shared<SimDesktopSettings>();
    // Only the applications folder under the data home is given, so a test controls the entries
    // through its file locations. With a data home of /tmp/t the folder is /tmp/t/applications.
    facilities.desktopEntries =
        std::make_unique<DesktopEntries>(QStringList{locations.roots().dataHome + QStringLiteral("/applications")});
    // Kept in a local of the concrete type because the constructors below need a SimWindowServer,
    // and casting the stored facility each time would be the alternative. It moves into the
    // facilities once the last of them is built.
    auto windowServer = std::make_unique<SimWindowServer>(*facilities.displays);
    facilities.spaces = std::make_unique<SimSpaces>(*windowServer);
    // The casts here and below are unchecked. They hold because this function itself put the Sim
    // types in place; changing a type above means changing its casts too.
    facilities.windowCapture = std::make_unique<SimWindowCapture>(
        *windowServer, static_cast<SimDisplays&>(*facilities.displays), *facilities.workspace);
    facilities.frontProcess = std::make_unique<SimFrontProcess>(*windowServer);
    facilities.overlayLayer = std::make_unique<SimOverlayLayer>();
    facilities.connectionNotifier = std::make_unique<SimConnectionNotifier>(*windowServer);
    facilities.windowStash = std::make_unique<SimWindowStash>(*windowServer);
    // Spaces are built before the stash, so the stash is handed over afterwards. Both work on the
    // same window server.
    static_cast<SimSpaces&>(*facilities.spaces).setStash(static_cast<SimWindowStash*>(facilities.windowStash.get()));
    facilities.accessibility =
        std::make_unique<SimAccessibility>(*windowServer, static_cast<SimWorkspace&>(*facilities.workspace), time);
    {
        auto& dock = static_cast<SimSystemDock&>(*facilities.systemDock);
        // The dock was created early but can be attached only now, since accessibility is the last
        // of its four partners to be built.
        dock.attach(static_cast<SimWorkspace&>(*facilities.workspace),
                    static_cast<SimProcessTable&>(*facilities.processTable),
                    static_cast<SimAccessibility&>(*facilities.accessibility), *windowServer);
        // Takes the dock itself, so badges come from the same object that tests script as the
        // system dock.
        facilities.badgeSource = std::make_unique<SimBadgeSource>(dock);
    }
    // Moving the pointer does not move the object, so the references handed out above remain
    // valid. Use of the local must end here, as it is null afterwards.
    facilities.windowServer = std::move(windowServer);
    facilities.sessionMonitor = std::make_unique<SimSessionMonitor>();
    // Needs the session monitor's pointer, so the monitor has to be made first.
    facilities.systemPower =
        std::make_unique<SimSystemPower>(static_cast<SimSessionMonitor*>(facilities.sessionMonitor.get()));
    facilities.input = std::make_unique<SimInput>(*facilities.displays);
    facilities.glassVariants = std::make_unique<SimGlassVariants>();
    facilities.keyTap = std::make_unique<SimKeyTap>();
    facilities.keyFocus = std::make_unique<SimKeyFocus>();
    facilities.appMenus = std::make_shared<SimAppMenus>(time);
    facilities.pasteboard = std::make_unique<SimPasteboard>();
    facilities.mediaPlayers = std::make_unique<SimMediaPlayers>();
    facilities.batteries = std::make_unique<SimBatteries>();
    facilities.location = std::make_unique<SimLocation>();
    facilities.notifications = std::make_unique<SimNotifications>();
    facilities.systemSounds = std::make_unique<SimSystemSounds>();
    // Passes a wake from the session monitor on to the workspace, so a test triggers it in one
    // place and listeners of either object hear of it.
    QObject::connect(facilities.sessionMonitor.get(), &SessionMonitor::didWake, facilities.workspace.get(),
                     &Workspace::didWake);
    auto dayChange =
        std::make_unique<SimDayChange>(time, static_cast<VirtualScheduler&>(*facilities.scheduler));
    // Connected after the workspace, and Qt runs direct connections in the order they were made,
    // so the workspace hears of a wake before the day is checked again.
    QObject::connect(facilities.sessionMonitor.get(), &SessionMonitor::didWake, dayChange.get(),
                     &SimDayChange::recheck);
    // Moved in last because recheck() is named through SimDayChange; the connection follows the
    // object, not the pointer that owns it.
    facilities.dayChange = std::move(dayChange);
    return facilities;
}

} // namespace platform::sim
