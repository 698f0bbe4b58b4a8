// App groups on the simulated desktop: the group cell's identity, state, picture and badge; its fan-out and
// actions panels opened through the panel host; the fan-out's grid, title and removal; the actions.

#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockKeyboardNavCoordinator.h"
#include "dock/bar/DockSelectionState.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "dock/cells/AppGroupFanOutView.h"
#include "dock/cells/AppGroupHoverTitle.h"
#include "dock/cells/AppGroupIcon.h"
#include "dock/cells/AppGroupMemberDockIconCell.h"
#include "dock/cells/AppIconActionsPanelModifier.h"
#include "dock/magnification/DockHoverStatusLabel.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "kit/DrawerActionRow.h"
#include "model/CustomIconManager.h"
#include "model/DockProfileManager.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/action/AppActionsPanel.h"
#include "panels/action/AppGroupActionsPanel.h"
#include "panels/action/DockBulkActionsPanel.h"
#include "platform/sim/SimAppMenus.h"
#include "platform/sim/SimBadgeSource.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimSystemDock.h"
#include "platform/sim/SimWorkspace.h"
#include "services/menus/MenuBarService.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/AppMenuScripts.h"
#include "support/TemporarySettingsStore.h"

#include <QCoreApplication>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quayline {
namespace {

using platform::sim::SimDesktop;

// Two calls with the same name build equal items, which lets tests compare stored members with a
// fresh app("b"). The bundle identifier is the name behind the org.example. prefix, so app("a")
// matches a running app or a badge registered as org.example.a.
DockItem app(const QString& name, std::optional<QString> icon = std::nullopt) {
    return DockItem::app(QStringLiteral("org.example.") + name, name, std::move(icon));
}

// Holds one simulated desktop with the panel host, frame registry, selection and profiles that a
// group cell needs. Nothing advances by itself here: tests move time with desktop.advance and
// deliver pending work with desktop.settle.
class AppGroupTest : public ::testing::Test {
protected:
    // The profile manager is installed as the shared one before any cell exists, and TearDown
    // takes it out again, because the shared pointer refers to a member of this fixture.
    void SetUp() override {
        DockProfileManager::setShared(&profiles);
        window.resize(800, 200);
        registry.setWindow(&window);
        screen = desktop.platform().displays().displays().value(0);
    }
    void TearDown() override {
        // The panels go before the desktop they were built on.
        panels.hide(false, true);
        // No event loop runs in these tests, so widgets released with deleteLater would linger.
        // Sending the DeferredDelete events with a null receiver destroys them now, while the
        // platform they use still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DockProfileManager::setShared(nullptr);
    }

    // A solid picture for a member's custom icon.
    QString solidIcon(const QString& name, const QColor& color) {
        // The file goes into the fixture's temporary directory, so the returned path is good until
        // the end of the test and needs no clean-up.
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = icons.filePath(name + QStringLiteral(".png"));
        image.save(path);
        return path;
    }

    // Gives a complete set of inputs with which a click can open the fan-out; tests then change or
    // drop single fields. The runtime part stays at its default, meaning no open members, unless a
    // test fills it.
    AppGroupIcon::Inputs inputsFor(const DockItem& group, std::optional<int> pinnedIndex = 0) {
        AppGroupIcon::Inputs in;
        in.item = group;
        in.items = group.items;
        in.iconSize = 60;
        in.iconMetrics.dockIconSize = 60;
        in.pinnedIndex = pinnedIndex;
        in.expansionController = &expansion;
        in.dockSelectionState = &selection;
        in.profileId = profiles.activeProfileId();
        // This is a copy of the settings at the time of the call. A test that changes settings
        // afterwards has to assign in.settings again, or the cell keeps seeing the old values.
        in.settings = std::make_shared<const DockSettings>(settings);
        in.environment.frameRegistry = &registry;
        in.environment.panels = &panels;
        in.environment.accentColor = QColor(0, 122, 255);
        in.panelScreen = screen;
        // Opening is recorded instead of carried out, so a test can check both which items were
        // opened and in what order.
        in.openItem = [this](const DockItem& item) { opened.push_back(item.id()); };
        return in;
    }
    // The frame is placed and captured before the cell is returned, because the fan-out opens from
    // the frame held in the registry. A test that builds an AppGroupIcon itself has to call
    // captureFrames before it clicks.
    std::unique_ptr<AppGroupIcon> makeCell(const DockItem& group, std::optional<int> pinnedIndex = 0) {
        auto cell = std::make_unique<AppGroupIcon>(desktop.platform(), inputsFor(group, pinnedIndex));
        cell->setFrame(QRectF(QPointF(100, 20), cell->frame().size()));
        DockIcon::captureFrames(*cell);
        return cell;
    }
    // Gives null both when no panel is shown and when the current panel is of another kind, so
    // asserting on the result checks that the fan-out itself is up.
    AppGroupFanOutView* shownFanOut() const { return qobject_cast<AppGroupFanOutView*>(panels.currentPanel()); }

    // Keep this member first. Members are destroyed in reverse order of declaration, so the
    // desktop outlives the managers, panels and registry that were built on its platform.
    SimDesktop desktop;
    test::TemporarySettingsStore store;
    DockSettings settings;
    DockProfileManager profiles{desktop.platform()};
    PanelCoordinator panels{desktop.platform()};
    // The action panels register with the host from above, as the application does.
    const bool actionPanelsRegistered = (AppActionsPanel::registerWith(panels, desktop.platform()),
                                         DockBulkActionsPanel::registerWith(panels, desktop.platform()),
                                         AppGroupActionsPanel::registerWith(panels, desktop.platform()), true);
    DockFrameRegistry registry{desktop.platform()};
    // Takes the simulated scheduler, so delays of the expansion controller pass with
    // desktop.advance and not with real time.
    DockExpansionController expansion{desktop.platform().scheduler()};
    DockSelectionState selection;
    QWidget window;
    platform::DisplayInfo screen;
    // The directory and the pictures in it are deleted with the fixture.
    QTemporaryDir icons;
    std::vector<QString> opened;
};

// ---- identity, order and state ----

TEST(AppGroupRuntimeTest, open_members_come_first_in_open_order_then_the_rest_in_stored_order) {
    // Members are named m1 to m6 but indexed from zero, so members[4] is m5 and members[1] is m2.
    std::vector<DockItem> members;
    for (int i = 1; i <= 6; ++i)
        members.push_back(app(QStringLiteral("m%1").arg(i)));
    // Joining the names into one string makes a failure print the whole order instead of a single
    // differing element.
    const auto ids = [](const std::vector<DockItem>& items) {
        QStringList out;
        for (const DockItem& item : items)
            out.append(item.name);
        return out.join(u' ');
    };
    EXPECT_EQ(ids(AppGroupRuntime::orderedMembers(members, {})), "m1 m2 m3 m4 m5 m6");
    // The open members keep the order of the id list, not the stored one: m5 stands before m2
    // because its id was given first. The other four follow as stored, and none appears twice.
    EXPECT_EQ(ids(AppGroupRuntime::orderedMembers(members, {members[4].id(), members[1].id()})), "m5 m2 m1 m3 m4 m6");
    EXPECT_EQ(ids(AppGroupRuntime::orderedMembers(members, {QStringLiteral("app:gone"), members[5].id()})),
              "m6 m1 m2 m3 m4 m5")
        << "an open id without a member is skipped";
}

// The identifier has the form item id, hyphen, index. Without an index the item id fills the
// second half, so an unpinned group still gets a stable identifier that differs from a pinned one.
TEST_F(AppGroupTest, the_cell_identifier_is_the_item_id_and_the_pinned_index_or_the_item_id_again) {
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("a")});
    EXPECT_EQ(AppGroupIcon::cellIdentifier(group, 3), "appGroup:g-3");
    EXPECT_EQ(AppGroupIcon::cellIdentifier(group, std::nullopt), "appGroup:g-appGroup:g");
    const auto cell = makeCell(group, 3);
    EXPECT_EQ(cell->icon()->inputs().id, "appGroup:g-3");
    // The same identifier is the key under which the frame is registered, which ties the cell, its
    // icon and the registry together. makeCell has already captured the frame at this point.
    EXPECT_TRUE(registry.frame("appGroup:g-3").has_value());
}

