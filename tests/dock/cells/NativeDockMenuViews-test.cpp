/*
 * Exercises the rows and sections that show a dock menu inside a panel: which groups are listed,
 * what the option key swaps, where check marks go and how submenus open child panels. Menu items
 * are built by hand, put in a model or given straight to a section view, and the widgets made from
 * them are read back. Performed items end up as titles in a list the fixture keeps. Submenu rows
 * open through the shared panel coordinator, so the fixture installs its own, and tests that open
 * children show a main panel first.
 */
#include "dock/cells/NativeDockMenuAlternateRow.h"
#include "dock/cells/NativeDockMenuSections.h"

#include "../../support/TemporarySettingsStore.h"
#include "dock/cells/ChildPanelRow.h"
#include "dock/cells/MenuItemActionRow.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelDisclosureChevron.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/sim/SimDesktop.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Kind = NativeDockMenuItem::Kind;

// The path holds the index at each level and the titles the chain of names down to the item: {3,
// 0} with "Speed", "2x" is the first child of item 3.
NativeDockMenuItem menuItem(Kind kind, QList<int> path, QStringList titles, bool checked = false, bool enabled = true,
                            QList<NativeDockMenuItem> children = {}, QList<NativeDockMenuItem> alternates = {}) {
    // The braces fill the item by position, with enabled ahead of checked, while the parameters
    // have checked first. Both are bool, so a mix-up would still compile.
    return {std::move(path), std::move(titles), kind, enabled, checked, std::move(children), std::move(alternates)};
}

