/*
 * Drives a ProfileEditController through drags of pinned cells, running apps and files from other
 * applications, and checks the preview, the overlay nodes, the log and the order that ends up
 * stored. The fixture builds a profile, turns its stored items into cells and hands the controller
 * first the context and then the cell frames; a test changes settings, position or running apps
 * before that step, since the controller sees them only through it. Drags within the bar also pass
 * through the shared coordinator, which holds the proposed slot and the pending group. Changes
 * that are applied after the current event show only once the simulated desktop has settled. The
 * tests at the end cover cell ids, the conversion of dropped URLs and the exclusion store on their
 * own.
 */
#include "dock/bar/ProfileEditController.h"

#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "dock/bar/DockItemsFromDroppedURLs.h"
#include "dock/bar/DockKeyboardNavCoordinator.h"
#include "dock/bar/DockNode.h"
#include "dock/bar/DropReceiverExclusionCapture.h"
#include "dock/bar/DropReceiverExclusionStore.h"
#include "dock/bar/ProfileEditDropReceiver.h"
#include "dock/bar/ProfileEditFrameKeys.h"
#include "dock/bar/ProfileEditInsertionIndicator.h"
#include "dock/cells/DockItemCell.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "panelhost/DockFrameRegistry.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimHapticFeedback.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

namespace quayline {
namespace {

using platform::sim::SimDesktop;
using Kind = DockItem::Kind;

// The id of the resulting item puts the kind in front of the bundle identifier: app("a") is listed
// as app:org.example.a, which is the form the tests compare.
DockItem app(const QString& name) {
    return DockItem::app(QStringLiteral("org.example.") + name, name);
}

QStringList idsOf(const std::vector<DockItem>& items) {
    QStringList ids;
    for (const DockItem& item : items)
        ids << item.id();
    return ids;
}

// A bar of one display over a real profile manager: the pinned cells are resolved from the stored items the
// way the bar does (apps not running) and laid out in a row, E 48 and spacing 10, from the drop area's start.
class ProfileEditTest : public testing::Test {
protected:
    static constexpr double E = 48;
    static constexpr double spacing = 10;
    static constexpr double pitch = E + spacing;
    DockPosition position = DockPosition::bottom;
    QRectF area{100, 10, 600, 58}; // window coordinates of the pinned drop area (bottom bar)

    // Debug mode is switched on before the logger is installed, because several tests read log
    // lines back. The logger runs on the simulated files, scheduler and clock, so its output
    // belongs to this desktop alone. The icon size and spacing set last reach the controller only
    // with the next resolve().
    void SetUp() override {
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
        HapticFeedback::install(&desktop.platform().hapticFeedback());
        manager = std::make_unique<DockProfileManager>(desktop.platform());
        controller = std::make_unique<ProfileEditController>(desktop.platform(), coordinator, &registry, manager.get());
        settings.iconSpacing = spacing;
        settings.iconSize = E;
    }
    // The controller goes first because it was given a raw pointer to the manager. The haptics
    // pointer and the logger are global and refer to parts of the desktop, so both are detached
    // here, before the desktop is destroyed as a member.
    void TearDown() override {
        controller.reset();
        manager.reset();
        HapticFeedback::install(nullptr);
        DebugLogger::uninstall();
    }

    // Call this after setting position, area, settings and running: it resolves at once, and later
    // changes to them have no effect until another resolve().
    void useProfile(std::vector<DockItem> items) {
        profileId = manager->createProfile(QStringLiteral("Work"), DockConfiguration{std::move(items)}).id;
        resolve();
    }

    // Builds the cell the bar would show for a stored item. An app goes through DockAppState with
    // pinnedItem set, which ties the cell to its stored entry; boundaries and the running apps
    // anchor return early and carry no item; folders and groups keep the whole item.
    static DockIconModel cellFor(const DockItem& item) {
        if (item.kind == Kind::app) {
            DockAppState state;
            state.id = item.id();
            state.key = item.appKey().value_or(QString());
            state.name = item.name;
            state.bundleIdentifier = item.bundleIdentifier;
            state.pinnedItem = item;
            return DockIconModel::fromApp(state);
        }
        DockIconModel cell;
        switch (item.kind) {
        case Kind::zoneBoundary:
            cell.kind = DockIconModel::Kind::zoneBoundary;
            cell.edge = item.edge;
            return cell;
        case Kind::runningAppsAnchor:
            cell.kind = DockIconModel::Kind::runningAppsAnchor;
            return cell;
        case Kind::folder:
            cell.kind = DockIconModel::Kind::folder;
            break;
        case Kind::appGroup:
            cell.kind = DockIconModel::Kind::appGroup;
            cell.items = item.items;
            break;
        default:
            // An unexpected kind fails the test but still yields a cell, so cell indices keep
            // matching the indices of the stored items.
            ADD_FAILURE() << "no cell for " << item.id().toStdString();
        }
        cell.item = item;
        return cell;
    }

    // Resolves the cells from the stored list and lays them out: cell i starts at 5 + i x pitch in the area.
    void resolve() {
        ProfileEditController::Context context;
        context.settings = settings;
        context.position = position;
        context.iconSize = E;
        context.storedItems = stored();
        for (const DockItem& item : context.storedItems)
            context.pinned.push_back(cellFor(item));
        context.unpinned = running;
        context.profileId = profileId;
        // The copy must be taken before the context is moved into the controller; dragPinned reads
        // the cell ids from it.
        cells = context.pinned;
        controller->setContext(std::move(context));

        // Frames are keyed by index within their own list, but the running apps continue the same
        // row: with three pinned cells, running app 0 lies at slot 3.
        ProfileEditController::CapturedFrames frames;
        frames.pinnedDropArea = area;
        for (int i = 0; i < int(cells.size()); ++i)
            frames.pinnedItems.push_back({i, cellFrame(i)});
        for (int j = 0; j < int(running.size()); ++j)
            frames.runningApps.push_back({j, cellFrame(int(cells.size()) + j)});
        controller->captureFrames(frames);
    }

    // Slot 2 of the bottom bar is at x = 100 + 5 + 2 x 58 = 221, y = 15. On a vertical bar the
    // pitch runs along y instead and x stays 5 inside the area. The centre of slot i is thus at
    // 129 + 58 i in window coordinates on the bottom bar.
    QRectF cellFrame(int slot) const {
        if (isHorizontal(position)) return {area.left() + 5 + slot * pitch, area.top() + 5, E, E};
        return {area.left() + 5, area.top() + 5 + slot * pitch, E, E};
    }
    // A translation along the bar, with a little sideways wobble.
    QSizeF drag(double along) const { return isHorizontal(position) ? QSizeF(along, 3) : QSizeF(3, along); }