// One row of the state table: the first two values go in through the runtime inputs, the frontmost
// flag through the workspace and the selected flag through the selection state.
struct StateCase {
    const char* name;
    int runningCount;
    bool isLaunching;
    bool frontmostMember;
    bool selected;
    DockIcon::Kind expected;
};

class AppGroupStateTest : public AppGroupTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(AppGroupStateTest, the_group_reports_the_state_of_its_members_and_is_never_idle) {
    const StateCase& c = GetParam();
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("a"), app("b")});
    // Process 501 is the link between the two sources: the workspace knows it as app a, and the
    // runtime inputs list it among the member processes below. With different numbers the
    // frontmost case could not find its member.
    platform::RunningApp a{
        .pid = 501, .bundleIdentifier = QStringLiteral("org.example.a"), .name = QStringLiteral("a")};
    // The app is in the workspace in every row, even where runningCount is 0, so the rows differ
    // in nothing but the four values they name.
    desktop.workspace().addApp(a);
    if (c.frontmostMember) desktop.workspace().setFrontmost(501);
    // The selection is made before the cell is built, so the state is already right on
    // construction and needs no later change signal.
    if (c.selected) selection.toggleItem(group.id(), group);
    AppGroupIcon::Inputs in = inputsFor(group);
    in.runtime.runningCount = c.runningCount;
    in.runtime.isLaunching = c.isLaunching;
    in.runtime.memberPIDs = {501};
    AppGroupIcon cell(desktop.platform(), std::move(in));
    EXPECT_EQ(cell.iconState(), c.expected);
    // The icon has to be handed the same state that the cell computes, otherwise the drawing and
    // the logic would disagree.
    EXPECT_EQ(cell.icon()->inputs().state, c.expected);
}

// Together the rows fix the precedence. Selected wins over a frontmost member, and a running
// member wins over launching, as the third row has both and expects running. A group with nothing
// running or launching reports running, not idle.
INSTANTIATE_TEST_SUITE_P(
    States, AppGroupStateTest,
    ::testing::Values(StateCase{"nothing_runs", 0, false, false, false, DockIcon::Kind::running},
                      StateCase{"launching", 0, true, false, false, DockIcon::Kind::launching},
                      StateCase{"a_member_runs", 1, true, false, false, DockIcon::Kind::running},
                      StateCase{"a_member_is_frontmost", 1, false, true, false, DockIcon::Kind::focused},
                      StateCase{"selected_whatever_else_holds", 1, false, true, true, DockIcon::Kind::selected}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the picture ----

TEST(AppGroupMiniIconTest, the_grid_insets_by_four_points_at_the_nominal_size_and_scales_with_the_space) {
    // At 60 points the inset is 4 on both sides, which leaves 52 points, or two slots of 26. The
    // second column and row therefore begin at 4 + 26 = 30, with no gap between the slots.
    const auto full = AppGroupMiniIcon::geometry(QRectF(0, 0, 60, 60), 60);
    EXPECT_DOUBLE_EQ(full.inset, 4);
    EXPECT_EQ(full.slots[0], QRectF(4, 4, 26, 26));
    EXPECT_EQ(full.slots[3], QRectF(30, 30, 26, 26));
    // Half the space gives half of everything: inset 2 and slots of (30 - 4) / 2 = 13. Slot 1 lies
    // at x = 15 and y = 2, so slots run along the top row before the bottom one.
    const auto half = AppGroupMiniIcon::geometry(QRectF(0, 0, 30, 30), 60);
    EXPECT_DOUBLE_EQ(half.inset, 2);
    EXPECT_EQ(half.slots[1], QRectF(15, 2, 13, 13));
}

TEST_F(AppGroupTest, the_group_icon_draws_its_first_four_members_open_ones_first_in_a_two_by_two_grid) {
    // The colours lie far apart in at least one channel, which the tolerance of the pixel check
    // below relies on. Red and yellow, for example, differ by 190 in green.
    const QColor red(220, 30, 30), green(30, 200, 30), blue(30, 30, 220), yellow(230, 220, 20);
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"),
                                              {app("r", solidIcon("r", red)), app("g", solidIcon("g", green)),
                                               app("b", solidIcon("b", blue)), app("y", solidIcon("y", yellow)),
                                               app("w", solidIcon("w", Qt::white))});
    AppGroupIcon::Inputs in = inputsFor(group);
    // With the third member open the drawing order becomes blue, red, green, yellow. White, the
    // fifth member, falls outside the four slots.
    in.runtime.openMemberIDs = {group.items[2].id()};
    AppGroupIcon cell(desktop.platform(), std::move(in));
    // The content id lists the drawn members in drawing order, joined by line breaks. It changes
    // when a member opens or moves, which marks the picture as different although the group is the
    // same.
    EXPECT_EQ(
        cell.icon()->inputs().iconContentID,
        QStringList({group.items[2].id(), group.items[0].id(), group.items[1].id(), group.items[3].id()}).join(u'\n'));

    // The image starts fully transparent, so any opaque pixel found later was painted by the icon.
    QImage image(cell.icon()->frame().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    cell.icon()->paintTree(painter);
    painter.end();
    // Leaves the picture in the working directory for a look by eye; no check reads it back.
    image.save(QStringLiteral("app-group-grid.png"));
    // Slot centres at a 60-point icon: 4 + 13 and 30 + 13.
    const auto near = [&](int x, int y, const QColor& expected) {
        // Allows less than 40 steps of difference per channel, which absorbs the blending of
        // scaled pictures but still tells the member colours apart.
        const QColor got = image.pixelColor(x, y);
        return std::abs(got.red() - expected.red()) < 40 && std::abs(got.green() - expected.green()) < 40 &&
               std::abs(got.blue() - expected.blue()) < 40;
    };
    EXPECT_TRUE(near(17, 17, blue)) << "the open member first";
    EXPECT_TRUE(near(43, 17, red));
    EXPECT_TRUE(near(17, 43, green));
    EXPECT_TRUE(near(43, 43, yellow));
    // Scans the whole icon and not just the slot centres, so a fifth picture would be found
    // wherever it was drawn. The alpha condition lets translucent light pixels pass.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            ASSERT_FALSE(near(x, y, Qt::white) && image.pixelColor(x, y).alpha() == 255)
                << "the fifth member is not drawn, at " << x << "," << y;
}

TEST_F(AppGroupTest, a_custom_group_icon_draws_no_card_is_inset_and_has_no_content_id) {
    const DockItem group =
        DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("a")}, solidIcon("group", Qt::red));
    AppGroupIcon::Inputs in = inputsFor(group);
    // The path in the icon inputs selects the custom look, not the one in the item. Further down
    // the path is reset here alone, while the item keeps its own, and the cell goes back to the
    // drawn grid.
    in.icon.customIconPath = group.customIconPath;
    settings.iconInsetPadding = 6;
    settings.cardBackgroundOpacity = 0.8;
    // inputsFor has already taken its copy of the settings, so the changed padding and opacity
    // must be passed in anew.
    in.settings = std::make_shared<const DockSettings>(settings);
    AppGroupIcon custom(desktop.platform(), in);
    // The setting asks for 0.8, but with a custom picture the cell overrides it with 0. The inset
    // padding of 6 does reach the icon in this case.
    EXPECT_EQ(custom.icon()->inputs().cardBackgroundOpacity, 0);
    EXPECT_EQ(custom.icon()->inputs().iconInsetPadding, 6);
    EXPECT_TRUE(custom.icon()->inputs().insetIcon && custom.icon()->inputs().clipIcon);
    EXPECT_FALSE(custom.icon()->inputs().iconContentID);

    // The same inputs without the path show the opposite pairing: the card takes its 0.8 from the
    // settings and the icon inset drops to 0.
    in.icon.customIconPath.reset();
    AppGroupIcon plain(desktop.platform(), in);
    EXPECT_DOUBLE_EQ(plain.icon()->inputs().cardBackgroundOpacity, 0.8);
    EXPECT_EQ(plain.icon()->inputs().iconInsetPadding, 0);
    EXPECT_EQ(plain.icon()->inputs().indicatorStyle, RunningAppIndicatorStyle::card);
}

