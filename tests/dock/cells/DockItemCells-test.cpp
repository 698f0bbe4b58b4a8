/*
 * Checks how the dock's row of cells is built from icon models and settings, and how finished
 * cells answer clicks, keyboard navigation, drags and changes of the running apps. The builder
 * tests fill the fixture's lists, pack them into a context and compare the keys of the resulting
 * cells in row order. The action tests put one cell under a root node, send presses and releases
 * through a pointer router and let virtual time settle before looking at the result. The last test
 * joins the builder, drag coordinator, edit controller and profile store, and reads the new order
 * back from a file.
 */
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockKeyboardNavCoordinator.h"
#include "dock/bar/DockNodePointerRouter.h"
#include "dock/bar/ProfileEditController.h"
#include "dock/cells/AppGroupIcon.h"
#include "dock/cells/AppStateIconView.h"
#include "dock/cells/DockItemCellBuilder.h"
#include "dock/cells/DockSeparator.h"
#include "dock/cells/PinnedItemIcon.h"
#include "dock/cells/TrashStatusMonitor.h"
#include "dock/cells/WidgetStackView.h"
#include "dock/icon/KeyboardFocusableIcon.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "kit/DrawerActionRow.h"

#include "PinnedAppState.h"
#include "model/DockProfileManager.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/action/AppActionsPanel.h"
#include "panels/action/PinnedItemActionsPanel.h"
#include "panels/action/TrashActionsPanel.h"
#include "platform/PropertyListPreferencesDomain.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimWorkspace.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

using namespace std::chrono_literals;
using platform::sim::SimDesktop;

namespace quayline {
namespace {

using Kind = DockIconModel::Kind;
using Region = DockItemCellBuilder::Region;

// Without a bundle the key stays the bare id while the bundle identifier gets a prefix: "a" gives
// key "a" and bundle "org.example.a". With one, key and bundle identifier are both that bundle.
DockIconModel appIcon(const QString& id, const QString& bundle = {}) {
    DockAppState state;
    state.id = id;
    state.key = bundle.isEmpty() ? id : bundle;
    state.name = id;
    state.bundleIdentifier = bundle.isEmpty() ? QStringLiteral("org.example.") + id : bundle;
    return DockIconModel::fromApp(state);
}

// Only folders and widget stacks get content of their own; other kinds carry just the kind and raw
// id. A folder's cell is looked up by the model's id(), not by the raw id passed here.
DockIconModel modelOf(Kind kind, const QString& id) {
    DockIconModel model;
    model.kind = kind;
    model.rawId = id;
    if (kind == Kind::folder) model.item = DockItem::folder(QStringLiteral("/tmp/") + id, id);
    if (kind == Kind::widgetStack) model.widgetStack.id = id;
    return model;
}

DockIconModel boundary(DockZoneEdge edge) {
    DockIconModel model;
    model.kind = Kind::zoneBoundary;
    model.edge = edge;
    return model;
}

// An empty bundle stays empty here, unlike in appIcon(), so a test can have a running app without
// a bundle identifier.
DockAppState runningApp(const QString& id, const QString& bundle) {
    DockAppState state;
    state.id = id;
    state.name = id;
    state.bundleIdentifier = bundle;
    return state;
}

// --- zones ---

struct ZoneCase {
    DockStyle style;
    // Decides the split together with the style: a taskbar row is split at its boundaries either
    // way, a floating row only when this is true.
    bool forceIdealIconSize;
    std::vector<std::pair<int, DockZoneEdge>> boundaries; // position in a list of eight cells
    // Expected positions in the full pinned list, so a boundary leaves a gap in the numbers.
    std::vector<int> leading, middle, trailing;
};

class DockItemZonesTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(DockItemZonesTest, splits_the_pinned_cells_at_the_first_boundary_of_each_edge) {
    const ZoneCase& c = GetParam();
    std::vector<DockIconModel> pinned;
    for (int i = 0; i < 8; ++i)
        pinned.push_back(appIcon(QStringLiteral("app%1").arg(i)));
    // A boundary replaces the app at its position instead of being inserted, so the other cells
    // keep their numbers from 0 to 7.
    for (const auto& [at, edge] : c.boundaries)
        pinned[std::size_t(at)] = boundary(edge);
    DockSettings settings;
    settings.dockStyle = c.style;
    settings.forceIdealIconSize = c.forceIdealIconSize;
    const auto zones = DockItemCellBuilder::pinnedIconZones(pinned, settings);
    // An entry remembers its place in the whole pinned list, not its place within the zone, and
    // that is what the cases compare.
    const auto indices = [](const std::vector<PinnedIconEntry>& entries) {
        std::vector<int> result;
        for (const auto& entry : entries)
            result.push_back(entry.index);
        return result;
    };
    EXPECT_EQ(indices(zones.leading), c.leading);
    EXPECT_EQ(indices(zones.middle), c.middle);
    EXPECT_EQ(indices(zones.trailing), c.trailing);
}

// In the crossed case the leading boundary is at 5 and the trailing one at 2. Cells 3 and 4 lie
// before 5 and also after 2; they go to the leading zone, 6 and 7 go to the trailing zone and
// nothing is left for the middle. In the case with two leading boundaries, the one at 4 neither
// splits the row nor appears in a zone.
INSTANTIATE_TEST_SUITE_P(
    Zones, DockItemZonesTest,
    ::testing::Values(
        // a floating row keeps everything in the middle, boundaries left out
        ZoneCase{DockStyle::floating, false, {{3, DockZoneEdge::leading}}, {}, {0, 1, 2, 4, 5, 6, 7}, {}},
        ZoneCase{DockStyle::taskbar, false, {{3, DockZoneEdge::leading}}, {0, 1, 2}, {4, 5, 6, 7}, {}},
        ZoneCase{DockStyle::floating,
                 true,
                 {{1, DockZoneEdge::leading}, {6, DockZoneEdge::trailing}},
                 {0},
                 {2, 3, 4, 5},
                 {7}},
        // crossed boundaries: the leading test wins
        ZoneCase{DockStyle::taskbar,
                 false,
                 {{5, DockZoneEdge::leading}, {2, DockZoneEdge::trailing}},
                 {0, 1, 3, 4},
                 {},
                 {6, 7}},
        // a later boundary of the same edge is ignored
        ZoneCase{DockStyle::taskbar,
                 false,
                 {{2, DockZoneEdge::leading}, {4, DockZoneEdge::leading}},
                 {0, 1},
                 {3, 5, 6, 7},
                 {}},
        ZoneCase{DockStyle::taskbar, false, {}, {}, {0, 1, 2, 3, 4, 5, 6, 7}, {}}));

// --- the builder ---

class DockItemCellBuilderTest : public ::testing::Test {
protected:
    DockItemCellBuilderTest() {
        settings.showRunningApps = true;
        settings.showDockSeparators = true;
        settings.showWidgets = true;
        settings.iconSpacing = 8;
        settings.longPressDelay = 0.5;
        settings.iconSize = 48;
        settings.enableWindowPreviews = true;
    }