    // The list the manager holds in memory, as a copy. The profile must exist, since the result of
    // the lookup is used unchecked; compare with storedIds() to see that a change was also
    // written.
    std::vector<DockItem> stored() const { return manager->profile(profileId)->configuration.pinnedItems; }
    // The profile as written to the settings, which a restart reads back.
    QStringList storedIds() const {
        for (const DockProfile& profile : SettingsStore::read(SettingsKeys::dockProfiles()))
            if (profile.id == profileId) return idsOf(profile.configuration.pinnedItems);
        return {};
    }

    // A drag of the pinned cell at `index` by `along` points, ended as the cells end it.
    void dragPinned(int index, double along) {
        coordinator.beginDrag(cells[std::size_t(index)].id());
        // Two steps, half the way and then all of it, so that whatever the first step set up must
        // be replaced or kept properly by the second.
        controller->pinnedDragChanged(index, drag(along / 2));
        controller->pinnedDragChanged(index, drag(along));
    }
    void endPinnedDrag(int index, double along) {
        // The controller hears of the end while the coordinator still has the drag open; only then
        // is the drag completed, which frees the coordinator for the next beginDrag.
        controller->pinnedDragEnded(index, drag(along));
        coordinator.completeDrag();
    }

    QStringList logLines(const QString& tag) { return test::debugLogLines(desktop, tag); }

    // Declared first, so the temporary settings exist before the desktop and the manager are built
    // and outlive every other member.
    test::TemporarySettingsStore store;
    SimDesktop desktop;
    DockFrameRegistry registry{desktop.platform()};
    DockKeyboardNavCoordinator coordinator;
    std::unique_ptr<DockProfileManager> manager;
    std::unique_ptr<ProfileEditController> controller;
    DockSettings settings;
    // Apps that run without being pinned. They are empty unless a test fills them before
    // useProfile().
    std::vector<DockAppState> running;
    std::vector<DockIconModel> cells;
    QString profileId;
};

// Reorder

TEST_F(ProfileEditTest, dragging_a_pinned_item_past_two_neighbours_previews_and_stores_the_new_order) {
    useProfile({app("a"), app("b"), app("c"), app("d")});
    // The centre of a moves from 129 to 129 + 126 = 255, past the centre of c at 245 and short of
    // that of d at 303: slot 3.
    dragPinned(0, 2 * pitch + 10);
    ASSERT_TRUE(controller->dropState().isPreview());
    EXPECT_EQ(controller->dropState().index(), 3);
    EXPECT_EQ(idsOf(controller->dropState().items()), QStringList{"app:org.example.a"});
    // Slots count the gaps of the row with the dragged cell still in it. Slot 3 is the gap before
    // d; once a is taken out, it lands at index 2 of the stored list.
    EXPECT_EQ(coordinator.proposedDropIndex(), 3);
    EXPECT_FALSE(controller->isProfileEditIdle());

    endPinnedDrag(0, 2 * pitch + 10);
    EXPECT_FALSE(controller->dropState().isPreview());
    const QStringList expected{"app:org.example.b", "app:org.example.c", "app:org.example.a", "app:org.example.d"};
    EXPECT_EQ(idsOf(stored()), expected);
    EXPECT_EQ(storedIds(), expected);
    // A new manager reads the same order back from the settings.
    DockProfileManager reloaded(desktop.platform());
    EXPECT_EQ(idsOf(reloaded.profile(profileId)->configuration.pinnedItems), expected);
}

// The coordinator learns the cells only when a drag starts: a drag after the cells changed twice orders by the
// cells of the last build, not by those the coordinator saw before.
TEST_F(ProfileEditTest, a_drag_after_the_cells_changed_orders_by_the_newest_cells) {
    useProfile({app("a"), app("b"), app("c"), app("d")});
    dragPinned(0, 2 * pitch + 10);
    endPinnedDrag(0, 2 * pitch + 10);
    resolve();
    // The row was b, c, a, d after the first drag. Each change of the stored list needs its own
    // resolve(), or the controller would go on with the old cells and frames.
    manager->removeFromDock(QStringLiteral("app:org.example.b"), profileId);
    resolve();
    ASSERT_EQ(idsOf(stored()), (QStringList{"app:org.example.c", "app:org.example.a", "app:org.example.d"}));

    // The same distance as before, now with three cells: the centre reaches 255, past the last one
    // at 245, so the slot is 3 and c goes behind d.
    dragPinned(0, 2 * pitch + 10);
    EXPECT_EQ(coordinator.proposedDropIndex(), 3); // the end of the row
    endPinnedDrag(0, 2 * pitch + 10);
    const QStringList expected{"app:org.example.a", "app:org.example.d", "app:org.example.c"};
    EXPECT_EQ(idsOf(stored()), expected);
    EXPECT_EQ(storedIds(), expected);
}

TEST_F(ProfileEditTest, releasing_an_item_at_its_own_place_or_right_after_it_previews_and_writes_nothing) {
    useProfile({app("a"), app("b"), app("c")});
    int changes = 0;
    QObject::connect(manager.get(), &DockProfileManager::profilesChanged, [&] { ++changes; });
    // The centre of b moves from 187 to 207 or 167 and stays between its neighbours at 129 and
    // 245. That gives slot 2 or slot 1, and both gaps touch b itself, so the order would not
    // change.
    for (double along : {20.0, -20.0}) {
        dragPinned(1, along);
        EXPECT_FALSE(controller->dropState().isPreview()) << along;
        EXPECT_EQ(coordinator.proposedDropIndex(), std::nullopt) << along;
        endPinnedDrag(1, along);
    }
    // Counts the signals of the manager from after the profile was created, so a write that stored
    // the same order again would also be caught.
    EXPECT_EQ(changes, 0);
}

TEST_F(ProfileEditTest, frames_stay_those_from_before_the_drag_while_it_runs) {
    useProfile({app("a"), app("b")});
    // Opening the drag at the coordinator is enough to freeze the frames; the controller has not
    // been told of a drag here. Otherwise cells shifted by the preview would feed back into the
    // choice of the slot.
    coordinator.beginDrag(cells[0].id());
    ProfileEditController::CapturedFrames moved;
    moved.pinnedItems = {{0, QRectF(0, 0, 10, 10)}};
    controller->captureFrames(moved);
    EXPECT_EQ(registry.frame(ProfileEditFrameKeys::pinnedItem(0)), cellFrame(0));
    // Once the drag is over, the same capture is taken, which shows that it was the drag and not
    // the data that held it back.
    coordinator.cancelDrag();
    controller->captureFrames(moved);
    EXPECT_EQ(registry.frame(ProfileEditFrameKeys::pinnedItem(0)), QRectF(0, 0, 10, 10));
}

TEST_F(ProfileEditTest, cells_with_a_capture_key_record_their_laid_out_slot_in_window_coordinates) {
    useProfile({app("a"), app("b")});
    DockNode root;
    DockNode& row = root.emplaceChild<DockNode>();
    row.setFrame(QRectF(20, 4, 300, 58));
    auto& first = row.emplaceChild<DockItemCell>(QStringLiteral("a"));
    first.setFrame(QRectF(5, 5, 48, 48));
    first.setTransform(QTransform::fromScale(1.5, 1.5)); // magnified: the slot stays where it was laid out
    first.setProfileEditCaptureKey(ProfileEditFrameKeys::pinnedItem(0));
    auto& hidden = row.emplaceChild<DockItemCell>(QStringLiteral("b"));
    hidden.setFrame(QRectF(63, 5, 48, 48));
    hidden.setHidden(true);
    hidden.setProfileEditCaptureKey(ProfileEditFrameKeys::pinnedItem(1));
    // The slot adds up the parents' offsets and then goes through the given mapping: 20 + 5 + 100
    // = 125 across and 4 + 5 = 9 down. The scale of 1.5 must not enter, or the size would come out
    // as 72.
    controller->captureCellFrames(root, [](const QRectF& r) { return r.translated(100, 0); });
    EXPECT_EQ(registry.frame(ProfileEditFrameKeys::pinnedItem(0)), QRectF(125, 9, 48, 48));
    EXPECT_EQ(registry.frame(ProfileEditFrameKeys::pinnedItem(1)), cellFrame(1)); // left as it was
}

TEST_F(ProfileEditTest, frames_of_pinned_cells_that_are_gone_are_pruned) {
    useProfile({app("a"), app("b"), app("c")});
    // Cell indices close up after a removal: b keeps index 1, and index 2 no longer has a cell. A
    // frame left there could still be hit by a later drag.
    manager->removeFromDock(QStringLiteral("app:org.example.c"), profileId);
    resolve();
    EXPECT_TRUE(registry.frame(ProfileEditFrameKeys::pinnedItem(1)));
    EXPECT_FALSE(registry.frame(ProfileEditFrameKeys::pinnedItem(2)));
}

// Groups

TEST_F(ProfileEditTest, an_app_dropped_on_the_centre_of_a_group_joins_it_as_its_last_member) {
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("c")});
    useProfile({app("a"), group, app("b")});
    // One pitch puts the centre of a exactly on that of the group, 187. Joining a group and
    // reordering exclude each other, so there is neither a preview nor a proposed slot.
    dragPinned(0, pitch);
    EXPECT_EQ(coordinator.pendingGroupDropTargetID(), group.id());
    EXPECT_FALSE(controller->dropState().isPreview());
    EXPECT_EQ(coordinator.proposedDropIndex(), std::nullopt);

