/*
 * Runs the application delegate on a simulated desktop and checks what a launch, a first launch, a
 * reopen, a quit request and a shutdown leave behind. A test writes the settings and sets up the
 * simulated platform first, then calls launch(), which builds the delegate and moves the simulated
 * time on by a second. The outcome is read from the delegate and its container, from the settings
 * store and from the simulated status item, updater, appearance and file viewer. Identity is
 * checked by comparing addresses, which shows that docks, widgets and application share one
 * service and not two alike.
 */
#include "app/AppContainer.h"
#include "app/AppDelegate.h"
#include "app/AutomaticBackupScheduler.h"
#include "app/DockUpdateDriver.h"
#include "app/MenuHandler.h"
#include "core/QuitRequested.h"
#include "core/SymbolCatalog.h"
#include "core/UpdaterState.h"
#include "dock/bar/DockView.h"
#include "dock/cells/PinnedItemIcon.h"
#include "dock/icon/IconAppearanceMonitor.h"
#include "dock/windows/DockContainerView.h"
#include "dock/windows/DockPresenceMonitor.h"
#include "dock/windows/ScreenCoordinator.h"
#include "model/DockItemIconPresentation.h"
#include "model/DockProfileManager.h"
#include "model/ThemeIcon.h"
#include "model/WidgetStackConfig.h"
#include "paneforge/Logger.h"
#include "paneforge/Paneforge.h"
#include "paneforge/SystemPermissions.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/switcher/RerideController.h"
#include "panels/switcher/WindowSwitcherController.h"
#include "platform/sim/SimAppLifecycle.h"
#include "platform/sim/SimAppearance.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimStatusItem.h"
#include "platform/sim/SimUpdater.h"
#include "services/window/NativeDockMenuReader.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/DockPreviewSettings.h"
#include "settingswindow/WindowSwitcherPreviewSettings.h"
#include "settingswindow/pages/SetupPermissionPreflightSheet.h"
#include "settingswindow/pages/SetupPermissionsOverviewSection.h"
#include "settingswindow/pages/SetupSettingsPage.h"
#include "settingswindow/window/SettingsWindow.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsPermissionNote.h"
#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsWindow.h"
#include "widgets/framework/WidgetDefinition.h"
#include "widgets/framework/WidgetPagingStore.h"
#include "widgets/media/AppWidgetMediaSource.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QWidget>

#include <chrono>

namespace {

using namespace quayline;
using platform::sim::SimAppearance;
using platform::sim::SimAppLifecycle;
using platform::sim::SimStatusItem;
using platform::sim::SimUpdater;

// Holds the simulated desktop, the settings and the delegate of one test. The delegate is not made
// in SetUp but in launch(), so that a test can still change settings, displays or the simulated
// platform that the launch will read. Until launch() has run, m_delegate is null.
class AppDelegateTest : public ::testing::Test {
protected:
    // Most launches here are those of a user who is past the setup. The test of a first launch
    // removes this key again before it launches.
    void SetUp() override { SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true); }

    AppDelegate& launch() {
        m_delegate = std::make_unique<AppDelegate>(m_desktop.platform());
        // The delegate is registered before it is told that launching has finished, the order an
        // application start has; the bus and quit tests then send their requests through the
        // simulated lifecycle and not to the delegate itself.
        AppDelegate::setApplicationDelegate(m_delegate.get());
        m_delegate->applicationDidFinishLaunching();
        // The status item, the updater and the backups wait for the docks' first frame, at most a second.
        m_desktop.advance(std::chrono::seconds(1));
        return *m_delegate;
    }

    // The static casts hold because the platform comes from SimDesktop, whose parts are the
    // simulated ones. They are unchecked, so another platform behind m_desktop would make these
    // four accessors undefined.
    SimAppLifecycle& lifecycle() { return static_cast<SimAppLifecycle&>(m_desktop.platform().appLifecycle()); }
    SimStatusItem& statusItem() { return static_cast<SimStatusItem&>(m_desktop.platform().statusItem()); }
    SimUpdater& updater() { return static_cast<SimUpdater&>(m_desktop.platform().updater()); }
    SimAppearance& appearance() { return static_cast<SimAppearance&>(m_desktop.platform().appearance()); }