// Badges pushed by the apps (no system Dock to read tiles from) reach the group through the window package as
// they change: nothing polls for them.
TEST_F(AppGroupTest, the_badge_is_the_sum_of_the_member_counts_while_badges_are_on) {
    // App a is listed twice and a folder stands among the apps. With 3 for a and 4 for b the sum
    // must be 7; counting a per entry would give 10.
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"),
                                              {app("a"), app("b"), app("c"), app("a"), DockItem::folder("/tmp", "t")});
    desktop.systemDock().setAvailable(false);
    paneforge::Paneforge facade(desktop.platform());
    facade.startBadgePolling();
    EXPECT_FALSE(facade.isBadgePolling());
    settings.enableNotificationBadges = true;
    AppGroupIcon::Inputs in = inputsFor(group);
    in.settings = std::make_shared<const DockSettings>(settings);
    in.paneforge = &facade;
    AppGroupIcon cell(desktop.platform(), in);
    // Badges are switched on, but no app has pushed one yet, so the snapshot equals the default
    // one.
    EXPECT_EQ(cell.badgeSnapshot(), GroupBadgeSnapshot{});

    auto& badges = desktop.badgeSource();
    badges.setPushedBadge(QStringLiteral("org.example.a"), platform::LauncherBadge{.count = 3});
    badges.setPushedBadge(QStringLiteral("org.example.b"), platform::LauncherBadge{.count = 4});
    // Pushed badges reach the cell as pending work, so the desktop has to settle before the sum is
    // read.
    desktop.settle();
    EXPECT_EQ(cell.badgeSnapshot(), (GroupBadgeSnapshot{true, 7})) << "a member twice in the group counts once";
    EXPECT_EQ(cell.icon()->inputs().notificationCount, 7);

    // Both numbers are withdrawn first. If either count stayed, the group would still have a sum
    // to show and the case of a badge without a number would not arise.
    badges.setPushedBadge(QStringLiteral("org.example.a"), std::nullopt);
    badges.setPushedBadge(QStringLiteral("org.example.b"), std::nullopt);
    badges.setPushedBadge(QStringLiteral("org.example.c"), platform::LauncherBadge{.urgent = true});
    desktop.settle();
    // The first value says that a badge is shown and the second holds its number. An urgent member
    // without a count sets the first and leaves the second empty.
    EXPECT_EQ(cell.badgeSnapshot(), (GroupBadgeSnapshot{true, std::nullopt})) << "a badge without a number";
    EXPECT_TRUE(cell.icon()->inputs().showNotificationBadge);

    // App c is still urgent at this point, so the empty snapshot comes from the setting alone. It
    // takes effect through setInputs, with no new badge event.
    settings.enableNotificationBadges = false;
    in.settings = std::make_shared<const DockSettings>(settings);
    cell.setInputs(in);
    EXPECT_EQ(cell.badgeSnapshot(), GroupBadgeSnapshot{});
}

TEST(AppGroupPendingDropTest, the_plus_badge_stays_within_14_and_22_points_and_the_radius_follows_the_card) {
    // A 40-point icon meets the lower limit and a 100-point one the upper. The offset is 0.18 of
    // the diameter in both cases: 14 × 0.18 = 2.52 and 22 × 0.18 = 3.96.
    const auto small = AppGroupIcon::pendingDropGeometry(40, 0);
    EXPECT_DOUBLE_EQ(small.badgeDiameter, 14);
    EXPECT_DOUBLE_EQ(small.badgeOffset, 2.52);
    const auto large = AppGroupIcon::pendingDropGeometry(100, 0);
    EXPECT_DOUBLE_EQ(large.badgeDiameter, 22);
    EXPECT_DOUBLE_EQ(large.badgeOffset, 3.96);
    EXPECT_DOUBLE_EQ(AppGroupIcon::pendingDropGeometry(48, 4).cornerRadius, 12.64);
}