    // The settings are copied into the context, so a later change to the fixture's settings does
    // not reach a builder that already exists. Tests set everything first, or call this again for
    // a second builder. The platform and coordinator are passed as pointers to the fixture's own
    // objects.
    DockItemCellBuilder::Context context() {
        DockItemCellBuilder::Context c;
        c.platform = &desktop.platform();
        c.settings = std::make_shared<const DockSettings>(settings);
        c.iconSize = 48;
        c.resolvedPinnedIcons = pinned;
        c.resolvedUnpinnedIcons = unpinned;
        c.resolvedOrphanWindows = orphans;
        c.resolvedHandoff = handoff;
        c.dockEndTrashStack = dockEndTrash;
        c.pinnedReorderCoordinator = &coordinator;
        c.profileId = QStringLiteral("work");
        return c;
    }

    // Lists the cells in row order. A node that holds no cell shows up as "?", so a stray node
    // makes the comparison fail instead of passing unseen.
    static QStringList keysOf(const DockItemCellBuilder::Cells& cells) {
        QStringList keys;
        for (const auto& node : cells) {
            DockItemCell* cell = DockItemCellBuilder::cellOf(node.get());
            keys << (cell ? cell->cellKey() : QStringLiteral("?"));
        }
        return keys;
    }
    // A cell without a capture key gives "-". A node without a cell is left out, so this list
    // lines up with keysOf() only when every node has a cell.
    static QStringList captureKeysOf(const DockItemCellBuilder::Cells& cells) {
        QStringList keys;
        for (const auto& node : cells)
            if (DockItemCell* cell = DockItemCellBuilder::cellOf(node.get()))
                keys << cell->profileEditCaptureKey().value_or(QStringLiteral("-"));
        return keys;
    }
    // The pointer belongs to the given cells and is good only as long as they are. A missing key
    // gives null, which many callers dereference directly, so the keys they ask for must exist.
    static DockItemCell* find(const DockItemCellBuilder::Cells& cells, const QString& key) {
        for (const auto& node : cells)
            if (DockItemCell* cell = DockItemCellBuilder::cellOf(node.get()); cell && cell->cellKey() == key)
                return cell;
        return nullptr;
    }