    // Pending, the grown centre zone holds the target a little off its centre.
    controller->pinnedDragChanged(0, QSizeF(pitch + 0.45 * E, 0.6 * E));
    EXPECT_EQ(coordinator.pendingGroupDropTargetID(), group.id());

    auto& haptics = static_cast<platform::sim::SimHapticFeedback&>(desktop.platform().hapticFeedback());
    // Three changes have been reported by now, yet the alignment feedback played once: it marks
    // the moment the target is taken, not each move over it. The whole list is compared, so
    // nothing else may have played either.
    EXPECT_EQ(haptics.performed(), QList<platform::HapticPattern>{platform::HapticPattern::alignment}); // once
    endPinnedDrag(0, pitch);
    EXPECT_EQ(haptics.performed().back(), platform::HapticPattern::levelChange);
    const std::vector<DockItem> items = stored();
    // The app leaves the top level and is appended behind c inside the group, so the group moves
    // up to index 0.
    ASSERT_EQ(idsOf(items), (QStringList{"appGroup:g", "app:org.example.b"}));
    EXPECT_EQ(idsOf(items[0].items), (QStringList{"app:org.example.c", "app:org.example.a"}));
    EXPECT_EQ(storedIds(), idsOf(items));
    EXPECT_EQ(logLines(QStringLiteral("[ProfileEditGroupDrop] commit")).size(), 1);
    // The scan lines are for vertical bars only.
    EXPECT_TRUE(logLines(QStringLiteral("[ProfileEditGroupDrop] scan")).isEmpty());
}

TEST_F(ProfileEditTest, dragging_toward_a_neighbouring_group_by_more_than_a_quarter_icon_targets_it) {
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("c")});
    useProfile({app("a"), group});
    // The threshold is 0.25 x 48 = 12 points: 9.6 does not reach it and 14.4 does, although the
    // two centres are still 43.6 apart.
    controller->pinnedDragChanged(0, QSizeF(0.2 * E, 0));
    EXPECT_EQ(coordinator.pendingGroupDropTargetID(), std::nullopt);
    controller->pinnedDragChanged(0, QSizeF(0.3 * E, 0));
    EXPECT_EQ(coordinator.pendingGroupDropTargetID(), group.id());
    // Inside the release zone the target holds until the drag pulls back by more than 0.45 E.
    controller->pinnedDragChanged(0, QSizeF(-0.4 * E, 0));
    EXPECT_EQ(coordinator.pendingGroupDropTargetID(), group.id());
    // The limit for letting go is 0.45 x 48 = 21.6 back from the start: -19.2 still holds the
    // target and -24 drops it. The gap between taking at 12 and releasing at -21.6 keeps the
    // target from flickering.
    controller->pinnedDragChanged(0, QSizeF(-0.5 * E, 0));
    EXPECT_EQ(coordinator.pendingGroupDropTargetID(), std::nullopt);
}

