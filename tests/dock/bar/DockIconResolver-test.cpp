/*
 * Checks how DockIconResolver turns pinned items, settings and the state of the desktop into the
 * lists of cells the dock shows, and how it decides to commit a new result. The fixture's addApp()
 * fills the simulated process table and the sources together, resolveIcons() runs the resolver on
 * them, and describe() and idsOf() reduce the cells to short texts that can be compared as lists.
 * The commit tests keep an earlier result and resolve against it, down to the magnification slots
 * that go or stay. The last test takes its sources from a tracking Paneforge instead of filling
 * them by hand.
 */
#include "dock/bar/DockIconResolver.h"

#include "core/AppRuntimeIdentity.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/PinnedItemRepresentation.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimWorkspace.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QHash>

#include <chrono>

using namespace std::chrono_literals;

namespace quayline {
namespace {

using platform::RunningApp;

// Rows fill this by position: {101, "org.a", "A", 1, false, true, 300} is an app with one window,
// not launching, alive and started at second 300.
struct AppSpec {
    pid_t pid = 0;
    const char* bundleIdentifier = "";
    const char* name = "";
    int windowCount = 0;
    bool launching = false;
    bool alive = true;
    std::optional<qint64> startSeconds; // since 1970; none: unreadable
};

RunningApp runningApp(const AppSpec& given) {
    RunningApp app;
    app.pid = given.pid;
    app.bundleIdentifier = QLatin1String(given.bundleIdentifier);
    app.name = QLatin1String(given.name);
    // Taking the pid as instance id keeps two instances of one app apart and the results
    // repeatable.
    app.instanceId = quint64(given.pid);
    return app;
}

paneforge::CapturedWindow window(std::uint32_t id, pid_t owner, qint64 createdAt, const char* title = "") {
    paneforge::CapturedWindow captured;
    captured.id = id;
    captured.ownerPID = owner;
    captured.title = QLatin1String(title);
    captured.creationTime = QDateTime::fromSecsSinceEpoch(createdAt);
    return captured;
}

// A pinned cell as the table reads it: its id, "@pid" when it stands for a running app, a group's
// "#count" and "@pids" of its members.
QString describe(const DockIconModel& cell) {
    QString text = cell.id();
    if (cell.kind == DockIconModel::Kind::app && cell.app.pid) text += QStringLiteral("@%1").arg(*cell.app.pid);
    if (cell.kind == DockIconModel::Kind::appGroup) {
        // The count is printed apart from the pids, so a member that is counted without a listed
        // pid, or the reverse, shows up in the text.
        text += QStringLiteral("#%1").arg(cell.runtime.runningCount);
        QList<pid_t> pids = cell.runtime.memberPIDs.values();
        // A QSet has no fixed order, so the pids are sorted to make the text comparable.
        std::sort(pids.begin(), pids.end());
        for (const pid_t pid : pids)
            text += QStringLiteral("@%1").arg(pid);
    }
    return text;
}

QStringList describe(const std::vector<DockIconModel>& cells) {
    QStringList texts;
    for (const DockIconModel& cell : cells)
        texts.append(describe(cell));
    return texts;
}

QStringList idsOf(const QList<DockAppState>& states) {
    QStringList ids;
    for (const DockAppState& state : states)
        ids.append(state.id);
    return ids;
}

class DockIconResolverTest : public testing::Test {
protected:
    DockIconResolverTest() {
        // These caches are static and outlive a test; without clearing them, an icon, tint or name
        // found by an earlier test could decide the result of the next.
        AppRuntimeIdentity::clearRepresentationCaches();
        DockAppState::clearTintCache();
        DockItemIconPresentation::clearImageCache();
        HandoffActivity::clearIconCache();
        // The hash is read at each call, so a test may change windows after this point. A pid
        // without an entry gives an empty list, which is an app without windows.
        sources.windows = [this](const RunningApp& app) { return windows.value(app.pid); };
        sources.ownProcessID = 999;
        inputs.showWindowlessRunningApps = true;
    }

    RunningApp addApp(const AppSpec& given) {
        const RunningApp app = runningApp(given);
        if (given.alive) {
            platform::sim::SimProcessTable::Process process;
            process.pid = given.pid;
            if (given.startSeconds) process.startTime = QDateTime::fromSecsSinceEpoch(*given.startSeconds);
            desktop.processTable().addProcess(process);
        }
        // The app is listed even when it has no process, which is how a row with alive set to
        // false stands for an app that ended but is still tracked.
        sources.trackedApplications.append(app);
        if (given.launching) sources.launchingApplications.append(app);
        // Window ids are built from the pid, so pid 101 gets 1010, 1011 and so on; they stay
        // distinct between apps for up to ten windows each. Creation times rise with the index.
        for (int i = 0; i < given.windowCount; ++i)
            windows[given.pid].append(window(std::uint32_t(given.pid * 10 + i), given.pid, 1000 + i));
        return app;
    }