    // The order matters: members are destroyed in reverse, so the delegate goes first, while the
    // settings store and the platform it was built on still exist.
    platform::sim::SimDesktop m_desktop;
    test::TemporarySettingsStore m_store;
    std::unique_ptr<AppDelegate> m_delegate;
};

TEST_F(AppDelegateTest, a_launch_under_a_test_host_becomes_an_accessory_and_does_nothing_more) {
    test::ScopedEnvironmentVariable testHost("XCTestConfigurationFilePath", QByteArray());
    // Set to true so that the check below can tell the two launches apart: a full launch resets
    // this flag to false, while one under a test host must leave it as it was.
    SettingsStore::write(SettingsKeys::settingsWindowVisible(), true);
    launch();
    EXPECT_EQ(lifecycle().activationPolicy(), platform::ActivationPolicy::accessory);
    EXPECT_FALSE(lifecycle().handlesTerminationSignals());
    EXPECT_EQ(lifecycle().instanceNameStatus(), platform::InstanceNameStatus::notClaimed);
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::settingsWindowVisible()));
    EXPECT_FALSE(m_delegate->didInitializeApp());
    EXPECT_EQ(statusItem().installCount(), 0);
}

TEST_F(AppDelegateTest, a_launch_after_onboarding_brings_everything_up) {
    // Stands for a flag left over from an earlier run. The launch has to clear it, or the settings
    // window would count as open without anyone having asked for it.
    SettingsStore::write(SettingsKeys::settingsWindowVisible(), true);
    // Written before the launch because the logger's state is checked after it: isEnabled() below
    // must follow this setting.
    SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
    AppDelegate& delegate = launch();

    EXPECT_EQ(lifecycle().activationPolicy(), platform::ActivationPolicy::accessory);
    EXPECT_TRUE(lifecycle().handlesTerminationSignals());
    EXPECT_EQ(lifecycle().instanceNameStatus(), platform::InstanceNameStatus::owned);
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::settingsWindowVisible()));
    EXPECT_TRUE(delegate.didInitializeApp());
    EXPECT_NE(paneforge::Paneforge::shared(), nullptr);
    EXPECT_NE(PanelCoordinator::shared(), nullptr) << "the docks' panels have no host";
    EXPECT_TRUE(paneforge::Logger::isEnabled());
    EXPECT_TRUE(delegate.container().quaylineService().isTrackingActive());
    EXPECT_TRUE(delegate.container().windowSwitcherController().isRegistered());
    EXPECT_TRUE(delegate.container().rerideController().isSubscribed());
    ASSERT_NE(delegate.windowsManager(), nullptr);
    EXPECT_TRUE(delegate.iconAppearanceMonitor().isStarted());
    EXPECT_TRUE(delegate.hasStatusBarItem());
    EXPECT_EQ(statusItem().installCount(), 1);
    EXPECT_TRUE(delegate.backupScheduler().isStarted());
    // No update feed: the updater does not start and nothing of it is kept.
    EXPECT_EQ(delegate.updater(), nullptr);
    EXPECT_EQ(delegate.updateDriver(), nullptr);
    EXPECT_EQ(delegate.container().updateService().updater(), nullptr);

    const BuiltInWidgetServices widgetServices = delegate.container().widgetServices();
    // Asserted and not just expected, since the next check dereferences the media source. The
    // dynamic_cast to a reference throws when the source is of another type, which also fails the
    // test.
    ASSERT_TRUE(widgetServices.media && widgetServices.weather && widgetServices.windows);
    EXPECT_EQ(&dynamic_cast<const AppWidgetMediaSource&>(*widgetServices.media).service(),
              &delegate.container().mediaService());
    EXPECT_TRUE(widgetServices.clock && widgetServices.scheduler);
}