TEST_F(AppGroupTest, the_pending_drop_highlight_springs_in_and_shows_at_once_at_speed_four) {
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("a")});
    DockKeyboardNavCoordinator drag;
    AppGroupIcon::Inputs in = inputsFor(group);
    // The cell learns of the drop target from this coordinator. It is declared before the cell and
    // so outlives it.
    in.reorderCoordinator = &drag;
    AppGroupIcon cell(desktop.platform(), in);
    drag.setPendingGroupDropTargetID(group.id());
    // No time has passed since the target was set, so the spring has barely begun. The value runs
    // from 0 for hidden to 1 for fully shown.
    EXPECT_LT(cell.pendingDropShown(), 0.5);
    desktop.advance(1s);
    EXPECT_DOUBLE_EQ(cell.pendingDropShown(), 1);
    // Cancelling the drag clears the pending target too, and the highlight springs back out over
    // the next second.
    drag.cancelDrag();
    desktop.advance(1s);
    EXPECT_DOUBLE_EQ(cell.pendingDropShown(), 0);

    // The speed is read when the target changes, so the existing cell follows the new setting
    // without new inputs. The value is 1 with no call to advance in between.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    drag.setPendingGroupDropTargetID(group.id());
    EXPECT_DOUBLE_EQ(cell.pendingDropShown(), 1);
}

// ---- opening ----

TEST_F(AppGroupTest, resting_on_the_group_with_hover_to_activate_on_opens_nothing) {
    // Hover to activate is switched on in the settings and in the resolved input, so nothing but
    // the group cell itself can be what stops the opening.
    settings.hoverToActivate = true;
    settings.hoverActivateDelay = 0.3;
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("a"), app("b")});
    AppGroupIcon::Inputs in = inputsFor(group);
    in.hoverToActivate = true; // the bar's resolved setting
    in.settings = std::make_shared<const DockSettings>(settings);
    AppGroupIcon cell(desktop.platform(), std::move(in));
    cell.setFrame(QRectF(QPointF(100, 20), cell.frame().size()));
    DockIcon::captureFrames(cell);
    // The cell turns the option off in the inputs it gives its icon, although its own inputs have
    // it on. That is where hovering loses its power to open the group.
    EXPECT_FALSE(cell.icon()->inputs().hoverToActivate);

    cell.icon()->handleHover(true);
    // Two seconds are far beyond the configured delay of 0.3, so an activation that was merely
    // waiting would have fired by now.
    desktop.advance(2s);
    // Shows that the hover did arrive; without this check the missing panel could also mean that
    // the icon had ignored the pointer.
    EXPECT_TRUE(cell.icon()->hoverState().isHovered());
    EXPECT_FALSE(panels.currentlyDisplayedID()) << "no fan-out from hovering";
}

TEST_F(AppGroupTest, a_click_toggles_the_fan_out_a_long_press_too_and_command_click_only_selects) {
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("a"), app("b")});
    const auto cell = makeCell(group);
    const QString id = cell->cellIdentifier();

    // The Command click arrives as Qt::MetaModifier. Two of them add the group to the selection
    // and take it out again, with no panel opened.
    cell->handleClick(Qt::MetaModifier);
    EXPECT_TRUE(selection.selectedIds().count(group.id()));
    EXPECT_FALSE(panels.currentlyDisplayedID());
    cell->handleClick(Qt::MetaModifier);
    EXPECT_FALSE(selection.selectedIds().count(group.id()));

    // Some other item is put into the selection first, so that the clearing by a plain click can
    // be seen.
    selection.toggleItem(QStringLiteral("other"), DockItem::folder("/tmp", "tmp"));
    cell->handleClick(Qt::NoModifier);
    EXPECT_EQ(panels.currentlyDisplayedID(), id);
    ASSERT_TRUE(shownFanOut());
    EXPECT_TRUE(selection.selectedIds().empty()) << "a plain click clears the selection";
    EXPECT_EQ(shownFanOut()->shownItems(), group.items);

    cell->handleClick(Qt::NoModifier);
    EXPECT_FALSE(panels.currentlyDisplayedID());
    // The long press runs through the callback that the cell gave its icon, so this also checks
    // that the callback is connected to the same toggle.
    cell->icon()->inputs().onLongPress();
    EXPECT_EQ(panels.currentlyDisplayedID(), id);

    // From the group's own actions panel a click shows the fan-out.
    panels.hide(false, false);
    // The actions panel has an identifier of its own, the cell's with -actions added, which lets
    // the cell tell the two panels apart.
    cell->rightClick()->rightClick();
    EXPECT_EQ(panels.currentlyDisplayedID(), id + "-actions");
    // A click closes the panel when the fan-out itself is showing. Here the shown identifier is
    // the actions panel's, so the click replaces that panel instead of closing it.
    cell->handleClick(Qt::NoModifier);
    EXPECT_EQ(panels.currentlyDisplayedID(), id);
}

// The fan-out does not wait for a second click: once the pointer has been in it and left it and the group, it goes
// after the dismissal delay; while the pointer is back in time, it stays.
TEST_F(AppGroupTest, the_fan_out_closes_once_the_pointer_has_left_it_and_the_group) {
    const auto cell = makeCell(DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("a")}));
    cell->handleClick(Qt::NoModifier);
    ASSERT_EQ(panels.currentlyDisplayedID(), cell->cellIdentifier());
    DismissalContainer* container = panels.currentContainer();
    ASSERT_TRUE(container);

    // The pointer goes to the middle of the shown panel. It has to enter the panel once, since the
    // closing rule starts from a pointer that was inside and then left.
    const QPointF inside(panels.geometry().center());
    desktop.input().setPointerPosition(inside);
    desktop.advance(std::chrono::milliseconds(200));
    // This point must lie outside both the panel and the group's frame. The 100 milliseconds that
    // follow are shorter than the dismissal delay, so the closing is pending but not yet due.
    desktop.input().setPointerPosition({500, 500});
    desktop.advance(std::chrono::milliseconds(100));
    desktop.input().setPointerPosition(inside); // back within the delay
    // A whole second inside is longer than the delay, so a closing that had not been cancelled by
    // the pointer's return would show up here.
    desktop.advance(std::chrono::seconds(1));
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(panels.currentlyDisplayedID(), cell->cellIdentifier());

    desktop.input().setPointerPosition({500, 500});
    desktop.advance(std::chrono::seconds(1));
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(panels.currentlyDisplayedID());
}

TEST_F(AppGroupTest, without_a_screen_a_frame_or_an_expansion_controller_the_fan_out_does_not_open) {
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("a")});
    // Each round takes away one of the three things and leaves the other two in place, so every
    // one of them is shown to be necessary by itself.
    for (int missing = 0; missing < 3; ++missing) {
        AppGroupIcon::Inputs in = inputsFor(group);
        if (missing == 0) in.panelScreen.reset();
        if (missing == 1) in.environment.frameRegistry = nullptr;
        if (missing == 2) in.expansionController = nullptr;
        AppGroupIcon cell(desktop.platform(), std::move(in));
        // Frames are captured in every round, also the one without a registry, so that a missing
        // capture cannot be the reason why nothing opens.
        DockIcon::captureFrames(cell);
        cell.handleClick(Qt::NoModifier);
        EXPECT_FALSE(panels.currentlyDisplayedID()) << missing;
    }
}

