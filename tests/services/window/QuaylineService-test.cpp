/*
 * Tests the window service together with the window package on a simulated desktop whose clock
 * moves when a test advances it. The shared fixture installs the facade as the global instance,
 * starts the service over it and tears both down in a fixed order; subclasses add the apps and
 * windows for previews, for quitting after the last window and for keeping windows off the dock. A
 * test writes settings, changes the simulated desktop, advances time, then reads the outcome from
 * window frames, recorded requests, posted keys and the debug log. Several checks compare log
 * lines word for word, so a changed message in the service breaks tests here.
 */
#include "services/window/QuaylineService.h"

#include "../../support/TemporarySettingsStore.h"
#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "paneforge/Paneforge.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimSessionMonitor.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "support/DebugLogLines.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using paneforge::CapturedWindow;
using platform::sim::SimWorkspace;

// The service over the window package on a simulated desktop with one display.
class ServiceWorld : public ::testing::Test {
protected:
    // The service takes just the platform, so a facade is published as the shared instance here,
    // ready for the service a test builds later. Debug mode is switched on before the logger goes
    // in, because several tests read the service's decisions back from the log.
    ServiceWorld() {
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
        desktop.addDisplay(
            {.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        paneforge::Paneforge::setShared(facade.get());
    }
    // The order matters. The service goes first, while the facade it uses still exists; the facade
    // then stops tracking, and the first settle lets work already queued run against a live
    // object. The shared pointer is cleared before the facade is freed, so nothing can reach a
    // dead one through it. The logger leaves last because the earlier steps may still log.
    ~ServiceWorld() override {
        service.reset();
        facade->stopTracking();
        desktop.settle();
        paneforge::Paneforge::setShared(nullptr);
        facade.reset();
        desktop.settle();
        DebugLogger::uninstall();
    }

    // Writes a real desktop entry to the simulated data folder so that the app's bundle path names
    // an existing file. The open is checked with EXPECT because the ASSERT macros return without a
    // value and do not compile in a function that returns one.
    platform::RunningApp addApp(pid_t pid, const QString& identifier, const QString& name) {
        const QString folder = desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
        QDir().mkpath(folder);
        const QString path = folder + u'/' + identifier + QStringLiteral(".desktop");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=true\n");
        file.close();
        platform::RunningApp app{.pid = pid, .bundleIdentifier = identifier, .name = name, .bundlePath = path};
        desktop.addApp(app);
        return app;
    }
    platform::WindowId addWindow(pid_t pid, const QString& title, QRectF frame = {50, 50, 600, 400}) {
        return desktop.addWindow({.ownerPid = pid, .title = title, .frame = frame, .isOnScreen = true});
    }
    // An app or window added before this call exists when tracking begins; the advance gives the
    // package time to find it. A failed ASSERT leaves just this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void start() {
        service = std::make_unique<QuaylineService>(desktop.platform());
        service->configurePaneforge();
        ASSERT_TRUE(desktop.advance(1s));
    }
    QStringList logLines(const QString& tag) { return quayline::test::debugLogLines(desktop, tag); }
    // The fetches answer on a later turn of the loop, never before they return.
    QList<WindowPreview> awaited(const std::function<void(QuaylineService::PreviewsDone)>& fetch) {
        // Optional, so that no answer differs from an empty list, which some tests expect as the
        // right result. The callback writes to this local variable, so the answer has to arrive
        // during the settle below.
        std::optional<QList<WindowPreview>> result;
        fetch([&](QList<WindowPreview> previews) { result = previews; });
        EXPECT_FALSE(result) << "answered before returning";
        EXPECT_TRUE(desktop.settle());
        EXPECT_TRUE(result) << "never answered";
        return result.value_or(QList<WindowPreview>());
    }
    QList<WindowPreview> fetched(const QString& bundle, const std::optional<platform::RunningApp>& app,
                                 PreviewContext context) {
        return awaited([&](auto done) { service->fetchWindowPreviews(bundle, app, false, context, done); });
    }
    QList<WindowPreview> fetchedSwitcher(bool frontmostOnly) {
        return awaited([&](auto done) { service->fetchSwitcherPreviews(frontmostOnly, done); });
    }
    int terminateRequests(pid_t pid) const {
        return int(desktop.workspace().requests().count({SimWorkspace::Request::terminate, pid}));
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<QuaylineService> service;
};

// ---- Previews ----

class PreviewTest : public ServiceWorld {
protected:
    // Creation order (Alpha, Charlie, Bravo) and order of use are the same, and both differ from
    // the alphabetical order, so a title sort can be told from the other two.
    void SetUp() override {
        notes = addApp(100, QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
        alpha = addWindow(100, QStringLiteral("Alpha"));
        charlie = addWindow(100, QStringLiteral("Charlie"), {100, 100, 500, 300});
        bravo = addWindow(100, QStringLiteral("Bravo"), {150, 150, 400, 300});
        ASSERT_NO_FATAL_FAILURE(start());
        // Used in this order, so the most recent is Bravo, then Charlie, then Alpha.
        for (platform::WindowId id : {alpha, charlie, bravo}) {
            // A second passes between the focus calls so that each use gets its own time; the
            // recent-use sort depends on that.
            facade->focus(facade->storedWindow(id).value());
            ASSERT_TRUE(desktop.advance(1s));
        }
        facade->captureMissingPreviews(notes);
        ASSERT_TRUE(desktop.advance(1s));
    }
    QStringList titles(const QList<WindowPreview>& previews) {
        QStringList result;
        for (const WindowPreview& preview : previews)
            result.append(preview.title.value_or(QString()));
        return result;
    }

    platform::RunningApp notes;
    platform::WindowId alpha = 0, bravo = 0, charlie = 0;
};

struct SortCase {
    const char* name;
    WindowPanelSortOrder order;
    bool reversed;
    QStringList expected;
};

// The fixture already descends from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class PreviewSortTest : public PreviewTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(PreviewSortTest, three_windows_give_three_previews_with_images_in_the_setting_order) {
    SettingsStore::write(SettingsKeys::windowPreviewSortOrder(), GetParam().order);
    SettingsStore::write(SettingsKeys::windowPreviewSortReversed(), GetParam().reversed);
    const QList<WindowPreview> previews = fetched(notes.bundleIdentifier, std::nullopt, PreviewContext::dockPreview);
    ASSERT_EQ(previews.size(), 3);
    EXPECT_EQ(titles(previews), GetParam().expected);
    for (const WindowPreview& preview : previews) {
        ASSERT_TRUE(preview.image.has_value()) << preview.title->toStdString();
        EXPECT_FALSE(preview.image->isNull());
        EXPECT_EQ(preview.bundleId, notes.bundleIdentifier);
        // The id joins the bundle identifier and the window number with a hyphen: window 12 would
        // give com.example.notes-12.
        EXPECT_EQ(preview.id, notes.bundleIdentifier + u'-' + QString::number(preview.windowId));
        EXPECT_EQ(preview.appName, QStringLiteral("Notes"));
        EXPECT_EQ(preview.ownerPID, 100);
        EXPECT_TRUE(preview.appIconPresentation.has_value());
    }
    // The synchronous read from the stored state agrees.
    EXPECT_EQ(titles(service->windowPreviews(notes)), GetParam().expected);
    EXPECT_EQ(logLines(QStringLiteral("[Preview] fetch")).size(), 1);
}

// Recent use and creation time both list the newest first, so they expect the same order here. The
// three windows share the app name Notes, so sorting by it is a tie, settled by recent use: Bravo,
// Charlie, Alpha.
INSTANTIATE_TEST_SUITE_P(
    Orders, PreviewSortTest,
    ::testing::Values(
        SortCase{"recentlyUsed", WindowPanelSortOrder::recentlyUsed, false, {"Bravo", "Charlie", "Alpha"}},
        SortCase{"creationTime", WindowPanelSortOrder::creationTime, false, {"Bravo", "Charlie", "Alpha"}},
        SortCase{"windowTitle", WindowPanelSortOrder::windowTitle, false, {"Alpha", "Bravo", "Charlie"}},
        SortCase{"windowTitleReversed", WindowPanelSortOrder::windowTitle, true, {"Charlie", "Bravo", "Alpha"}},
        SortCase{"appNameTiesByRecentUse", WindowPanelSortOrder::appName, false, {"Bravo", "Charlie", "Alpha"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reversed titles alone would give Charlie, Bravo, Alpha. Bravo was focused last in the setup and
// its app is brought to the front, so keeping the focused window first moves it ahead and leaves
// the other two in reversed order: Bravo, Charlie, Alpha.
TEST_F(PreviewTest, focused_window_first_and_excluded_apps_and_single_window_rule) {
    desktop.workspace().setFrontmost(100);
    ASSERT_TRUE(desktop.advance(1s));
    SettingsStore::write(SettingsKeys::windowPreviewSortOrder(), WindowPanelSortOrder::windowTitle);
    SettingsStore::write(SettingsKeys::windowPreviewSortReversed(), true);
    SettingsStore::write(SettingsKeys::windowPreviewKeepFocusedFirst(), true);
    QList<WindowPreview> previews = fetched(notes.bundleIdentifier, notes, PreviewContext::dockPreview);
    ASSERT_EQ(titles(previews), (QStringList{"Bravo", "Charlie", "Alpha"}));
    EXPECT_TRUE(previews.first().isFocused);
    EXPECT_FALSE(previews.at(1).isFocused);

    SettingsStore::write(SettingsKeys::previewExcludedApps(), {notes.bundleIdentifier});
    EXPECT_TRUE(fetched(notes.bundleIdentifier, notes, PreviewContext::dockPreview).isEmpty());
    EXPECT_FALSE(service->hasPreviewableWindows(notes));
    SettingsStore::write(SettingsKeys::previewExcludedApps(), {});
    EXPECT_TRUE(service->hasPreviewableWindows(notes));

    // Two windows closed: one left, which the single-window rule hides except in Reride.
    SettingsStore::write(SettingsKeys::dockPreviewIgnoreSingleWindowApps(), true);
    desktop.windowServer().removeWindow(alpha);
    desktop.windowServer().removeWindow(charlie);
    ASSERT_TRUE(desktop.advance(2s));
    EXPECT_TRUE(fetched(notes.bundleIdentifier, notes, PreviewContext::dockPreview).isEmpty());
    EXPECT_FALSE(service->hasPreviewableWindows(notes));
    // Bravo is the one window left. The same setting is still on, so the single result shows that
    // the rule depends on the context passed in.
    EXPECT_EQ(fetched(notes.bundleIdentifier, notes, PreviewContext::reride).size(), 1);
}

// The browser's profile pictures are read off the main thread; its first previews wait for that read and carry
// the profile's badge.
TEST_F(ServiceWorld, a_browsers_first_previews_carry_its_profiles_picture) {
    // Lays out the parts of a Chromium profile the badge is read from: Local State lists Profile 1
    // in its info_cache, and the profile's folder holds the picture. They are in place before the
    // service starts.
    const QString data = desktop.fileLocations().roots().configHome + QStringLiteral("/chromium");
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Profile 1")));
    QFile state(data + QStringLiteral("/Local State"));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write(R"({"profile":{"info_cache":{"Profile 1":{"name":"Home"}}}})");
    state.close();
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(data + QStringLiteral("/Profile 1/Google Profile Picture.png")));
    // Chromium's lock is a symbolic link whose target ends in the owner's process id; 200 matches
    // the app added below, which ties this data folder to that process.
    ASSERT_TRUE(QFile::link(QStringLiteral("host-200"), data + QStringLiteral("/SingletonLock")));
    const platform::RunningApp browser = addApp(200, QStringLiteral("chromium"), QStringLiteral("Chromium"));
    desktop.processTable().addProcess(
        {.pid = 200, .arguments = {QStringLiteral("chromium"), QStringLiteral("--profile-directory=Profile 1")}});
    addWindow(200, QStringLiteral("Start page"));
    SettingsStore::write(SettingsKeys::chromiumBundleId(), browser.bundleIdentifier);
    SettingsStore::write(SettingsKeys::showBrowserProfileBadge(), true);
    ASSERT_NO_FATAL_FAILURE(start());

    // This has to be the first fetch for the app. An earlier one could have loaded the picture
    // already, and the test would no longer show that the first previews wait for it.
    const QList<WindowPreview> previews = fetched(browser.bundleIdentifier, browser, PreviewContext::dockPreview);
    ASSERT_EQ(previews.size(), 1);
    ASSERT_TRUE(previews.front().browserProfileIcon.has_value()) << "the first preview has no badge";
    EXPECT_EQ(previews.front().browserProfileIcon->pixelColor(0, 0), QColor(Qt::blue));
}

// By title the windows would run Alpha, Bravo, Charlie, Inbox. Pinning Mail moves Inbox to the
// very front, ahead of the current window Alpha; the others follow by title, and the app without
// windows ends the list as a placeholder. Mail is pinned twice to check that a duplicate entry
// does not list Inbox twice.
TEST_F(PreviewTest, switcher_lists_the_current_window_first_then_pinned_apps_and_placeholders) {
    addApp(300, QStringLiteral("com.example.mail"), QStringLiteral("Mail"));
    const platform::WindowId inbox = addWindow(300, QStringLiteral("Inbox"));
    addApp(400, QStringLiteral("com.example.empty"), QStringLiteral("Empty"));
    ASSERT_TRUE(desktop.advance(3s));
    facade->trackApplication(desktop.workspace().runningApplication(300).value());
    ASSERT_TRUE(desktop.advance(1s));
    facade->focus(facade->storedWindow(alpha).value());
    ASSERT_TRUE(desktop.advance(1s));
    SettingsStore::write(SettingsKeys::windowSwitcherSortOrder(), WindowPanelSortOrder::windowTitle);
    SettingsStore::write(SettingsKeys::windowSwitcherPinnedBundleIds(),
                         {QStringLiteral("com.example.mail"), QStringLiteral("com.example.mail")});
    SettingsStore::write(SettingsKeys::windowSwitcherShowWindowlessApps(), true);
    const QList<WindowPreview> previews = fetchedSwitcher(false);
    ASSERT_EQ(titles(previews), (QStringList{"Inbox", "Alpha", "Bravo", "Charlie", "No Open Windows"}));
    EXPECT_EQ(previews.at(0).windowId, qint64(inbox));
    EXPECT_TRUE(previews.at(1).isFocused);
    // A placeholder has no window number, so it carries the negated process id: 400 becomes -400.
    // Joined to the bundle identifier with the usual hyphen, that gives the double hyphen in the
    // id below.
    EXPECT_EQ(previews.last().windowId, -400);
    EXPECT_EQ(previews.last().id, QStringLiteral("com.example.empty--400"));
    EXPECT_EQ(logLines(QStringLiteral("[Switcher] fetch")).size(), 1);
}

// The filters of each surface over stored records.
struct FilterCase {
    const char* name;
    // A function rather than a list of values, because the cases are built before a fixture
    // exists; the writes must happen inside the test, once the temporary settings store is in
    // place.
    std::function<void()> settings;
    PreviewContext context;
    QList<std::uint32_t> expected;
};

class PreviewFilterTest : public ServiceWorld, public ::testing::WithParamInterface<FilterCase> {
protected:
    static CapturedWindow record(std::uint32_t id, std::int32_t pid, std::optional<std::uint32_t> display) {
        CapturedWindow window;
        window.id = id;
        window.ownerPID = pid;
        window.ownerBundleID = pid == 100 ? QStringLiteral("com.example.notes") : QStringLiteral("com.example.other");
        window.title = QStringLiteral("W%1").arg(id);
        window.owningDisplayID = display;
        window.isVisible = true;
        return window;
    }
};

TEST_P(PreviewFilterTest, keeps_the_windows_the_surface_shows) {
    addApp(100, QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
    addApp(200, QStringLiteral("com.example.other"), QStringLiteral("Other"));
    // Hides the app in the workspace while its record, number 5, still says otherwise. Where a
    // case drops 5 as hidden, the filter must have looked at the running app's state as well.
    desktop.workspace().hide(200);
    service = std::make_unique<QuaylineService>(desktop.platform());
    CapturedWindow minimized = record(2, 100, 1);
    minimized.isMinimized = true;
    // 1 visible, 2 minimized, 3 on display 7, 4 without display, 5 of a hidden app (record says not hidden)
    const QList<CapturedWindow> windows{record(1, 100, 1), minimized, record(3, 100, 7), record(4, 100, std::nullopt),
                                        record(5, 200, 1)};
    GetParam().settings();
    QList<CapturedWindow> kept;
    const auto notes = desktop.workspace().runningApplication(100);
    if (GetParam().context == PreviewContext::reride)
        kept = service->reridePreviewWindows(windows);
    else if (GetParam().context == PreviewContext::altTabWindowSwitcher)
        kept = service->switcherWindows(windows, std::nullopt);
    else
        kept = service->dockPreviewWindows(windows, notes);
    QList<std::uint32_t> ids;
    for (const CapturedWindow& window : kept)
        ids.append(window.id);
    EXPECT_EQ(ids, GetParam().expected);
}

// Hidden covers two things here, the minimized window 2 and window 5 of the hidden app, so leaving
// hidden windows out yields 1, 3, 4. The current-monitor filter drops window 3 on display 7 but
// keeps window 4, whose display is unknown. The single-window rule counts per app: Other has just
// window 5 and loses it, while the four Notes windows stay.
INSTANTIATE_TEST_SUITE_P(
    Filters, PreviewFilterTest,
    ::testing::Values(FilterCase{"dockDefaults", [] {}, PreviewContext::dockPreview, {1, 2, 3, 4, 5}},
                      FilterCase{"dockWithoutHidden",
                                 [] { SettingsStore::write(SettingsKeys::dockPreviewIncludeHiddenWindows(), false); },
                                 PreviewContext::dockPreview,
                                 {1, 3, 4}},
                      FilterCase{"dockCurrentMonitor",
                                 [] { SettingsStore::write(SettingsKeys::dockPreviewCurrentMonitorOnly(), true); },
                                 PreviewContext::dockPreview,
                                 {1, 2, 4, 5}},
                      FilterCase{"dockOwnInstanceOnly",
                                 [] { SettingsStore::write(SettingsKeys::dockPreviewGroupAppInstances(), false); },
                                 PreviewContext::dockPreview,
                                 {1, 2, 3, 4}},
                      FilterCase{"rerideWithoutHidden",
                                 [] { SettingsStore::write(SettingsKeys::rerideIncludeHiddenWindows(), false); },
                                 PreviewContext::reride,
                                 {1, 3, 4}},
                      FilterCase{"rerideIgnoresDockSettings",
                                 [] { SettingsStore::write(SettingsKeys::dockPreviewIncludeHiddenWindows(), false); },
                                 PreviewContext::reride,
                                 {1, 2, 3, 4, 5}},
                      FilterCase{
                          "switcherSingleWindowAppsLeftOut",
                          [] { SettingsStore::write(SettingsKeys::windowSwitcherIgnoreSingleWindowApps(), true); },
                          PreviewContext::altTabWindowSwitcher,
                          {1, 2, 3, 4}},
                      FilterCase{"switcherCurrentMonitor",
                                 [] { SettingsStore::write(SettingsKeys::windowSwitcherCurrentMonitorOnly(), true); },
                                 PreviewContext::altTabWindowSwitcher,
                                 {1, 2, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Quit after the last window ----

class LastWindowQuitTest : public ServiceWorld {
protected:
    void SetUp() override {
        SettingsStore::write(SettingsKeys::quitAppWhenLastWindowClosed(), true);
        notes = addApp(100, QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
        files = addApp(200, QStringLiteral("org.gnome.Nautilus"), QStringLiteral("Files"));
        first = addWindow(100, QStringLiteral("One"));
        second = addWindow(100, QStringLiteral("Two"), {200, 200, 400, 300});
        folder = addWindow(200, QStringLiteral("Home"));
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_EQ(service->knownWindowIDs(100).size(), 2);
    }
    void closeAll(pid_t pid) {
        // Waits long enough for the delay and the confirmations, so that a quit that is going to
        // happen has been requested by the time this returns.
        desktop.windowServer().removeWindowsOf(pid);
        ASSERT_TRUE(desktop.advance(5s));
    }

    platform::RunningApp notes, files;
    platform::WindowId first = 0, second = 0, folder = 0;
};

struct ScopeCase {
    const char* name;
    LastWindowQuitScope scope;
    std::set<QString> selected;
    std::set<QString> excluded;
    bool quits;
    const char* reason;
};

class LastWindowQuitScopeTest : public LastWindowQuitTest, public ::testing::WithParamInterface<ScopeCase> {};

TEST_P(LastWindowQuitScopeTest, quits_by_scope_after_both_confirmations) {
    SettingsStore::write(SettingsKeys::quitAppWhenLastWindowClosedScope(), GetParam().scope);
    SettingsStore::write(SettingsKeys::quitAppWhenLastWindowClosedBundleIds(), GetParam().selected);
    SettingsStore::write(SettingsKeys::quitAppWhenLastWindowClosedExcludedBundleIds(), GetParam().excluded);
    // With one of two windows closed the service must skip and log that one is still known; the
    // quit is considered once the second is gone too.
    desktop.windowServer().removeWindow(first);
    ASSERT_TRUE(desktop.advance(2s));
    EXPECT_EQ(terminateRequests(100), 0);
    desktop.windowServer().removeWindow(second);
    ASSERT_TRUE(desktop.advance(5s));
    EXPECT_EQ(terminateRequests(100), GetParam().quits ? 1 : 0);
    const QStringList lines = logLines(QStringLiteral("lastWindowQuit"));
    EXPECT_TRUE(lines.contains(QStringLiteral("[Quayline] lastWindowQuit skipped - context=schedule pid=100 "
                                              "reason=windows-still-known count=1")))
        << lines.join(u'\n').toStdString();
    // Exactly one decision with this reason is expected. The other scheduling line for the pid,
    // from the first closing, carries the reason windows-still-known and is filtered out.
    EXPECT_TRUE(
        lines.filter(QStringLiteral("context=schedule pid=100")).filter(QLatin1String(GetParam().reason)).size() == 1)
        << lines.join(u'\n').toStdString();
    if (GetParam().quits)
        EXPECT_TRUE(lines.contains(QStringLiteral("[Quayline] lastWindowQuit terminating - pid=100 generation=1 "
                                                  "bundle=com.example.notes result=true")));
    EXPECT_FALSE(service->hasPendingLastWindowQuit(100));
}

// Each list counts under its own scope. With selectedApps the app must be in the first set; with
// allAppsExcept it must be missing from the second, so excluding com.example.mail still lets
// com.example.notes quit.
INSTANTIATE_TEST_SUITE_P(
    Scopes, LastWindowQuitScopeTest,
    ::testing::Values(ScopeCase{"allApps", LastWindowQuitScope::allApps, {}, {}, true, "scope-all-apps"},
                      ScopeCase{"selectedListed",
                                LastWindowQuitScope::selectedApps,
                                {"com.example.notes"},
                                {},
                                true,
                                "scope-selected-apps"},
                      ScopeCase{"selectedNotListed",
                                LastWindowQuitScope::selectedApps,
                                {"com.example.mail"},
                                {},
                                false,
                                "not-in-selected-apps"},
                      ScopeCase{"allExceptListed",
                                LastWindowQuitScope::allAppsExcept,
                                {},
                                {"com.example.notes"},
                                false,
                                "in-excluded-apps"},
                      ScopeCase{"allExceptOthers",
                                LastWindowQuitScope::allAppsExcept,
                                {},
                                {"com.example.mail"},
                                true,
                                "scope-all-apps-except"}),
    [](const auto& info) { return std::string(info.param.name); });

// The app is refused when the quit is first considered, so nothing is left for the later
// confirmation to decide. The logged reason is the word finder for Nautilus as well.
TEST_F(LastWindowQuitTest, the_file_manager_is_never_quit) {
    closeAll(200);
    EXPECT_EQ(terminateRequests(200), 0);
    EXPECT_TRUE(logLines(QStringLiteral("lastWindowQuit eligibility"))
                    .contains(QStringLiteral("[Quayline] lastWindowQuit eligibility - context=schedule pid=200 "
                                             "bundle=org.gnome.Nautilus app=Files result=skip reason=finder")));
}

TEST_F(LastWindowQuitTest, excluding_an_app_from_tracking_never_quits_it) {
    // The package drops the excluded app's windows and reports each as gone.
    facade->setExcludedBundleIdentifiers({notes.bundleIdentifier});
    // The windows are still open on the desktop; the reports that they are gone merely look like a
    // user closing them. The logged reason shows that the service told the two apart by the
    // exclusion.
    ASSERT_TRUE(desktop.advance(5s));
    EXPECT_EQ(terminateRequests(100), 0);
    EXPECT_TRUE(logLines(QStringLiteral("lastWindowQuit eligibility"))
                    .filter(QStringLiteral("pid=100"))
                    .filter(QStringLiteral("result=skip reason=excluded-from-tracking"))
                    .size() == 1);
}

TEST_F(LastWindowQuitTest, an_app_whose_windows_fail_the_package_rules_is_never_quit) {
    // The app shows one window the package does not accept (tiny and see-through), and the package reports the
    // window it knew as gone.
    const platform::RunningApp mail = addApp(300, QStringLiteral("com.example.mail"), QStringLiteral("Mail"));
    // At 40 by 40 points and an opacity of 0.005 the window exists in the window server but not in
    // the facade's list, which the check on windowsForPID below confirms.
    const platform::WindowId faint = desktop.addWindow({.ownerPid = 300,
                                                        .title = QStringLiteral("Palette"),
                                                        .frame = {50, 50, 40, 40},
                                                        .alpha = 0.005,
                                                        .isOnScreen = true});
    facade->trackApplication(mail);
    ASSERT_TRUE(desktop.advance(2s));
    ASSERT_TRUE(facade->windowsForPID(300).isEmpty());
    // The service is told by hand that app 300 owned this window and then that it is gone, as if
    // the package had stopped accepting it. That leaves the service with no known window for the
    // app while the real one is still on the desktop.
    CapturedWindow known;
    known.id = faint;
    known.ownerPID = 300;
    service->recordWindowOwner(known);
    service->handleWindowEvent(paneforge::WindowEvent::disappeared(faint));
    ASSERT_TRUE(desktop.advance(5s));
    EXPECT_EQ(terminateRequests(300), 0);
    const QStringList lines = logLines(QStringLiteral("lastWindowQuit eligibility"));
    // The quit passes the scheduling check and is stopped at the one just before termination,
    // which finds a window of the app that the package does not track.
    EXPECT_EQ(lines.filter(QStringLiteral("context=pre-terminate pid=300"))
                  .filter(QStringLiteral("reason=untracked-windows"))
                  .size(),
              1)
        << lines.join(u'\n').toStdString();
}

TEST_F(LastWindowQuitTest, a_window_that_returns_quickly_cancels_the_quit) {
    const platform::RunningApp mail = addApp(300, QStringLiteral("com.example.mail"), QStringLiteral("Mail"));
    const platform::WindowId inbox = addWindow(300, QStringLiteral("Inbox"));
    facade->trackApplication(mail);
    ASSERT_TRUE(desktop.advance(2s));
    desktop.windowServer().removeWindow(inbox);
    // 400 ms is enough for the closing to be noticed and a quit to be pending, but not for it to
    // be carried out. The next assertion guards this: without a pending quit there would be
    // nothing to cancel.
    ASSERT_TRUE(desktop.advance(400ms));
    ASSERT_TRUE(service->hasPendingLastWindowQuit(300));
    addWindow(300, QStringLiteral("Inbox again"));
    ASSERT_TRUE(desktop.advance(5s));
    EXPECT_EQ(terminateRequests(300), 0);
    EXPECT_TRUE(logLines(QStringLiteral("lastWindowQuit canceled"))
                    .contains(QStringLiteral("[Quayline] lastWindowQuit canceled - pid=300 reason=window-appeared")));
}

TEST_F(LastWindowQuitTest, locking_the_screen_cancels_a_waiting_quit) {
    desktop.windowServer().removeWindowsOf(100);
    ASSERT_TRUE(desktop.advance(500ms));
    ASSERT_TRUE(service->hasPendingLastWindowQuit(100));
    desktop.sessionMonitor().lockScreen();
    ASSERT_TRUE(desktop.advance(5s));
    EXPECT_EQ(terminateRequests(100), 0);
    // Two windows were closed, yet a single quit was waiting, since quits are kept per app; hence
    // count=1 in the message.
    EXPECT_TRUE(logLines(QStringLiteral("lastWindowQuit canceled"))
                    .contains(QStringLiteral(
                        "[Quayline] lastWindowQuit canceled pending tasks - reason=screen-locked count=1")));
}

TEST_F(LastWindowQuitTest, a_wake_holds_quits_back_until_its_recovery_is_over) {
    // The wake arrives before the windows go, so their closing falls inside the recovery period
    // and must not be taken for the user's doing.
    service->handleWindowEvent(paneforge::WindowEvent::woke());
    desktop.windowServer().removeWindow(first);
    desktop.windowServer().removeWindow(second);
    ASSERT_TRUE(desktop.advance(5s));
    EXPECT_EQ(terminateRequests(100), 0);
    EXPECT_TRUE(
        logLines(QStringLiteral("lastWindowQuit"))
            .contains(QStringLiteral("[Quayline] lastWindowQuit skipped - pid=100 reason=wake-recovery-active")));
    // Without a report from the package the recovery ends a minute after the wake.
    ASSERT_TRUE(desktop.advance(60s));
    // Notes has no windows left to close, so a second app shows that quits work again. Some 65
    // seconds have passed since the wake by now, past the one-minute limit.
    const platform::RunningApp mail = addApp(300, QStringLiteral("com.example.mail"), QStringLiteral("Mail"));
    addWindow(300, QStringLiteral("Inbox"));
    facade->trackApplication(mail);
    ASSERT_TRUE(desktop.advance(2s));
    closeAll(300);
    EXPECT_EQ(terminateRequests(300), 1);
}

TEST_F(LastWindowQuitTest, unlock_grace_and_idle_user_hold_the_quit_back) {
    // Reports an unlock directly to the service, which opens a grace period; the Notes windows
    // close right after it, while that period is running.
    service->handleScreenLockChange(false);
    closeAll(100);
    EXPECT_EQ(terminateRequests(100), 0);
    // 16.7 is cut to whole seconds in the message, user-idle-16s. The 11 seconds further down,
    // after the 5 in closeAll, let the grace period run out first, so the second refusal is due to
    // the idle user.
    desktop.sessionMonitor().setIdleSeconds(16.7);
    const platform::RunningApp mail = addApp(300, QStringLiteral("com.example.mail"), QStringLiteral("Mail"));
    addWindow(300, QStringLiteral("Inbox"));
    facade->trackApplication(mail);
    ASSERT_TRUE(desktop.advance(11s));
    closeAll(300);
    EXPECT_EQ(terminateRequests(300), 0);
    const QStringList lines = logLines(QStringLiteral("lastWindowQuit"));
    EXPECT_TRUE(lines.contains(QStringLiteral("[Quayline] lastWindowQuit skipped - pid=100 reason=grace-active")));
    EXPECT_TRUE(lines.contains(QStringLiteral("[Quayline] lastWindowQuit skipped - pid=300 reason=user-idle-16s")));
}

// ---- Dock overlap avoidance ----

class DockOverlapTest : public ServiceWorld {
protected:
    // The dock frame is stored under the display's stable identifier, the key that the side-dock
    // tests use to replace it. Avoidance is switched on before the service starts, so windows
    // added later are fitted without a further call.
    void SetUp() override {
        SettingsStore::write(SettingsKeys::avoidDockOverlap(), true);
        addApp(100, QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
        ASSERT_NO_FATAL_FAILURE(start());
        const platform::DisplayInfo screen = desktop.platform().displays().displays().first();
        // A bottom dock 60 points high, 20 points above the screen's lower edge (bottom-left origin).
        service->dockScreenFrames[ScreenIdentity::stableIdentifier(desktop.platform().displays(), screen)] =
            QRectF(300, 20, 840, 60);
    }
    QRectF frameOf(platform::WindowId id) { return desktop.windowServer().window(id)->frame; }
    void maximize(platform::WindowId id, platform::sim::SimAccessibility::MaximizedMove move = {}) {
        desktop.accessibility().maximizeWindow(id, maximizedFrame, move);
    }

    // A manager that ignores moves and resizes of a maximized window.
    static constexpr QRectF maximizedFrame{0, 0, 1440, 900};
};

TEST_F(DockOverlapTest, a_window_under_a_bottom_dock_shrinks_to_end_four_points_above_it) {
    // The dock's top edge is at y = 900 - 80 = 820 in top-left coordinates.
    desktop.input().setButtonsPressed(true);
    const platform::WindowId id = addWindow(100, QStringLiteral("Tall"), {100, 100, 800, 780});
    ASSERT_TRUE(desktop.advance(3s));
    EXPECT_EQ(frameOf(id), QRectF(100, 100, 800, 780)); // nothing while a button is held
    desktop.input().setButtonsPressed(false);
    ASSERT_TRUE(desktop.advance(3s));
    // The window ran from 100 to 880, 60 points into the dock. Its bottom must end at 820 - 4 =
    // 816, and since the top stays at 100, the height becomes 716.
    EXPECT_EQ(frameOf(id), QRectF(100, 100, 800, 716));
    const QStringList lines = logLines(QStringLiteral("[Quayline] resizeOverlap"));
    EXPECT_EQ(lines.filter(QStringLiteral("resizeOverlapResult")).filter(QStringLiteral("status=ok")).size(), 1)
        << lines.join(u'\n').toStdString();
}

struct OverlapCase {
    const char* name;
    DockPosition position;
    bool flush;
    QRectF window;
    QRectF expected;
};

class DockOverlapCaseTest : public DockOverlapTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(DockOverlapCaseTest, moves_the_window_off_the_dock_frame) {
    const platform::DisplayInfo screen = desktop.platform().displays().displays().first();
    const QString key = ScreenIdentity::stableIdentifier(desktop.platform().displays(), screen);
    SettingsStore::write(SettingsKeys::dockPosition(), GetParam().position);
    SettingsStore::write(SettingsKeys::avoidDockOverlapFlush(), GetParam().flush);
    if (GetParam().position == DockPosition::left) service->dockScreenFrames[key] = QRectF(0, 100, 70, 700);
    if (GetParam().position == DockPosition::right) service->dockScreenFrames[key] = QRectF(1370, 100, 70, 700);
    const platform::WindowId id = addWindow(100, QStringLiteral("W"), GetParam().window);
    ASSERT_TRUE(desktop.advance(4s));
    EXPECT_EQ(frameOf(id), GetParam().expected);
}

// Left: the dock ends at 70, so the window starts at 74; its right edge stays at 640, leaving a
// width of 566. Right: the dock starts at 1370, so the window ends at 1366, which is 466 from 900.
// Flush: a bottom at 814 is 6 points short of the dock and is pulled to 820, while one at 809, 11
// short, stays. A bottom at 816.5 is half a point past the limit and is tolerated. The last window
// would shrink to 816 - 750 = 66 points, so it is left alone.
INSTANTIATE_TEST_SUITE_P(
    Positions, DockOverlapCaseTest,
    ::testing::Values(
        OverlapCase{"leftMovesRightAndNarrows", DockPosition::left, false, {40, 100, 600, 400}, {74, 100, 566, 400}},
        OverlapCase{"rightOnlyNarrows", DockPosition::right, false, {900, 100, 500, 400}, {900, 100, 466, 400}},
        OverlapCase{"flushStretchesSixPoints", DockPosition::bottom, true, {100, 100, 800, 714}, {100, 100, 800, 720}},
        OverlapCase{
            "flushLeavesElevenPointsAlone", DockPosition::bottom, true, {100, 100, 800, 709}, {100, 100, 800, 709}},
        OverlapCase{
            "halfPointChangesNothing", DockPosition::bottom, false, {100, 100, 800, 716.5}, {100, 100, 800, 716.5}},
        OverlapCase{
            "tooSmallTargetLeftAlone", DockPosition::bottom, false, {100, 750, 800, 120}, {100, 750, 800, 120}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockOverlapTest, excluded_apps_and_auto_hide_are_never_touched) {
    // The window is the same throughout and overlaps the dock by 60 points. Three rounds differ in
    // settings alone: the app excluded, then auto-hide on with the exclusion lifted, then neither.
    // The last round fits it to 716, which proves that the first two left alone a window that
    // needed fitting.
    SettingsStore::write(SettingsKeys::overlapAvoidanceExcludedApps(), {QStringLiteral("com.example.notes")});
    const platform::WindowId id = addWindow(100, QStringLiteral("Tall"), {100, 100, 800, 780});
    ASSERT_TRUE(desktop.advance(3s));
    EXPECT_EQ(frameOf(id), QRectF(100, 100, 800, 780));
    SettingsStore::write(SettingsKeys::overlapAvoidanceExcludedApps(), {});
    SettingsStore::write(SettingsKeys::enableAutoHide(), true);
    service->reconcileDockOverlapForAllWindows();
    ASSERT_TRUE(desktop.advance(3s));
    EXPECT_EQ(frameOf(id), QRectF(100, 100, 800, 780));
    SettingsStore::write(SettingsKeys::enableAutoHide(), false);
    service->reconcileDockOverlapForAllWindows();
    ASSERT_TRUE(desktop.advance(3s));
    EXPECT_EQ(frameOf(id), QRectF(100, 100, 800, 716));
}

TEST_F(DockOverlapTest, a_maximized_window_keeps_its_state_and_frame_and_is_fitted_once_the_user_unmaximizes_it) {
    // Starts clear of the dock, with its bottom at 150 + 316 = 466, so the frame it will return to
    // needs no fitting of its own.
    const platform::WindowId id = addWindow(100, QStringLiteral("Small"), {200, 150, 484, 316});
    ASSERT_TRUE(desktop.advance(3s));
    const auto isMaximized = [&] {
        platform::AccessibilityValue value;
        desktop.accessibility().copyAttribute(*desktop.accessibility().windowElement(id), QStringLiteral("AXMaximized"),
                                              &value);
        return platform::booleanValue(value);
    };
    // Filling the 900-point screen, the maximized window lies across the dock, so the explicit
    // reconcile has an overlap to find. The empty log shows that no resize was even tried, which
    // the frame alone would not: this simulated manager ignores resizes of maximized windows.
    maximize(id);
    service->reconcileDockOverlapForAllWindows();
    ASSERT_TRUE(desktop.advance(6s));
    EXPECT_EQ(frameOf(id), maximizedFrame);
    EXPECT_EQ(isMaximized(), true);
    EXPECT_TRUE(logLines(QStringLiteral("[Quayline] resizeOverlap")).isEmpty())
        << logLines(QStringLiteral("[Quayline] ")).join(u'\n').toStdString();

    // Un-maximized by the user into the frame it had, which is moved under the dock since: fitted then.
    desktop.accessibility().setAttribute(*desktop.accessibility().windowElement(id), QStringLiteral("AXMaximized"),
                                         false);
    // Un-maximizing brings back the earlier frame. The move under the dock comes in a separate
    // step, so the later fit answers to that change and gives 816 - 100 = 716.
    ASSERT_TRUE(desktop.advance(3s));
    ASSERT_EQ(frameOf(id), QRectF(200, 150, 484, 316));
    desktop.windowServer().changeWindow(id, [](platform::WindowInfo& w) { w.frame = {100, 100, 800, 780}; });
    ASSERT_TRUE(desktop.advance(3s));
    EXPECT_EQ(frameOf(id), QRectF(100, 100, 800, 716));
    EXPECT_EQ(isMaximized(), false);
}

// The user maximizes a window while the dock is fitting it, under a manager that takes a resize for an un-maximize:
// the fit leaves it maximized, whether the maximize comes before its size is written or before its result is read.
struct MidFitCase {
    const char* name;
    // Chosen to fall into one of the two waits of a fit: after the move and before the size is
    // written, or after the size and before the result is read back.
    std::chrono::milliseconds maximizedAfter; // from the fit's move on
};

class DockOverlapMidFitTest : public DockOverlapTest, public ::testing::WithParamInterface<MidFitCase> {};

TEST_P(DockOverlapMidFitTest, a_window_maximized_while_it_is_fitted_stays_maximized) {
    // Beside a left dock the fit moves the window first, then narrows it.
    SettingsStore::write(SettingsKeys::dockPosition(), DockPosition::left);
    service->dockScreenFrames[ScreenIdentity::stableIdentifier(
        desktop.platform().displays(), desktop.platform().displays().displays().first())] = QRectF(0, 100, 70, 700);
    const QRectF placed(40, 100, 600, 400);
    const platform::WindowId id = addWindow(100, QStringLiteral("W"), placed);
    // Steps of 5 ms, up to 2.5 seconds in total, stop right after the move, before the size is
    // written. A long advance would jump past the whole fit. The assertion below checks for this
    // half-done state: x is 74 but the width is still 600.
    for (int step = 0; step < 500 && frameOf(id) == placed; ++step)
        ASSERT_TRUE(desktop.advance(5ms));
    ASSERT_EQ(frameOf(id), QRectF(74, 100, 600, 400)) << "the fit never moved the window";
    ASSERT_TRUE(desktop.advance(GetParam().maximizedAfter));
    // With this manager a late resize would drop the maximized state, so a fit that carried on
    // would be caught by the checks below.
    maximize(id, platform::sim::SimAccessibility::MaximizedMove::unmaximizes);
    ASSERT_TRUE(desktop.advance(6s));
    platform::AccessibilityValue maximized;
    desktop.accessibility().copyAttribute(*desktop.accessibility().windowElement(id), QStringLiteral("AXMaximized"),
                                          &maximized);
    EXPECT_EQ(platform::booleanValue(maximized), true)
        << logLines(QStringLiteral("[Quayline] ")).join(u'\n').toStdString();
    EXPECT_EQ(frameOf(id), maximizedFrame);
}

// The delays come from the service's own constants, so the moments keep their meaning when those
// change. Half of the first delay lies between move and size; the whole first delay plus half of
// the second lies between size and verification.
INSTANTIATE_TEST_SUITE_P(
    Moments, DockOverlapMidFitTest,
    ::testing::Values(MidFitCase{"beforeItsSizeIsWritten", QuaylineService::overlapResizePreMoveDelay / 2},
                      MidFitCase{"beforeItsResultIsRead", QuaylineService::overlapResizePreMoveDelay +
                                                              QuaylineService::overlapResizeVerifyDelay / 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Lifecycle and actions ----

TEST_F(ServiceWorld, configuring_twice_starts_once_and_scales_truncate) {
    // The scale is cut, not rounded: 2.5 becomes 2. In the loop below 1.9 becomes 1, and both -3.0
    // and NaN also end at 1, so such a setting does not reach the facade as a zero or negative
    // scale.
    SettingsStore::write(SettingsKeys::windowPreviewImageScale(), 2.5);
    service = std::make_unique<QuaylineService>(desktop.platform());
    service->configurePaneforge();
    service->configurePaneforge();
    EXPECT_TRUE(service->isTrackingActive());
    EXPECT_TRUE(facade->isTrackingActive());
    EXPECT_EQ(facade->previewResolutionScale(), 2);
    EXPECT_FALSE(facade->isBadgePolling());
    for (double scale : {1.9, -3.0, std::nan("")}) {
        SettingsStore::write(SettingsKeys::windowPreviewImageScale(), scale);
        QuaylineService::applyPreviewCaptureSettings();
        EXPECT_EQ(facade->previewResolutionScale(), 1) << scale;
    }
}

TEST_F(ServiceWorld, a_service_built_before_the_facade_still_follows_its_window_and_process_events) {
    // Created with overlap avoidance on while the facade does not exist yet, as at start-up.
    SettingsStore::write(SettingsKeys::avoidDockOverlap(), true);
    SettingsStore::write(SettingsKeys::quitAppWhenLastWindowClosed(), true);
    // Takes away the shared facade the fixture installed. The service then gets its subscriptions
    // in two stages: the screen lock one at once, the window and process ones after the facade is
    // back and configurePaneforge has run.
    paneforge::Paneforge::setShared(nullptr);
    service = std::make_unique<QuaylineService>(desktop.platform());
    EXPECT_FALSE(service->hasWindowEventSubscription());
    EXPECT_TRUE(service->hasScreenLockSubscription());
    paneforge::Paneforge::setShared(facade.get());
    service->configurePaneforge();
    service->configurePaneforge();
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(service->hasWindowEventSubscription());
    EXPECT_TRUE(service->hasProcessEventSubscription());

    // A window that appears after the start is known only through the window events.
    const platform::RunningApp notes = addApp(100, QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
    const platform::WindowId window = addWindow(100, QStringLiteral("Notes"));
    facade->trackApplication(notes);
    ASSERT_TRUE(desktop.advance(2s));
    EXPECT_EQ(service->knownWindowIDs(100), QSet<std::uint32_t>{std::uint32_t(window)});
    desktop.windowServer().removeWindow(window);
    ASSERT_TRUE(desktop.advance(400ms));
    ASSERT_TRUE(service->hasPendingLastWindowQuit(100));
    // Bringing the windowless app forward reaches the service as a process event.
    ASSERT_TRUE(desktop.workspace().setFrontmost(100));
    ASSERT_TRUE(desktop.advance(5s));
    EXPECT_EQ(terminateRequests(100), 0);
    // The reason names the activation. No new window was opened, so a window event could not have
    // cancelled this quit.
    EXPECT_TRUE(
        logLines(QStringLiteral("lastWindowQuit canceled"))
            .contains(QStringLiteral("[Quayline] lastWindowQuit canceled - pid=100 reason=windowless-app-activated")));
}

// The pointer starts at (10, 10) on the first display, so focusing the window there warps nothing.
// The window on the second display draws the pointer to its centre, 1600 + 200 and 100 + 150,
// which is (1800, 250).
TEST_F(ServiceWorld, focus_by_id_centres_the_pointer_only_for_another_display) {
    desktop.addDisplay({.name = QStringLiteral("Side"), .frame = {1440, 0, 1920, 1080}, .displayID = 2});
    addApp(100, QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
    const platform::WindowId here = addWindow(100, QStringLiteral("Here"), {100, 100, 400, 300});
    const platform::WindowId there = addWindow(100, QStringLiteral("There"), {1600, 100, 400, 300});
    ASSERT_NO_FATAL_FAILURE(start());
    desktop.displays().setPointerLocation({10, 10});
    SettingsStore::write(SettingsKeys::centerMouseInFocusedWindow(), true);
    service->focusWindowByID(here);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(desktop.input().warpCount(), 0);
    service->focusWindowByID(there);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(desktop.input().warpCount(), 1);
    EXPECT_EQ(desktop.input().pointerPosition(), QPointF(1800, 250));
    // Placeholders and unknown windows start nothing.
    service->performPreviewAction(PreviewAction::minimize, -100);
    service->performPreviewAction(PreviewAction::minimize, 99999);
    service->performPreviewAction(PreviewAction::fillLeftHalf, here);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(desktop.windowServer().window(here)->frame, QRectF(0, 0, 720, 900));
}

TEST_F(ServiceWorld, fill_uses_the_windows_live_screen_and_a_failed_focus_is_logged) {
    desktop.addDisplay({.name = QStringLiteral("Side"), .frame = {1440, 0, 1920, 900}, .displayID = 2});
    addApp(100, QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
    const platform::WindowId window = addWindow(100, QStringLiteral("Notes"), {100, 100, 400, 300});
    ASSERT_NO_FATAL_FAILURE(start());
    // Moved to the side display just now: the stored record still has it on the first one.
    desktop.windowServer().setFrame(window, {1600, 100, 400, 300});
    // No time has passed since the move, so the package has not taken it in. From the stored
    // record the fill would land at x = 0; read live, the window sits on the second display, whose
    // left half starts at 1440 and is 1920 / 2 = 960 wide.
    service->performPreviewAction(PreviewAction::fillLeftHalf, window);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(desktop.windowServer().window(window)->frame, QRectF(1440, 0, 960, 900));

    // The app stops answering accessibility calls, so the focus cannot succeed. The 20 seconds
    // leave room for the attempt to give up and be logged. The check matches just the beginning of
    // the line and leaves the error text open.
    desktop.accessibility().setResponding(100, false);
    service->performPreviewAction(PreviewAction::focus, window);
    ASSERT_TRUE(desktop.advance(20s));
    const QStringList failures = logLines(QStringLiteral("PreviewAction failed"));
    ASSERT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();
    EXPECT_TRUE(failures.first().startsWith(QStringLiteral("PreviewAction failed - action=focus windowId=") +
                                            QString::number(window) + QStringLiteral(" error=")))
        << failures.first().toStdString();
}

// ---- New window ----

TEST_F(ServiceWorld, a_new_window_comes_from_the_entrys_desktop_action_when_it_has_one) {
    addApp(100, QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
    const platform::WindowId window = addWindow(100, QStringLiteral("Notes"));
    ASSERT_NO_FATAL_FAILURE(start());
    // The app now offers a new-window action, so the service launches that and brings the app
    // forward. No key may be typed as well, or the user could get two windows.
    desktop.workspace().setDesktopActions(QStringLiteral("com.example.notes"), {QStringLiteral("new-window")});
    service->performPreviewAction(PreviewAction::newWindow, window);
    ASSERT_TRUE(desktop.advance(3s));
    const QList<std::pair<QString, QString>> launched{
        {QStringLiteral("com.example.notes"), QStringLiteral("new-window")}};
    EXPECT_EQ(desktop.workspace().launchedDesktopActions(), launched);
    EXPECT_TRUE(desktop.workspace().requests().contains({SimWorkspace::Request::activate, 100}));
    EXPECT_TRUE(desktop.input().postedKeys().isEmpty());
}

TEST_F(ServiceWorld, the_new_window_key_is_posted_only_once_the_app_is_frontmost) {
    addApp(100, QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
    addApp(200, QStringLiteral("com.example.mail"), QStringLiteral("Mail"));
    const platform::WindowId window = addWindow(100, QStringLiteral("Notes"));
    addWindow(200, QStringLiteral("Mail"));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(desktop.workspace().setFrontmost(200));
    // From here on an activation is recorded as a request but the app stays behind until the test
    // calls setFrontmost. The test can thus place that moment before or after the service stops
    // waiting.
    desktop.workspace().setActivatesAtOnce(false); // the window manager takes its time
    const platform::sim::SimInput::PostedKey newWindowKey{100, QKeyCombination(Qt::ControlModifier, Qt::Key_N)};

    // Never brought forward: nothing is typed, not even once it comes forward much later.
    service->performPreviewAction(PreviewAction::newWindow, window);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(desktop.workspace().requests().contains({SimWorkspace::Request::activate, 100}));
    EXPECT_TRUE(desktop.input().postedKeys().isEmpty());
    // Six seconds after the request the wait must be over. A key still waiting would be typed as
    // soon as the app comes forward, long after the user asked.
    ASSERT_TRUE(desktop.advance(5s));
    ASSERT_TRUE(desktop.workspace().setFrontmost(100));
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(desktop.input().postedKeys().isEmpty());

    // Brought forward while the key waits: typed then, into that app.
    ASSERT_TRUE(desktop.workspace().setFrontmost(200));
    service->performPreviewAction(PreviewAction::newWindow, window);
    // After one second the request is still alive, unlike after six above, so the activation that
    // follows releases the key.
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(desktop.input().postedKeys().isEmpty());
    ASSERT_TRUE(desktop.workspace().setFrontmost(100));
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(desktop.input().postedKeys(), QList{newWindowKey});

    // Already in front: typed at once.
    service->performPreviewAction(PreviewAction::newWindow, window);
    ASSERT_TRUE(desktop.advance(1s));
    // The list adds up over the test: one key from the delayed case, one from this. The app has no
    // desktop action set, hence the empty launch list.
    EXPECT_EQ(desktop.input().postedKeys(), (QList{newWindowKey, newWindowKey}));
    EXPECT_TRUE(desktop.workspace().launchedDesktopActions().isEmpty());
}

} // namespace
} // namespace quayline