    test::TemporarySettingsStore store;
    SimDesktop desktop;
    DockSettings settings;
    // Shared by pointer with the cells, so a test can start or cancel a drag here and see cells
    // that are already built react.
    DockKeyboardNavCoordinator coordinator;
    std::vector<DockIconModel> pinned;
    std::vector<DockAppState> unpinned;
    std::vector<OrphanedWindowState> orphans;
    std::optional<HandoffActivity> handoff;
    std::optional<WidgetStackConfig> dockEndTrash;
};

TEST_F(DockItemCellBuilderTest, the_middle_row_ends_with_the_running_apps_and_orphans_when_no_anchor_places_them) {
    pinned = {appIcon("a"), modelOf(Kind::folder, "docs"), modelOf(Kind::separator, "s1"), modelOf(Kind::spacer, "g1")};
    unpinned = {runningApp("x", "org.example.x"), runningApp("y", "org.example.y")};
    orphans = {OrphanedWindowState{QStringLiteral("w1"), QStringLiteral("Notes"), 7, {}, {}}};
    handoff = HandoffActivity{QStringLiteral("offer"), QStringLiteral("Mail"), {}, {}, {}};
    DockItemCellBuilder builder(context());
    const auto cells = builder.pinnedMiddleContent();
    EXPECT_EQ(keysOf(cells), (QStringList{"handoff-tile", "pinned:a", "pinned:" + pinned[1].id(), "pinned:s1",
                                          "pinned:g1", "unpinned-sep", "running:x", "running:y", "orphan:w1"}));
    // The handoff tile stands first in the row but takes no number, so the pinned items still
    // count from 0. The running apps have a count of their own, also from 0, and their separator
    // and the orphan window have no key.
    EXPECT_EQ(captureKeysOf(cells),
              (QStringList{"-", "profileEditPinnedItem-0", "profileEditPinnedItem-1", "profileEditPinnedItem-2",
                           "profileEditPinnedItem-3", "-", "profileEditRunningApp-0", "profileEditRunningApp-1", "-"}));
    // Keys the bar records the cells under.
    EXPECT_EQ(find(cells, "pinned:a")->frameRegistryKey(), QStringLiteral("a-0"));
    // A pinned app uses one string for its frame and its magnification slot, whereas the
    // separator's slot has a prefix of its own.
    EXPECT_EQ(find(cells, "pinned:a")->magnificationSlotID(), QStringLiteral("a-0"));
    EXPECT_EQ(find(cells, "running:x")->frameRegistryKey(), QStringLiteral("x-x"));
    EXPECT_EQ(find(cells, "pinned:s1")->magnificationSlotID(), QStringLiteral("pinned-sep-s1"));
    EXPECT_EQ(find(cells, "orphan:w1")->identifier(), QStringLiteral("w1"));
    // Icon cells stand in a keyboard-focus wrapper named after the icon.
    EXPECT_NE(dynamic_cast<KeyboardFocusableIcon*>(cells[1].get()), nullptr);
    // The wrapper answers to the plain icon id, without the "pinned:" that the cell key has.
    EXPECT_EQ(cells[1]->identifier(), QStringLiteral("a"));
}

TEST_F(DockItemCellBuilderTest, anchors_place_the_running_apps_and_the_handoff_tile_without_their_own_capture) {
    pinned = {appIcon("a"), modelOf(Kind::runningAppsAnchor, {}), appIcon("b"), modelOf(Kind::handoffAnchor, {})};
    pinned[1].kind = Kind::runningAppsAnchor;
    pinned[3].kind = Kind::handoffAnchor;
    unpinned = {runningApp("x", "org.example.x")};
    handoff = HandoffActivity{QStringLiteral("offer"), QStringLiteral("Mail"), {}, {}, {}};
    DockItemCellBuilder builder(context());
    const auto cells = builder.pinnedMiddleContent();
    // The separator and the running app now stand between "a" and "b" instead of closing the row,
    // and the handoff tile has moved from the front to its anchor at the end.
    EXPECT_EQ(keysOf(cells), (QStringList{"pinned:a", "unpinned-sep", "running:x", "pinned:b", "handoff-tile"}));
    // "b" is number 2, not 1: the numbers are positions in the pinned list, where the anchor takes
    // up position 1 although it has no cell itself.
    EXPECT_EQ(captureKeysOf(cells),
              (QStringList{"profileEditPinnedItem-0", "-", "profileEditRunningApp-0", "profileEditPinnedItem-2", "-"}));
}

// The parameter says whether an anchor places the running apps and orphans, as the anchored path
// and the path at the end of the row must both leave the tiles out.
class DockItemCellBuilderWithoutPlatform : public DockItemCellBuilderTest,
                                           public ::testing::WithParamInterface<bool> {};

// Tiles need a platform; without one the row has no tiles and no empty places where they would stand.
TEST_P(DockItemCellBuilderWithoutPlatform, leaves_out_the_window_and_handoff_tiles) {
    const bool anchored = GetParam();
    pinned = {appIcon("a")};
    if (anchored) pinned.push_back(modelOf(Kind::runningAppsAnchor, {}));
    orphans = {OrphanedWindowState{QStringLiteral("w1"), QStringLiteral("Notes"), 7, {}, {}}};
    handoff = HandoffActivity{QStringLiteral("offer"), QStringLiteral("Mail"), {}, {}, {}};
    DockItemCellBuilder::Context c = context();
    // Cleared after context() has set it, so the rest of the context is the same as in the other
    // tests.
    c.platform = nullptr;
    DockItemCellBuilder builder(c);
    const auto cells = builder.pinnedMiddleContent();
    // A tile that cannot be made must not leave a null entry behind, since code that lays out the
    // row dereferences each entry.
    for (const auto& cell : cells)
        EXPECT_NE(cell, nullptr);
    EXPECT_FALSE(keysOf(cells).contains(QStringLiteral("orphan:w1")));
    EXPECT_FALSE(keysOf(cells).contains(QStringLiteral("handoff-tile")));
}

// The generated suffix uses letters only, as GoogleTest restricts the characters in a test name;
// false becomes "AtTheEnd".
INSTANTIATE_TEST_SUITE_P(Cases, DockItemCellBuilderWithoutPlatform, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Anchored" : "AtTheEnd"); });

TEST_F(DockItemCellBuilderTest, widget_stacks_follow_show_widgets_except_the_trash) {
    settings.dockStyle = DockStyle::floating;
    settings.showWidgets = false;
    pinned = {appIcon("a"), modelOf(Kind::widgetStack, "clock"), modelOf(Kind::widgetStack, "default-trash")};
    // The same id as the pinned Trash, so both would get the key "pinned:default-trash". Finding
    // that key just once shows that only one of them was placed.
    dockEndTrash = WidgetStackConfig{};
    dockEndTrash->id = QStringLiteral("default-trash");
    DockItemCellBuilder builder(context());
    // The pinned Trash never shows in the flow; the dock-end one closes a floating row.
    EXPECT_EQ(keysOf(builder.pinnedMiddleContent()), (QStringList{"pinned:a", "pinned:default-trash"}));
    // The first builder keeps its own copy of the settings, so a second one is needed to see this
    // change.
    settings.showWidgets = true;
    DockItemCellBuilder shown(context());
    const auto cells = shown.pinnedMiddleContent();
    EXPECT_EQ(keysOf(cells), (QStringList{"pinned:a", "pinned:clock", "pinned:default-trash"}));
    EXPECT_EQ(find(cells, "pinned:clock")->magnificationSlotID(), QStringLiteral("widgetStack-clock"));
    ASSERT_TRUE(find(cells, "pinned:clock")->reorderDrag());
    EXPECT_TRUE(find(cells, "pinned:clock")->reorderDrag()->inputs().sourceEnabled);
}

TEST_F(DockItemCellBuilderTest, only_items_can_be_picked_up_and_running_apps_need_a_bundle_identifier) {
    pinned = {appIcon("a"), modelOf(Kind::separator, "s1"), modelOf(Kind::spacer, "g1"), modelOf(Kind::folder, "f")};
    unpinned = {runningApp("x", "org.example.x"), runningApp("nobundle", {})};
    DockItemCellBuilder builder(context());
    const auto cells = builder.pinnedMiddleContent();
    // Dereferences the cell and its drag modifier without a check, so it may only be asked about
    // cells that have both.
    const auto draggable = [&](const QString& key) { return find(cells, key)->reorderDrag()->inputs().sourceEnabled; };
    EXPECT_TRUE(draggable("pinned:a"));
    // A separator and a spacer do carry a drag modifier; just its source is switched off, so they
    // cannot start a drag themselves.
    EXPECT_FALSE(draggable("pinned:s1"));
    EXPECT_FALSE(draggable("pinned:g1"));
    EXPECT_TRUE(draggable("pinned:" + pinned[3].id()));
    EXPECT_TRUE(draggable("running:x"));
    EXPECT_FALSE(draggable("running:nobundle"));
    // The running apps close this row, so the last node wraps "nobundle". It offers no preview
    // even though the fixture turns window previews on.
    const auto* wrapper = dynamic_cast<KeyboardFocusableIcon*>(cells.back().get());
    ASSERT_TRUE(wrapper);
    EXPECT_FALSE(wrapper->inputs().isPreviewable);
}

TEST_F(DockItemCellBuilderTest, running_apps_fade_while_another_cell_is_dragged) {
    pinned = {appIcon("a")};
    unpinned = {runningApp("x", "org.example.x"), runningApp("nobundle", {})};
    // The drag is named by the item's id "a", not by the cell key "pinned:a", and the id is
    // registered before the drag begins.
    coordinator.setRegisteredIDs({"a"});
    DockItemCellBuilder builder(context());
    const auto cells = builder.pinnedMiddleContent();
    coordinator.beginDrag("a");
    // The cells were built before the drag began, so their opacity follows the coordinator without
    // another build. The app without a bundle identifier fades too, although it cannot be dragged.
    EXPECT_DOUBLE_EQ(find(cells, "running:x")->opacity(), 0.3);
    EXPECT_DOUBLE_EQ(find(cells, "running:nobundle")->opacity(), 0.3);
    EXPECT_DOUBLE_EQ(find(cells, "pinned:a")->opacity(), 0.3); // the dragged one itself
    coordinator.cancelDrag();
    EXPECT_DOUBLE_EQ(find(cells, "running:x")->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(find(cells, "pinned:a")->opacity(), 1.0);
}

TEST_F(DockItemCellBuilderTest, hover_to_activate_leaves_out_the_excluded_categories) {
    settings.hoverToActivate = true;
    // The exclusion works by category: the folder loses the hover activation that the app in the
    // same row keeps.
    settings.hoverActivateExcludedCategories = {QStringLiteral("folders")};
    pinned = {appIcon("a"), modelOf(Kind::folder, "f")};
    DockItemCellBuilder builder(context());
    const auto cells = builder.pinnedMiddleContent();
    EXPECT_TRUE(dynamic_cast<AppStateIconView*>(find(cells, "pinned:a"))->inputs().hoverToActivate);
    EXPECT_FALSE(dynamic_cast<PinnedItemIcon*>(find(cells, "pinned:" + pinned[1].id()))->inputs().hoverToActivate);
}

TEST_F(DockItemCellBuilderTest, an_icon_without_a_keyboard_index_is_never_the_focused_one) {
    pinned = {appIcon("a"), modelOf(Kind::folder, "docs")};
    unpinned = {runningApp("x", "org.example.x")};
    DockItemCellBuilder::Context c = context();
    // Runs parallel to the pinned list: the app gets 0 and the folder -1, which must turn into an
    // empty index. The running app is not in this list at all and must end up without an index as
    // well.
    c.pinnedKeyboardIndices = {0, -1}; // the other two are not reached by navigation
    DockItemCellBuilder builder(std::move(c));
    const auto cells = builder.pinnedMiddleContent();
    ASSERT_EQ(keysOf(cells), (QStringList{"pinned:a", "pinned:" + pinned[1].id(), "unpinned-sep", "running:x"}));
    // Navigation runs on this screen with index 0 focused.
    const KeyboardFocusableIcon::NavigationState navigating{true, 0, true};
    // Position 2 is the separator, which takes no part in this check.
    for (std::size_t i : {0u, 1u, 3u}) {
        auto* wrapper = dynamic_cast<KeyboardFocusableIcon*>(cells[i].get());
        ASSERT_NE(wrapper, nullptr);
        // Each wrapper gets the same state. If a missing index were read as 0, the folder and the
        // running app would also rise to z-index 10.
        wrapper->navigationChanged(navigating, true);
        const bool indexed = i == 0;
        EXPECT_EQ(wrapper->inputs().index, indexed ? std::optional<int>(0) : std::nullopt) << i;
        EXPECT_EQ(wrapper->look().zIndex, indexed ? 10 : 0) << i;
        // The icon holds the index in a wider integer type than its wrapper, and the two must
        // agree on both the value and its absence.
        EXPECT_EQ(DockItemCellBuilder::cellOf(cells[i].get())->icon()->inputs().keyboardIndex,
                  indexed ? std::optional<qint64>(0) : std::nullopt)
            << i;
    }
}

TEST_F(DockItemCellBuilderTest, a_separator_next_to_a_widget_stack_stays_still_unless_widgets_magnify) {
    settings.dockStyle = DockStyle::floating;
    // On a floating dock this scope keeps widgets from magnifying, which is what holds the
    // neighbouring separator still.
    settings.dockWidgetMagnificationScope = DockWidgetMagnificationScope::taskbarOnly;
    pinned = {modelOf(Kind::widgetStack, "clock"), boundary(DockZoneEdge::leading),
              modelOf(Kind::separator, "s1"),      appIcon("a"),
              modelOf(Kind::separator, "s2"),      appIcon("b"),
              modelOf(Kind::runningAppsAnchor, {})};
    pinned[6].kind = Kind::runningAppsAnchor;
    DockItemCellBuilder builder(context());
    // The argument is a position in the pinned list. Position 2 is "s1", whose nearest cell on the
    // left is the clock stack at 0; position 4 is "s2", with "a" and "b" on its sides.
    EXPECT_FALSE(builder.separatorMagnifies(2)); // the boundary between is skipped
    EXPECT_TRUE(builder.separatorMagnifies(4));
    settings.dockWidgetMagnificationScope = DockWidgetMagnificationScope::floatingOnly;
    // Needs a new builder to pick up the changed settings. Widgets now magnify on this floating
    // dock, so the same separator does too.
    EXPECT_TRUE(DockItemCellBuilder(context()).separatorMagnifies(2));
}

TEST_F(DockItemCellBuilderTest, a_rebuild_keeps_the_cells_of_the_same_items) {
    pinned = {appIcon("a"), appIcon("b")};
    unpinned = {runningApp("x", "org.example.x")};
    DockItemCellBuilder builder(context());
    auto first = builder.pinnedMiddleContent();
    // These raw pointers stay good when the owning pointers are moved below, since a move does not
    // change the object's address. Equal addresses after the second build then mean that the
    // objects themselves were used again.
    DockItemCell* a = find(first, "pinned:a");
    DockNode* wrapper = first[0].get();
    PinnedReorderDragModifier* drag = a->reorderDrag();
    std::vector<std::unique_ptr<DockNode>> old;
    for (auto& node : first)
        old.push_back(std::move(node));
    // Hands ownership of the old nodes to the builder. It has to come before the next build, which
    // takes its cells from them.
    builder.recycle(std::move(old));
    auto second = builder.pinnedMiddleContent();
    EXPECT_EQ(find(second, "pinned:a"), a);
    EXPECT_EQ(second[0].get(), wrapper);
    EXPECT_EQ(a->reorderDrag(), drag);
    EXPECT_EQ(dynamic_cast<AppStateIconView*>(a)->inputs().pinnedIndex, 0);
}

// A bar of many items: its cells hold one copy of the configuration between them (a copy each would grow with the
// square of the count), and the next build of an unchanged configuration keeps that copy.
TEST_F(DockItemCellBuilderTest, the_cells_of_a_build_share_one_copy_of_the_configuration) {
    DockProfileManager manager(desktop.platform());
    DockConfiguration configuration;
    // The size of the configuration is what counts here, so it holds 200 apps although the row
    // itself gets only three cells; the folder added below makes 201 items.
    for (int i = 0; i < 200; ++i)
        configuration.pinnedItems.push_back(
            DockItem::app(QStringLiteral("org.example.app%1").arg(i), QStringLiteral("App %1").arg(i)));
    const DockItem folder = DockItem::folder(QStringLiteral("/tmp/docs"), QStringLiteral("Docs"));
    configuration.pinnedItems.push_back(folder);
    const QString profile = manager.createProfile(QStringLiteral("Many"), configuration).id;
    DockIconModel folderModel = modelOf(Kind::folder, "docs");
    // Replaces the helper's own folder, so the cell stands for the very item that the stored
    // profile contains.
    folderModel.item = folder;
    pinned = {appIcon("a"), appIcon("b"), folderModel};
    // Makes an equal context on each call, from a local configuration that the test does not
    // change once the profile exists.
    const auto contextOf = [&] {
        DockItemCellBuilder::Context c = context();
        c.profileManager = &manager;
        c.profileId = profile;
        c.dockConfig = configuration;
        return c;
    };
    DockItemCellBuilder builder(contextOf());
    auto cells = builder.pinnedMiddleContent();
    // This lookup and the folder's read whatever is in cells at the time of the call, so after a
    // rebuild they find the new build's cells.
    const auto app = [&](const char* key) { return dynamic_cast<AppStateIconView*>(find(cells, key)); };
    const auto pinnedFolder = [&] { return dynamic_cast<PinnedItemIcon*>(find(cells, "pinned:" + folder.id())); };
    ASSERT_TRUE(app("pinned:a") && app("pinned:b") && pinnedFolder());
    // Kept by value, so the copy of the first build can still be compared after its cells have
    // been recycled.
    const SharedDockConfiguration first = app("pinned:a")->inputs().dockConfig;
    EXPECT_EQ(first.get().pinnedItems.size(), 201u);
    EXPECT_TRUE(app("pinned:b")->inputs().dockConfig.sharesWith(first));
    ASSERT_TRUE(pinnedFolder()->inputs().dockConfig);
    // The folder cell's configuration is optional and is compared only with its own earlier one,
    // not with the one the app cells share.
    const SharedDockConfiguration display = *pinnedFolder()->inputs().dockConfig;

    builder.setContext(contextOf());
    // The new context is set first and the old cells are handed back next, so the build that
    // follows has both to work with.
    builder.recycle(std::move(cells));
    cells = builder.pinnedMiddleContent();
    ASSERT_TRUE(app("pinned:a") && pinnedFolder());
    EXPECT_TRUE(app("pinned:a")->inputs().dockConfig.sharesWith(first)) << "unchanged: the same copy";
    EXPECT_TRUE(pinnedFolder()->inputs().dockConfig->sharesWith(display));

    // Only the profile in the manager changes; the next context still carries the old list of 201
    // items. The app cell showing a single item therefore proves that its configuration comes from
    // the manager's profile and not from the context.
    manager.replacePinnedItems(profile, {configuration.pinnedItems.front()});
    builder.setContext(contextOf());
    builder.recycle(std::move(cells));
    cells = builder.pinnedMiddleContent();
    ASSERT_TRUE(app("pinned:a"));
    EXPECT_EQ(app("pinned:a")->inputs().dockConfig.get().pinnedItems.size(), 1u) << "changed: the new one";
}

TEST_F(DockItemCellBuilderTest, a_folder_cell_removes_its_item_from_the_profile_and_outlives_the_manager_quietly) {
    auto manager = std::make_unique<DockProfileManager>(desktop.platform());
    const DockItem folder = DockItem::folder(QStringLiteral("/tmp/docs"), QStringLiteral("Docs"));
    const QString profile = manager->createProfile(QStringLiteral("Work"), DockConfiguration{{folder}}).id;
    DockIconModel model = modelOf(Kind::folder, "docs");
    model.item = folder;
    pinned = {model};
    DockItemCellBuilder::Context c = context();
    c.profileManager = manager.get();
    c.profileId = profile;
    DockItemCellBuilder builder(std::move(c));
    const auto cells = builder.pinnedMiddleContent();
    auto* cell = dynamic_cast<PinnedItemIcon*>(find(cells, "pinned:" + folder.id()));
    ASSERT_TRUE(cell);
    cell->remove();
    // The removal is checked in the stored profile. The row is not rebuilt, so the cell is still
    // there to be called again.
    EXPECT_TRUE(manager->profile(profile)->configuration.pinnedItems.empty());
    // The manager goes before the cell on purpose: the cell must notice that it is gone instead of
    // following a dangling pointer.
    manager.reset();
    cell->remove(); // nothing to remove it from
}

TEST_F(DockItemCellBuilderTest, an_app_group_shows_a_pending_drop_while_the_drag_names_it) {
    DockIconModel group;
    group.kind = Kind::appGroup;
    group.item = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {});
    pinned = {appIcon("a"), group};
    DockItemCellBuilder builder(context());
    const auto cells = builder.pinnedMiddleContent();
    auto* cell = dynamic_cast<AppGroupIcon*>(find(cells, "pinned:" + group.item.id()));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->isPendingGroupDrop());
    // The drop target is named by the group's item id, without the prefix of the cell key. The
    // cell is already built and reads the change from the coordinator.
    coordinator.setPendingGroupDropTargetID(group.item.id());
    EXPECT_TRUE(cell->isPendingGroupDrop());
    // Cancelling also clears the pending target, even though no drag was begun here.
    coordinator.cancelDrag();
    EXPECT_FALSE(cell->isPendingGroupDrop());
}

TEST_F(DockItemCellBuilderTest, laid_out_cells_register_their_magnification_slots_under_the_bars_ids) {
    MagnificationCoordinator magnification(desktop.platform());
    settings.dockStyle = DockStyle::floating;
    settings.dockWidgetMagnificationScope = DockWidgetMagnificationScope::taskbarOnly;
    pinned = {appIcon("a"), modelOf(Kind::separator, "s1"), modelOf(Kind::widgetStack, "clock")};
    unpinned = {runningApp("x", "org.example.x")};
    DockItemCellBuilder::Context c = context();
    c.magnificationCoordinator = &magnification;
    DockItemCellBuilder builder(std::move(c));
    DockNode row;
    double x = 0;
    for (auto& cell : builder.pinnedMiddleContent()) {
        // The builder gives a cell its size but the test decides where it stands: each starts 8
        // points after the end of the one before.
        cell->setFrame({QPointF(x, 0), cell->frame().size()});
        x += cell->frame().width() + 8;
        row.addChild(std::move(cell));
    }
    // Runs once the whole row is in place, so the slots are recorded from final frames.
    DockItemCellBuilder::captureFrames(row);
    QStringList ids;
    std::map<QString, bool> magnifies;
    for (const auto& slot : magnification.slots()) {
        ids << slot.id;
        magnifies[slot.id] = slot.magnifies;
    }
    ids.sort();
    // Five cells, four slots: the clock stack registers none while widgets do not magnify. The ids
    // are sorted because the order of the slots is not part of this check.
    EXPECT_EQ(ids, (QStringList{"a-0", "pinned-sep-s1", "unpinned-sep", "x-x"}));
    // Looking up an unknown id in this map would also give false, so the list of ids above is what
    // shows that the slot really exists.
    EXPECT_FALSE(magnifies["pinned-sep-s1"]); // next to a widget stack on a floating dock
    EXPECT_TRUE(magnifies["unpinned-sep"]);
}

TEST_F(DockItemCellBuilderTest, the_separator_takes_its_thickness_and_padding_from_the_icon_size) {
    // The length is 0.6 of the icon size: 28.8 for 48, 57.6 for 96 and 19.2 for 32. Thickness and
    // padding double from 48 to 96 but do not shrink at 32, where they are still 2 and 8. At the
    // left edge width and height change places.
    EXPECT_EQ(DockSeparator::cellSize(DockPosition::bottom, 48), QSizeF(2 + 8, 28.8));
    EXPECT_EQ(DockSeparator::cellSize(DockPosition::bottom, 96), QSizeF(4 + 16, 57.6));
    EXPECT_EQ(DockSeparator::cellSize(DockPosition::left, 32), QSizeF(19.2, 2 + 8));
}

// --- what a click, a middle click and the running state do to the cells ---

// App and folder cells on a tracked desktop, each alone in a row that the pointer reaches through the router.
class DockCellActionsTest : public ::testing::Test {
protected:
    // The display is there before tracking starts, and the second of virtual time lets the first
    // tracking pass finish before a test adds apps.
    DockCellActionsTest() {
        desktop.addDisplay(screen);
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        facade->startTracking();
        desktop.advance(1s);
        settings.indicatorStyle = RunningAppIndicatorStyle::dot;
        settings.enhancedRunningIndicators = true;
        settings.focusedAppHandleBar = true;
    }
    // The cells go first because they were built with a pointer to the facade. Tracking then
    // stops, and the work still queued runs out while the desktop exists.
    ~DockCellActionsTest() override {
        root.clearChildren();
        facade->stopTracking();
        desktop.settle();
    }