TEST_F(AppGroupTest, a_right_click_shows_the_groups_actions_or_the_bulk_panel_for_a_larger_selection) {
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("a")});
    const auto cell = makeCell(group);
    // The group must be part of the selection here: three items including the group bring up the
    // bulk panel, and the selection is left as it is for that panel to work on.
    selection.toggleItem(group.id(), group);
    selection.toggleItem(QStringLiteral("folder:/tmp"), DockItem::folder("/tmp", "tmp"));
    selection.toggleItem(QStringLiteral("folder:/var"), DockItem::folder("/var", "var"));
    // The content is built directly, without the panel host. It comes back without an owner, so
    // the test takes it into a unique_ptr; the empty function stands in for the dismissal.
    std::unique_ptr<QWidget> bulk(cell->actionsPanelContent([] {}));
    EXPECT_TRUE(qobject_cast<DockBulkActionsPanel*>(bulk.get()));
    EXPECT_EQ(selection.selectedIds().size(), 3u);

    selection.clearSelection();
    // With the group as the sole selected item there is nothing to act on in bulk. The cell builds
    // its own actions panel and clears the selection while doing so.
    selection.toggleItem(group.id(), group);
    std::unique_ptr<QWidget> own(cell->actionsPanelContent([] {}));
    auto* actions = qobject_cast<AppGroupActionsPanel*>(own.get());
    ASSERT_TRUE(actions);
    EXPECT_TRUE(selection.selectedIds().empty());
    EXPECT_EQ(actions->inputs().groupItems, group.items);
}

// ---- the fan-out ----

struct GridCase {
    // The number of members in the group, from none to far more than one row holds.
    int members;
    // The number of columns the grid must choose for them.
    int columns;
};

class AppGroupFanOutGridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(AppGroupFanOutGridTest, members_lie_in_one_row_up_to_eight_then_in_a_near_square) {
    AppGroupFanOutGridMetrics metrics;
    metrics.spacing = 5;
    EXPECT_EQ(metrics.columns(GetParam().members), GetParam().columns);
    const int n = GetParam().columns;
    // Width is n cells of 40, n - 1 gaps of 5 and 8 points of padding. Three columns give 120 + 10
    // + 8 = 138, and eight give 320 + 35 + 8 = 363.
    EXPECT_DOUBLE_EQ(metrics.contentWidth(GetParam().members).first, n * 40 + (n - 1) * 5 + 8);
}

// Zero members still give one column, so the width cannot go negative through the n - 1 gaps.
// Eight fill one row, nine fold into 3 × 3, and 80 stay at 8 columns although a square would need
// almost nine.
INSTANTIATE_TEST_SUITE_P(Counts, AppGroupFanOutGridTest,
                         ::testing::Values(GridCase{0, 1}, GridCase{3, 3}, GridCase{8, 8}, GridCase{9, 3},
                                           GridCase{80, 8}));

TEST(AppGroupFanOutLayoutTest, the_panel_is_the_grid_plus_sixteen_at_least_360_wide_at_most) {
    AppGroupFanOutGridMetrics metrics;
    metrics.spacing = 6;
    // The pair holds the lower and the upper width limit. Three cells need 120 + 12 + 8 + 16 =
    // 156, well below 360; an empty group counts as one cell, 40 + 8 + 16 = 64.
    EXPECT_EQ(AppGroupFanOutView::panelWidths(metrics, 3), std::make_pair(3 * 40 + 12 + 8 + 16.0, 360.0));
    EXPECT_EQ(AppGroupFanOutView::panelWidths(metrics, 0), std::make_pair(64.0, 360.0));
    metrics.cellWidth = 56;
    // Eight cells of 56 need 448 + 42 + 8 + 16 = 514, more than 360. The upper limit then rises to
    // the same value, so it does not fall below the lower one.
    const double wide = 8 * 56 + 7 * 6 + 8 + 16;
    EXPECT_EQ(AppGroupFanOutView::panelWidths(metrics, 8), std::make_pair(wide, wide));
    // The stack spacing follows the icon spacing between 6 and 8: 4 is raised to 6, 7 passes
    // unchanged and 12 is cut to 8.
    EXPECT_EQ(AppGroupFanOutView::stackSpacing(4), 6);
    EXPECT_EQ(AppGroupFanOutView::stackSpacing(7), 7);
    EXPECT_EQ(AppGroupFanOutView::stackSpacing(12), 8);
}

TEST_F(AppGroupTest, the_fan_out_builds_member_cells_for_apps_and_plain_cells_for_the_rest) {
    // The size is written before the click because the member cells take it over when the fan-out
    // is built.
    SettingsStore::write(SettingsKeys::fanOutIconSize(), 56);
    const DockItem folder = DockItem::folder(QStringLiteral("/tmp"), QStringLiteral("tmp"));
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("a"), folder});
    const auto cell = makeCell(group);
    cell->handleClick(Qt::NoModifier);
    AppGroupFanOutView* fanOut = shownFanOut();
    ASSERT_TRUE(fanOut);
    AppGroupMemberDockIconCell* member = fanOut->memberCell(group.items[0].id());
    ASSERT_TRUE(member);
    // The group's id is part of the identifier, so the same app in two groups, or pinned on its
    // own as well, does not share one.
    EXPECT_EQ(member->identifier(), "group-member-appGroup:g-" + member->inputs().state.id);
    EXPECT_EQ(member->inputs().iconSize, 56);
    // A folder has a cell in the grid but not an app member cell, so memberCell gives null where
    // cellForMember finds it. Code that walks the members has to expect this.
    EXPECT_FALSE(fanOut->memberCell(folder.id()));
    ASSERT_TRUE(fanOut->cellForMember(folder.id()));

    // An app member launches through the workspace, as a pinned app does, not through the item opener.
    opened.clear();
    fanOut->openMember(group.items[0]);
    EXPECT_TRUE(opened.empty());
    ASSERT_FALSE(desktop.workspace().launchRequests().isEmpty());
    EXPECT_EQ(desktop.workspace().launchRequests().back().bundleIdentifier, group.items[0].bundleIdentifier);

    // Opening a folder member opens it and closes the panel; the group stays as it was.
    cell->handleClick(Qt::NoModifier);
    // The view has to be fetched again, as the previous one went with its panel. That the click
    // opened a panel and did not close one shows that launching the app had already hidden the
    // first.
    fanOut = shownFanOut();
    ASSERT_TRUE(fanOut);
    fanOut->openMember(folder);
    EXPECT_EQ(opened, std::vector<QString>{folder.id()});
    EXPECT_FALSE(panels.currentlyDisplayedID());
}