TEST_F(ProfileEditTest, on_a_left_bar_the_drag_runs_down_the_bar_and_the_scan_is_logged) {
    // Position and area go together and must be set before useProfile(), which lays the cells out
    // down the bar, cell i at y = 105 + 58 i.
    position = DockPosition::left;
    area = QRectF(10, 100, 58, 600);
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("c")});
    useProfile({app("a"), app("b"), group});
    // The way leads over b at half distance and ends with the centre of a on that of the group,
    // 129 + 116 = 245.
    dragPinned(0, 2 * pitch);
    EXPECT_EQ(coordinator.pendingGroupDropTargetID(), group.id());
    EXPECT_FALSE(logLines(QStringLiteral("[ProfileEditGroupDrop] scan - sourceIndex=0")).isEmpty());
    const QStringList targets = logLines(QStringLiteral("[ProfileEditGroupDrop] target - targetIndex=2"));
    ASSERT_FALSE(targets.isEmpty());
    // The last target line still says pending=false while the coordinator already has the group
    // pending, so the line gives the state from before this change.
    EXPECT_TRUE(targets.back().contains(QStringLiteral("targetID=appGroup:g pending=false")))
        << targets.back().toStdString();
    EXPECT_TRUE(targets.back().contains(QStringLiteral("centerHit=true"))) << targets.back().toStdString();
    controller->pinnedDragChanged(0, drag(pitch + 5)); // back to just past b: a reorder behind it
    EXPECT_EQ(coordinator.pendingGroupDropTargetID(), std::nullopt);
    // With 63 points the centre of a is at 192, just past that of b at 187 and 53 short of the
    // group at 245. Slot 2 is the gap between b and the group.
    EXPECT_EQ(coordinator.proposedDropIndex(), 2);
    endPinnedDrag(0, pitch + 5);
    EXPECT_EQ(storedIds(), (QStringList{"app:org.example.b", "app:org.example.a", "appGroup:g"}));
}

TEST_F(ProfileEditTest, a_folder_dragged_onto_a_group_is_reordered_and_its_group_commit_is_skipped) {
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("c")});
    const DockItem folder = DockItem::folder(QStringLiteral("/home/u/Documents"), QStringLiteral("Documents"));
    useProfile({app("a"), group, app("b"), folder});
    // The folder's centre goes from 303 to 187, exactly the centre of the group, where an app
    // would join. A folder is not taken as a member, so the drag stays a reorder.
    dragPinned(3, -2 * pitch);
    EXPECT_EQ(coordinator.pendingGroupDropTargetID(), std::nullopt);
    ASSERT_TRUE(controller->dropState().isPreview());
    // With both centres equal the slot before the group is chosen, hence 1 and not 2.
    EXPECT_EQ(controller->dropState().index(), 1);
    endPinnedDrag(3, -2 * pitch);
    EXPECT_EQ(idsOf(stored()), (QStringList{"app:org.example.a", folder.id(), "appGroup:g", "app:org.example.b"}));
    // The end of the drag still tries the group first and logs why it declined, once, before the
    // reorder is stored. The index is that of the dragged cell, not of the group.
    EXPECT_EQ(logLines(QStringLiteral("[ProfileEditGroupDrop] commit skipped")),
              QStringList{"[ProfileEditGroupDrop] commit skipped - reason=invalid-source sourceIndex=3"});
}

// Zones

TEST_F(ProfileEditTest, on_a_taskbar_an_item_dragged_past_the_content_end_moves_into_the_empty_trailing_zone) {
    // Must precede useProfile(): the controller works on the copy of the settings in its context.
    settings.dockStyle = DockStyle::taskbar;
    useProfile({app("a"), app("b"), app("c")});
    // Content ends at 105 + 3 x 58 - 10 = 269; the bound is halfway to the drop area's end at 700.
    dragPinned(0, 484.5 - 129 + 5);
    // The drag of 360.5 took the centre of a from 129 to 489.5, 5 points past the bound of (269 +
    // 700) / 2 = 484.5.
    EXPECT_EQ(controller->edgeDropZone(), DockZonePlacement::trailing);
    ASSERT_TRUE(controller->dropState().isPreview());
    EXPECT_EQ(controller->dropState().index(), 3);
    // A drop into an edge zone is kept apart from the slots: the preview has index 3, the end of
    // the row, but the coordinator gets no proposed slot.
    EXPECT_EQ(coordinator.proposedDropIndex(), std::nullopt);
    // No trailing section frame: the indicator sits at the drop area's end.
    EXPECT_EQ(controller->profileEditIndicatorOffset(3), area.width() - 2.5);

    endPinnedDrag(0, 484.5 - 129 + 5);
    EXPECT_EQ(controller->edgeDropZone(), std::nullopt);
    const QStringList ids = idsOf(stored());
    // Guards the access to the entry before the last. The zone did not exist before, so the drop
    // has to store its boundary as well, directly in front of the moved item.
    ASSERT_GE(ids.size(), 2);
    EXPECT_EQ(ids.back(), "app:org.example.a");
    EXPECT_EQ(ids.at(ids.size() - 2), "zoneBoundary:trailing");
    EXPECT_EQ(storedIds(), ids);

    // Now the trailing zone holds an item: dragging there again is a plain drag.
    resolve();
    // Looked up because the stored list now holds a boundary too. The index serves for the cells
    // as well, since resolve() makes one cell for each stored item.
    const int b = int(ids.indexOf("app:org.example.b"));
    dragPinned(b, 600);
    EXPECT_EQ(controller->edgeDropZone(), std::nullopt);
}

TEST_F(ProfileEditTest, a_floating_bar_has_no_edge_zones) {
    useProfile({app("a"), app("b"), app("c")});
    // The queries need no running drag. The first takes a centre from 129 to 689, far past the
    // 484.5 that counts on a taskbar with the same cells; the second takes one from 245 to -55,
    // outside the area on the other side.
    EXPECT_EQ(controller->profileEditEdgeReleaseZone(0, QSizeF(560, 0)), std::nullopt);
    EXPECT_EQ(controller->profileEditEdgeReleaseZone(2, QSizeF(-300, 0)), std::nullopt);
}

// Window cells of one pinned app

TEST_F(ProfileEditTest, a_slot_inside_the_window_cells_of_one_pinned_app_moves_to_the_nearer_end_of_their_run) {
    useProfile({app("a"), app("x"), app("b")});
    // Works on a copy of the context, because resolve() makes one cell per stored item and cannot
    // produce several windows of one app.
    ProfileEditController::Context context = controller->context();
    const DockIconModel x = context.pinned[1];
    context.pinned.clear();
    context.pinned.push_back(cellFor(app("a")));
    for (quint32 window : {1u, 2u, 3u}) {
        // Each copy gets an id and a window of its own but keeps the pinnedItem of x. That shared
        // item is what makes the three cells one run.
        DockIconModel cell = x;
        cell.app.id += QStringLiteral("_win%1").arg(window);
        cell.app.windowID = window;
        context.pinned.push_back(cell);
    }
    context.pinned.push_back(cellFor(app("b")));
    controller->setContext(context);
    // Window cells at 1, 2, 3.
    EXPECT_EQ(controller->normalizeProfileEditSlot(1), 1);
    EXPECT_EQ(controller->normalizeProfileEditSlot(2), 1); // tie between the ends goes to the start
    EXPECT_EQ(controller->normalizeProfileEditSlot(3), 4);
    EXPECT_EQ(controller->normalizeProfileEditSlot(4), 4);
    // Slots count cells, configuration indices count stored items. The five cells a, x, x, x, b
    // stand for three items, so the slot after the last cell, 5, becomes 3, and a slot inside the
    // run becomes 1, the place before x.
    EXPECT_EQ(controller->profileEditConfigInsertionIndex(2), 1); // all three stand for the stored x
    EXPECT_EQ(controller->profileEditConfigInsertionIndex(5), 3);
}