    // A running app with `windows` windows, as the window package tracks it.
    platform::RunningApp launch(const QString& bundle, pid_t pid, int windows, bool finishedLaunching = true) {
        // The process, the app and its windows are tied together by the pid, so each launch in a
        // test needs its own. The returned record is a copy taken after a second of tracking and
        // does not follow later changes.
        platform::RunningApp app{.pid = pid, .bundleIdentifier = bundle, .name = bundle};
        app.isFinishedLaunching = finishedLaunching;
        platform::sim::SimProcessTable::Process process;
        process.pid = pid;
        desktop.processTable().addProcess(process);
        desktop.addApp(app);
        for (int i = 0; i < windows; ++i)
            desktop.addWindow({.ownerPid = pid, .title = bundle, .frame = {80, 80, 600, 400}, .isOnScreen = true});
        desktop.advance(1s);
        return *desktop.workspace().runningApplication(pid);
    }
    static DockIconModel pinnedApp(const QString& bundle, std::optional<platform::RunningApp> running = {}) {
        return DockIconModel::fromApp(test::pinnedAppState(bundle, std::move(running)));
    }
    // Builds the model's cell through the bar's builder and puts it alone in the row.
    DockItemCell& place(const DockIconModel& model) {
        // The settings, the opener and withPanels are read here, so a test must set them before
        // placing a cell; a later change needs a new placement.
        DockItemCellBuilder::Context c;
        c.platform = &desktop.platform();
        c.settings = std::make_shared<const DockSettings>(settings);
        c.iconSize = 48;
        c.paneforge = facade.get();
        c.openItem = openItem;
        c.profileId = QStringLiteral("work");
        if (withPanels) {
            c.iconEnvironment.frameRegistry = &registry;
            c.iconEnvironment.panels = &panels;
            c.expansionController = &expansion;
            c.panelScreen = screen;
        }
        // The previous cell is still in the row when its builder is replaced, and leaves only at
        // clearChildren() below, so a cell must be able to outlive its builder.
        builder = std::make_unique<DockItemCellBuilder>(std::move(c));
        auto cell = builder->iconCellContent(model, 0, 0, Region::content);
        EXPECT_TRUE(cell);
        // Taken before ownership moves to the root. The reference is good until the next
        // placement, which clears the row and destroys the cell.
        DockItemCell& placed = *cell;
        root.clearChildren();
        root.setFrame({0, 0, 200, 80});
        cell->setFrame({QPointF(0, 0), cell->frame().size()});
        root.addChild(std::move(cell));
        return placed;
    }
    void click(DockItemCell& cell, Qt::MouseButton button = Qt::LeftButton) {
        // The icon's position is used as a position in the root without conversion, which relies
        // on place() putting the cell at the origin.
        const QPointF at = cell.icon()->frame().center() + QPointF(0, -6);
        router.press(at, button);
        router.release(at, button);
        desktop.settle();
    }
    // Works the geometry out from the indicator's inputs at the time of the call, so calling it
    // again shows live changes. Without an indicator the test fails but goes on with an empty
    // geometry instead of crashing.
    static DockIndicator::Geometry indicatorOf(const DockItemCell& cell) {
        DockIndicator* indicator = cell.icon()->indicator();
        EXPECT_TRUE(indicator);
        return indicator ? DockIndicator::geometry(indicator->inputs()) : DockIndicator::Geometry{};
    }

