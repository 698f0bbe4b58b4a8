/*
 * Drives the dock bar's keyboard navigation from key press to result on a simulated desktop. A
 * press enters the simulated key tap and passes through KeyboardInputRouter to DockNavController,
 * and a change of its preview request makes the fixture report window previews back, as an icon
 * cell would. A test fills the dock's items first and then calls start(), because registration
 * takes the item count at that moment. Effects are deferred, so the desktop has to settle or
 * advance between an action and the check on it; the press helper settles by itself.
 */
#include "dock/bar/DockNavController.h"

#include "core/AppRuntimeIdentity.h"
#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "dock/bar/DockNavShortcutDispatch.h"
#include "dock/bar/InitializerShortcutDefinition.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "paneforge/Paneforge.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimHapticFeedback.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimKeyTap.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "services/window/ActiveWindowHider.h"
#include "services/window/QuaylineService.h"
#include "services/window/WindowPreview.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::KeyTapDisposition;
namespace Mod = platform::KeyTapModifier;

constexpr quint32 keyW = 13, keyH = 4, keyQ = 12, keyN = 45, keyS = 1, keyT = 17, keyReturn = 36, keyEscape = 53;
constexpr quint32 keyLeft = 123, keyRight = 124;

// One item of the dock bar that the navigation moves over: an app (with its running process, when it runs)
// or another kind of item (separator, folder, Trash), which never shows a preview.
struct Item {
    // Letter navigation matches on this name, for items that are not apps as well; a separator has
    // an empty one.
    QString name;
    QString bundleIdentifier; // empty: not an app
};