// Running apps

TEST_F(ProfileEditTest, a_running_app_dragged_in_among_the_pinned_cells_is_pinned_there) {
    DockAppState mail;
    mail.id = QStringLiteral("org.example.mail_42");
    mail.key = QStringLiteral("org.example.mail");
    mail.name = QStringLiteral("Mail");
    mail.bundleIdentifier = QStringLiteral("org.example.mail");
    // Set before useProfile() so that resolve() gives the app a frame behind the pinned cells;
    // without one the drag would have no starting place.
    running = {mail};
    useProfile({app("a"), app("b"), app("c")});
    // Its cell follows the pinned ones at slot 3; dragged back by 2.3 pitches it lands between a and b.
    controller->runningAppDragChanged(mail, 0, QSizeF(-2.3 * pitch, 0));
    // The centre goes from 303 to 303 - 133.4 = 169.6, between a at 129 and b at 187.
    ASSERT_TRUE(controller->dropState().isPreview());
    EXPECT_EQ(controller->dropState().index(), 1);
    // The item to be pinned is made from the bundle identifier. The id of the running app, with
    // its suffix _42, does not appear in the stored list.
    EXPECT_EQ(idsOf(controller->dropState().items()), QStringList{"app:org.example.mail"});
    EXPECT_EQ(coordinator.proposedDropIndex(), 1);

    controller->runningAppDragEnded(mail, 0, QSizeF(-2.3 * pitch, 0));
    EXPECT_FALSE(controller->dropState().isPreview());
    EXPECT_EQ(stored().size(), 3u); // pinned after the current event
    // Runs the postponed pinning; reading the stored list before this point gives the old three
    // items.
    ASSERT_TRUE(desktop.settle());
    const QStringList expected{"app:org.example.a", "app:org.example.mail", "app:org.example.b", "app:org.example.c"};
    EXPECT_EQ(idsOf(stored()), expected);
    EXPECT_EQ(storedIds(), expected);
}

TEST_F(ProfileEditTest, a_running_app_without_bundle_identifier_or_application_cannot_be_pinned) {
    DockAppState nameless;
    nameless.id = QStringLiteral("tool_7");
    nameless.name = QStringLiteral("tool");
    running = {nameless};
    useProfile({app("a"), app("b")});
    // The cell at slot 2 is moved one pitch back onto b, well inside the pinned row, so it is the
    // missing identity and not the place that prevents the preview.
    controller->runningAppDragChanged(nameless, 0, QSizeF(-pitch, 0));
    EXPECT_FALSE(controller->dropState().isPreview());
    controller->runningAppDragEnded(nameless, 0, QSizeF(-pitch, 0));
    // Pinning happens after the event, so the unchanged list means something only once the desktop
    // has settled.
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(idsOf(stored()), (QStringList{"app:org.example.a", "app:org.example.b"}));
}

// The insertion indicator

TEST_F(ProfileEditTest, the_indicator_sits_between_cells_at_the_running_apps_end_or_at_the_pitch) {
    DockAppState mail;
    mail.id = QStringLiteral("org.example.mail_42");
    running = {mail};
    useProfile({app("a"), DockItem::runningAppsAnchor(), app("b")});
    // The running app's frame is laid at slot 3: from 5 + 3 x 58 = 179 to 227 into the area.
    EXPECT_EQ(controller->profileEditIndicatorOffset(0), 5 - 5 - 2.5); // before a, half a spacing
    // Slots 1 and 2 are the gaps on either side of the anchor. The running apps are shown in its
    // place, so their outer edges count instead of the anchor's own frame: 179 - 2.5 = 176.5 and
    // 227 - 2.5 = 224.5. The 2.5 is half the indicator's width of 5.
    EXPECT_EQ(controller->profileEditIndicatorOffset(1), 179 - 2.5);   // right at the running apps' start
    EXPECT_EQ(controller->profileEditIndicatorOffset(2), 227 - 2.5);   // right at their end
    EXPECT_EQ(controller->profileEditIndicatorOffset(3), 5 + 2 * pitch + 48 + 5 - 2.5); // after b
    EXPECT_EQ(controller->profileEditIndicatorOffset(4), std::nullopt);                 // beyond the cells

    // With the cell frames gone but the drop area still known, the offset falls back to the plain
    // pitch: 2 x 58 - 2.5 = 113.5, without the inset of 5 that the measured cells have.
    registry.removeFrames(ProfileEditFrameKeys::pinnedItemPrefix(), {});
    registry.removeFrame(ProfileEditFrameKeys::runningApp(0));
    EXPECT_EQ(controller->profileEditIndicatorOffset(2), 2 * (spacing + E) - 2.5);
    // Offsets are relative to the drop area, so without its frame there is no answer at all, not
    // even the fallback.
    registry.removeFrame(ProfileEditFrameKeys::pinnedDropArea());
    EXPECT_EQ(controller->profileEditIndicatorOffset(2), std::nullopt);
}