TEST_F(AppDelegateTest, every_dock_gets_the_services_its_widget_stacks_share_with_the_application) {
    // The display has to be there before the launch for a dock to be built on it. The window count
    // is asserted below because the loop over the docks would pass without a single check if there
    // were none.
    m_desktop.addDisplay({.name = "main", .frame = {0, 0, 1440, 900}, .isMain = true});
    AppDelegate& delegate = launch();
    ScreenCoordinator* docks = delegate.windowsManager();
    ASSERT_NE(docks, nullptr);
    QCoreApplication::processEvents();
    ASSERT_GE(docks->windowCount(), 1);
    for (const auto& [displayID, window] : docks->windows()) {
        DockContainerView* container = docks->containerView(displayID);
        ASSERT_NE(container, nullptr);
        const DockView::Services& services = container->dockView().services();
        EXPECT_EQ(services.mediaService, &delegate.container().mediaService());
        EXPECT_EQ(services.audioService, &delegate.container().audioService());
        EXPECT_EQ(services.presenceMonitor, &docks->presenceMonitor());
        EXPECT_EQ(services.widgetPagingStore, &docks->widgetPagingStore()) << "each dock pages on its own";
        // The hook is a callable that may be empty, so it is tested before the call; what it
        // returns is then compared with the application's own media service by address.
        ASSERT_TRUE(services.appHooks.widgetServices);
        const BuiltInWidgetServices widgets = services.appHooks.widgetServices();
        ASSERT_TRUE(widgets.media && widgets.windows);
        EXPECT_EQ(&dynamic_cast<const AppWidgetMediaSource&>(*widgets.media).service(),
                  &delegate.container().mediaService());
    }
}

// The pinned-items editor and its inspector draw a stack by its first widget's symbol.
TEST_F(AppDelegateTest, a_stack_of_any_widget_family_is_drawn_in_lists_by_that_familys_own_glyph) {
    launch();
    // The picture to be told apart from. A family whose symbol cannot be drawn could still yield
    // an image, so a non-null result is not enough and the pixels are compared as well.
    const QImage generic = ThemeIcon::generic(GenericIcon::application).pixels;
    for (const WidgetDefinition& family : WidgetDefinition::allBuiltIn()) {
        WidgetStackConfig stack;
        stack.widgetInstances.push_back(WidgetInstance::make(family.id));
        EXPECT_EQ(stack.iconSymbol(), family.iconSymbol) << family.id.toStdString();
        EXPECT_TRUE(SymbolCatalog::has(family.iconSymbol))
            << family.id.toStdString() << ": " << family.iconSymbol.toStdString();
        DockItemIconPresentation presentation;
        presentation.symbolName = stack.iconSymbol();
        const SharedIconImage image = DockItemIconPresentation::makeImage(presentation);
        ASSERT_TRUE(image);
        EXPECT_NE(image->pixels, generic) << family.id.toStdString() << " is drawn as an application";
    }
    // Guards the loop above: had the catalogue held no more than the legacy families, the loop
    // would have passed without having looked at those that the modules add.
    EXPECT_GT(WidgetDefinition::allBuiltIn().size(), WidgetDefinition::legacyCatalogue().size())
        << "the families' modules are registered";
}