    test::TemporarySettingsStore store;
    SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    DockSettings settings;
    std::function<void(const DockItem&)> openItem;
    bool withPanels = false;
    DockFrameRegistry registry{desktop.platform()};
    PanelCoordinator panels{desktop.platform()};
    // The action panels register with the host from above, as the application does.
    const bool actionPanelsRegistered = (AppActionsPanel::registerWith(panels, desktop.platform()), true);
    DockExpansionController expansion{desktop.platform().scheduler()};
    // Filled in by a member initializer, so it is ready when the constructor body adds it as the
    // display; place() later hands the same one to the panels.
    platform::DisplayInfo screen = [] {
        platform::DisplayInfo display;
        display.frame = {0, 0, 1440, 900};
        display.visibleFrame = {0, 0, 1440, 875};
        display.isMain = true;
        return display;
    }();
    std::unique_ptr<DockItemCellBuilder> builder;
    // Declared before the router, which keeps a reference to it.
    DockNode root;
    DockNodePointerRouter router{root};
};

TEST_F(DockCellActionsTest, a_click_on_a_pinned_app_that_is_not_running_launches_it_by_its_entry) {
    const QString bundle = QStringLiteral("org.example.Notes");
    desktop.workspace().addInstalledApp({.bundleIdentifier = bundle, .name = QStringLiteral("Notes")});
    DockItemCell& cell = place(pinnedApp(bundle));
    click(cell);
    ASSERT_EQ(desktop.workspace().launchRequests().size(), 1);
    EXPECT_EQ(desktop.workspace().launchRequests()[0].bundleIdentifier, bundle);
    const auto apps = desktop.workspace().runningApplications();
    EXPECT_TRUE(std::any_of(apps.begin(), apps.end(), [&](const auto& app) { return app.bundleIdentifier == bundle; }));

    // The application's item opener (folders, files, links) takes no part: the app launches by its entry all the
    // same, announced and followed by the workspace.
    QStringList opened;
    // Has to be set before the next placement, which copies it into the builder's context.
    openItem = [&](const DockItem& item) { opened << item.id(); };
    DockItemCell& hooked = place(pinnedApp(QStringLiteral("org.example.Mail")));
    click(hooked);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(desktop.workspace().launchRequests().size(), 2);
    EXPECT_EQ(desktop.workspace().launchRequests()[1].bundleIdentifier, QStringLiteral("org.example.Mail"));

    // An item pinned by name only has nothing to launch and the click is harmless.
    DockAppState named;
    // The empty string is the bundle identifier, so the entry has a name but nothing that the
    // workspace could launch. The request count below stays at 2.
    named.pinnedItem = DockItem::app({}, QStringLiteral("Ghost"));
    named.id = named.pinnedItem->id();
    openItem = {};
    click(place(DockIconModel::fromApp(named)));
    EXPECT_EQ(desktop.workspace().launchRequests().size(), 2);
}

TEST_F(DockCellActionsTest, the_indicator_counts_windows_and_follows_focus_and_launching_without_a_rebuild) {
    const platform::RunningApp files = launch(QStringLiteral("org.example.Files"), 301, 1);
    DockItemCell& cell = place(pinnedApp(files.bundleIdentifier, files));
    // A snapshot of the geometry; the later checks call indicatorOf() again, because this one does
    // not change with the windows.
    DockIndicator::Geometry g = indicatorOf(cell);
    EXPECT_EQ(cell.icon()->inputs().state, DockIcon::Kind::running);
    EXPECT_EQ(g.dotCount, 1);
    EXPECT_EQ(g.dotSize, 4); // a filled dot: the app has a window
    EXPECT_FALSE(g.dotsOutlined);
    EXPECT_FALSE(g.showsHandle);

    // Two more windows: three dots, with no rebuild of the row.
    desktop.addWindow({.ownerPid = 301, .title = "b", .frame = {90, 90, 600, 400}, .isOnScreen = true});
    desktop.addWindow({.ownerPid = 301, .title = "c", .frame = {99, 99, 600, 400}, .isOnScreen = true});
    // Gives the tracking time to find the new windows. The reference to the cell is the one from
    // before, so the count of 3 reached it without a new placement.
    desktop.advance(1s);
    EXPECT_EQ(indicatorOf(cell).dotCount, 3);

    // It comes to the front: the focused app's handle bar.
    desktop.workspace().setFrontmost(301);
    desktop.advance(1s);
    EXPECT_EQ(cell.icon()->inputs().state, DockIcon::Kind::focused);
    EXPECT_TRUE(indicatorOf(cell).showsHandle);

    // An app still starting up pulses.
    const platform::RunningApp starting = launch(QStringLiteral("org.example.Slow"), 302, 0, false);
    // This placement destroys the first cell, so the earlier reference must not be used from here
    // on.
    DockItemCell& slow = place(pinnedApp(starting.bundleIdentifier, starting));
    EXPECT_EQ(slow.icon()->inputs().state, DockIcon::Kind::launching);
    EXPECT_TRUE(indicatorOf(slow).launching);
}

TEST_F(DockCellActionsTest, a_click_on_a_folder_opens_it_through_the_applications_opener) {
    DockIconModel folder = modelOf(Kind::folder, "docs");
    // Without the opener a click does nothing, and does not fail.
    click(place(folder));
    QList<DockItem> opened;
    openItem = [&](const DockItem& item) { opened << item; };
    DockItemCell& cell = place(folder);
    click(cell);
    // The same cell gets a middle click after the left one. The list below holds the folder once,
    // so only the left click opened it.
    click(cell, Qt::MiddleButton);
    EXPECT_EQ(opened, QList<DockItem>{folder.item});
}

TEST_F(DockCellActionsTest, a_middle_click_runs_the_bound_action_on_the_running_app_only) {
    const platform::RunningApp term = launch(QStringLiteral("org.example.Term"), 303, 1);
    // Unbound: nothing happens.
    click(place(pinnedApp(term.bundleIdentifier, term)), Qt::MiddleButton);
    EXPECT_TRUE(desktop.workspace().runningApplication(303));

    // Cells placed earlier keep the old settings, which is why the running app is placed again
    // below before it gets its second middle click.
    settings.middleClickAction = IconGestureAction::quit;
    // An app that is not running has nothing to quit, and the middle click does not launch it.
    click(place(pinnedApp(QStringLiteral("org.example.Idle"))), Qt::MiddleButton);
    EXPECT_TRUE(desktop.workspace().launchRequests().isEmpty());

    click(place(pinnedApp(term.bundleIdentifier, term)), Qt::MiddleButton);
    // The app being gone shows that the action ran. It was still running after the unbound click,
    // so that click did not end it.
    EXPECT_FALSE(desktop.workspace().runningApplication(303));
    EXPECT_TRUE(desktop.workspace().launchRequests().isEmpty()); // no tap came with it
}

TEST_F(DockCellActionsTest, a_right_click_on_an_app_opens_its_actions_panel_anchored_to_the_icon) {
    const platform::RunningApp term = launch(QStringLiteral("org.example.Term"), 304, 1);
    withPanels = true;
    QWidget window;
    window.setGeometry(0, 0, 400, 100);
    // The panel is placed relative to a window and to a frame stored under the icon's id. No
    // layout pass records that frame here, so the test sets it by hand before the click.
    registry.setWindow(&window);
    DockItemCell& cell = place(pinnedApp(term.bundleIdentifier, term));
    const QString anchor = cell.icon()->inputs().id;
    registry.setFrame(anchor, {0, 0, 48, 48});
    click(cell, Qt::RightButton);
    auto* panel = qobject_cast<AppActionsPanel*>(panels.currentPanel());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panels.currentlyDisplayedID(), anchor + "-actions");
    // Compared with a model made without the running instance, so the panel's id comes from the
    // pinned entry and does not depend on whether the app runs.
    EXPECT_EQ(panel->inputs().state.id, pinnedApp(term.bundleIdentifier).app.id);
    EXPECT_EQ(panel->inputs().profileId, "work");
    EXPECT_TRUE(desktop.workspace().launchRequests().isEmpty()); // the right click is no tap
    // Closes the panel while the window it is anchored to still exists, as that window is a local
    // of this test.
    panels.hide(false, false);
}

// The folder's own panel comes from the host as well, with what the cell knows of the folder; "Show Contents" is
// offered only while folder fan-outs are on.
TEST_F(DockCellActionsTest, a_right_click_on_a_folder_opens_its_actions_panel_with_its_contents_and_access) {
    // The fixture registers only the app panel, so the folder's has to be registered here before
    // the click asks for it.
    PinnedItemActionsPanel::registerWith(panels, desktop.platform());
    withPanels = true;
    QWidget window;
    window.setGeometry(0, 0, 400, 100);
    registry.setWindow(&window);
    QTemporaryDir folderDir;
    // Creates an empty file; the temporary object closes it at the end of the statement. It is the
    // one entry expected in the folder's contents later.
    QFile(folderDir.filePath(QStringLiteral("a.txt"))).open(QIODevice::WriteOnly);
    DockIconModel folder = modelOf(Kind::folder, "docs");
    folder.item = DockItem::folder(folderDir.path(), QStringLiteral("docs"));
    for (const bool fanOut : {true, false}) {
        // Written before the placement, and each pass places a new cell, so the two passes differ
        // only in this setting.
        SettingsStore::write(SettingsKeys::enableFolderFanOut(), fanOut);
        DockItemCell& cell = place(folder);
        auto* pinned = dynamic_cast<PinnedItemIcon*>(&cell);
        ASSERT_TRUE(pinned);
        // The contents arrive some time after the cell is placed, so this polls and lets the
        // simulated desktop settle on each try. A click before that would open a panel without
        // contents.
        ASSERT_TRUE(test::waitUntil([&] {
            desktop.settle();
            return pinned->folderContents().has_value();
        })) << "the first scan";
        registry.setFrame(cell.icon()->inputs().id, {0, 0, 48, 48});
        click(cell, Qt::RightButton);
        auto* panel = qobject_cast<PinnedItemActionsPanel*>(panels.currentPanel());
        ASSERT_TRUE(panel);
        EXPECT_EQ(panels.currentlyDisplayedID(), cell.icon()->inputs().id + "-actions");
        EXPECT_EQ(panel->inputs().item, folder.item);
        EXPECT_EQ(panel->inputs().folderContents, pinned->folderContents());
        // The size can be read without a check because the line above compared the contents with a
        // value known to be present.
        EXPECT_EQ(panel->inputs().folderContents->size(), 1u);
        EXPECT_EQ(panel->inputs().folderAccessState, FolderAccessState::accessible);
        EXPECT_EQ(bool(panel->inputs().onShowFolderContents), fanOut);
        // Ends the pass with no panel shown, so the next one cannot mistake this panel for its
        // own.
        panels.hide(false, false);
    }
}

// The Trash tile's secondary click opens the Trash panel from the host, with what the monitor knows at that moment
// (something, without a monitor); emptying from it empties the trash folders.
TEST_F(DockCellActionsTest, a_right_click_on_the_trash_tile_opens_the_trash_panel_that_empties_the_trash) {
    TrashActionsPanel::registerWith(panels);
    withPanels = true;
    // With the confirmation off, the row triggered at the end empties the trash without asking
    // first.
    SettingsStore::write(SettingsKeys::confirmEmptyTrash(), false);
    QWidget window;
    window.setGeometry(0, 0, 400, 100);
    registry.setWindow(&window);
    const WidgetStackConfig trash = *WidgetStackConfig::defaultStack(QStringLiteral("default-trash"));
    TrashStatusMonitor monitor(desktop.platform());
    // The cast gives both elements the same type, which the braced list needs. The pass without a
    // monitor expects the panel to assume that there are items; the pass with one expects its
    // count, which is still nothing.
    for (TrashStatusMonitor* tileMonitor : {static_cast<TrashStatusMonitor*>(nullptr), &monitor}) {
        // Placed only to get a builder whose context has the panels connected. That context is
        // then copied, given the monitor and used for the real builder.
        place(pinnedApp(QStringLiteral("org.example.None")));
        DockItemCellBuilder::Context c = builder->context();
        c.trashMonitor = tileMonitor;
        builder = std::make_unique<DockItemCellBuilder>(std::move(c));
        auto tile = builder->widgetStackCell(trash, Region::content);
        ASSERT_TRUE(tile);
        auto* stack = dynamic_cast<WidgetStackView*>(tile.get());
        ASSERT_TRUE(stack && stack->showsTrash());
        root.clearChildren();
        tile->setFrame({QPointF(0, 0), tile->frame().size()});
        const QPointF at = tile->frame().center();
        root.addChild(std::move(tile));
        router.press(at, Qt::RightButton);
        router.release(at, Qt::RightButton);
        desktop.settle();
        // The trash panel is looked for among the children of the panel shown, since the host's
        // current panel is a container around it. The first test keeps a missing panel from being
        // dereferenced.
        auto* panel = panels.currentPanel() ? panels.currentPanel()->findChild<TrashActionsPanel*>() : nullptr;
        ASSERT_TRUE(panel);
        EXPECT_EQ(panels.currentlyDisplayedID(), stack->identifier());
        EXPECT_EQ(panel->inputs().hasItems, tileMonitor == nullptr) << "an idle monitor has counted nothing";
        panels.hide(false, false);
    }

    // Emptying goes through the tile's own action.
    const QString trashFiles = desktop.fileLocations().trashDirectory();
    QDir().mkpath(trashFiles);
    QFile(trashFiles + QStringLiteral("/old.txt")).open(QIODevice::WriteOnly);
    place(pinnedApp(QStringLiteral("org.example.None")));
    auto tile = builder->widgetStackCell(trash, Region::content);
    auto* stack = dynamic_cast<WidgetStackView*>(tile.get());
    ASSERT_TRUE(stack);
    bool dismissed = false;
    // The returned widget belongs to the caller, so the smart pointer deletes it at the end of the
    // test.
    std::unique_ptr<QWidget> content(stack->trashPanelContent([&] { dismissed = true; }));
    auto* panel = qobject_cast<TrashActionsPanel*>(content.get());
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->rows().size(), 2u);
    // The second row is the one that empties the trash; the size check above keeps the index in
    // range.
    panel->rows()[1]->trigger();
    // The panel is dismissed within the trigger itself, while the removal of the files may take
    // longer and is waited for below.
    EXPECT_TRUE(dismissed);
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return QDir(trashFiles).isEmpty();
    }));
}