TEST_F(ProfileEditTest, a_preview_of_three_items_shows_the_first_with_a_count_pill_and_one_item_shows_none) {
    settings.externalDropBehavior = DockExternalDropBehavior::injectIntoDock;
    useProfile({app("a"), app("b")});
    const std::vector<DockItem> three{DockItem::file("/tmp/1.txt", "1.txt"), DockItem::file("/tmp/2.txt", "2.txt"),
                                      DockItem::file("/tmp/3.txt", "3.txt")};
    // Points of external drags are in the drop area's own coordinates: 60 lies between the centres
    // of a at 29 and b at 87, which gives slot 1.
    controller->externalDropEntered(QPointF(60, 29), three);
    DockNode dropArea;
    dropArea.setFrame(QRectF(QPointF(0, 0), area.size()));
    // The controller does not touch the node tree by itself; each change of its state shows only
    // after updateOverlayNodes().
    controller->updateOverlayNodes(dropArea);
    auto* indicator = dynamic_cast<ProfileEditInsertionIndicator*>(dropArea.findChild("profileEditInsertionIndicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->inputs().item, three[0]);
    EXPECT_EQ(indicator->extraCountText(), "+2");
    // Centred on the gap along the bar, 58 - 2.5 = 55.5, and on the icons across it: the length is
    // 0.92 x 48 = 44.16, so it starts at 29 - 22.08 = 6.92.
    EXPECT_EQ(indicator->frame(), QRectF(5 + 48 + 5 - 2.5, 29 - 0.92 * E / 2, 5, 0.92 * E));

    controller->externalDropUpdated(QPointF(60, 29), {three[0]});
    controller->updateOverlayNodes(dropArea);
    // Read through the pointer found earlier: an update has to reuse the node while the preview
    // lasts instead of building a new one.
    EXPECT_EQ(indicator->extraCountText(), "");
    controller->externalDropExited();
    controller->updateOverlayNodes(dropArea);
    // From here on the old pointer must not be used, since the node has left the tree.
    EXPECT_EQ(dropArea.findChild("profileEditInsertionIndicator"), nullptr);
}

TEST_F(ProfileEditTest, the_indicator_slides_to_a_new_slot_and_stops_asking_for_frames_once_there) {
    settings.externalDropBehavior = DockExternalDropBehavior::injectIntoDock;
    useProfile({app("a"), app("b"), app("c")});
    const std::vector<DockItem> files{DockItem::file("/tmp/1.txt", "1.txt")};
    int frames = 0;
    QObject::connect(controller.get(), &ProfileEditController::overlaysChanged, [&] { ++frames; });
    DockNode dropArea;
    dropArea.setFrame(QRectF(QPointF(0, 0), area.size()));
    controller->externalDropEntered(QPointF(60, 29), files); // slot 1
    controller->updateOverlayNodes(dropArea);
    DockNode* indicator = dropArea.findChild("profileEditInsertionIndicator");
    ASSERT_NE(indicator, nullptr);
    const double atOne = 5 + 48 + 5 - 2.5;
    // The first appearance is placed at once at 55.5, without sliding in from elsewhere.
    EXPECT_EQ(indicator->frame().x(), atOne);

    controller->externalDropUpdated(QPointF(120, 29), files); // slot 2
    controller->updateOverlayNodes(dropArea);
    EXPECT_EQ(indicator->frame().x(), atOne); // starts where it was
    // Reset so that only requests coming from the animation count, not the one caused by the
    // update above.
    frames = 0;
    ASSERT_TRUE(desktop.advance(std::chrono::milliseconds(50)));
    EXPECT_GT(frames, 0);
    controller->updateOverlayNodes(dropArea);
    // After 50 ms the indicator is strictly between the old place at 55.5 and the new one at
    // 113.5, so it has neither stood still nor jumped.
    EXPECT_GT(indicator->frame().x(), atOne);
    EXPECT_LT(indicator->frame().x(), atOne + pitch);
    // About 1.9 seconds in steps of a display frame, each followed by an update, because the node
    // takes over the animated value only there.
    for (int i = 0; i < 120; ++i) {
        ASSERT_TRUE(desktop.advance(std::chrono::milliseconds(16)));
        controller->updateOverlayNodes(dropArea);
    }
    // Compared exactly: the animation has to finish on the target itself and not merely come
    // close, or it would go on asking for frames.
    EXPECT_EQ(indicator->frame().x(), atOne + pitch);
    frames = 0;
    ASSERT_TRUE(desktop.advance(std::chrono::seconds(1)));
    EXPECT_EQ(frames, 0); // at rest nothing ticks
}

TEST_F(ProfileEditTest, the_dragged_icon_follows_the_drag_over_the_drop_area) {
    useProfile({app("a"), app("b")});
    DockNode dropArea;
    dragPinned(1, -30);
    controller->updateOverlayNodes(dropArea);
    DockNode* image = dropArea.findChild("profileEditDragImage");
    ASSERT_NE(image, nullptr);
    // The image starts at the cell's own slot, 63 and 5 inside the area, and follows both axes of
    // the drag: 63 - 30 = 33 along the bar, and the 3 points of wobble across it.
    EXPECT_EQ(image->frame(), QRectF(5 + pitch - 30, 5 + 3, E, E));
    // Cancelling at the coordinator is enough; the controller is not told, yet its next update
    // removes the image.
    coordinator.cancelDrag();
    controller->updateOverlayNodes(dropArea);
    EXPECT_EQ(dropArea.findChild("profileEditDragImage"), nullptr);
}

// Drops from other applications

TEST_F(ProfileEditTest, files_dropped_from_another_application_are_previewed_and_pinned_at_the_slot) {
    settings.externalDropBehavior = DockExternalDropBehavior::injectIntoDock;
    useProfile({app("a"), app("b")});
    const std::vector<DockItem> files{DockItem::file("/tmp/notes.txt", "notes.txt")};
    controller->externalDropEntered(QPointF(60, 29), files);
    EXPECT_TRUE(controller->isDropTargeted());
    ASSERT_TRUE(controller->dropState().isPreview());
    EXPECT_EQ(controller->dropState().index(), 1);

    // The drop is answered at once, while the file is stored only after the desktop has settled.
    // In between the state is committed, not inactive, which keeps late updates of the same drag
    // from opening a preview again.
    EXPECT_TRUE(controller->externalDropPerformed(QPointF(60, 29), files));
    EXPECT_TRUE(controller->dropState().isCommitted());
    EXPECT_FALSE(controller->isDropTargeted());
    controller->externalDropUpdated(QPointF(100, 29), files); // the same drag: no preview any more
    EXPECT_TRUE(controller->dropState().isCommitted());
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(storedIds(), (QStringList{"app:org.example.a", "file:/tmp/notes.txt", "app:org.example.b"}));

    // The cells end at 63 + 48 = 111, so 500 is far behind them. Entering also ends the committed
    // state of the previous drop, even though the new drag gets no preview.
    controller->externalDropEntered(QPointF(500, 29), files); // a new drag, beyond the cells: not accepted
    EXPECT_EQ(controller->dropState().kind(), ProfileEditDropState::Kind::inactive);
}

TEST_F(ProfileEditTest, without_insertion_into_the_dock_external_drops_neither_preview_nor_insert) {
    settings.externalDropBehavior = DockExternalDropBehavior::fileTray;
    useProfile({app("a")});
    const std::vector<DockItem> files{DockItem::file("/tmp/notes.txt", "notes.txt")};
    controller->externalDropEntered(QPointF(20, 29), files);
    EXPECT_FALSE(controller->isDropTargeted());
    EXPECT_FALSE(controller->dropState().isPreview());
    // The refusal is reported to the caller as well, and the point at 20 lies on the cell of a, so
    // the place is not the reason.
    EXPECT_FALSE(controller->externalDropPerformed(QPointF(20, 29), files));
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(storedIds(), QStringList{"app:org.example.a"});
}

TEST_F(ProfileEditTest, a_drag_and_drop_from_another_application_onto_the_bar_pins_its_files) {
    settings.externalDropBehavior = DockExternalDropBehavior::injectIntoDock;
    useProfile({app("a"), app("b")});
    QWidget window;
    window.resize(800, 80);
    // A child widget on the stack has to be declared after its parent: it is destroyed first and
    // leaves the parent's list of children, which the parent would otherwise delete itself.
    QWidget bar(&window);
    bar.setGeometry(100, 10, 600, 58); // the bar is the drop area here
    DropReceiverExclusionStore exclusions;
    // Declared after the bar and the store it is given, so it is gone before either of them.
    // Constructing it is what turns on acceptDrops for the bar.
    ProfileEditDropReceiver receiver(*controller, desktop.platform().desktopEntries(), &bar, &exclusions);
    EXPECT_TRUE(bar.acceptDrops());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QMimeData mime;
    // The order matters: the items are pinned in the order of the URLs, the file first and the
    // link behind it.
    mime.setUrls({QUrl::fromLocalFile(path), QUrl(QStringLiteral("https://example.org/start"))});

    QDragEnterEvent enter(QPoint(60, 29), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &enter);
    EXPECT_TRUE(enter.isAccepted());
    ASSERT_TRUE(controller->dropState().isPreview());
    EXPECT_EQ(controller->dropState().index(), 1);
    EXPECT_EQ(controller->dropState().items().size(), 2u);

    // Over an excluded tile the receiver lets go.
    exclusions.setRect(QRectF(100 + 100, 10, 58, 58), QStringLiteral("stack"));
    // The excluded rect is shifted by the bar's origin of 100, 10. The point 120, 29 in the bar is
    // 220, 39 there, inside 200 to 258 across and 10 to 68 down.
    QDragMoveEvent over(QPoint(120, 29), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &over);
    EXPECT_FALSE(over.isAccepted());
    EXPECT_FALSE(controller->dropState().isPreview());
    // With the rect gone the same drag is accepted again on its next move, without a new enter
    // event.
    exclusions.setRect(std::nullopt, QStringLiteral("stack"));

    QDragMoveEvent move(QPoint(60, 29), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(60, 29), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(desktop.settle());
    // Both items go in at slot 1, together and in their order, between a and b.
    EXPECT_EQ(storedIds(),
              (QStringList{"app:org.example.a", "file:" + path, "url:https://example.org/start", "app:org.example.b"}));
}

TEST_F(ProfileEditTest, a_drop_is_logged_taken_or_refused_whole_and_only_an_add_that_added_plays_the_level_change) {
    settings.externalDropBehavior = DockExternalDropBehavior::injectIntoDock;
    useProfile({app("a"), app("b")});
    QWidget window;
    window.resize(800, 80);
    QWidget bar(&window);
    bar.setGeometry(100, 10, 600, 58);
    ProfileEditDropReceiver receiver(*controller, desktop.platform().desktopEntries(), &bar);
    auto& haptics = static_cast<platform::sim::SimHapticFeedback&>(desktop.platform().hapticFeedback());
    // Plays a whole drag: enter, drop, leave, and then the postponed adding, so log and storage
    // are final when it returns. It returns whether the drop event was accepted, which is read
    // before the drag is closed.
    const auto drop = [&](const QMimeData& mime) {
        QDragEnterEvent enter(QPoint(60, 29), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &enter);
        QDropEvent dropped(QPointF(60, 29), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &dropped);
        const bool taken = dropped.isAccepted();
        controller->externalDropExited();
        EXPECT_TRUE(desktop.settle());
        return taken;
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The log gives URLs fully encoded, so the expected text has to use the same form for a
    // temporary path with special characters.
    const QString fileURL = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);

    // One address that cannot become an item refuses the whole drop.
    QMimeData mixed;
    mixed.setUrls({QUrl::fromLocalFile(path), QUrl(QStringLiteral("mailto:someone@example.org"))});
    // The file alone would be fine; the mail address turns the result into no items at all, so the
    // file is not pinned either.
    EXPECT_FALSE(drop(mixed));
    EXPECT_EQ(logLines(QStringLiteral("[ProfileEditDrop] perform coordinator rejected")),
              QStringList{QStringLiteral("[ProfileEditDrop] perform coordinator rejected - reason=no-items editMode=true "
                                         "types=[text/uri-list] urls=[%1,mailto:someone@example.org] items=[]")
                              .arg(fileURL)});
    EXPECT_EQ(storedIds(), (QStringList{"app:org.example.a", "app:org.example.b"}));

    QMimeData single;
    single.setUrls({QUrl::fromLocalFile(path)});
    EXPECT_TRUE(drop(single));
    // The dash in the searched tag matters: it leaves out the line of the refused drop above,
    // which continues with the word rejected.
    EXPECT_EQ(logLines(QStringLiteral("[ProfileEditDrop] perform coordinator -")),
              QStringList{QStringLiteral("[ProfileEditDrop] perform coordinator - profile=%1 insertionIndex=1 items=report.pdf")
                              .arg(profileId)});
    EXPECT_EQ(logLines(QStringLiteral("[ProfileEditDrop] add complete")),
              QStringList{QStringLiteral("[ProfileEditDrop] add complete - requested=1 added=1 profile=%1").arg(profileId)});
    // Only this pattern is counted, so other feedback played during the drags does not disturb the
    // result.
    const auto levelChanges = [&] { return haptics.performed().count(platform::HapticPattern::levelChange); };
    EXPECT_EQ(levelChanges(), 1);

    // Pinned already: taken, nothing added, no feedback.
    EXPECT_TRUE(drop(single));
    EXPECT_EQ(logLines(QStringLiteral("[ProfileEditDrop] add complete")).last(),
              QStringLiteral("[ProfileEditDrop] add complete - requested=1 added=0 profile=%1").arg(profileId));
    EXPECT_EQ(levelChanges(), 1);

    // Called directly, with false for edit mode. The profile is valid, so the inactive mode is the
    // reason that gets logged, and the drop is refused as a whole.
    EXPECT_FALSE(controller->performProfileEditDrop(profileId, 0, false, {DockItem::file(path, "report.pdf")}));
    EXPECT_EQ(logLines(QStringLiteral("[ProfileEditDrop] perform coordinator rejected")).last(),
              QStringLiteral("[ProfileEditDrop] perform coordinator rejected - reason=edit-mode-inactive"));
}

TEST(DockIconModelConfigurationItemID, names_the_stored_item_each_cell_stands_for) {
    DockAppState running;
    running.id = QStringLiteral("org.example.x_12");
    // Without a pinned item the cell has only the id of the running app to offer.
    EXPECT_EQ(DockIconModel::fromApp(running).configurationItemID(), "org.example.x_12");
    // Once a stored item is attached its id wins, even for the cell of a single window; this is
    // how several window cells lead back to one entry.
    running.pinnedItem = DockItem::app(QStringLiteral("org.example.x"), QStringLiteral("X"));
    running.windowID = 7;
    EXPECT_EQ(DockIconModel::fromApp(running).configurationItemID(), "app:org.example.x");
    DockIconModel cell;
    cell.kind = DockIconModel::Kind::separator;
    // The same raw id gives different results as the kind changes: the kind is put in front, so a
    // separator and a spacer with equal ids stay apart.
    cell.rawId = QStringLiteral("s1");
    EXPECT_EQ(cell.configurationItemID(), "separator:s1");
    cell.kind = DockIconModel::Kind::spacer;
    EXPECT_EQ(cell.configurationItemID(), "spacer:s1");
    cell.kind = DockIconModel::Kind::widgetStack;
    cell.widgetStack.id = QStringLiteral("w");
    EXPECT_EQ(cell.configurationItemID(), "widgetStack:w");
    // Must equal the id of the stored reference, or the cell could not be found again in the
    // configuration.
    EXPECT_EQ(cell.configurationItemID(), DockItem::widgetStackReference(QStringLiteral("w")).id());
    cell.kind = DockIconModel::Kind::zoneBoundary;
    // A boundary is named by its edge; the raw id still set from above is not used.
    cell.edge = DockZoneEdge::trailing;
    EXPECT_EQ(cell.configurationItemID(), "zoneBoundary:trailing");
}

TEST(DockItemsFromDroppedURLs, files_folders_desktop_entries_and_web_links_become_items_anything_else_none) {
    SimDesktop desktop;
    QTemporaryDir dir;
    const QString entry = dir.filePath(QStringLiteral("editor.desktop"));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The entry needs real content, and the file is closed before the conversion so that all of it
    // is on disk when it is read.
    file.write("[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n");
    file.close();
    QMimeData mime;
    mime.setUrls(
        {QUrl::fromLocalFile(dir.path()), QUrl::fromLocalFile(entry), QUrl(QStringLiteral("http://example.org/a"))});
    const std::vector<DockItem> items = dockItemsFromDroppedURLs(desktop.platform().desktopEntries(), mime);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, Kind::folder);
    EXPECT_EQ(items[1].kind, Kind::app);
    EXPECT_EQ(items[1].applicationPath, entry);
    // A web link takes its host as the name; the path stays only in the address.
    EXPECT_EQ(items[2], DockItem::url("http://example.org/a", "example.org"));

    // All or nothing: the entry was accepted a moment ago, but one URL of an unsupported scheme
    // empties the whole result.
    mime.setUrls({QUrl::fromLocalFile(entry), QUrl(QStringLiteral("javascript:alert(1)"))});
    EXPECT_TRUE(dockItemsFromDroppedURLs(desktop.platform().desktopEntries(), mime).empty());
    // Data without any URLs gives an empty list too, so callers have a single test for nothing to
    // drop.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    EXPECT_TRUE(dockItemsFromDroppedURLs(desktop.platform().desktopEntries(), text).empty());
}

TEST(DropReceiverExclusionStore, observers_hear_only_of_real_changes) {
    DropReceiverExclusionStore store;
    int a = 0, b = 0;
    // The address serves as the key under which an observer is removed again later.
    store.addObserver(&a, [&] { ++a; });
    store.addObserver(&b, [&] { ++b; });
    store.setRect(QRectF(1, 2, 3, 4), QStringLiteral("one"));
    store.setRect(QRectF(1, 2, 3, 4), QStringLiteral("one"));
    store.setRect(std::nullopt, QStringLiteral("one"));
    store.setRect(std::nullopt, QStringLiteral("one"));
    // Four calls but two changes: setting the rect and clearing it. Repeating either one tells
    // nobody.
    EXPECT_EQ(a, 2);
    store.removeObserver(&b);
    store.setRect(QRectF(0, 0, 1, 1), QStringLiteral("two"));
    EXPECT_EQ(a, 3);
    // b was removed after the second change and stays at 2, while a heard the third.
    EXPECT_EQ(b, 2);
}

// A tile that stops taking drops while on screen leaves the store and comes back at its current frame; one that
// goes leaves it; a tile laid out again at the same frame tells nobody.
TEST(DropReceiverExclusionStore, a_tile_is_listed_while_it_takes_drops_itself) {
    DropReceiverExclusionStore store;
    int changes = 0;
    store.addObserver(&changes, [&] { ++changes; });
    // Created after the store and therefore destroyed before it, which is needed because a capture
    // takes its entry out of the store when it goes.
    auto other = std::make_unique<DropReceiverExclusionCapture>(&store, QStringLiteral("other"));
    other->update(QRectF(0, 0, 10, 10), true);
    {
        DropReceiverExclusionCapture tile(&store, QStringLiteral("stack"));
        tile.update(QRectF(100, 0, 60, 58), true);
        tile.update(QRectF(100, 0, 60, 58), true);
        EXPECT_EQ(store.globalRects().value(QStringLiteral("stack")), QRectF(100, 0, 60, 58));
        tile.update(QRectF(100, 0, 60, 58), false);
        EXPECT_FALSE(store.globalRects().contains(QStringLiteral("stack")));
        tile.update(QRectF(120, 0, 60, 58), true);
        EXPECT_EQ(store.globalRects().value(QStringLiteral("stack")), QRectF(120, 0, 60, 58));
        // One change for the other tile, then three for this one: listed, withdrawn and listed
        // again at 120. The repeated update with the same frame does not count.
        EXPECT_EQ(changes, 4);
    }
    // Leaving the block destroyed the tile, which removed its own entry as the fifth change and
    // left that of the other tile alone.
    EXPECT_FALSE(store.globalRects().contains(QStringLiteral("stack")));
    EXPECT_EQ(store.globalRects().value(QStringLiteral("other")), QRectF(0, 0, 10, 10));
    EXPECT_EQ(changes, 5);
    // A capture without a store is allowed; its update has to do nothing rather than use the null
    // pointer.
    DropReceiverExclusionCapture withoutStore(nullptr, QStringLiteral("x"));
    withoutStore.update(QRectF(0, 0, 1, 1), true);
}

} // namespace
} // namespace quayline
