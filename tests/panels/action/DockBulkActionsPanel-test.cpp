// Several selected dock icons at once: which sections show, the group that "Create App Group" makes from pinned and
// running apps (also when the profile changed after the panel opened), and the actions over the running ones.

#include "panels/action/DockBulkActionsPanel.h"

#include "dock/bar/DockSelectionState.h"
#include "kit/DangerCapsuleButton.h"
#include "kit/DrawerActionRow.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWorkspace.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Request = platform::sim::SimWorkspace::Request;

// The key gives both names: "a" becomes the bundle identifier org.example.a and the display name
// "A". The resulting id is "app:org.example.a", which is how the case table below spells it.
DockItem app(const char* key) {
    return DockItem::app(QStringLiteral("org.example.") + QLatin1String(key), QString::fromLatin1(key).toUpper());
}

class DockBulkActionsTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, and the destructor body runs before they
    // go, so the shared pointer never refers to a manager that does not exist. Resetting it to
    // null keeps the next test from seeing this one's profiles.
    DockBulkActionsTest() { DockProfileManager::setShared(&profiles); }
    ~DockBulkActionsTest() override { DockProfileManager::setShared(nullptr); }

    void setPinned(std::vector<DockItem> items) {
        profiles.updateConfiguration(profiles.activeProfileId(),
                                     [&](DockConfiguration& c) { c.pinnedItems = std::move(items); });
    }
    // Returns a copy read from the active profile at each call, so a later call shows changes made
    // since.
    std::vector<DockItem> pinned() const {
        return profiles.profile(profiles.activeProfileId())->configuration.pinnedItems;
    }
    // Selects a pinned item; a pinned app is selected with its (not running) state, as its cell does.
    void selectPinned(const DockItem& item) {
        if (item.kind == DockItem::Kind::app) {
            DockAppState state;
            state.id = item.id();
            state.key = *item.appKey();
            state.name = item.name;
            state.bundleIdentifier = item.bundleIdentifier;
            state.pinnedItem = item;
            selection.toggleApp(item.id(), state);
        } else {
            selection.toggleItem(item.id(), item);
        }
    }
    // The selection id comes from the pid while the key comes from the app, so two instances of
    // one app are two selected entries with the same key.
    void selectRunning(pid_t pid, const char* key, const char* name) {
        const QString identifier = QStringLiteral("org.example.") + QLatin1String(key);
        // The app must be in the simulated workspace before its running application is looked up
        // by pid below.
        desktop.addApp({.pid = pid,
                        .bundleIdentifier = identifier,
                        .name = QString::fromLatin1(name),
                        .bundlePath = QStringLiteral("/apps/") + QLatin1String(key) + QStringLiteral(".desktop")});
        DockAppState state;
        state.id = QStringLiteral("running:") + QString::number(pid);
        state.key = identifier;
        state.name = QString::fromLatin1(name);
        state.bundleIdentifier = identifier;
        state.runningApp = desktop.workspace().runningApplication(pid);
        state.pid = pid;
        selection.toggleApp(state.id, state);
    }
    // The pinned list and the selected states are handed over as they are at this moment, while
    // the selection goes in as a pointer. A profile change after this call is therefore not in the
    // configuration the panel was given.
    std::unique_ptr<DockBulkActionsPanel> open() {
        return std::make_unique<DockBulkActionsPanel>(
            desktop.platform(), DockBulkActionsPanelSource{{},
                                                           selection.selectedAppStates(),
                                                           &selection,
                                                           profiles.activeProfileId(),
                                                           DockConfiguration{.pinnedItems = pinned()},
                                                           [this] { ++dismissals; }});
    }
    // The id of a newly made group is not known beforehand, so a group is written as "group" and
    // other items as their id.
    static QStringList keysOf(const std::vector<DockItem>& items) {
        QStringList keys;
        for (const DockItem& item : items)
            keys.append(item.kind == DockItem::Kind::appGroup ? QStringLiteral("group") : item.id());
        return keys;
    }
    // The result points into the given vector, so the caller has to keep that vector in a variable
    // while using it. A group with another name, such as "G", is not matched.
    static const DockItem* group(const std::vector<DockItem>& items) {
        for (const DockItem& item : items)
            if (item.kind == DockItem::Kind::appGroup && item.name == "App Group") return &item;
        return nullptr;
    }
    // Counts over the workspace's whole request log; each comparison adds 0 or 1.
    int requestsOf(Request kind) const {
        int count = 0;
        for (const auto& request : desktop.workspace().requests())
            count += request.request == kind;
        return count;
    }

    // Declaration order matters: the profile manager is constructed from this desktop's platform,
    // and it is destroyed before the desktop and the settings store.
    platform::sim::SimDesktop desktop;
    test::TemporarySettingsStore store;
    DockProfileManager profiles{desktop.platform()};
    DockSelectionState selection;
    int dismissals = 0;
};

TEST_F(DockBulkActionsTest, sections_follow_the_distinct_apps_and_the_running_ones) {
    const DockItem a = app("a"), b = app("b"), folder = DockItem::folder("/tmp/f", "F");
    setPinned({a, b, folder});
    selectPinned(a);
    selectPinned(b);
    EXPECT_EQ(open()->rowTitles(), QStringList{"Create App Group"}) << "two pinned apps, neither running";

    selection.clearSelection();
    selectPinned(folder);
    EXPECT_TRUE(open()->rowTitles().isEmpty()) << "folders only";
    // The folder is still selected here. The counts of 1 show that it is not taken for a running
    // app, and a single app brings no "Create App Group" row.
    selectRunning(200, "d", "D");
    EXPECT_EQ(open()->rowTitles(),
              (QStringList{"Hide All (1)", "Minimize All (1)", "Close All Windows (1)", "Quit All (1)"}));
}