TEST_F(AppDelegateTest, a_first_launch_waits_in_the_setup_page_and_its_done_starts_everything_once) {
    m_desktop.addDisplay({.name = "main", .frame = {0, 0, 1440, 900}, .isMain = true});
    // Undoes what SetUp wrote, which turns this into a first launch. It must come before launch(),
    // because the delegate decides there whether to start everything or to open the setup page.
    SettingsStore::remove(SettingsKeys::hasCompletedOnboarding());
    AppDelegate& delegate = launch();
    EXPECT_FALSE(delegate.didInitializeApp());
    EXPECT_EQ(delegate.windowsManager(), nullptr) << "docks before onboarding";
    EXPECT_EQ(statusItem().installCount(), 0);
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::settingsWindowVisible()));
    ASSERT_NE(settingsWindowManager(), nullptr);
    ASSERT_NE(settingsWindowManager()->window(), nullptr);
    SetupSettingsPage* page = nullptr;
    // The page and its preflight may appear some event-loop turns after the launch, so each try
    // handles the pending events and looks the page up anew. The pointer is kept for the steps
    // below, which is why this is an assertion.
    ASSERT_TRUE(test::waitUntil([&] {
        QCoreApplication::processEvents();
        page = settingsWindowManager()->window()->findChild<SetupSettingsPage*>();
        return page && page->isPermissionPreflightPresented();
    })) << "the Setup page does not show its preflight";

    // Steps count from 0, so stepCount - 1 is the last one. Jumping there spares the test the
    // steps between; the click on Done is what completes the onboarding and initializes the
    // application.
    page->preflight()->setStepIndex(SetupPermissionPreflightSheet::stepCount - 1);
    page->preflight()->doneButton()->click();
    EXPECT_TRUE(delegate.didInitializeApp());
    EXPECT_NE(delegate.windowsManager(), nullptr);
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::hasCompletedOnboarding()));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::setupIntroStep()), 0);
    // The click initializes the application at once, but the status item waits for the docks'
    // first frame, as after an ordinary launch, so the time has to move on before it is counted.
    m_desktop.advance(std::chrono::seconds(1));
    EXPECT_EQ(statusItem().installCount(), 1);
    // Done again, from a preflight reopened on the page: nothing starts twice.
    ScreenCoordinator* docks = delegate.windowsManager();
    // Calls what Done leads to directly. The same windows manager and an install count still at 1
    // show that a second call returns without building anything again.
    delegate.initializeApp();
    EXPECT_EQ(delegate.windowsManager(), docks);
    EXPECT_EQ(statusItem().installCount(), 1);
}

TEST_F(AppDelegateTest, an_updater_that_starts_is_kept_with_its_driver) {
    // Without a start error the updater comes up, the counterpart of the ordinary launch above,
    // where neither updater nor driver is kept. It must be cleared before launch(), since that is
    // when the start is tried.
    updater().setStartError(std::nullopt);
    AppDelegate& delegate = launch();
    EXPECT_EQ(delegate.updater(), &updater());
    ASSERT_NE(delegate.updateDriver(), nullptr);
    EXPECT_EQ(delegate.updateDriver()->screenCoordinator(), delegate.windowsManager());
    EXPECT_EQ(UpdaterState::shared(), &delegate.container().updateService());
    EXPECT_EQ(UpdaterState::shared()->updater(), &updater());
}

// One colour scheme setting and the scheme the platform must end up with. An empty `applied` means
// that the application sets none of its own and follows the system.
struct SchemeCase {
    const char* name;
    AppColorSchemeOverride setting;
    std::optional<platform::ColorScheme> applied;
};

class AppColorScheme : public AppDelegateTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(AppColorScheme, is_applied_when_the_application_is_initialized) {
    SettingsStore::write(SettingsKeys::appColorScheme(), GetParam().setting);
    // A scheme is already in force before the launch, so the System case passes only if the launch
    // clears it, and the Light case only if the launch replaces it. Doing nothing would leave dark
    // in both.
    appearance().setApplicationColorScheme(platform::ColorScheme::dark);
    launch();
    EXPECT_EQ(appearance().applicationColorScheme(), GetParam().applied);
}