// Menus as the layout hands them over, and a record of what the rows perform.
class NativeDockMenuViews : public ::testing::Test {
protected:
    // The rows are given no coordinator of their own, so the fixture's host has to be the shared
    // one before a row opens a child panel.
    NativeDockMenuViews() { PanelCoordinator::setShared(&host); }
    ~NativeDockMenuViews() override {
        // The order matters: the panel is hidden while the host is still shared, then the shared
        // pointer is cleared because the host dies with the fixture. The last step runs deletions
        // queued by deleteLater(), as no event loop turns between this body and the destruction of
        // the members.
        host.hide(false, true);
        PanelCoordinator::setShared(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A shown panel with child panels open at the depths below `depth`, as a submenu row at that depth finds them.
    void openParents(int depth) {
        platform::DisplayInfo screen;
        screen.name = QStringLiteral("Built-in");
        screen.frame = {0, 0, 1440, 900};
        screen.visibleFrame = {0, 0, 1440, 875};
        screen.isMain = true;
        desktop.addDisplay(screen);
        // Called again for the main panel and for each child level, so no two panels share a
        // content widget.
        const auto sized = [] {
            auto* content = new QWidget;
            content->setFixedSize(200, 120);
            return content;
        };
        PanelCoordinator::ShowRequest request;
        request.id = QStringLiteral("menu");
        request.content = new DismissalContainer(desktop.platform(), {}, sized());
        request.anchorRect = {600, 10, 48, 48};
        request.screen = screen;
        host.show(std::move(request));
        // A depth of 3 presents children at levels 0, 1 and 2, leaving level 3 for the row under
        // test. A depth of 0 shows the main panel alone.
        for (int level = 0; level < depth; ++level)
            host.presentChildPanel(level, sized());
        // A fatal assertion leaves this helper only, not the calling test. A test that cannot go
        // on without the panel asserts again, as the tap test does with currentlyDisplayedID().
        ASSERT_TRUE(desktop.settle());
        if (depth > 0) ASSERT_TRUE(host.isChildPanelVisible(depth - 1));
    }
    // The closure keeps a pointer to the fixture and records titles in the order performed, so a
    // repeated title means a repeated action.
    NativeDockMenuSectionView::Perform recorder() {
        return [this](const NativeDockMenuItem& item) { performed.append(item.title()); };
    }
    // findChild gives null when a row holds no command row, so callers use this on rows made from
    // action items.
    static MenuItemActionRow* menuRow(NativeDockMenuItemRow* row) { return row->findChild<MenuItemActionRow*>(); }
    // Flattens the sections in their order, so index 0 is the first row of the first section that
    // is still listed.
    static QList<NativeDockMenuItemRow*> rowsOf(const NativeDockMenuSections& sections) {
        QList<NativeDockMenuItemRow*> rows;
        for (auto* view : sections.sectionViews())
            rows.append(view->rows());
        return rows;
    }

    // Members are built in this order and destroyed in reverse: the host is made from the
    // desktop's platform and has to go before it.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    PanelCoordinator host{desktop.platform()};
    // The panel style is the starting point; tests of the native style change a copy, so this one
    // stays as it is.
    PanelSpacingMetrics metrics{.spacing = 8, .isNativeMenu = false, .reservesIconColumn = false};
    QStringList performed;
};

TEST_F(NativeDockMenuViews, lists_the_groups_the_panel_does_not_offer_and_follows_new_layouts) {
    NativeDockMenuModel model;
    NativeDockMenuLayout layout;
    layout.sections = {
        {std::nullopt, {menuItem(Kind::action, {0}, {"New Window"})}},
        {QStringLiteral("Playback"),
         {menuItem(Kind::action, {2}, {"Play"}),
          menuItem(Kind::submenu, {3}, {"Speed"}, false, true, {menuItem(Kind::action, {3, 0}, {"Speed", "2x"})})}}};
    model.setLayout(layout);
    // The listed titles are those the panel already offers. Filtering them empties the first
    // group, which disappears, and takes Play out of the second, which leaves one section with the
    // single row Speed.
    NativeDockMenuSections sections(metrics, &model, {"New Window", "Play"}, nullptr, 0, recorder());
    ASSERT_EQ(sections.sectionViews().size(), 1); // the first group lost its only action
    EXPECT_EQ(sections.sectionViews()[0]->section().header, QString("Playback"));
    // The name carries path 3 and the title of the item that is left, not those of Play at path 2,
    // which was filtered out.
    EXPECT_EQ(sections.sectionViews()[0]->objectName(), "3:Speed"); // keyed by the section's identifier
    ASSERT_EQ(rowsOf(sections).size(), 1);
    EXPECT_TRUE(rowsOf(sections)[0]->findChild<ChildPanelRow*>()); // a group left with a submenu still shows

    // The view is not rebuilt here; a new layout in the model has to be enough to empty and hide
    // it.
    model.setLayout(NativeDockMenuLayout::empty());
    EXPECT_TRUE(sections.sectionViews().isEmpty());
    EXPECT_TRUE(sections.isHidden());

    layout.sections.removeLast();
    model.setLayout(layout);
    // An empty filter list hides nothing, so New Window, filtered out above, now gets a row that
    // can be triggered.
    NativeDockMenuSections unfiltered(metrics, &model, {}, nullptr, 0, recorder());
    ASSERT_EQ(rowsOf(unfiltered).size(), 1);
    menuRow(rowsOf(unfiltered)[0])->trigger();
    EXPECT_EQ(performed, QStringList{"New Window"});
}

TEST_F(NativeDockMenuViews, holding_option_shows_the_first_alternate_and_otherwise_offers_it_to_accessibility) {
    const auto hideOthers = menuItem(Kind::action, {5}, {"Hide Others"});
    // The last argument switches the item off; the one before it is the check mark.
    const auto quitKeep = menuItem(Kind::action, {7}, {"Quit and Keep Windows"}, false, false);
    NativeDockMenuModel model;
    NativeDockMenuLayout layout;
    layout.sections = {{std::nullopt,
                        {menuItem(Kind::action, {4}, {"Hide"}, false, true, {}, {hideOthers}),
                         menuItem(Kind::action, {6}, {"Quit"}, false, true, {}, {quitKeep}),
                         menuItem(Kind::action, {8}, {"Compose"})}}};
    model.setLayout(layout);
    PanelOptionKeyState option;
    // Set before the rows are built, so they start from a known key state.
    option.setHeld(false);
    NativeDockMenuSections sections(metrics, &model, {}, &option, 0, recorder());
    const auto rows = rowsOf(sections);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(menuRow(rows[0])->title(), "Hide");
    // While the key is up the alternate is reached through accessibility only, and performing it
    // hands over the alternate's item rather than Hide.
    EXPECT_EQ(rows[0]->accessibilityActionNames(), QStringList{"Hide Others"});
    EXPECT_TRUE(rows[1]->accessibilityActionNames().isEmpty()); // its alternate is disabled
    rows[0]->performAccessibilityAction("Hide Others");
    EXPECT_EQ(performed, QStringList{"Hide Others"});

    // The rows fetched earlier change in place; the same pointers now show the alternates.
    option.setHeld(true);
    EXPECT_EQ(menuRow(rows[0])->title(), "Hide Others");
    EXPECT_TRUE(rows[0]->accessibilityActionNames().isEmpty());
    EXPECT_EQ(menuRow(rows[1])->title(), "Quit and Keep Windows");
    // A disabled alternate still takes the place of Quit, but it is dimmed and ignores triggers.
    EXPECT_FALSE(menuRow(rows[1])->isItemEnabled());
    EXPECT_EQ(menuRow(rows[1])->opacity(), 0.4);
    EXPECT_EQ(menuRow(rows[2])->title(), "Compose"); // no alternates: unchanged
    menuRow(rows[0])->trigger();
    menuRow(rows[1])->trigger(); // disabled: nothing
    // One entry comes from the accessibility action and one from the click on the first row; the
    // disabled second row adds none.
    EXPECT_EQ(performed, (QStringList{"Hide Others", "Hide Others"}));
}

TEST_F(NativeDockMenuViews, check_mark_column_follows_the_groups_or_the_native_metrics) {
    // A single checked item makes the whole group show the column, so Repeat lines up with Shuffle
    // although it has no mark.
    const NativeDockMenuLayout::Section checked{
        std::nullopt, {menuItem(Kind::action, {0}, {"Shuffle"}, true), menuItem(Kind::action, {1}, {"Repeat"})}};
    const NativeDockMenuLayout::Section plain{std::nullopt, {menuItem(Kind::action, {3}, {"Next"})}};
    for (bool native : {false, true}) {
        PanelSpacingMetrics panel = metrics;
        panel.isNativeMenu = native;
        panel.reservesIconColumn = native;
        // Of the four combinations only the plain group in the panel style goes without the
        // column: the checked group has it in both styles, and the native metrics reserve it even
        // with nothing checked.
        for (const auto& [section, expected] : {std::pair{checked, true}, std::pair{plain, native}}) {
            NativeDockMenuSectionView view(panel, section, nullptr, 0, recorder());
            for (auto* row : view.rows())
                EXPECT_EQ(menuRow(row)->showsCheckColumn(), expected || menuRow(row)->isChecked())
                    << "native=" << native << " " << row->item().title().toStdString();
        }
    }
}

TEST_F(NativeDockMenuViews, nested_submenus_open_one_depth_deeper_each_without_the_check_column) {
    // Three levels are set up: Options at {2}, Assign To at {2, 1} and the checked leaf at {2, 1,
    // 0}. The header at {2, 0} shifts Assign To to index 1.
    const auto inner = menuItem(Kind::submenu, {2, 1}, {"Options", "Assign To"}, false, true,
                                {menuItem(Kind::action, {2, 1, 0}, {"Options", "Assign To", "All Desktops"}, true)});
    const auto options = menuItem(Kind::submenu, {2}, {"Options"}, false, true,
                                  {menuItem(Kind::header, {2, 0}, {"Options", "Assign"}), inner});
    PanelSpacingMetrics panel = metrics;
    panel.isNativeMenu = true;
    panel.reservesIconColumn = true;
    // The depth given to the view is the one its submenu rows open at, so Options opens at 3 and
    // the submenu inside it at 4.
    NativeDockMenuSectionView view(panel, {std::nullopt, {options}}, nullptr, 3, recorder());
    auto* submenu = view.rows()[0]->findChild<ChildPanelRow*>();
    ASSERT_TRUE(submenu);
    EXPECT_EQ(submenu->childPanelDepth(), 3);
    EXPECT_FALSE(submenu->retainsOriginalFrame());

    // Levels 0 to 2 have to be open first, as the row is about to open level 3.
    openParents(3);
    submenu->toggleChildPanel();
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(host.isChildPanelVisible(3));
    EXPECT_FALSE(host.isChildPanelVisible(4));
    // Builds the submenu's content once more, apart from the one shown in the panel. The test owns
    // this widget and can look into it without opening the next level.
    std::unique_ptr<QWidget> content(submenu->buildContent());
    auto* deeper = content->findChild<ChildPanelRow*>();
    ASSERT_TRUE(deeper);
    EXPECT_EQ(deeper->childPanelDepth(), 4);
    std::unique_ptr<QWidget> innermost(deeper->buildContent());
    auto* leaf = innermost->findChild<MenuItemActionRow*>();
    ASSERT_TRUE(leaf);
    EXPECT_TRUE(leaf->isChecked());
    // The outer metrics reserve the column, yet the nested rows get metrics without it, even
    // around a checked item.
    EXPECT_FALSE(leaf->spacingMetrics().reservesIconColumn);

    // Without any group among its children a submenu opens an empty panel; a disabled one takes no input.
    const auto empty =
        menuItem(Kind::submenu, {4}, {"Recent"}, false, false, {menuItem(Kind::separator, {4, 0}, {"Recent", ""})});
    // The separator is the only child, so no group comes out of it and the content built below
    // holds no section view.
    NativeDockMenuSectionView emptyView(panel, {std::nullopt, {empty}}, nullptr, 0, recorder());
    auto* emptyRow = emptyView.rows()[0]->findChild<ChildPanelRow*>();
    EXPECT_FALSE(emptyRow->isEnabled());
    std::unique_ptr<QWidget> nothing(emptyRow->buildContent());
    EXPECT_FALSE(nothing->findChild<NativeDockMenuSectionView*>());
}

TEST_F(NativeDockMenuViews, a_tap_on_a_submenu_row_whose_child_is_open_closes_it_with_its_exit_and_the_next_opens_it) {
    const auto sized = [] {
        auto* content = new QWidget;
        content->setFixedSize(180, 90);
        return content;
    };
    // Both rows open at depth 0, so they compete for the same child panel, and each has to notice
    // when the other takes it.
    ChildPanelRow first(metrics, std::nullopt, QStringLiteral("Options"), 0, false, sized);
    ChildPanelRow second(metrics, std::nullopt, QStringLiteral("Assign To"), 0, false, sized);
    const auto tap = [](ChildPanelRow& row) { row.findChild<DrawerActionRow*>()->trigger(); };
    openParents(0);
    ASSERT_TRUE(host.currentlyDisplayedID());

    tap(first);
    ASSERT_TRUE(desktop.settle());
    ASSERT_TRUE(host.isChildPanelVisible(0));
    EXPECT_TRUE(first.isChildPanelOpen());
    EXPECT_FALSE(second.isChildPanelOpen());
    // A QPointer turns null when the window is deleted, so the check after the exit accepts a
    // deleted window as well as a hidden one.
    const QPointer<QWidget> opened = host.visibleChildPanelWindows()->first();
    // Opened through the host rather than by a row; closing the first row's child has to take this
    // deeper panel along.
    host.presentChildPanel(1, sized());
    ASSERT_TRUE(desktop.settle());
    ASSERT_TRUE(host.isChildPanelVisible(1));

    // The second tap closes the row's child and the deeper one, through their exit.
    tap(first);
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(first.isChildPanelOpen());
    EXPECT_FALSE(host.isChildPanelVisible(0));
    EXPECT_FALSE(host.isChildPanelVisible(1));
    // The host already reports the child as closed while its window is still on screen 120 ms
    // later. After 320 ms in all the window has to be gone.
    ASSERT_TRUE(desktop.advance(std::chrono::milliseconds(120)));
    EXPECT_TRUE(opened && opened->isVisible()) << "the child plays its exit";
    ASSERT_TRUE(desktop.advance(std::chrono::milliseconds(200)));
    EXPECT_TRUE(!opened || !opened->isVisible());
    EXPECT_TRUE(host.currentlyDisplayedID()) << "the panel itself stays";

    // Open again; another row at the same depth replaces it rather than closing it.
    tap(first);
    ASSERT_TRUE(desktop.settle());
    ASSERT_TRUE(first.isChildPanelOpen());
    EXPECT_TRUE(first.chevron()->isOpen());
    EXPECT_EQ(first.accessibilityValue(), "Expanded");
    // A tap on a closed row opens it even though the depth is taken; only a tap on the row whose
    // child is open closes.
    tap(second);
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(second.isChildPanelOpen());
    EXPECT_FALSE(first.isChildPanelOpen());
    EXPECT_TRUE(host.isChildPanelVisible(0));
    // The replaced row's chevron turns back without a tap of its own.
    EXPECT_FALSE(first.chevron()->isOpen());
    EXPECT_EQ(first.accessibilityValue(), "Collapsed");
    EXPECT_TRUE(second.chevron()->isOpen());
}

TEST_F(NativeDockMenuViews, only_a_shown_row_of_the_main_panel_that_keeps_no_frame_anchors_its_child) {
    const auto sized = [] { return new QWidget; };
    ChildPanelRow unmeasured(metrics, std::nullopt, QStringLiteral("Options"), 0, false, sized);
    EXPECT_FALSE(unmeasured.anchorY()) << "a row not on screen has no frame yet";
    ChildPanelRow nested(metrics, std::nullopt, QStringLiteral("Assign To"), 1, false, sized);
    // This row is shown but sits at depth 1, so being on screen is not enough to give it an
    // anchor.
    nested.show();
    EXPECT_FALSE(nested.anchorY()) << "rows of child panels never anchor";
}

TEST_F(NativeDockMenuViews, a_checked_command_row_shows_its_mark_by_the_style_and_a_disabled_one_ignores_clicks) {
    int runs = 0;
    const auto run = [&] { ++runs; };
    PanelSpacingMetrics native = metrics;
    native.isNativeMenu = true;
    // Panel style without a symbol of its own: the check mark takes the icon's place, and nothing
    // is drawn at the trailing end.
    MenuItemActionRow panelCheck(metrics, std::nullopt, QStringLiteral("Shuffle"), true, true, run);
    EXPECT_EQ(panelCheck.shownIconName(), QString("checkmark"));
    EXPECT_EQ(panelCheck.trailingCheckmark(), nullptr);
    // In the native style the icon place stays empty and the mark moves to the trailing end.
    MenuItemActionRow nativeCheck(native, std::nullopt, QStringLiteral("Shuffle"), true, true, run);
    EXPECT_FALSE(nativeCheck.shownIconName());
    EXPECT_NE(nativeCheck.trailingCheckmark(), nullptr);
    // A row with its own symbol keeps it in the panel style, so the check mark goes to the
    // trailing end here as well.
    MenuItemActionRow ownSymbol(metrics, QStringLiteral("power"), QStringLiteral("Open at Login"), true, true, run);
    EXPECT_EQ(ownSymbol.shownIconName(), QString("power"));
    EXPECT_NE(ownSymbol.trailingCheckmark(), nullptr);

    MenuItemActionRow disabled(metrics, std::nullopt, QStringLiteral("Repeat"), false, false, run);
    EXPECT_EQ(disabled.opacity(), 0.4);
    // The inner row stays enabled, so it is the command row that drops the click, not a disabled
    // widget.
    disabled.trigger();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(disabled.row()->isEnabled()) << "hover feedback still shows";
    ownSymbol.trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(NativeDockMenuViews, in_the_native_style_only_rows_that_keep_their_symbol_draw_it) {
    PanelSpacingMetrics native = metrics;
    native.isNativeMenu = true;
    const auto sized = [] { return new QWidget; };
    DrawerActionRow panelRow(QStringLiteral("Open"), QStringLiteral("doc"), metrics, [] {}, {});
    EXPECT_TRUE(panelRow.showsSymbol());
    DrawerActionRow nativeRow(QStringLiteral("Open"), QStringLiteral("doc"), native, [] {}, {});
    EXPECT_FALSE(nativeRow.showsSymbol());
    // The same native metrics as above; only the option makes this row keep its symbol.
    DrawerActionRow keeping(QStringLiteral("Back"), QStringLiteral("chevron.left"), native, [] {},
                            {.keepsSymbolInMenus = true});
    EXPECT_TRUE(keeping.showsSymbol());
    // In the native style a submenu row keeps its symbol, while the command row after it loses its
    // own.
    ChildPanelRow submenu(native, QStringLiteral("folder"), QStringLiteral("Options"), 0, false, sized);
    EXPECT_TRUE(submenu.findChild<DrawerActionRow*>()->showsSymbol());
    MenuItemActionRow command(native, QStringLiteral("power"), QStringLiteral("Open at Login"), false, true, [] {});
    EXPECT_FALSE(command.row()->showsSymbol());
}

TEST_F(NativeDockMenuViews, an_alternate_row_turns_the_panels_own_row_into_the_docks_alternate) {
    PanelOptionKeyState option;
    option.setHeld(false);
    auto* hide = new QWidget;
    NativeDockMenuAlternateRow row(metrics, menuItem(Kind::action, {5}, {"Hide Others"}), QStringLiteral("eye.slash"),
                                   option, recorder(), hide);
    EXPECT_FALSE(row.showsAlternate());
    EXPECT_EQ(row.accessibilityActionNames(), QStringList{"Hide Others"});
    option.setHeld(true);
    ASSERT_TRUE(row.showsAlternate());
    // The panel's own widget is only hidden: content() still returns it while the alternate is
    // shown.
    EXPECT_TRUE(row.content()->isHidden());
    EXPECT_EQ(row.alternateRow()->title(), "Hide Others");
    // The alternate uses the icon name given at construction, as the menu item brings only its
    // titles.
    EXPECT_EQ(row.alternateRow()->iconName(), QString("eye.slash"));
    EXPECT_TRUE(row.accessibilityActionNames().isEmpty());
    row.alternateRow()->trigger();
    EXPECT_EQ(performed, QStringList{"Hide Others"});

    // The option key is still held from above, so this shows that a row without an alternate keeps
    // its own content even then.
    NativeDockMenuAlternateRow plain(metrics, std::nullopt, QStringLiteral("eye.slash"), option, recorder(),
                                     new QWidget);
    EXPECT_FALSE(plain.showsAlternate());
    EXPECT_FALSE(plain.content()->isHidden());
    EXPECT_TRUE(plain.accessibilityActionNames().isEmpty());
}

} // namespace
} // namespace quayline