// --- reorder by dragging, stored in the profile ---

// A bar's worth of pinned apps laid out in a row, with the reorder commit of the profile-edit controller, on a
// profile store kept in a file.
class DockReorderPersistenceTest : public ::testing::Test {
protected:
    DockReorderPersistenceTest() { open(); }
    ~DockReorderPersistenceTest() override { close(); }

    // The store is installed before the manager is made, so a new manager starts from what the
    // file holds. Calling close() and then open() therefore acts as a restart of the application.
    void open() {
        domain = std::make_unique<platform::PropertyListPreferencesDomain>(
            QStringLiteral("com.vovudidazov.quayline.test"), files.filePath("preferences.plist"),
            desktop.platform().scheduler());
        SettingsStore::install(domain.get());
        manager = std::make_unique<DockProfileManager>(desktop.platform());
    }
    // Takes things down in the reverse order of open(): the manager goes while the store still
    // works, and the store lets go of the domain before the domain is destroyed.
    void close() {
        manager.reset();
        SettingsStore::install(nullptr);
        domain.reset(); // saves
    }
    static QStringList namesOf(const std::vector<DockItem>& items) {
        QStringList names;
        for (const DockItem& item : items)
            names << item.name;
        return names;
    }

    // Declared first so that the directory outlives the domain, which writes its file there as it
    // goes away.
    QTemporaryDir files;
    SimDesktop desktop;
    std::unique_ptr<platform::PropertyListPreferencesDomain> domain;
    std::unique_ptr<DockProfileManager> manager;
};