// The name of each case becomes the end of its test's name, as in
// Settings/AppColorScheme.is_applied_when_the_application_is_initialized/Light. GoogleTest wants
// these names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Settings, AppColorScheme,
    ::testing::Values(SchemeCase{"System", AppColorSchemeOverride::system, std::nullopt},
                      SchemeCase{"Light", AppColorSchemeOverride::light, platform::ColorScheme::light},
                      SchemeCase{"Dark", AppColorSchemeOverride::dark, platform::ColorScheme::dark}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, the_status_menu_commands_show_and_hide_the_item) {
    // Starts with the item hidden, so the first install counted below comes from the menu command
    // and not from the launch.
    SettingsStore::write(SettingsKeys::showMenuBarIcon(), false);
    AppDelegate& delegate = launch();
    EXPECT_FALSE(delegate.hasStatusBarItem());
    EXPECT_EQ(statusItem().installCount(), 0);

    delegate.menuHandler().showMenuBarIconAction();
    EXPECT_TRUE(statusItem().isInstalled());
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::showMenuBarIcon()));
    // Showing an item that is already there must not install it again: the count stays at 1.
    delegate.menuHandler().showMenuBarIconAction();
    EXPECT_EQ(statusItem().installCount(), 1);

    delegate.menuHandler().toggleMenuBarIconAction();
    EXPECT_FALSE(statusItem().isInstalled());
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::showMenuBarIcon()));
    // A second toggle must not remove the item again, so the removals still number 1 after it.
    delegate.menuHandler().toggleMenuBarIconAction();
    EXPECT_EQ(statusItem().removeCount(), 1);
}

TEST_F(AppDelegateTest, each_click_on_the_status_item_shows_a_freshly_built_menu) {
    launch();
    statusItem().click();
    statusItem().click();
    EXPECT_EQ(statusItem().menusShown(), 2);
    // The whole list is compared, so a command that is added, dropped, renamed or moved fails
    // here. The two clicks before it must have shown two menus, not one menu kept open.
    EXPECT_EQ(statusItem().lastMenuActionTexts(),
              QStringList({QStringLiteral("Settings..."), QStringLiteral("Check for Updates..."), QString(),
                           QStringLiteral("Restart"), QStringLiteral("Quit Quayline Pro")}));
}

TEST_F(AppDelegateTest, a_status_item_that_no_tray_can_hold_is_not_kept) {
    // Set before the launch, which then tries to install the item and finds no tray. The delegate
    // must drop it, and a click on it must bring up no menu.
    statusItem().setAvailable(false);
    AppDelegate& delegate = launch();
    EXPECT_FALSE(delegate.hasStatusBarItem());
    statusItem().click();
    EXPECT_EQ(statusItem().menusShown(), 0);
}

// One sender of a reopen request, given by executable and process id, and whether the settings
// window must open for it.
struct ReopenCase {
    const char* name;
    QString senderExecutable;
    pid_t senderPid;
    bool opensSettingsWindow;
};

class Reopen : public AppDelegateTest, public ::testing::WithParamInterface<ReopenCase> {};

TEST_P(Reopen, opens_the_settings_window_unless_the_system_context_daemon_sent_it) {
    AppDelegate& delegate = launch();
    ASSERT_FALSE(SettingsStore::read(SettingsKeys::settingsWindowVisible()));
    // The return value is false for each sender, so it does not tell whether the window was
    // opened. That shows in the setting, which the assertion above has found false after the
    // launch.
    EXPECT_FALSE(delegate.applicationShouldHandleReopen({GetParam().senderPid, GetParam().senderExecutable}));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::settingsWindowVisible()), GetParam().opensSettingsWindow);
}