TEST_F(AppGroupTest, an_open_fan_out_follows_the_members_and_scrolls_past_six_rows) {
    std::vector<DockItem> members;
    for (int i = 0; i < 3; ++i)
        members.push_back(DockItem::folder(QStringLiteral("/tmp/f%1").arg(i), QStringLiteral("f%1").arg(i)));
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), members);
    const auto cell = makeCell(group);
    cell->handleClick(Qt::NoModifier);
    AppGroupFanOutView* fanOut = shownFanOut();
    ASSERT_TRUE(fanOut);
    // The address of the first cell is kept to notice a rebuild: if equal members replaced the
    // cells, hover and running animations would be lost with them.
    DockNode* first = fanOut->cellForMember(members[0].id());

    cell->setInputs(inputsFor(group));
    EXPECT_EQ(fanOut->cellForMember(members[0].id()), first) << "the same members change nothing";
    std::vector<DockItem> reordered{members[2], members[0], members[1]};
    AppGroupIcon::Inputs in = inputsFor(DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), reordered));
    // New inputs on the group's cell go through to the open panel, so a change of the profile
    // shows without closing and reopening it.
    cell->setInputs(in);
    EXPECT_EQ(fanOut->shownItems(), reordered);
    // The last member was moved to the front, so its rectangle must now lie left of the one that
    // used to be first. This checks the layout as well as the list.
    EXPECT_LT(fanOut->memberRect(members[2].id()).left(), fanOut->memberRect(members[0].id()).left());

    // 64 members: 8 columns of 8 rows, of which 6 show.
    std::vector<DockItem> many;
    for (int i = 0; i < 64; ++i)
        many.push_back(DockItem::folder(QStringLiteral("/tmp/m%1").arg(i), QStringLiteral("m%1").arg(i)));
    // The items are given to the view directly, without the group's cell, since nothing but the
    // grid is of interest from here on.
    fanOut->setItems(many);
    AdaptiveDockItemGrid* grid = fanOut->memberGrid();
    ASSERT_TRUE(grid);
    // Six rows of 40 with the five gaps between them. The grid's own size adds 8 points of
    // padding, while contentHeight covers all eight rows and is therefore larger.
    const double shownHeight = 6 * 40 + 5 * settings.iconSpacing;
    EXPECT_EQ(grid->contentSize().height(), shownHeight + 8);
    EXPECT_GT(grid->contentHeight(), shownHeight);
    // The wheel over the members scrolls them.
    const QPointF over = fanOut->memberRect(many[0].id()).center();
    // sendEvent does no hit testing of its own. The widget that lies under the member is looked up
    // first, so the test also notices if something covers the grid and swallows the wheel.
    QWidget* target = fanOut->childAt(over.toPoint());
    ASSERT_TRUE(target);
    const QPointF local = target->mapFrom(fanOut, over.toPoint());
    // An angle delta of -120 is one notch of an ordinary wheel towards the user, which scrolls
    // down.
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
    EXPECT_GT(grid->scrollOffset(), 0);
}

TEST_F(AppGroupTest, a_member_click_shows_launching_at_once_until_the_app_runs_or_ten_seconds_pass) {
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("a")});
    const auto cell = makeCell(group);
    cell->handleClick(Qt::NoModifier);
    AppGroupMemberDockIconCell* member = shownFanOut()->memberCell(group.items[0].id());
    ASSERT_TRUE(member);
    // Unlike the group, a member can be idle: its app does not run yet and nobody has clicked it.
    EXPECT_EQ(member->iconState(), DockIcon::Kind::idle);

    // The cell outlives its panel here so that its gate can be watched.
    AppGroupMemberDockIconCell::Inputs in = member->inputs();
    // The copied inputs still carry the action and the hover state of the open fan-out. Replacing
    // both lets the tap affect this cell alone.
    in.onAction = [] {};
    in.hoverState = nullptr;
    AppGroupMemberDockIconCell kept(desktop.platform(), in);
    kept.handleTap();
    EXPECT_EQ(kept.iconState(), DockIcon::Kind::launching);
    // Nine and then two more seconds lie on either side of the ten-second limit, so the launching
    // look must survive the first step and be gone after the second.
    desktop.advance(9s);
    EXPECT_EQ(kept.iconState(), DockIcon::Kind::launching);
    desktop.advance(2s);
    EXPECT_EQ(kept.iconState(), DockIcon::Kind::idle);

    kept.handleTap();
    // The app appears before the limit. Its arrival ends the launching look by itself, without any
    // time passing, and the cell shows the real state.
    in.state.runningApp = platform::RunningApp{.pid = 700, .bundleIdentifier = QStringLiteral("org.example.a")};
    in.state.pid = 700;
    kept.setInputs(in);
    EXPECT_FALSE(kept.isOptimisticallyLaunching());
    EXPECT_EQ(kept.iconState(), DockIcon::Kind::running);
}

TEST_F(AppGroupTest, the_title_names_the_hovered_member_and_clears_it_after_a_moment) {
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("a"), app("b")});
    const auto cell = makeCell(group);
    cell->handleClick(Qt::NoModifier);
    AppGroupFanOutView* fanOut = shownFanOut();
    ASSERT_TRUE(fanOut);
    // With no member hovered there is no value at all, which is not the same as an empty text.
    EXPECT_FALSE(fanOut->title()->value());
    EXPECT_FALSE(fanOut->title()->isActive());

    AppGroupHoverTitle* title = fanOut->title();
    EXPECT_EQ(title->activeProgress(), 0);
    AppGroupMemberDockIconCell* b = fanOut->memberCell(group.items[1].id());
    // The hover is given to the member's icon, so the name has to travel from the cell through the
    // fan-out to the title.
    b->icon()->handleHover(true);
    desktop.settle();
    EXPECT_EQ(title->value(), "b");
    // It is the dock's status label: the group's name, the member's name, the value's space kept, and a dot
    // that springs to its active look on the frame clock.
    const DockHoverStatusLabel label = title->label();
    EXPECT_EQ(label.title, "Tools");
    EXPECT_EQ(label.value, "b");
    EXPECT_TRUE(label.isActive && label.reservesValueSpace);
    EXPECT_FALSE(label.placeholder);
    EXPECT_TRUE(title->isAnimating());
    // One second is enough for the dot's spring to come to rest; after that the title no longer
    // asks for frames.
    desktop.advance(1s);
    EXPECT_FALSE(title->isAnimating());
    EXPECT_DOUBLE_EQ(title->activeProgress(), 1);
    // The picture has the width of the title and the height of one label line, so half its height
    // is the middle of the dot.
    QImage image(title->width(), int(DockHoverStatusLabel::height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    title->render(&image);
    // The dot leads the line at the left edge, in the accent.
    const QColor dot = image.pixelColor(int(DockHoverStatusLabel::dotSize / 2), image.height() / 2);
    EXPECT_GT(dot.alpha(), 200);
    EXPECT_GT(dot.blue(), dot.red());
    b->icon()->handleHover(false);
    // The name stays for a moment after the pointer leaves, so moving from one member to the next
    // does not make the title flicker. After another second it is gone.
    desktop.advance(100ms);
    EXPECT_EQ(fanOut->title()->value(), "b") << "the name outlasts a short gap";
    desktop.advance(1s);
    EXPECT_FALSE(fanOut->title()->value());
    EXPECT_TRUE(fanOut->title()->valueColors(group.items[1]).isEmpty()) << "no highlighted gradient";
}

TEST_F(AppGroupTest, removing_a_member_hides_the_panel_at_once_and_the_last_one_removes_the_group) {
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("a"), app("b")});
    // The group has to be in the profile, since the removal changes the pinned items there and not
    // the copy that the cell holds. App x stands before it to show that neighbours are left alone.
    profiles.replacePinnedItems(profiles.activeProfileId(), {app("x"), group});
    const auto cell = makeCell(group);
    cell->handleClick(Qt::NoModifier);
    AppGroupFanOutView* fanOut = shownFanOut();
    ASSERT_TRUE(fanOut);
    fanOut->removeFromGroup(group.items[0]);
    EXPECT_FALSE(panels.currentlyDisplayedID());
    // This is a copy of the list, so it has to be read again after the second removal below.
    auto pinned = profiles.profile(profiles.activeProfileId())->configuration.pinnedItems;
    ASSERT_EQ(pinned.size(), 2u);
    EXPECT_EQ(pinned[1].items, std::vector<DockItem>{app("b")});

    // The cell still holds the old group with both members. It gets the changed one from the
    // profile, as the dock would pass it on, before it is opened again.
    AppGroupIcon::Inputs in = inputsFor(pinned[1]);
    cell->setInputs(in);
    cell->handleClick(Qt::NoModifier);
    // Removing the last member leaves no empty group behind: the whole item disappears from the
    // pinned list and app x remains.
    shownFanOut()->removeFromGroup(app("b"));
    pinned = profiles.profile(profiles.activeProfileId())->configuration.pinnedItems;
    EXPECT_EQ(pinned, std::vector<DockItem>{app("x")});
}