TEST_F(DockReorderPersistenceTest, reorder_by_dragging_is_stored_in_the_active_profile_and_survives_a_restart) {
    std::vector<DockItem> items;
    for (const char* name : {"mail", "music", "notes", "term"})
        items.push_back(DockItem::app(QStringLiteral("org.example.") + name, QString::fromLatin1(name)));
    const QString profileId = manager->createProfile(QStringLiteral("Work"), DockConfiguration{items}).id;
    // Makes this the active profile, so after the restart both the selection and the order of its
    // items can be checked.
    manager->selectProfile(profileId);

    DockSettings settings;
    settings.iconSpacing = 8;
    settings.longPressDelay = 0.5;
    std::vector<DockIconModel> pinned;
    for (const DockItem& item : items)
        pinned.push_back(
            DockIconModel::fromApp(DockAppState::fromPinnedItem(desktop.platform(), item, {}, {}, {}, 0, 48)));

    DockKeyboardNavCoordinator coordinator;
    DockFrameRegistry registry(desktop.platform());
    ProfileEditController edits(desktop.platform(), coordinator, &registry, manager.get());
    // The controller gets the same pinned list and profile id as the builder below, since the drag
    // callbacks name a cell only by its index in that list.
    edits.setContext({settings, DockPosition::bottom, 48, pinned, {}, items, profileId});

    DockItemCellBuilder::Context context;
    context.platform = &desktop.platform();
    context.settings = std::make_shared<const DockSettings>(settings);
    context.iconSize = 48;
    context.resolvedPinnedIcons = pinned;
    context.pinnedReorderCoordinator = &coordinator;
    context.profileManager = manager.get();
    context.profileId = profileId;
    // The callbacks hold a reference to the controller. It is declared before the builder and the
    // root, so it is destroyed after the cells that can call it.
    context.pinnedDragChanged = [&](int index, QSizeF t) { edits.pinnedDragChanged(index, t); };
    context.pinnedDragEnded = [&](int index, QSizeF t) { edits.pinnedDragEnded(index, t); };
    context.dragCancelled = [&] { edits.dragCancelled(); };
    DockItemCellBuilder builder(std::move(context));

    // The row: cells one after another, 8 points apart; the root stands for the dock window.
    DockNode root;
    DockNodePointerRouter router(root);
    ProfileEditController::CapturedFrames frames;
    double x = 0;
    int index = 0;
    for (auto& cell : builder.pinnedMiddleContent()) {
        const QSizeF size = cell->frame().size();
        cell->setFrame({QPointF(x, 0), size});
        // Each frame is stored under the index the cell has in the pinned list, which works
        // because this row consists of the four apps alone.
        frames.pinnedItems.emplace_back(index++, cell->frame());
        x += size.width() + 8;
        root.addChild(std::move(cell));
    }
    frames.pinnedDropArea = QRectF(0, 0, x, 60);
    // Handed over before the press, so the controller knows where the cells stand when the drag
    // begins.
    edits.captureFrames(frames);

    // Pick up "mail" and drop it between "notes" and "term".
    const QPointF start = root.children()[0]->frame().center();
    ASSERT_TRUE(router.press(start, Qt::LeftButton));
    // Longer than the 0.5 s long press, so the moves that follow drag the cell.
    desktop.advance(600ms);
    // The pointer travels in steps, as a real drag would. With cells as wide as the 48 point icon,
    // the centres stand 56 apart at 24, 80, 136 and 192; the last step ends at 24 + 150 = 174,
    // between "notes" and "term".
    for (double step : {10.0, 60.0, 120.0, 150.0})
        router.move(start + QPointF(step, 2), Qt::LeftButton);
    // Checked before the release, because the drop clears the dragged id, as the check further
    // down shows.
    EXPECT_EQ(coordinator.draggingID(), pinned[0].id());
    router.release(start + QPointF(150, 2), Qt::LeftButton);
    desktop.settle();

    const QStringList expected{"music", "notes", "mail", "term"};
    EXPECT_EQ(namesOf(manager->profile(profileId)->configuration.pinnedItems), expected);
    EXPECT_FALSE(coordinator.draggingID());

    // A restart: the store is read back from its file.
    close();
    open();
    EXPECT_EQ(manager->activeProfile().id, profileId);
    EXPECT_EQ(namesOf(manager->activeProfile().configuration.pinnedItems), expected);
}

} // namespace
} // namespace quayline