// A simulated desktop with apps and windows, the window package, the window service, the key router and
// the navigation; `dock` stands in for the dock bar of the only display, and its icon cell for the preview
// request reports the windows the service would preview.
class NavWorld : public ::testing::Test {
protected:
    // The settings are written before the logger and the controllers exist, so these start with
    // debug mode and window previews already on. Tests that read log lines depend on the first of
    // the two.
    NavWorld() {
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        SettingsStore::write(SettingsKeys::enableWindowPreviews(), true);
        // The logger gets the simulated desktop's file locations, scheduler and clock, so its
        // lines belong to this desktop and logLines() can read them back from it.
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
        desktop.addDisplay(
            {.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
        // Lies inside the 1440 x 900 display, so the screen under the mouse, and with it
        // screenKey(), resolves to display 1.
        desktop.input().setPointerPosition({700, 300});
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        // The shared pointer is a plain one and facade keeps ownership, which is why the
        // destructor clears it before freeing the object.
        paneforge::Paneforge::setShared(facade.get());
    }
    // Tears down in reverse order of use. The navigation goes before the router it was given by
    // reference, and the service before the facade. The first settle lets deferred work run while
    // the facade still exists; the shared pointer is cleared before the facade is freed, so
    // nothing run by the second settle can reach a dead object through it. The logger goes last
    // and can still record all of this.
    ~NavWorld() override {
        navigation.reset();
        router.reset();
        service.reset();
        facade->stopTracking();
        desktop.settle();
        paneforge::Paneforge::setShared(nullptr);
        facade.reset();
        desktop.settle();
        DebugLogger::uninstall();
    }

    // Creates a running app together with a desktop entry file in the simulated data home; the
    // path of that file serves as the app's bundle path. The file is closed before the app is
    // added, so its content is complete by the time the path becomes known.
    void addApp(pid_t pid, const QString& identifier, const QString& name, int windows) {
        const QString folder = desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
        QDir().mkpath(folder);
        const QString path = folder + u'/' + identifier + QStringLiteral(".desktop");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=true\n");
        file.close();
        desktop.addApp({.pid = pid, .bundleIdentifier = identifier, .name = name, .bundlePath = path});
        // Each window sits 20 further right than the one before and is titled from 1: the third
        // window of Notes is "Notes3" at x = 90. The ids are kept in creation order, which is the
        // order windowAt() counts in.
        for (int i = 0; i < windows; ++i)
            windowsOf[identifier].append(desktop.addWindow({.ownerPid = pid,
                                                            .title = name + QString::number(i + 1),
                                                            .frame = {50.0 + 20 * i, 50, 600, 400},
                                                            .isOnScreen = true}));
    }

    // Pinned Files (2 windows) and Notes (3 windows), a separator, running Mail (1 window), pinned Idle (not
    // running), a folder and the Trash.
    void buildStandardDesktop() {
        addApp(100, QStringLiteral("org.example.files"), QStringLiteral("Files"), 2);
        addApp(200, QStringLiteral("org.example.notes"), QStringLiteral("Notes"), 3);
        addApp(300, QStringLiteral("org.example.mail"), QStringLiteral("Mail"), 1);
        // The position in this list is the icon index the tests check: Files 0, Notes 1, separator
        // 2, Mail 3, Idle 4, Downloads 5, Trash 6. Changing the order or the window counts above
        // changes the expected values in nearly all tests that use this desktop.
        items = {{QStringLiteral("Files"), QStringLiteral("org.example.files")},
                 {QStringLiteral("Notes"), QStringLiteral("org.example.notes")},
                 {QStringLiteral(""), {}},
                 {QStringLiteral("Mail"), QStringLiteral("org.example.mail")},
                 {QStringLiteral("Idle"), QStringLiteral("org.example.idle")},
                 {QStringLiteral("Downloads"), {}},
                 {QStringLiteral("Trash"), {}}};
    }

    // Call it after the apps and items are in place. It contains assertions that return from this
    // function alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE; otherwise a test would run on
    // with null pointers for whatever had not been created yet.
    void start() {
        service = std::make_unique<QuaylineService>(desktop.platform());
        service->configurePaneforge();
        // Gives the service a second of simulated time to take in the windows before navigation
        // asks which items have previews.
        ASSERT_TRUE(desktop.advance(1s));
        router = std::make_unique<KeyboardInputRouter>(desktop.platform());
        navigation = std::make_unique<DockNavController>(desktop.platform(), *router);
        registerDock();
        // The icon cell at the request opens its preview and reports the windows, a moment later.
        QObject::connect(navigation.get(), &DockNavController::popoverRequestIndexChanged, navigation.get(), [this] {
            // Queued, so the report arrives after the controller has finished the change that
            // emitted the signal, not in the middle of it. With navigation as the context object,
            // Qt drops a report still waiting when the navigation is destroyed.
            QMetaObject::invokeMethod(
                navigation.get(), [this] { reportPreviewWindows(); }, Qt::QueuedConnection);
        });
        ASSERT_TRUE(desktop.settle());
    }

    // Gives nothing for an index out of range, an item that is not an app, or an app that is not
    // running, such as Idle at 4. Apps are matched by bundle identifier, as items hold no pid.
    std::optional<platform::RunningApp> runningApp(int index) const {
        if (index < 0 || index >= int(items.size()) || items[index].bundleIdentifier.isEmpty()) return std::nullopt;
        for (const platform::RunningApp& app : desktop.workspace().runningApplications())
            if (app.bundleIdentifier == items[index].bundleIdentifier) return app;
        return std::nullopt;
    }

    // Describes the dock to the controller. The item count is a copy and has to be renewed through
    // updateItemCount(), while the callbacks read items and the flags at each call. After items
    // changes, the callbacks therefore answer for the new positions at once.
    void registerDock() {
        DockNavController::ScreenNavData data;
        data.itemCount = int(items.size());
        // Records the index without starting anything, so a test can tell activating an item from
        // raising a window.
        data.onActivate = [this](int index) { activatedItems.append(index); };
        data.onWindowActivate = [this](qint64 id) { service->focusWindowByID(id); };
        data.onWindowAction = [this](PreviewAction action, qint64 id) { service->performPreviewAction(action, id); };
        // Decides where window navigation can stop: the app has to be running and the service has
        // to find windows for it. In the standard desktop that leaves 0, 1 and 3.
        data.isIndexPreviewable = [this](int index) {
            const auto app = runningApp(index);
            return app && service->hasPreviewableWindows(app);
        };
        // The inverse of iconIndexToAppKey. Together they let the controller remember an app by
        // its key and find it again after the icons have shifted; no value means the app is no
        // longer in the dock.
        data.appKeyToIconIndex = [this](const QString& key) -> std::optional<int> {
            for (int i = 0; i < int(items.size()); ++i)
                if (!items[i].bundleIdentifier.isEmpty() && items[i].bundleIdentifier == key) return i;
            return std::nullopt;
        };
        data.iconIndexToAppKey = [this](int index) -> std::optional<QString> {
            if (index < 0 || index >= int(items.size()) || items[index].bundleIdentifier.isEmpty()) return std::nullopt;
            return items[index].bundleIdentifier;
        };
        // Unlike the key lookup, this answers for items without a bundle identifier too, so
        // letters can reach an item that shows no preview.
        data.iconIndexToAppName = [this](int index) -> std::optional<QString> {
            if (index < 0 || index >= int(items.size())) return std::nullopt;
            return items[index].name;
        };
        data.isDockHovered = [this] { return dockHovered; };
        data.openControlPanelDrawer = [this] { ++drawerOpened; };
        // The generation marks which dock view made the registration. Later updates have to carry
        // the same one, or the controller ignores them.
        navigation->registerScreenNavData(screenKey(), generation, data);
    }

    // Follows the pointer: the key is worked out at each call for the display under the mouse.
    // After the pointer moves to another display it no longer names the screen registered in
    // start().
    QString screenKey() const {
        return ScreenIdentity::stableIdentifier(desktop.platform().displays(),
                                                ScreenIdentity::screenUnderMouse(desktop.platform().displays()));
    }

    // Plays the part of the icon cell. It runs by itself when the request index changes; if the
    // windows change under an unchanged request, a test has to call it by hand.
    void reportPreviewWindows() {
        const std::optional<int> request = navigation->popoverRequestIndex();
        // Only app cells open previews.
        if (!navigation->isActive() || !request || items[std::size_t(*request)].bundleIdentifier.isEmpty()) return;
        const QList<WindowPreview> previews = service->windowPreviews(runningApp(*request));
        navigation->updatePreviewWindows(previews);
        // Comes after the update, so the controller already holds the empty list when it is told
        // to move on from this app.
        if (previews.isEmpty()) navigation->handlePreviewWindowsEmptied();
    }

    // Holds the modifiers, presses the key and lets the deferred effects run.
    KeyTapDisposition press(quint32 keyCode, quint64 modifiers = Mod::option) {
        // The modifiers go down first, and the key-down tap comes on for them.
        if (desktop.keyTap().currentModifierFlags() != modifiers) {
            // Skipped when the same modifiers are already held, so a run of presses is one long
            // hold of Option. Passing 0 lifts the modifiers before the key goes down, which has
            // the same effect on navigation as release().
            desktop.keyTap().setModifiers(modifiers);
            EXPECT_TRUE(desktop.settle());
        }
        const KeyTapDisposition disposition = desktop.keyTap().press(keyCode);
        // Lets the queued preview report arrive before the caller's next press. Stepping backward
        // into an app depends on it, as its last window is known once the report is in.
        EXPECT_TRUE(desktop.settle());
        return disposition;
    }
    // Lifting the modifiers is an action in itself: in the default mode it activates the selected
    // window and ends navigation, in confirmation mode navigation stays up.
    void release() {
        desktop.keyTap().setModifiers(0);
        EXPECT_TRUE(desktop.settle());
    }
    // Counts in creation order, which need not be the order of the previews. The identifier must
    // have been given to addApp() with enough windows, as the position is not checked here.
    qint64 windowAt(const QString& identifier, int position) const { return windowsOf.value(identifier).at(position); }
    int previewPosition(const QString& identifier, qint64 windowId) const {
        const auto app = runningApp(indexOf(identifier));
        const QList<WindowPreview> previews = service->windowPreviews(app);
        for (int i = 0; i < previews.size(); ++i)
            if (previews[i].windowId == windowId) return i;
        return -1;
    }
    int indexOf(const QString& identifier) const {
        for (int i = 0; i < int(items.size()); ++i)
            if (items[i].bundleIdentifier == identifier) return i;
        return -1;
    }
    QStringList logLines(const QString& tag) { return quayline::test::debugLogLines(desktop, tag); }

    // Members are constructed in this order and destroyed in reverse, so the temporary store
    // exists before the constructor body writes its first setting and outlives the desktop and the
    // controllers.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<QuaylineService> service;
    std::unique_ptr<KeyboardInputRouter> router;
    std::unique_ptr<DockNavController> navigation;
    std::vector<Item> items;
    QHash<QString, QList<platform::WindowId>> windowsOf;
    // One value for the whole test; a call to updateItemCount() for the dock registered in start()
    // must pass it.
    QUuid generation = QUuid::createUuid();
    QList<int> activatedItems;
    bool dockHovered = false;
    int drawerOpened = 0;
};

// ---- Moving the selection across items and sections ----

struct Press {
    quint32 keyCode;
    quint64 modifiers;
};

struct StepCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and consist
    // of letters, digits and underscores.
    const char* name;
    QString frontmost; // bundle identifier of the frontmost app, empty for none of the dock's
    std::vector<Press> presses;
    // Focused item and selected window position after each press.
    std::vector<std::pair<int, int>> expected;
};

// NavWorld already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class NavigationStepTest : public NavWorld, public ::testing::WithParamInterface<StepCase> {};

TEST_P(NavigationStepTest, MovesFocusAndWindowSelection) {
    const StepCase& step = GetParam();
    buildStandardDesktop();
    // Done before start(), so the frontmost app is settled by the time the navigation is created.
    if (!step.frontmost.isEmpty())
        for (const platform::RunningApp& app : desktop.workspace().runningApplications())
            if (app.bundleIdentifier == step.frontmost) desktop.workspace().activate(app.pid);
    ASSERT_NO_FATAL_FAILURE(start());
    // Guards the indexing below: the two lists run in parallel, one expected pair for each press.
    ASSERT_EQ(step.presses.size(), step.expected.size());
    for (std::size_t i = 0; i < step.presses.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "press " << i);
        EXPECT_EQ(press(step.presses[i].keyCode, step.presses[i].modifiers), KeyTapDisposition::swallow);
        ASSERT_TRUE(navigation->isActive());
        EXPECT_EQ(navigation->focusIndex(), step.expected[i].first);
        // The preview request has to follow the focus on each step, as it is what makes the cell
        // report the windows of the newly focused app.
        EXPECT_EQ(navigation->popoverRequestIndex(), step.expected[i].first);
        EXPECT_EQ(navigation->selectedWindowIndex(), step.expected[i].second);
        EXPECT_TRUE(navigation->isActiveScreen(ScreenIdentity::screenUnderMouse(desktop.platform().displays())));
    }
}