TEST_F(AppGroupTest, an_app_members_actions_offer_remove_from_group_only_with_a_key_input_hub) {
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("a"), app("b")});
    profiles.replacePinnedItems(profiles.activeProfileId(), {group});
    KeyboardInputRouter router(desktop.platform());
    AppGroupIcon::Inputs in = inputsFor(group);
    // These inputs carry no keyboard router. The fan-out opens as usual, but its member cells get
    // no actions panel.
    AppGroupIcon bare(desktop.platform(), in);
    DockIcon::captureFrames(bare);
    bare.handleClick(Qt::NoModifier);
    EXPECT_FALSE(shownFanOut()->memberCell(group.items[0].id())->actionsPanel());
    // Both cells have the same identifier, so with this panel still open the click on the second
    // cell would close it instead of opening its own.
    panels.hide(false, true);

    in.keyboardInputRouter = &router;
    AppGroupIcon cell(desktop.platform(), in);
    DockIcon::captureFrames(cell);
    cell.handleClick(Qt::NoModifier);
    AppGroupMemberDockIconCell* member = shownFanOut()->memberCell(group.items[0].id());
    ASSERT_TRUE(member->actionsPanel());
    // The content is built apart from the panel host and belongs to the test. It therefore
    // survives the hiding of the fan-out that the action causes below, and so does the reference
    // to the action.
    std::unique_ptr<QWidget> content(member->actionsPanel()->panelContent([] {}, 1));
    auto* actions = qobject_cast<AppActionsPanel*>(content.get());
    ASSERT_TRUE(actions);
    ASSERT_EQ(actions->inputs().extraActions.size(), 1u);
    const AppIconContextAction& remove = actions->inputs().extraActions[0];
    EXPECT_EQ(remove.id, "removeFromGroup");
    EXPECT_EQ(remove.title, "Remove from Group");
    EXPECT_EQ(remove.iconName, "minus.circle");
    EXPECT_TRUE(remove.isDestructive);
    // The action goes the same way as a removal from the fan-out: the panel hides at once and the
    // profile loses the member.
    remove.perform();
    EXPECT_FALSE(panels.currentlyDisplayedID());
    EXPECT_EQ(profiles.profile(profiles.activeProfileId())->configuration.pinnedItems[0].items,
              std::vector<DockItem>{app("b")});
}

// A member's hover reads ahead what its panels need, as every app cell's does: the menu-bar commands too.
TEST_F(AppGroupTest, a_hovered_member_reads_its_apps_menu_bar_ahead) {
    MenuBarService menus(desktop.platform());
    // The hover reaches the service through its shared pointer, which refers to a local object
    // here. It is reset at the end of the test, and the checks in between do not return early, so
    // the reset is reached.
    MenuBarService::setShared(&menus);
    // The scripted menu bar belongs to process 4242, the same number that the member's state
    // carries below. The read ahead finds its app by that number.
    desktop.appMenus().setMenuBar(4242, test::exporterMenus());
    AppGroupMemberDockIconCell::Inputs in;
    in.item = app("a");
    in.groupID = QStringLiteral("appGroup:g");
    in.state.id = QStringLiteral("a");
    in.state.name = QStringLiteral("a");
    in.state.pid = 4242;
    AppGroupMemberDockIconCell cell(desktop.platform(), in);
    cell.icon()->handleHover(true);
    desktop.settle();
    // One hover starts exactly one read, and its result is then fresh, so a panel opened
    // afterwards can use it without waiting.
    EXPECT_EQ(menus.readsStarted(), 1);
    EXPECT_TRUE(menus.freshSnapshot(4242));
    MenuBarService::setShared(nullptr);
}

// Pairs a dock edge with the place where the 40-point icon must start inside its 60-point cell.
struct MemberPlacementCase {
    DockPosition position;
    QPointF iconOrigin; // in a 60 × 60 cell, for a 40-point icon
};

class AppGroupMemberPlacementTest : public AppGroupTest, public ::testing::WithParamInterface<MemberPlacementCase> {};

TEST_P(AppGroupMemberPlacementTest, the_member_icon_sits_on_the_side_of_its_cell_away_from_the_dock_edge) {
    AppGroupMemberDockIconCell::Inputs in;
    in.item = app("a");
    in.groupID = QStringLiteral("appGroup:g");
    in.state.id = QStringLiteral("a");
    in.state.name = QStringLiteral("a");
    in.iconSize = 40;
    // A cell larger than its icon leaves 20 points to spare in both directions, which makes the
    // alignment visible in the icon's origin.
    in.cellWidth = in.cellHeight = 60;
    in.indicatorStyle = RunningAppIndicatorStyle::card;
    in.dockPosition = GetParam().position;
    AppGroupMemberDockIconCell cell(desktop.platform(), in);
    EXPECT_EQ(cell.frame().size(), QSizeF(60, 60));
    EXPECT_EQ(cell.icon()->frame().topLeft(), GetParam().iconOrigin);
}