    DockResolvedIcons resolveIcons(const std::vector<DockItem>& pinned) {
        return resolver.resolveIcons(inputs, pinned, sources);
    }

    // Declared first, so the temporary settings are there before the desktop and the resolver are
    // built and go after them.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockIconResolver resolver{desktop.platform()};
    DockIconResolutionInputs inputs;
    DockIconResolutionSources sources;
    QHash<pid_t, QList<paneforge::CapturedWindow>> windows;
};

// These globals stand above groupOfA because globals in one source file are initialised in the
// order of their definition, and the group is built from appA.
const DockItem appA = DockItem::app(QStringLiteral("org.a"), QStringLiteral("A"));
const DockItem appB = DockItem::app(QStringLiteral("org.b"), QStringLiteral("B"));

// Which cell a running app gets: on its pinned item, inside its group, in the running section or none.
struct SectionCase {
    const char* name;
    std::vector<DockItem> pinned;
    std::vector<AppSpec> apps;
    bool showWindowlessRunningApps = false;
    bool showGroupedAppsWhenRunning = false;
    std::set<QString> hiddenRunningApps;
    // Written in the form describe() gives, while expectedRunning holds bare ids made of the app
    // and its pid, such as org.b_102.
    QStringList expectedPinned;
    QStringList expectedRunning;
};

class DockIconResolverSectionTest : public DockIconResolverTest, public testing::WithParamInterface<SectionCase> {};

TEST_P(DockIconResolverSectionTest, places_each_running_app_once) {
    const SectionCase& row = GetParam();
    for (const AppSpec& given : row.apps)
        addApp(given);
    // Replaces the true set by the fixture, so a row that says nothing about windowless apps
    // leaves them out.
    inputs.showWindowlessRunningApps = row.showWindowlessRunningApps;
    inputs.showGroupedAppsWhenRunning = row.showGroupedAppsWhenRunning;
    inputs.hiddenRunningApps = row.hiddenRunningApps;

    const DockResolvedIcons icons = resolveIcons(row.pinned);
    EXPECT_EQ(describe(icons.resolvedPinnedIcons), row.expectedPinned);
    EXPECT_EQ(idsOf(icons.resolvedUnpinnedIcons), row.expectedRunning);
}

const DockItem groupOfA = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("G"), {appA});

// A group text such as appGroup:g#1@101 means one running member, with pid 101. A launching member
// gives #0 and no pid, and with grouped apps not shown it gets no running cell either. Hiding wins
// over having windows, and a missing process wins over the wish to show windowless apps. Of two
// instances of a pinned app, the lower pid takes the pinned cell even when listed second: 103 is
// pinned and 105 goes to the running section. Of pinned items that share an id, the first keeps
// its place and the later ones are dropped.
INSTANTIATE_TEST_SUITE_P(
    Rules, DockIconResolverSectionTest,
    testing::Values(
        SectionCase{"pinned_running_app_is_its_pinned_icon_not_a_second_one",
                    {appA},
                    {{101, "org.a", "A", 1}},
                    false,
                    false,
                    {},
                    {"app:org.a@101"},
                    {}},
        SectionCase{"pinned_app_not_running_has_no_pid", {appA}, {}, false, false, {}, {"app:org.a"}, {}},
        SectionCase{"unpinned_app_with_a_window_runs",
                    {appA},
                    {{102, "org.b", "B", 1}},
                    false,
                    false,
                    {},
                    {"app:org.a"},
                    {"org.b_102"}},
        SectionCase{"windowless_app_is_left_out", {}, {{102, "org.b", "B", 0}}, false, false, {}, {}, {}},
        SectionCase{"windowless_app_shows_while_launching",
                    {},
                    {{102, "org.b", "B", 0, true}},
                    false,
                    false,
                    {},
                    {},
                    {"org.b_102"}},
        SectionCase{
            "windowless_app_shows_when_asked", {}, {{102, "org.b", "B", 0}}, true, false, {}, {}, {"org.b_102"}},
        SectionCase{
            "hidden_app_never_runs_whatever_its_windows", {}, {{102, "org.b", "B", 3}}, true, false, {"org.b"}, {}, {}},
        SectionCase{"app_without_bundle_identifier_passes_the_hidden_test",
                    {},
                    {{103, "", "Tool", 1}},
                    false,
                    false,
                    {""},
                    {},
                    {"Tool_103"}},
        SectionCase{"ended_process_still_listed_gives_no_cell",
                    {},
                    {{102, "org.b", "B", 1, false, false}},
                    true,
                    false,
                    {},
                    {},
                    {}},
        SectionCase{"running_group_member_shows_inside_its_group_only",
                    {groupOfA},
                    {{101, "org.a", "A", 1}},
                    false,
                    false,
                    {},
                    {"appGroup:g#1@101"},
                    {}},
        SectionCase{"running_group_member_also_runs_when_grouped_apps_show",
                    {groupOfA},
                    {{101, "org.a", "A", 1}},
                    false,
                    true,
                    {},
                    {"appGroup:g#1@101"},
                    {"org.a_101"}},
        SectionCase{"launching_group_member_is_not_counted_as_running",
                    {groupOfA},
                    {{101, "org.a", "A", 0, true}},
                    true,
                    false,
                    {},
                    {"appGroup:g#0"},
                    {}},
        SectionCase{"items_with_one_id_give_one_cell_at_the_first_place",
                    {DockItem::separator(QStringLiteral("s")), appA, DockItem::separator(QStringLiteral("s")), appA},
                    {{101, "org.a", "A", 1}},
                    false,
                    false,
                    {},
                    {"s", "app:org.a@101"},
                    {}},
        SectionCase{"lowest_pid_instance_is_the_pinned_one_the_other_runs",
                    {appA},
                    {{105, "org.a", "A", 1}, {103, "org.a", "A", 1}},
                    false,
                    false,
                    {},
                    {"app:org.a@103"},
                    {"org.a_105"}}),
    [](const testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

// A and B have windows and count as running; C is still launching, so it sets isLaunching but adds
// neither to the count nor to the pids. Open members follow their start times, 200 for B and 300
// for A, not their order in the group.
TEST_F(DockIconResolverTest, group_runtime_counts_members_and_lists_open_ones_in_running_order) {
    const DockItem group =
        DockItem::appGroup(QStringLiteral("g"), QStringLiteral("G"), {appA, appB, DockItem::app("org.c", "C")});
    addApp({101, "org.a", "A", 1, false, true, 300});
    addApp({102, "org.b", "B", 1, false, true, 200});
    addApp({103, "org.c", "C", 0, true});
    inputs.sortOpenAppGroupMembersFirst = true;

    const DockResolvedIcons icons = resolveIcons({group});
    ASSERT_EQ(icons.resolvedPinnedIcons.size(), 1u);
    const AppGroupRuntime& runtime = icons.resolvedPinnedIcons[0].runtime;
    EXPECT_EQ(runtime.runningCount, 2);
    EXPECT_TRUE(runtime.isLaunching);
    EXPECT_EQ(runtime.memberPIDs, (QSet<pid_t>{101, 102}));
    EXPECT_EQ(runtime.openMemberIDs, (QStringList{"app:org.b", "app:org.a"})); // B started first

    inputs.sortOpenAppGroupMembersFirst = false;
    // With the option off the list stays empty instead of falling back to the group's own order.
    EXPECT_TRUE(resolveIcons({group}).resolvedPinnedIcons[0].runtime.openMemberIDs.isEmpty());
}

TEST_F(DockIconResolverTest, running_apps_follow_the_chosen_sort_order) {
    addApp({104, "org.d", "beta", 1, false, true, 100});
    addApp({103, "org.c", "app 10", 1, false, true, 100});
    addApp({102, "org.b", "Alpha", 1, false, true, 50});
    addApp({105, "org.e", "app 9", 1, false, true}); // start time unreadable: the oldest
    addApp({101, "org.f", "Beta", 1, false, true, 200});

    inputs.runningAppSortOrder = RunningAppSortOrder::processStartTime;
    // The unreadable start comes first, then 50, the two at 100, and 200. In the tie org.c_103
    // comes before org.d_104, although 104 was added first.
    EXPECT_EQ(idsOf(resolveIcons({}).resolvedUnpinnedIcons),
              (QStringList{"org.e_105", "org.b_102", "org.c_103", "org.d_104", "org.f_101"}));

    // Equal names (whatever their case) keep the start-time order.
    inputs.runningAppSortOrder = RunningAppSortOrder::alphabetical;
    // Numbers inside names compare by value, so "app 9" comes before "app 10", which a plain text
    // comparison would turn round. "beta" and "Beta" count as equal, and the one started at 100
    // precedes the one started at 200.
    EXPECT_EQ(idsOf(resolveIcons({}).resolvedUnpinnedIcons),
              (QStringList{"org.b_102", "org.e_105", "org.c_103", "org.d_104", "org.f_101"}));
}

TEST_F(DockIconResolverTest, ungrouped_apps_give_one_cell_per_window_in_creation_order) {
    addApp({101, "org.a", "A"});
    addApp({102, "org.b", "B"});
    // Neither the list order nor the window numbers follow the creation times here, so only
    // sorting by time can give 9, 8, 7.
    windows[101] = {window(7, 101, 300, "third"), window(9, 101, 100, "first"), window(8, 101, 200, "second")};
    windows[102] = {window(5, 102, 100), window(4, 102, 100)}; // equal times: by window number
    inputs.ungroupedWindowApps = {"org.a", "org.b"};

    DockResolvedIcons icons = resolveIcons({appA});
    EXPECT_EQ(describe(icons.resolvedPinnedIcons),
              (QStringList{"app:org.a_win9@101", "app:org.a_win8@101", "app:org.a_win7@101"}));
    // A cell for a single window is named after the window title instead of the app.
    EXPECT_EQ(icons.resolvedPinnedIcons[0].app.name, QStringLiteral("first"));
    EXPECT_EQ(icons.resolvedPinnedIcons[0].app.windowID, 9u);
    EXPECT_EQ(idsOf(icons.resolvedUnpinnedIcons), (QStringList{"org.b_102_win4", "org.b_102_win5"}));

    // An ungrouped app without windows falls back to one ordinary cell, with no window part in its
    // id. The running app keeps its cell because the fixture shows windowless apps.
    windows.clear();
    icons = resolveIcons({appA});
    EXPECT_EQ(describe(icons.resolvedPinnedIcons), QStringList{"app:org.a@101"});
    EXPECT_EQ(idsOf(icons.resolvedUnpinnedIcons), QStringList{"org.b_102"});
}

// App-less minimized windows: never this application's own, and not those of an app that has an icon here
// unless every minimized window is to be surfaced.
struct OrphanCase {
    const char* name;
    bool showAppLessMinimizedWindows;
    bool surfaceAllMinimizedWindows;
    QStringList expected;
};

class DockIconResolverOrphanTest : public DockIconResolverTest, public testing::WithParamInterface<OrphanCase> {};

TEST_P(DockIconResolverOrphanTest, lists_minimized_windows_without_an_icon) {
    addApp({101, "org.a", "A", 1});
    // The owner is known to the workspace alone and is not among the tracked apps, so it has no
    // icon and its window counts as an orphan. The workspace is also where its application data
    // can be found.
    RunningApp owner = runningApp({555, "org.owner", "Owner"});
    desktop.workspace().addApp(owner);
    // The preview has 40 by 20 pixels at a ratio of 2, which is 20 by 10 in logical size. The
    // resolver has to keep the pixels and set the ratio to 1, so that later drawing sees the full
    // 40 by 20.
    QImage preview(40, 20, QImage::Format_ARGB32);
    preview.setDevicePixelRatio(2);
    sources.orphanedMinimizedWindows = {
        {QStringLiteral("win:1"), 1, 999, QStringLiteral("own"), std::nullopt},
        {QStringLiteral("win:2"), 2, 101, QStringLiteral("of pinned A"), std::nullopt},
        {QStringLiteral("win:3"), 3, 555, QStringLiteral("orphan"), preview},
    };
    inputs.showAppLessMinimizedWindows = GetParam().showAppLessMinimizedWindows;
    inputs.surfaceAllMinimizedWindows = GetParam().surfaceAllMinimizedWindows;

    const DockResolvedIcons icons = resolveIcons({appA});
    QStringList ids;
    for (const OrphanedWindowState& state : icons.resolvedOrphanWindows)
        ids.append(state.id);
    EXPECT_EQ(ids, GetParam().expected);
    for (const OrphanedWindowState& state : icons.resolvedOrphanWindows) {
        if (state.id != QStringLiteral("win:3")) continue;
        ASSERT_TRUE(state.previewImage);
        EXPECT_EQ(state.previewImage->size(), QSize(40, 20));
        EXPECT_EQ(state.previewImage->devicePixelRatio(), 1.0);
        ASSERT_TRUE(state.ownerApplication);
        EXPECT_EQ(state.ownerApplication->bundleIdentifier, QStringLiteral("org.owner"));
        EXPECT_EQ(state.windowID, 3u);
    }
}

// win:1 belongs to pid 999, set by the fixture as the application's own, and is absent from each
// row. win:2 belongs to the pinned app and appears only when surfacing everything, and the main
// switch being off beats that too.
INSTANTIATE_TEST_SUITE_P(Rules, DockIconResolverOrphanTest,
                         testing::Values(OrphanCase{"off_lists_nothing_even_when_surfacing_all", false, true, {}},
                                         OrphanCase{"on_lists_windows_of_apps_without_an_icon", true, false, {"win:3"}},
                                         OrphanCase{"surfacing_all_adds_represented_apps_but_never_our_own",
                                                    true,
                                                    true,
                                                    {"win:2", "win:3"}}),
                         [](const testing::TestParamInfo<OrphanCase>& info) { return std::string(info.param.name); });

// The offers are taken in list order. The device name is made from the raw label: dashes become
// spaces and the counter at the end is dropped, while the symbol follows from the word iPhone.
TEST_F(DockIconResolverTest, only_the_first_handoff_offer_shows_and_only_when_enabled) {
    sources.handoffItems = {
        {QStringLiteral("handoff:0:Notes"), QStringLiteral("Notes"), QStringLiteral("Johns-iPhone-2")},
        {QStringLiteral("handoff:1:Mail"), QStringLiteral("Mail"), std::nullopt}};
    const auto handoff = resolver.currentHandoffActivity(sources);
    ASSERT_TRUE(handoff);
    EXPECT_EQ(handoff->id, QStringLiteral("handoff:0:Notes"));
    EXPECT_EQ(handoff->appName, QStringLiteral("Notes"));
    EXPECT_EQ(handoff->sourceDeviceName, QStringLiteral("Johns iPhone"));
    EXPECT_EQ(handoff->deviceSymbol, QStringLiteral("iphone"));

    sources.enableHandoff = false;
    EXPECT_EQ(resolver.currentHandoffActivity(sources), std::nullopt);
}

// With a cap of 3 the names 0, 1, 2 fill the cache, using 0 again makes 1 the oldest, and adding 3
// pushes 1 out, leaving 2, 0 and 3. The count is exact only because the fixture empties the cache
// first.
TEST_F(DockIconResolverTest, the_handoff_icon_cache_forgets_the_name_used_longest_ago) {
    const auto name = [](int i) { return QStringLiteral("Handoff App %1").arg(i); };
    const qsizetype cap = HandoffActivity::largestIconCacheCount;
    for (int i = 0; i < cap; ++i)
        HandoffActivity::appIcon(desktop.platform(), name(i));
    // The first name used again is no longer the oldest: the second one goes.
    HandoffActivity::appIcon(desktop.platform(), name(0));
    HandoffActivity::appIcon(desktop.platform(), name(int(cap)));

    EXPECT_EQ(HandoffActivity::cachedIconCount(), cap);
    EXPECT_TRUE(HandoffActivity::hasCachedIcon(name(int(cap))));
    EXPECT_TRUE(HandoffActivity::hasCachedIcon(name(0)));
    EXPECT_FALSE(HandoffActivity::hasCachedIcon(name(1)));
    EXPECT_TRUE(HandoffActivity::hasCachedIcon(name(2)));
}

struct DeviceLabelCase {
    const char* name;
    std::optional<QString> label;
    std::optional<QString> deviceName;
    const char* symbol;
};

class HandoffDeviceInfoTest : public testing::TestWithParam<DeviceLabelCase> {};

TEST_P(HandoffDeviceInfoTest, derives_name_and_symbol_from_the_label) {
    const auto [name, symbol] = HandoffActivity::deviceInfo(GetParam().label);
    EXPECT_EQ(name, GetParam().deviceName);
    EXPECT_EQ(symbol, QLatin1String(GetParam().symbol));
}

// Dashes split a label into words. A counter at the end is dropped, but a label that is nothing
// but a number keeps it. Known words have a fixed spelling, so "iPod" stays as it is and "watch"
// becomes "Apple Watch"; others get one capital, so "PRO" gives "Pro" and "iMac" gives "Imac". The
// symbol is matched inside words as well: "Stopwatch" gets the watch and "iMac" the laptop.
// Without a match the rectangles symbol is used, and a label that is only the vendor prefix gives
// no name.
INSTANTIATE_TEST_SUITE_P(
    Labels, HandoffDeviceInfoTest,
    testing::Values(
        DeviceLabelCase{"counter_dropped", QStringLiteral("Johns-iPhone-2"), QStringLiteral("Johns iPhone"), "iphone"},
        DeviceLabelCase{"words_capitalized", QStringLiteral("MacBook-PRO"), QStringLiteral("MacBook Pro"),
                        "laptopcomputer"},
        DeviceLabelCase{"known_word_without_symbol", QStringLiteral("iPod"), QStringLiteral("iPod"),
                        "rectangle.on.rectangle.angled"},
        DeviceLabelCase{"only_the_vendor_prefix", QStringLiteral("com.apple."), std::nullopt,
                        "rectangle.on.rectangle.angled"},
        DeviceLabelCase{"lone_number_kept", QStringLiteral("7"), QStringLiteral("7"), "rectangle.on.rectangle.angled"},
        DeviceLabelCase{"watch", QStringLiteral("Anna-watch"), QStringLiteral("Anna Apple Watch"), "applewatch"},
        DeviceLabelCase{"none", std::nullopt, std::nullopt, "rectangle.on.rectangle.angled"},
        DeviceLabelCase{"no_device_words", QStringLiteral("Kitchen-Display"), QStringLiteral("Kitchen Display"),
                        "rectangle.on.rectangle.angled"},
        DeviceLabelCase{"watch_inside_a_word", QStringLiteral("Stopwatch"), QStringLiteral("Stopwatch"), "applewatch"},
        DeviceLabelCase{"mac_inside_a_word", QStringLiteral("iMac"), QStringLiteral("Imac"), "laptopcomputer"}),
    [](const testing::TestParamInfo<DeviceLabelCase>& info) { return std::string(info.param.name); });

// The commit: what is skipped, what is structural, and how it animates.
class DockIconResolverCommitTest : public DockIconResolverTest {
protected:
    DockIconResolverCommitTest() {
        addApp({101, "org.a", "A", 1});
        addApp({102, "org.b", "B", 1});
        config.pinnedItems = {appA, DockItem::separator(QStringLiteral("s")), DockItem::folder("/f", "F")};
        inputs.showAppLessMinimizedWindows = true;
        sources.orphanedMinimizedWindows = {{QStringLiteral("win:3"), 3, 555, QStringLiteral("Draft"), std::nullopt}};
        // The baseline: resolved against nothing and with default flags. The two boxes are not
        // passed, so they are still untouched when a test checks that its own call wrote them.
        stored = resolver.resolve(inputs, config, sources, {}, {}).icons;
    }

    // Compares with stored but does not update it, so two calls in one test are both measured
    // against the same baseline, not against each other.
    DockIconResolution resolve(DockIconResolveFlags flags) {
        return resolver.resolve(inputs, config, sources, stored, flags, &lastInputs, &lastConfig);
    }

    static DockIconResolveFlags observed(double speed = 1) {
        return {.animated = false,
                .skipIfUnchanged = true,
                .animateStructuralChanges = true,
                .globalAnimationSpeed = speed};
    }

    DockConfiguration config;
    DockResolvedIcons stored;
    DockIconResolutionInputsBox lastInputs;
    DockConfigurationBox lastConfig;
};

// The boxes have to be written even on a skip, as they record what was last resolved, not what was
// last shown.
TEST_F(DockIconResolverCommitTest, unchanged_result_is_skipped_but_the_boxes_are_written) {
    const DockIconResolution resolution = resolve(observed());
    EXPECT_EQ(resolution.commit, DockIconResolution::Commit::skipped);
    EXPECT_FALSE(resolution.beginsStructuralSlide);
    EXPECT_EQ(lastInputs.value, inputs);
    EXPECT_EQ(lastConfig.value, config);

    // Not skipping, the same result is written directly and leaves magnification running.
    const DockIconResolution again = resolve({});
    EXPECT_EQ(again.commit, DockIconResolution::Commit::direct);
    EXPECT_FALSE(again.isStructural);
    EXPECT_FALSE(again.beginsStructuralSlide);
}

// The new title makes the result differ, so it is committed, but the cells are the same ones in
// the same places: it is written directly although structural changes are to be animated.
TEST_F(DockIconResolverCommitTest, a_title_change_alone_is_not_structural) {
    sources.orphanedMinimizedWindows[0].title = QStringLiteral("Draft 2");
    const DockIconResolution resolution = resolve(observed());
    EXPECT_EQ(resolution.commit, DockIconResolution::Commit::direct);
    EXPECT_FALSE(resolution.isStructural);
    EXPECT_FALSE(resolution.beginsStructuralSlide);
    EXPECT_EQ(resolution.icons.resolvedOrphanWindows[0].title, QStringLiteral("Draft 2"));
}

struct SpeedCase {
    const char* name;
    double speed;
    std::optional<double> response;
};

class DockIconResolverSpeedTest : public DockIconResolverCommitTest, public testing::WithParamInterface<SpeedCase> {};

// The spring response is 0.3 divided by the speed, so speed 2 gives 0.15. At speed 4 there is no
// spring and the commit is direct, yet the structural slide still begins, because the cells move
// either way.
TEST_P(DockIconResolverSpeedTest, a_new_running_app_slides_in_at_the_animation_speed) {
    addApp({103, "org.c", "C", 1});
    const DockIconResolution resolution = resolve(observed(GetParam().speed));
    EXPECT_TRUE(resolution.isStructural);
    EXPECT_TRUE(resolution.beginsStructuralSlide);
    EXPECT_EQ(resolution.commit,
              GetParam().response ? DockIconResolution::Commit::animated : DockIconResolution::Commit::direct);
    ASSERT_EQ(resolution.springResponse.has_value(), GetParam().response.has_value());
    if (resolution.springResponse) EXPECT_DOUBLE_EQ(*resolution.springResponse, *GetParam().response);
    EXPECT_EQ(idsOf(resolution.icons.resolvedUnpinnedIcons), (QStringList{"org.b_102", "org.c_103"}));
}

INSTANTIATE_TEST_SUITE_P(Speeds, DockIconResolverSpeedTest,
                         testing::Values(SpeedCase{"standard", 1, 0.3}, SpeedCase{"doubled", 2, 0.15},
                                         SpeedCase{"at_four_no_animation", 4, std::nullopt}),
                         [](const testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

// The animated flag asks for the spring by itself, whereas the slide depends on a structural
// change alone; the second half shows the opposite pair.
TEST_F(DockIconResolverCommitTest, animated_commits_in_the_spring_even_without_structural_change) {
    const DockIconResolution resolution = resolve({.animated = true, .globalAnimationSpeed = 1});
    EXPECT_EQ(resolution.commit, DockIconResolution::Commit::animated);
    EXPECT_FALSE(resolution.beginsStructuralSlide);

    // Structural but not asked to animate it: written at once, magnification still pauses.
    addApp({103, "org.c", "C", 1});
    const DockIconResolution plain = resolve({.globalAnimationSpeed = 1});
    EXPECT_EQ(plain.commit, DockIconResolution::Commit::direct);
    EXPECT_TRUE(plain.beginsStructuralSlide);
}

TEST_F(DockIconResolverCommitTest, a_slot_size_change_of_a_stack_is_structural) {
    // Copied before the stack is added to stored, so each list gets its own version of the cell:
    // the same id and place, differing only in slot size. The change alters the room the cell
    // takes, not which cells there are.
    DockResolvedIcons fresh = stored;
    WidgetStackConfig stack;
    stack.id = QStringLiteral("weather");
    DockIconModel cell;
    cell.kind = DockIconModel::Kind::widgetStack;
    cell.widgetStack = stack;
    stored.resolvedPinnedIcons.push_back(cell);
    cell.widgetStack.slotSize = WidgetStackConfig::SlotSize::double_;
    fresh.resolvedPinnedIcons.push_back(cell);
    EXPECT_TRUE(DockIconResolver::isStructuralChange(stored, fresh));

    fresh = stored;
    ASSERT_TRUE(fresh.resolvedDockEndTrash);
    fresh.resolvedDockEndTrash->slotSize = WidgetStackConfig::SlotSize::triple;
    EXPECT_TRUE(DockIconResolver::isStructuralChange(stored, fresh));
    fresh.resolvedDockEndTrash.reset();
    EXPECT_TRUE(DockIconResolver::isStructuralChange(stored, fresh));
    fresh = stored;
    // Turning to another item of the stack changes what is shown but not its size, so it is not
    // structural.
    fresh.resolvedDockEndTrash->activeIndex += 1;
    EXPECT_FALSE(DockIconResolver::isStructuralChange(stored, fresh));
}

TEST_F(DockIconResolverCommitTest, only_cells_that_went_lose_their_slots_and_the_rest_are_kept) {
    sources.handoffItems = {{QStringLiteral("handoff:0:Notes"), QStringLiteral("Notes"), std::nullopt}};
    stored = resolver.resolve(inputs, config, sources, {}, {}).icons;
    ASSERT_TRUE(stored.resolvedHandoff);

    // The separator goes (the folder moves up one place), B quits, the window and the offer go.
    config.pinnedItems = {appA, DockItem::folder("/f", "F")};
    // The app stays in the tracked list; its cell goes because its process is gone.
    desktop.processTable().removeProcess(102);
    sources.orphanedMinimizedWindows.clear();
    sources.handoffItems.clear();
    const DockIconResolution resolution = resolve(observed());

    // The cells on screen hold slots; the window's cell is not on screen.
    MagnificationCoordinator coordinator(desktop.platform());
    const QUuid owner = QUuid::createUuid();
    double centre = 0;
    // Slot names carry the place a cell had in the stored list: the folder was third, hence
    // folder:/f-2. It is now second, so comparing slot names alone would wrongly retire it. The
    // centres run 50, 100, 150, 200, 250.
    for (const char* slot : {"app:org.a-0", "pinned-sep-s", "folder:/f-2", "org.b_102-org.b_102", "handoff-tile"})
        coordinator.registerSlot(QString::fromLatin1(slot), owner, centre += 50, 20,
                                 MagnificationCoordinator::SlotRegion::content, true, false, {}, {}, {});
    const QStringList retired{"org.b_102-org.b_102", "pinned-sep-s", "handoff-tile"};
    // The first list holds slots to retire, the second those to keep after a cell came back. The
    // order of the first is compared too: running cells, then pinned ones, then the handoff tile.
    const auto [stale, kept] = DockIconResolver::staleMagnificationSlots(stored, resolution.icons, coordinator);
    EXPECT_EQ(stale, retired) << "the folder only moved; the window held no slot";
    EXPECT_TRUE(kept.isEmpty());

    // Takes the lists from before the change, since the slots to retire are found by comparing
    // them with the new icons. Retired slots get a tombstone and can no longer be looked up.
    resolution.applyToMagnification(coordinator, stored);
    EXPECT_TRUE(coordinator.isStructuralSlideActive());
    for (const QString& slot : retired) {
        EXPECT_TRUE(coordinator.retiredSlotTombstones().contains(slot)) << slot.toStdString();
        EXPECT_FALSE(coordinator.indexOfSlot(slot)) << slot.toStdString();
    }
    EXPECT_TRUE(coordinator.indexOfSlot(QStringLiteral("app:org.a-0")));
    desktop.advance(460ms);
    EXPECT_FALSE(coordinator.isStructuralSlideActive());

    // Back to the lists before: the retired cells that still hold their registrations come back.
    const DockResolvedIcons shown = resolution.icons;
    // The comparison now runs the other way, so nothing has gone and the three retired slots are
    // named as returning. They can be looked up again only after keepSlots() has been given them.
    const auto [none, back] = DockIconResolver::staleMagnificationSlots(shown, stored, coordinator);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(back, QSet<QString>(retired.cbegin(), retired.cend()));
    coordinator.keepSlots(back);
    for (const QString& slot : retired)
        EXPECT_TRUE(coordinator.indexOfSlot(slot)) << slot.toStdString();
}

} // namespace
} // namespace quayline

namespace quayline {
namespace {

// The sources as the bar takes them from the window package on the simulated desktop.
class DockIconResolverFacadeTest : public testing::Test {
protected:
    DockIconResolverFacadeTest() { AppRuntimeIdentity::clearRepresentationCaches(); }
    ~DockIconResolverFacadeTest() override {
        // Tracking stops and the desktop settles while both are still alive; the facade is then
        // destroyed before the desktop it was built on.
        facade.stopTracking();
        desktop.settle();
    }

    void run(const char* identifier, pid_t pid, int windowCount) {
        const RunningApp app{
            .pid = pid, .bundleIdentifier = QLatin1String(identifier), .name = QLatin1String(identifier)};
        desktop.processTable().addProcess({.pid = pid});
        desktop.addApp(app);
        for (int i = 0; i < windowCount; ++i)
            desktop.addWindow({.ownerPid = pid,
                               .title = QStringLiteral("%1 %2").arg(QLatin1String(identifier)).arg(i),
                               .frame = {80.0 + i * 20, 80, 600, 400},
                               .isOnScreen = true});
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    paneforge::Paneforge facade{desktop.platform()};
};

TEST_F(DockIconResolverFacadeTest, an_ungrouped_pinned_app_shows_one_cell_per_tracked_window) {
    run("org.a", 301, 2);
    run("org.b", 302, 0);
    facade.startTracking();
    // Tracking has to see the apps and windows before the sources are read, so simulated time
    // passes between the two.
    ASSERT_TRUE(desktop.advance(1s));

    DockIconResolutionInputs inputs;
    inputs.ungroupedWindowApps = {QStringLiteral("org.a")};
    const DockIconResolutionSources sources = DockIconResolutionSources::fromPaneforge(facade, true);
    EXPECT_EQ(sources.ownProcessID, pid_t(QCoreApplication::applicationPid()));
    const DockResolvedIcons icons = DockIconResolver(desktop.platform()).resolveIcons(inputs, {appA}, sources);

    // Fatal on a wrong count; the checks in the loop would say nothing if the list were empty.
    ASSERT_EQ(icons.resolvedPinnedIcons.size(), 2u);
    for (const DockIconModel& cell : icons.resolvedPinnedIcons) {
        EXPECT_EQ(cell.app.pid, 301);
        EXPECT_TRUE(cell.app.windowID);
    }
    EXPECT_TRUE(icons.resolvedUnpinnedIcons.isEmpty()) << "org.b has no window";
}

} // namespace
} // namespace quayline