// One selection and what createAppGroup() should leave behind. An empty member list also means
// that the call returns false and the selection stays.
struct GroupCase {
    const char* name;
    std::vector<DockItem> pinned;
    QStringList selectedPinned; // DockItem ids
    int runningApps;            // started as org.example.r0.. with pids from 300
    bool twoInstancesOfOne;     // one more running instance of org.example.r0
    QStringList listAfter;      // ids, "group" for the new group
    QStringList members;        // app keys of the group's members; empty: no group made
};

class DockBulkCreateGroup : public DockBulkActionsTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(DockBulkCreateGroup, replaces_the_selected_apps_and_groups_with_one_group) {
    const GroupCase& c = GetParam();
    setPinned(c.pinned);
    // Items are selected in pinned order, whatever the order of the ids in the case.
    for (const DockItem& item : c.pinned)
        if (c.selectedPinned.contains(item.id())) selectPinned(item);
    // There are three keys, so a case can start at most three running apps.
    static const char* keys[] = {"r0", "r1", "r2"};
    for (int i = 0; i < c.runningApps; ++i)
        selectRunning(300 + i, keys[i], keys[i]);
    // Pid 399 lies outside the 300 to 302 the loop can use, so this is a second process with the
    // key org.example.r0.
    if (c.twoInstancesOfOne) selectRunning(399, "r0", "r0");
    const auto panel = open();
    const bool made = panel->createAppGroup();
    EXPECT_EQ(made, !c.members.isEmpty());
    const std::vector<DockItem> after = pinned();
    EXPECT_EQ(keysOf(after), c.listAfter);
    QStringList members;
    // When no group was made the list stays empty, which is what such a case expects.
    if (const DockItem* shown = group(after))
        for (const DockItem& member : shown->items)
            members.append(*member.appKey());
    EXPECT_EQ(members, c.members);
    EXPECT_EQ(selection.selectedIds().empty(), made) << "the selection is cleared only when a group was made";
}

// Its id is "appGroup:g". When it is selected, its members a and b move into the new group one by
// one; the group itself is not nested.
const DockItem groupG = DockItem::appGroup("g", "G", {app("a"), app("b")});

// The group takes the place of the first selected pinned item: from x, G, y, c with G and c
// selected, the dock becomes x, group, y with the members a, b, c. Running apps follow the pinned
// ones as members, and with no pinned item selected the group goes to the end. Pids 300 and 399
// share one key, so they give one member.
INSTANTIATE_TEST_SUITE_P(
    Cases, DockBulkCreateGroup,
    ::testing::Values(GroupCase{"groupAndLaterApp",
                                {app("x"), groupG, app("y"), app("c")},
                                {"appGroup:g", "app:org.example.c"},
                                0,
                                false,
                                {"app:org.example.x", "group", "app:org.example.y"},
                                {"org.example.a", "org.example.b", "org.example.c"}},
                      GroupCase{"pinnedAndRunning",
                                {app("x"), app("a")},
                                {"app:org.example.a"},
                                1,
                                false,
                                {"app:org.example.x", "group"},
                                {"org.example.a", "org.example.r0"}},
                      GroupCase{"onlyRunningAppended",
                                {app("x")},
                                {},
                                2,
                                false,
                                {"app:org.example.x", "group"},
                                {"org.example.r0", "org.example.r1"}},
                      GroupCase{
                          "twoInstancesAreOneMember", {}, {}, 2, true, {"group"}, {"org.example.r0", "org.example.r1"}},
                      GroupCase{"oneAppIsNoGroup",
                                {app("a"), DockItem::folder("/tmp/f", "F")},
                                {"app:org.example.a", "folder:/tmp/f"},
                                0,
                                false,
                                {"app:org.example.a", "folder:/tmp/f"},
                                {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockBulkActionsTest, a_group_made_after_the_profile_changed_keeps_what_was_pinned_meanwhile) {
    setPinned({app("a"), app("b")});
    selectPinned(app("a"));
    selectPinned(app("b"));
    // From here the panel holds a list of a and b alone.
    const auto panel = open();
    // Another dock pins an app while the panel is open.
    profiles.updateConfiguration(profiles.activeProfileId(),
                                 [](DockConfiguration& c) { c.pinnedItems.push_back(app("late")); });
    panel->row("Create App Group")->trigger();
    // Writing back the list from opening time would lose "late"; the group has to be made from the
    // profile's current items.
    EXPECT_EQ(keysOf(pinned()), (QStringList{"group", "app:org.example.late"}));
    EXPECT_EQ(dismissals, 1);
}

TEST_F(DockBulkActionsTest, hide_quit_and_force_act_on_every_running_app_and_clear_the_selection) {
    selectRunning(200, "d", "D");
    selectRunning(201, "e", "E");
    open()->row("Hide All (2)")->trigger();
    EXPECT_EQ(requestsOf(Request::hide), 2);
    EXPECT_TRUE(selection.selectedIds().empty());

    // The apps are to stay when asked to quit, so the force step further down does not depend on
    // them having gone.
    desktop.workspace().setAppsQuitWhenAsked(false);
    selectRunning(202, "f", "F");
    selectRunning(203, "g", "G");
    // Four apps have been started by now, but hiding cleared d and e from the selection, so the
    // title and the requests count f and g.
    open()->row("Quit All (2)")->trigger();
    EXPECT_EQ(requestsOf(Request::terminate), 2);
    selectRunning(204, "h", "H");
    open()->forceButton()->click();
    // The quit action emptied the selection too, so force reaches h alone: one request, not five.
    EXPECT_EQ(requestsOf(Request::forceTerminate), 1);
    EXPECT_EQ(dismissals, 3);
}

} // namespace
} // namespace quayline