// Along the dock the icon is centred, with 20 / 2 = 10 points on either side. Across it, the full
// 20 points go to the side of the dock edge: at the bottom the icon starts at y = 0, at the top at
// y = 20.
INSTANTIATE_TEST_SUITE_P(Edges, AppGroupMemberPlacementTest,
                         ::testing::Values(MemberPlacementCase{DockPosition::bottom, {10, 0}},
                                           MemberPlacementCase{DockPosition::top, {10, 20}},
                                           MemberPlacementCase{DockPosition::left, {20, 10}},
                                           MemberPlacementCase{DockPosition::right, {0, 10}}));

// ---- the actions panel ----

class AppGroupActionsPanelTest : public AppGroupTest {
protected:
    // Builds the panel with callbacks that count or record, without a panel host. They capture the
    // fixture, so a panel must not outlive the test that made it. Without withRemove the callback
    // stays unset, which also drops the removal row.
    std::unique_ptr<AppGroupActionsPanel> panelFor(const DockItem& group, bool withRemove = true) {
        AppGroupActionsPanel::Inputs in;
        in.item = group;
        in.groupItems = group.items;
        in.profileId = profiles.activeProfileId();
        if (withRemove) in.onRemove = [this] { ++removed; };
        in.onDismiss = [this] { ++dismissed; };
        in.onShowContents = [this] { ++shownContents; };
        in.openItem = [this](const DockItem& item) { opened.push_back(item.id()); };
        // Takes the place of running the message box, which would block the test. The result is 0
        // whether or not a button was clicked, so the panel's decision has to come from the
        // clicked button and not from this number.
        in.runAlert = [this](QMessageBox& alert) {
            alerts.push_back(alert.text());
            // Answers with the first button when told to.
            if (answer) alert.buttons().first()->click();
            return 0;
        };
        return std::make_unique<AppGroupActionsPanel>(desktop.platform(), std::move(in));
    }
    QStringList rowTitles(const AppGroupActionsPanel& panel) const {
        QStringList titles;
        for (const DrawerActionRow* row : panel.rows())
            titles.append(row->title());
        return titles;
    }

    // How often the matching callback was called since the start of the test; nothing resets these
    // between steps.
    int removed = 0, dismissed = 0, shownContents = 0;
    // True confirms the next alert by clicking its first button; false leaves it without a click,
    // which counts as a cancel.
    bool answer = true;
    QStringList alerts;
};

TEST_F(AppGroupActionsPanelTest, open_all_counts_what_can_open_and_asks_before_opening_two_or_more) {
    const DockItem group =
        DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Web"),
                           {DockItem::url("https://example.org", "a"), DockItem::url("not a url", "b"),
                            DockItem::folder("/tmp", "tmp"), DockItem::app(QString(), QStringLiteral("Gone"))});
    auto panel = panelFor(group);
    EXPECT_EQ(rowTitles(*panel), QStringList({"Show Contents", "Open All (2)", "Ungroup", "Remove from Dock"}));

    // Two of the four members can be opened, the first address and the folder, and the question
    // names the same number as the row.
    answer = false;
    panel->openAll();
    EXPECT_EQ(alerts, QStringList{"Open 2 Apps?"});
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(dismissed, 0) << "Cancel leaves the panel";

    // The cancelled panel is still usable, so the same one is asked again. The members that cannot
    // open are skipped without stopping the rest.
    answer = true;
    panel->openAll();
    EXPECT_EQ(opened, (std::vector<QString>{group.items[0].id(), group.items[2].id()})) << "in stored order";
    EXPECT_EQ(dismissed, 1);

    const DockItem one =
        DockItem::appGroup(QStringLiteral("h"), QStringLiteral("One"), {DockItem::folder("/tmp", "t")});
    alerts.clear();
    // One member is below the limit for asking. The panel lives for this statement alone, while
    // what it opened stays recorded in the fixture.
    panelFor(one, false)->openAll();
    EXPECT_TRUE(alerts.isEmpty()) << "one member opens without asking";
    EXPECT_EQ(rowTitles(*panelFor(one, false)).size(), 3) << "no removal row without onRemove";
}

TEST_F(AppGroupActionsPanelTest, ungroup_puts_the_members_in_the_groups_place_after_confirming) {
    const DockItem group =
        DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("a"), app("b"), app("c")});
    // The group stands at index 4 with a neighbour behind it, so the test can tell whether the
    // members take its place or are appended at the end.
    profiles.replacePinnedItems(profiles.activeProfileId(),
                                {app("p0"), app("p1"), app("p2"), app("p3"), group, app("p5")});
    auto panel = panelFor(group);
    answer = false;
    panel->ungroup();
    EXPECT_EQ(alerts, QStringList{"Ungroup Tools?"});
    EXPECT_EQ(dismissed, 0);
    // After a cancel the group is still at its place with its members unchanged, and the panel has
    // not been dismissed.
    EXPECT_EQ(profiles.profile(profiles.activeProfileId())->configuration.pinnedItems[4], group);

    answer = true;
    panel->ungroup();
    const auto pinned = profiles.profile(profiles.activeProfileId())->configuration.pinnedItems;
    // Six items less the group plus its three members make eight. The members take indices 4 to 6
    // in their stored order, and p5 moves from 5 to 7.
    ASSERT_EQ(pinned.size(), 8u);
    EXPECT_EQ(pinned[4], app("a"));
    EXPECT_EQ(pinned[5], app("b"));
    EXPECT_EQ(pinned[6], app("c"));
    EXPECT_EQ(pinned[7], app("p5"));
    EXPECT_EQ(dismissed, 1);

    // A group no longer there changes nothing but still closes the panel.
    panel->ungroup();
    // The second call finds no group to replace and leaves the list alone, yet the dismissal is
    // counted again, so a panel left over from an outdated dock can still be closed.
    EXPECT_EQ(profiles.profile(profiles.activeProfileId())->configuration.pinnedItems, pinned);
    EXPECT_EQ(dismissed, 2);
}

TEST_F(AppGroupActionsPanelTest, without_confirmation_ungroup_and_remove_act_at_once_and_show_contents_waits) {
    // Written before the panel acts, this setting skips the question for removing and ungrouping;
    // the empty list of alerts below confirms that nothing was asked.
    SettingsStore::write(SettingsKeys::confirmDockItemRemoval(), false);
    const DockItem group = DockItem::appGroup(QStringLiteral("g"), QStringLiteral("Tools"), {app("a")});
    auto panel = panelFor(group);
    panel->removeGroup();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(alerts.isEmpty());

    // The panel is dismissed at once, but the callback that shows the contents comes later, so the
    // two panels do not change places in the same step.
    panel->showContents();
    EXPECT_EQ(dismissed, 2);
    EXPECT_EQ(shownContents, 0);
    // After 150 milliseconds the contents are still not shown, and after 250 they are. The delay
    // must lie between the two; changing it beyond that range breaks this test.
    desktop.advance(150ms);
    EXPECT_EQ(shownContents, 0);
    desktop.advance(100ms);
    EXPECT_EQ(shownContents, 1);
}

} // namespace
} // namespace quayline