// SimilarName ends in the daemon's full name, so a plain suffix comparison would take it for the
// daemon; the file name has to match as a whole. UnknownSender opens the window too: a sender that
// cannot be identified is treated like a user's second launch.
INSTANTIATE_TEST_SUITE_P(
    Senders, Reopen,
    ::testing::Values(ReopenCase{"ContextDaemon", QStringLiteral("/usr/libexec/intelligencecontextd"), 412, false},
                      ReopenCase{"SecondLaunch", QStringLiteral("/usr/bin/quayline"), 413, true},
                      ReopenCase{"SimilarName", QStringLiteral("/usr/bin/myintelligencecontextd"), 414, true},
                      ReopenCase{"UnknownSender", QString(), 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, a_reopen_over_the_bus_reaches_the_delegate) {
    launch();
    // Goes through the simulated lifecycle instead of calling the delegate, so it also covers the
    // connection between the two. The request is delivered while the desktop settles, and the
    // setting is read only after that.
    lifecycle().requestReopen(QStringLiteral("/usr/bin/dbus-send"), 77);
    m_desktop.settle();
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::settingsWindowVisible()));
}

TEST_F(AppDelegateTest, a_quit_request_marks_the_quit_and_ends_open_sheets) {
    launch();
    QWidget window;
    window.show();
    // A window-modal dialog with a parent is what counts as a sheet here. Each sheet is declared
    // after its parent, so it is destroyed first; the other way round the parent would delete a
    // child that lives on the stack.
    QDialog sheet(&window);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    ASSERT_TRUE(sheet.isVisible());

    // A dialog can host a sheet of its own.
    QDialog dialogHost;
    dialogHost.show();
    QDialog sheetOnDialog(&dialogHost);
    sheetOnDialog.setWindowModality(Qt::WindowModal);
    sheetOnDialog.show();
    ASSERT_TRUE(sheetOnDialog.isVisible());

    lifecycle().requestQuit();
    m_desktop.settle();
    EXPECT_TRUE(quitRequested.load());
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_FALSE(sheetOnDialog.isVisible());
    EXPECT_TRUE(dialogHost.isVisible()) << "a dialog that is no sheet stays open";
}

// Looks at the delegate after its shutdown and before its destruction: applicationWillTerminate()
// itself must have released everything, without relying on destructors. The windows manager is
// null from then on, so pointers to it or to its docks must not be used after the call.
TEST_F(AppDelegateTest, shutdown_stops_the_services_tears_the_docks_down_and_removes_the_status_item) {
    AppDelegate& delegate = launch();
    ASSERT_TRUE(statusItem().isInstalled());
    delegate.applicationWillTerminate();
    EXPECT_FALSE(delegate.container().windowSwitcherController().isRegistered());
    EXPECT_FALSE(delegate.container().rerideController().isSubscribed());
    EXPECT_EQ(delegate.windowsManager(), nullptr);
    EXPECT_FALSE(delegate.iconAppearanceMonitor().isStarted());
    EXPECT_TRUE(delegate.container().quaylineService().nativeDockMenu().isShutDown());
    EXPECT_FALSE(statusItem().isInstalled());
    EXPECT_FALSE(delegate.hasStatusBarItem());
}

TEST_F(AppDelegateTest, window_previews_switch_tracking_and_refresh_the_dock_presence) {
    AppDelegate& delegate = launch();
    QuaylineService& service = delegate.container().quaylineService();
    // Taken before the first switch and used for both counts. The exact values 1 and 2 mean that
    // each switch refreshes the presence once, and that the launch itself has added no refresh to
    // the count.
    DockPresenceMonitor& presence = delegate.windowsManager()->presenceMonitor();

    // Switching off only forgets the overlap records: tracking and the subscriptions stay.
    delegate.setWindowPreviewsEnabled(false);
    EXPECT_TRUE(service.hasWindowEventSubscription());
    EXPECT_TRUE(service.hasProcessEventSubscription());
    EXPECT_TRUE(service.isTrackingActive());
    EXPECT_EQ(presence.refreshCount(), 1);

    delegate.setWindowPreviewsEnabled(true);
    EXPECT_TRUE(service.hasWindowEventSubscription());
    EXPECT_TRUE(service.isTrackingActive());
    EXPECT_EQ(presence.refreshCount(), 2);
}