// All four keep Option held, since changing to no modifiers between two steps would end navigation
// in the default mode.
const Press optW{keyW, Mod::option};
const Press shiftOptW{keyW, Mod::option | Mod::shift};
const Press right{keyRight, Mod::option};
const Press left{keyLeft, Mod::option};

// The forward case makes seven presses because there are 2 + 3 + 1 = 6 windows to stop at, and the
// seventh shows the wrap. Backward, Mail has a single window, so the second press already leaves
// it for Notes at window 2 and the third moves to window 1.
INSTANTIATE_TEST_SUITE_P(
    Dock, NavigationStepTest,
    ::testing::Values(
        // Through Files' two windows into Notes, past the separator to Mail, and round to the start; the idle
        // app, the folder and the Trash are never focused.
        StepCase{"ForwardAcrossAppsAndSections",
                 {},
                 {optW, optW, optW, optW, optW, optW, optW},
                 {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {3, 0}, {0, 0}}},
        // Backward from nothing focuses the last previewable app; stepping back into Notes selects its last
        // window once the windows arrive.
        StepCase{"BackwardStartsAtLastApp", {}, {shiftOptW, shiftOptW, shiftOptW}, {{3, 0}, {1, 2}, {1, 1}}},
        // The frontmost app's icon is the start, in either direction.
        StepCase{"StartsAtFrontmostApp", QStringLiteral("org.example.notes"), {shiftOptW}, {{1, 0}}},
        // Arrows step once navigation runs, and wrap backward past the first app to the last.
        StepCase{"ArrowsStepAndWrap",
                 {},
                 {optW, right, right, left, left, left},
                 {{0, 0}, {0, 1}, {1, 0}, {0, 1}, {0, 0}, {3, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavWorld, ReleasingTheModifierBringsTheSelectedWindowToTheFront) {
    buildStandardDesktop();
    ASSERT_NO_FATAL_FAILURE(start());
    // The presses stop at Files 0, Files 1, Notes 0 and Notes 1 in turn.
    for (int i = 0; i < 4; ++i)
        press(keyW); // Notes, second window
    ASSERT_EQ(navigation->focusIndex(), 1);
    ASSERT_EQ(navigation->selectedWindowIndex(), 1);
    // Read before the release, because that ends navigation and the selection with it.
    const std::optional<qint64> selected = navigation->selectedWindowId();
    ASSERT_TRUE(selected.has_value());
    release();
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(navigation->isActive());
    EXPECT_FALSE(navigation->activeScreen().has_value());
    ASSERT_TRUE(desktop.workspace().frontmostApplication().has_value());
    EXPECT_EQ(desktop.workspace().frontmostApplication()->pid, 200);
    // The frontmost pid alone would not show which of the three Notes windows was raised, so the
    // head of the window list is compared with the selected id as well.
    EXPECT_EQ(desktop.windowServer().windows().first().id, platform::WindowId(*selected));
}

TEST_F(NavWorld, EscapeEndsWithoutActingAndConfirmOnlyInConfirmationMode) {
    SettingsStore::write(SettingsKeys::windowCycleActivationMode(), WindowCycleActivationMode::onConfirmation);
    buildStandardDesktop();
    // Mail is in front before navigation starts, which makes it the app that Escape has to bring
    // back.
    desktop.workspace().activate(300);
    ASSERT_NO_FATAL_FAILURE(start());
    press(keyW);
    // Option goes up before this bare W, so navigation already has to survive a release here,
    // ahead of the explicit one below.
    press(keyW, 0);
    release();
    EXPECT_TRUE(navigation->isActive()); // releasing does not activate in this mode
    EXPECT_EQ(press(keyEscape, 0), KeyTapDisposition::swallow);
    EXPECT_FALSE(navigation->isActive());
    EXPECT_EQ(desktop.workspace().frontmostApplication()->pid, 300); // the saved app is back
    // Outside navigation Escape is left to the application.
    EXPECT_EQ(press(keyEscape, 0), KeyTapDisposition::pass);
}

TEST_F(NavWorld, ClosingTheLastWindowMovesOnToTheNextApp) {
    buildStandardDesktop();
    ASSERT_NO_FATAL_FAILURE(start());
    // Six presses pass the two windows of Files and the three of Notes, and land on Mail.
    for (int i = 0; i < 6; ++i)
        press(keyW);
    ASSERT_EQ(navigation->focusIndex(), 3);             // Mail, its only window
    EXPECT_EQ(press(keyQ), KeyTapDisposition::swallow); // the close binding
    // Closing takes time. Until the window is gone the controller holds the place to move to, and
    // it clears it once the move is made.
    ASSERT_TRUE(navigation->pendingRemovalTarget().has_value());
    ASSERT_TRUE(desktop.advance(2s));
    // Closing leaves the request index at 3, so no signal triggers the report. The empty list it
    // delivers moves the focus on: Idle, Downloads and Trash have no previews, so the search from
    // 3 wraps to 0.
    reportPreviewWindows(); // the cell refreshes after the window went away
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(desktop.windowServer().window(windowAt(QStringLiteral("org.example.mail"), 0)).has_value());
    EXPECT_TRUE(navigation->isActive());
    EXPECT_EQ(navigation->focusIndex(), 0); // wrapped round to Files
    EXPECT_EQ(navigation->selectedWindowIndex(), 0);
    EXPECT_FALSE(navigation->pendingRemovalTarget().has_value());
}

TEST_F(NavWorld, RemovalTargetFollowsTheAppKeyWhenIconsShift) {
    buildStandardDesktop();
    ASSERT_NO_FATAL_FAILURE(start());
    for (int i = 0; i < 3; ++i)
        press(keyW); // Notes
    ASSERT_EQ(navigation->focusIndex(), 1);
    // Has to come before the items change, while index 1 is still Notes and the next app can be
    // looked up by its present position.
    navigation->prepareRemovalTarget();
    // Notes quits and leaves the dock: Mail moves from 3 to 2.
    items.erase(items.begin() + 1);
    // The controller keeps its own count, so it is told that 7 items have become 6, with the
    // screen key and generation of the registration.
    navigation->updateItemCount(int(items.size()), screenKey(), generation);
    navigation->updatePreviewWindows({});
    EXPECT_TRUE(navigation->handlePreviewWindowsEmptied());
    // Mail's key now maps to 2. A target remembered as the number 3 would have landed on Idle,
    // which took that place when Notes left.
    EXPECT_EQ(navigation->focusIndex(), 2);
}

TEST_F(NavWorld, StartIsBlockedWhileTheDockIsHoveredOrHasNoPreview) {
    buildStandardDesktop();
    ASSERT_NO_FATAL_FAILURE(start());
    dockHovered = true;
    // The key is swallowed even though nothing starts, so Option-W does not fall through to the
    // application in front.
    EXPECT_EQ(press(keyW), KeyTapDisposition::swallow);
    EXPECT_FALSE(navigation->isActive());
    EXPECT_TRUE(navigation->isDockHovered());
    EXPECT_TRUE(navigation->activeScreen().has_value()); // a blocked start keeps the screen
    EXPECT_TRUE(logLines(QStringLiteral("[Nav]"))
                    .contains(QStringLiteral("[Nav] startPreviewNavigator blocked - dock is hovered")));
}

TEST_F(NavWorld, LetterNavigationCyclesThroughMatches) {
    SettingsStore::write(SettingsKeys::enableLetterNav(), true);
    // Releasing the modifier does not activate here, so letters can be typed bare as well.
    SettingsStore::write(SettingsKeys::windowCycleActivationMode(), WindowCycleActivationMode::onConfirmation);
    addApp(100, QStringLiteral("org.example.safari"), QStringLiteral("Safari"), 1);
    addApp(200, QStringLiteral("org.example.slack"), QStringLiteral("Slack"), 1);
    // Safari is at 3 and Slack at 7; the other items have no bundle identifier and so no preview.
    // Music at 5 contains an S without starting with one, and the steps below pass it by.
    items = {{QStringLiteral("Files"), {}},    {QStringLiteral(""), {}},
             {QStringLiteral("Mail"), {}},     {QStringLiteral("Safari"), QStringLiteral("org.example.safari")},
             {QStringLiteral("Notes"), {}},    {QStringLiteral("Music"), {}},
             {QStringLiteral("Terminal"), {}}, {QStringLiteral("Slack"), QStringLiteral("org.example.slack")}};
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(press(keyS), KeyTapDisposition::swallow);
    EXPECT_TRUE(navigation->isLetterNavActive());
    EXPECT_EQ(navigation->focusIndex(), 3);
    EXPECT_EQ(navigation->popoverRequestIndex(), 3);
    press(keyS, 0); // plain letters jump too while letter navigation runs
    EXPECT_EQ(navigation->focusIndex(), 7);
    // Slack is the last match, so the search goes round to Safari at 3.
    press(keyS);
    EXPECT_EQ(navigation->focusIndex(), 3);
    // Terminal is focused although it is not previewable: letters go by name, where window steps
    // go by preview.
    press(keyT);
    EXPECT_EQ(navigation->focusIndex(), 6);
    EXPECT_EQ(press(keyRight), KeyTapDisposition::pass); // arrows reach the application
    // The preview-navigator shortcut is a letter here, and acts as one: no W, so nothing moves.
    EXPECT_EQ(press(keyW), KeyTapDisposition::swallow);
    EXPECT_EQ(navigation->focusIndex(), 6);
    // Terminal shows no preview: confirming activates the item, not the window Slack's preview had selected.
    EXPECT_EQ(press(keyReturn, Mod::option), KeyTapDisposition::swallow);
    EXPECT_EQ(activatedItems, QList<int>{6});
    EXPECT_FALSE(navigation->isLetterNavActive());
}

TEST_F(NavWorld, NothingIsConsumedWhileRecordingOrWithShortcutsOff) {
    buildStandardDesktop();
    ASSERT_NO_FATAL_FAILURE(start());
    press(keyW);
    // Recording is a state of the registry, not of this navigation, so it is switched off again
    // before the shortcuts themselves are tested.
    KeyboardShortcutRegistry::setRecording(true);
    EXPECT_EQ(press(keyEscape, 0), KeyTapDisposition::pass);
    KeyboardShortcutRegistry::setRecording(false);
    // Ends the navigation begun above, so the last check shows that W starts nothing once
    // shortcuts are off.
    navigation->stopNavigation();
    SettingsStore::write(SettingsKeys::enableKeyboardShortcuts(), false);
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(press(keyW), KeyTapDisposition::pass);
    EXPECT_FALSE(navigation->isActive());
}

TEST_F(NavWorld, KeyStepsContinueFromTheCursorAfterAPointerSelection) {
    buildStandardDesktop();
    ASSERT_NO_FATAL_FAILURE(start());
    press(keyW);
    press(keyW);
    press(keyW); // Notes, cursor at 0
    ASSERT_EQ(navigation->focusIndex(), 1);
    // Moves the highlight to preview position 2 and leaves the cursor of the key steps at 0. The
    // next arrow therefore goes to 0 + 1 = 1; counted from the highlight it would have left window
    // 2 for another place.
    navigation->selectPreviewWindow(2, windowAt(QStringLiteral("org.example.notes"), 0));
    EXPECT_EQ(navigation->selectedWindowIndex(), 2);
    press(keyRight, Mod::option);
    EXPECT_EQ(navigation->selectedWindowIndex(), 1);
    EXPECT_EQ(navigation->cyclingWindowIndex(), 1);
}

TEST_F(NavWorld, WakeRecoveryStopsNavigationAndReinstallsTheTaps) {
    buildStandardDesktop();
    ASSERT_NO_FATAL_FAILURE(start());
    press(keyW);
    ASSERT_TRUE(navigation->isActive());
    // The count covers taps created so far, so reinstalling shows as an increase: both taps are
    // made anew, hence the + 2.
    const int tapsBefore = desktop.keyTap().createdTapCount();
    // Emits the facade's own signal directly, which spares the test a simulated sleep and wake.
    Q_EMIT facade->windowEvents(paneforge::WindowEvent::recovered());
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(navigation->isActive());
    EXPECT_EQ(desktop.keyTap().createdTapCount(), tapsBefore + 2);
    EXPECT_EQ(logLines(QStringLiteral("[Nav] reinstalled")).size(), 1);
    // The handler still answers.
    release();
    // Option was still held from the first press. With the release before it, this press sends the
    // modifier down afresh, and the new taps see the whole sequence.
    EXPECT_EQ(press(keyW), KeyTapDisposition::swallow);
    EXPECT_TRUE(navigation->isActive());
}

// The items stay empty here: the shortcut works on the front app's windows and needs no icon in
// the dock.
TEST_F(NavWorld, HideActiveWindowShortcutStashesTheFocusedWindowOfTheFrontApp) {
    desktop.addSpace(QStringLiteral("1"), {.id = 10});
    // Added without windows, because the two below need a space of their own to be checked against
    // after restoring.
    addApp(300, QStringLiteral("org.example.mail"), QStringLiteral("Mail"), 0);
    const platform::WindowId inbox = desktop.addWindow({.ownerPid = 300,
                                                        .title = QStringLiteral("Inbox"),
                                                        .frame = {50, 50, 600, 400},
                                                        .isOnScreen = true,
                                                        .space = platform::SpaceId(10)});
    const platform::WindowId draft = desktop.addWindow({.ownerPid = 300,
                                                        .title = QStringLiteral("Draft"),
                                                        .frame = {80, 80, 600, 400},
                                                        .isOnScreen = true,
                                                        .space = platform::SpaceId(10)});
    desktop.workspace().activate(300);
    KeyboardShortcutRegistry::setShortcut(InitializerShortcuts::hideActiveWindowName(),
                                          KeyboardShortcut{40, Mod::command | Mod::shift});
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(press(40, Mod::command | Mod::shift), KeyTapDisposition::swallow);
    const QList<quint32> hidden = navigation->activeWindowHider().hiddenWindowIDs(300);
    ASSERT_EQ(hidden.size(), 1) << "one window per press";
    // Either window may be the one that was hidden; the test works out the other from it and
    // checks that it stayed on screen.
    const platform::WindowId other = hidden.first() == draft ? inbox : draft;
    EXPECT_FALSE(desktop.windowServer().window(hidden.first())->isOnScreen);
    EXPECT_TRUE(desktop.windowServer().window(other)->isOnScreen);
    // At quit the window comes back to the current desktop.
    navigation->activeWindowHider().restoreAll();
    EXPECT_EQ(desktop.windowServer().window(hidden.first())->space, platform::SpaceId(10));
    EXPECT_TRUE(navigation->activeWindowHider().hiddenWindowIDs(300).isEmpty());
}

// ---- Registrations ----

TEST_F(NavWorld, RegistrationsFromAReplacedDockViewAreIgnored) {
    router = std::make_unique<KeyboardInputRouter>(desktop.platform());
    navigation = std::make_unique<DockNavController>(desktop.platform(), *router);
    EXPECT_EQ(navigation->currentItemCount(), 0);
    const QUuid older = QUuid::createUuid(), newer = QUuid::createUuid();
    navigation->registerScreenNavData(QStringLiteral("A"), older, {.itemCount = 3});
    navigation->registerScreenNavData(QStringLiteral("A"), newer, {.itemCount = 5});
    // Both calls come from the older generation after the newer one took over screen "A". Neither
    // may remove the newer registration or turn its 5 into 9, whichever order the two views finish
    // in.
    navigation->unregisterScreenNavData(QStringLiteral("A"), older);
    navigation->updateItemCount(9, QStringLiteral("A"), older);
    EXPECT_EQ(navigation->currentItemCount(), 5); // no active screen: the first registration
    navigation->unregisterScreenNavData(QStringLiteral("A"), newer);
    EXPECT_EQ(navigation->currentItemCount(), 0);
    EXPECT_TRUE(navigation->hasKeyboardRegistration());
    navigation->teardown();
    // A second teardown has to be harmless: the registration is already gone and the router is
    // left with no handler.
    navigation->teardown();
    EXPECT_FALSE(navigation->hasKeyboardRegistration());
    EXPECT_EQ(router->handlerCount(), 0);
}

// ---- Hiding the docks by hand ----

TEST_F(NavWorld, ToggleHiddenStopsNavigationAndShowsAgain) {
    buildStandardDesktop();
    ASSERT_NO_FATAL_FAILURE(start());
    press(keyW);
    ASSERT_TRUE(navigation->isActive());
    EXPECT_EQ(press(keyH), KeyTapDisposition::swallow);
    EXPECT_TRUE(navigation->isDockManuallyHidden());
    EXPECT_FALSE(navigation->isActive());
    press(keyH);
    EXPECT_FALSE(navigation->isDockManuallyHidden());
    EXPECT_FALSE(navigation->isActive()); // showing does not restart navigation
}

TEST_F(NavWorld, HiddenDocksComeBackWhenNothingCouldShowThemAgain) {
    buildStandardDesktop();
    ASSERT_NO_FATAL_FAILURE(start());
    press(keyH);
    ASSERT_TRUE(navigation->isDockManuallyHidden());
    // With the shortcuts off the toggle key is no longer heard: the docks must not stay hidden.
    SettingsStore::write(SettingsKeys::enableKeyboardShortcuts(), false);
    // The controller learns of the changed setting through deferred work, so the docks are back
    // after settling and not at the write itself.
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(navigation->isDockManuallyHidden());
    EXPECT_TRUE(logLines(QStringLiteral("[Nav]"))
                    .contains(QStringLiteral("[Nav] showing manually hidden docks - shortcuts disabled")));

    // Shortcuts have to be on again before the docks can be hidden a second time, for the other
    // way of losing the toggle key.
    SettingsStore::write(SettingsKeys::enableKeyboardShortcuts(), true);
    ASSERT_TRUE(desktop.settle());
    press(keyH);
    ASSERT_TRUE(navigation->isDockManuallyHidden());
    // Clearing the toggle shortcut itself does the same.
    KeyboardShortcutRegistry::setShortcut(QStringLiteral("toggleDockHidden"), std::nullopt);
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(navigation->isDockManuallyHidden());
}

TEST_F(NavWorld, DrawerOpensOnTheDockUnderThePointerElseAnother) {
    buildStandardDesktop();
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(press(8), KeyTapDisposition::swallow); // Option-C
    EXPECT_EQ(drawerOpened, 1);
    desktop.addDisplay({.name = QStringLiteral("Side"), .frame = {1440, 0, 1280, 800}, .displayID = 2});
    // The second display spans x from 1440 to 2720, so the pointer is now on a screen where no
    // dock is registered. The drawer then opens on the one dock there is, on the first display,
    // and the count rises to 2.
    desktop.input().setPointerPosition({1600, 300});
    ASSERT_TRUE(desktop.settle());
    press(8);
    EXPECT_EQ(drawerOpened, 2);
}

} // namespace
} // namespace quayline