// The previews' pages and the Setup page read one set of grants, which the application holds from its start.
TEST_F(AppDelegateTest, the_setup_page_and_the_preview_pages_read_the_grants_the_application_holds) {
    launch();
    ASSERT_NE(paneforge::SystemPermissions::shared(), nullptr) << "no grants are held";
    EXPECT_TRUE(paneforge::SystemPermissions::shared()->currentState().allGranted());

    // Built without the platform's own permissions: what they show can only come from the held grants.
    const SetupPermissionsOverviewSection setup(nullptr, false);
    EXPECT_EQ(setup.summary(), QStringLiteral("2 of 2 granted"));
    const DockPreviewSettings previews([] { return new QWidget; });
    const WindowSwitcherPreviewSettings switcher([] { return new QWidget; }, nullptr, &m_desktop.platform());
    for (const QWidget* page : std::initializer_list<const QWidget*>{&previews, &switcher}) {
        const QList<tunewell::SettingsPermissionNote*> notes = page->findChildren<tunewell::SettingsPermissionNote*>();
        // Without this check a page that shows no permission notes at all would pass, since the
        // loop below would have nothing to look at.
        ASSERT_FALSE(notes.isEmpty());
        for (const tunewell::SettingsPermissionNote* note : notes)
            EXPECT_EQ(note->grantControl(), nullptr) << "\"Allow…\" offered for a granted permission";
    }
}

// The dock's pinned folders, files and links open through the application's opener.
TEST_F(AppDelegateTest, a_click_on_a_pinned_folder_or_file_opens_it_through_the_application) {
    m_desktop.addDisplay({.name = "main", .frame = {0, 0, 1440, 900}, .isMain = true});
    AppDelegate& delegate = launch();
    DockProfileManager* profiles = DockProfileManager::shared();
    ASSERT_NE(profiles, nullptr);
    const DockItem folder = DockItem::folder(QStringLiteral("/docs/Reports"), QStringLiteral("Reports"));
    const DockItem file = DockItem::file(QStringLiteral("/docs/a.txt"), QStringLiteral("a"));
    // Replaces whatever the active profile had pinned, so the dock shows just these two items. The
    // dock takes the change over as time passes, hence the second that follows.
    profiles->replacePinnedItems(profiles->activeProfileId(), {folder, file});
    m_desktop.advance(std::chrono::seconds(1));

    ASSERT_NE(delegate.windowsManager(), nullptr);
    ASSERT_FALSE(delegate.windowsManager()->windows().empty());
    // The map is keyed by display id, and the assertion above makes sure that begin() points at an
    // entry.
    const quint32 display = delegate.windowsManager()->windows().begin()->first;
    DockContainerView* container = delegate.windowsManager()->containerView(display);
    ASSERT_NE(container, nullptr);
    std::vector<PinnedItemIcon*> cells;
    // A std::function and not `auto`, because the lambda calls itself and needs a name with a
    // known type to capture. It visits a node before its children and the children in order, so
    // the cells are gathered in the order of the node tree.
    std::function<void(DockNode&)> collect = [&](DockNode& node) {
        if (auto* cell = dynamic_cast<PinnedItemIcon*>(&node)) cells.push_back(cell);
        for (const auto& child : node.children())
            collect(*child);
    };
    collect(container->dockView().contentNode());
    ASSERT_EQ(cells.size(), 2u);

    auto& viewer = static_cast<platform::sim::SimFileViewer&>(m_desktop.platform().fileViewer());
    // Forgets what the launch may have asked of the viewer, so that the comparison below sees the
    // two taps alone.
    viewer.clearCalls();
    for (PinnedItemIcon* cell : cells)
        cell->handleTap();
    using Request = platform::sim::SimFileViewer::Request;
    EXPECT_EQ(viewer.calls(), (std::vector<platform::sim::SimFileViewer::Call>{
                                  {Request::openWithDefaultApplication, {QUrl("file:///docs/Reports")}, {}},
                                  {Request::openWithDefaultApplication, {QUrl("file:///docs/a.txt")}, {}}}));
}

} // namespace
