// The command rows and the menu bar browser over scripted menus on the simulated desktop: what the rows show, how a
// pin and a press reach the model, the browser's views, its search and its keys.

#include "panels/action/MenuBarBrowserPanel.h"

#include "dock/cells/MenuItemActionRow.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelSection.h"
#include "panels/action/CommandPinButton.h"
#include "panels/action/MenuCommandDetail.h"
#include "panels/action/MenuCommandListSection.h"
#include "panels/action/MenuCommandRow.h"
#include "panels/action/MenuCommandsModel.h"
#include "platform/sim/SimAppMenus.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimKeyTap.h"
#include "platform/sim/SimWorkspace.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/AppMenuScripts.h"
#include "support/TemporarySettingsStore.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using test::menuItem;
using test::menuSeparator;
using test::submenu;

// Usage counts and pins are kept per bundle identifier, so the app in the fixture, recordUsage,
// isPinned and uses() must all go through this one value.
const QString editorId = QStringLiteral("org.example.Editor");

// Supplies the single checked entry in the scripted menus, which lets one submenu need a checkmark
// column while its neighbour does not.
platform::AppMenuEntry checked(const QString& title) {
    platform::AppMenuEntry entry = menuItem(title);
    entry.checkmark = QStringLiteral("✓");
    return entry;
}

// File > Save (Ctrl+S), Save As… (Ctrl+Shift+S), Export > {Save Copy, PDF}, Recent (disabled) > {a.txt}; Edit >
// Undo (Ctrl+Z), Copy; View > Show Toolbar (checked), Zoom > Level > Deeper > Deepest.
std::vector<platform::AppMenuEntry> editorMenus() {
    // Order and wording both matter to the tests. Edit and View are reached by index 1 and 2, and
    // "save" occurs in three titles at two depths. The separator never shows up in the expected
    // rows.
    return {submenu(QStringLiteral("File"),
                    {menuItem(QStringLiteral("Save"), {QStringLiteral("Control"), QStringLiteral("s")}),
                     menuItem(QStringLiteral("Save As…"),
                              {QStringLiteral("Control"), QStringLiteral("Shift"), QStringLiteral("s")}),
                     menuSeparator(),
                     submenu(QStringLiteral("Export"), {menuItem(QStringLiteral("Save Copy")), menuItem("PDF")}),
                     submenu(QStringLiteral("Recent"), {menuItem(QStringLiteral("a.txt"))}, false)}),
            submenu(QStringLiteral("Edit"), {menuItem(QStringLiteral("Undo"), {QStringLiteral("<Primary>z")}),
                                             menuItem(QStringLiteral("Copy"))}),
            submenu(QStringLiteral("View"),
                    {checked(QStringLiteral("Show Toolbar")),
                     submenu(QStringLiteral("Zoom"),
                             {submenu(QStringLiteral("Level"),
                                      {submenu(QStringLiteral("Deeper"), {menuItem(QStringLiteral("Deepest"))})})})})};
}

// Each test gets a fresh desktop, model and counters. Panels and sections made in a test hold
// pointers or references to these members, so they have to be destroyed before the fixture is;
// locals of the test body are.
class MenuBarBrowserTest : public testing::Test {
protected:
    // Only scripts the desktop. The model has no snapshot until load() runs, which lets a test
    // look at a browser that is still waiting.
    void SetUp() override {
        desktop.addApp(app);
        desktop.appMenus().setMenuBar(app.pid, editorMenus());
    }
    // The reading is finished only once the desktop has settled, so the snapshot is checked after
    // that. A failed ASSERT here leaves load() alone and the calling test goes on, so later lines
    // may then dereference an empty snapshot.
    void load() {
        model.load(app.pid, app);
        ASSERT_TRUE(desktop.settle());
        ASSERT_TRUE(model.snapshot());
    }
    // Both callbacks only record what they were called with. The depth of 1 given here is the
    // value a test expects to find in closedFromDepth when the panel asks for itself to be closed.
    std::unique_ptr<MenuBarBrowserPanel> browser(PanelSpacingMetrics metrics = {}, CommandRowStyle style = {}) {
        return std::make_unique<MenuBarBrowserPanel>(
            MenuBarBrowserPanel::Inputs{.spacingMetrics = metrics,
                                        .commands = &model,
                                        .keyboardInputRouter = &router,
                                        .childPanelDepth = 1,
                                        .onDismiss = [this] { ++dismissals; },
                                        .rowStyle = style,
                                        .dismissChildPanels = [this](int depth) { closedFromDepth.push_back(depth); }});
    }
    // Matches by title alone and returns the first hit, so a title used in two menus would not be
    // told apart. A command that was never used counts as 0.
    int uses(const QString& title) {
        for (const CommandUsageEntry& entry : MenuBarService::usageEntries(editorId, 100))
            if (entry.title == title) return entry.count;
        return 0;
    }
    // Returns the whole press history in order, so comparing it with a one-element list also
    // proves that nothing else was pressed.
    QStringList pressedLabels() const {
        QStringList labels;
        for (const auto& press : desktop.appMenus().presses())
            labels.append(press.label);
        return labels;
    }
    // Searches below the top-level menus, so "File" itself is not found. Needs load() first. A
    // miss is reported with ADD_FAILURE because a fatal ASSERT cannot be used in a function that
    // returns a value; the caller then continues with an empty item.
    MenuBarItem item(const QString& title) {
        for (const MenuBarItem& menu : model.snapshot()->topLevelMenus)
            if (auto found = MenuBarService::findItem(title, menu.children)) return *found;
        ADD_FAILURE() << title.toStdString();
        return {};
    }
    platform::KeyTapEvent key(quint32 code, quint64 flags = 0) {
        return {platform::KeyTapEventType::keyDown, code, flags, false};
    }

    // Members are built from top to bottom and destroyed in reverse. The service and router take
    // the desktop's platform and the model takes the service, so each must stay below what it
    // uses.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    MenuBarService service{desktop.platform()};
    MenuCommandsModel model{service};
    KeyboardInputRouter router{desktop.platform()};
    platform::RunningApp app{.pid = 700, .bundleIdentifier = editorId, .name = QStringLiteral("Editor")};
    int dismissals = 0;
    std::vector<int> closedFromDepth;
};

// One row of input and expectation. The name becomes part of the test name, so it must be unique
// and hold only letters, digits or underscores.
struct DetailCase {
    const char* name;
    CommandRowStyle style;
    // Empty stands for a row that is given no menu title, as opposed to one whose style hides it.
    std::optional<QString> menuTitle;
    const char* itemTitle;
    std::optional<QString> shownMenuTitle;
    std::optional<QString> shownShortcut;
    // Expected only where a menu title and a shortcut are both shown; either one alone gets no
    // chevron.
    bool chevron;
};

class MenuCommandDetailCases : public MenuBarBrowserTest, public testing::WithParamInterface<DetailCase> {};

// Builds the detail directly from a loaded item, so no row or panel takes part in the result.
TEST_P(MenuCommandDetailCases, shows_the_parts_the_style_and_item_allow) {
    load();
    const DetailCase& c = GetParam();
    const MenuCommandDetail detail(item(QString::fromUtf8(c.itemTitle)), c.menuTitle, c.style);
    EXPECT_EQ(detail.shownMenuTitle(), c.shownMenuTitle);
    EXPECT_EQ(detail.shownShortcut(), c.shownShortcut);
    EXPECT_EQ(detail.showsChevron(), c.chevron);
}

const QString file = QStringLiteral("File");

// The style's first flag governs the menu title and the second the shortcut, as "shortcutAlone"
// shows with {false, true}. A flag only permits a part: PDF has no shortcut, so {true, true} still
// gives the title alone. The scripted keys Control and s come out as "Ctrl+S".
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuCommandDetailCases,
    testing::Values(
        DetailCase{"both", {true, true}, file, "Save", file, QStringLiteral("Ctrl+S"), true},
        DetailCase{"noKeyMenuTitleAlone", {true, true}, file, "PDF", file, std::nullopt, false},
        DetailCase{
            "shortcutAlone", {false, true}, file, "Save As…", std::nullopt, QStringLiteral("Ctrl+Shift+S"), false},
        DetailCase{
            "treeRowNoMenuTitle", {true, true}, std::nullopt, "Save", std::nullopt, QStringLiteral("Ctrl+S"), false},
        DetailCase{"neither", {false, false}, file, "Save", std::nullopt, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuBarBrowserTest, the_checkmark_column_is_reserved_for_a_list_with_a_check_outside_the_native_style) {
    load();
    // View holds the checked Show Toolbar and Edit has no check, so the same metrics give opposite
    // answers for the two lists.
    const std::vector<MenuBarItem>& view = model.snapshot()->topLevelMenus[2].children;
    const std::vector<MenuBarItem>& edit = model.snapshot()->topLevelMenus[1].children;
    PanelSpacingMetrics cards;
    cards.isNativeMenu = false;
    EXPECT_TRUE(MenuCommandRow::rowMetrics(cards, view).reservesIconColumn);
    EXPECT_FALSE(MenuCommandRow::rowMetrics(cards, edit).reservesIconColumn);
    PanelSpacingMetrics native;
    native.isNativeMenu = true;
    // Compares the whole metrics value, so a native menu must get its metrics back with no field
    // changed.
    EXPECT_EQ(MenuCommandRow::rowMetrics(native, view), native);
}

TEST_F(MenuBarBrowserTest, a_row_pins_and_runs_its_command_and_the_section_changes_only_with_the_next_snapshot) {
    // Recorded before load() so that the first snapshot already has a command to list. This also
    // sets the count for Copy to 1.
    MenuBarService::recordUsage(QStringLiteral("Copy"), QStringLiteral("Edit"), editorId);
    load();
    MenuCommandListSection section({}, model, {}, {}, [this] { ++dismissals; });
    EXPECT_EQ(section.headerText(), QStringLiteral("Recent Commands"));
    ASSERT_EQ(section.rows().size(), 1u);
    MenuCommandRow* row = section.rows()[0];
    CommandPinButton* pin = row->pinButton();
    EXPECT_EQ(pin->symbolName(), QStringLiteral("pin"));
    EXPECT_EQ(pin->toolTip(), QStringLiteral("Pin Command"));

    // The pin is stored at once and the button changes its own symbol and tooltip, while the
    // heading of the surrounding section stays as it was.
    pin->toggle();
    EXPECT_TRUE(MenuBarService::isPinned(QStringLiteral("Copy"), QStringLiteral("Edit"), editorId));
    EXPECT_EQ(pin->symbolName(), QStringLiteral("pin.fill"));
    EXPECT_EQ(pin->toolTip(), QStringLiteral("Unpin Command"));
    EXPECT_EQ(section.headerText(), QStringLiteral("Recent Commands")) << "until the model applies a snapshot";
    // Applying the same snapshot again is enough: the menus are equal, yet the section now takes
    // the stored pin into account and changes its heading.
    model.apply(*model.snapshot());
    EXPECT_EQ(section.headerText(), QStringLiteral("Pinned Commands"));

    // The row is asked for again instead of reusing the earlier pointer, because applying a
    // snapshot may replace the rows.
    section.rows()[0]->trigger();
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(pressedLabels(), QStringList{QStringLiteral("Copy")});
    // One use recorded by hand at the start plus one from this press.
    EXPECT_EQ(uses(QStringLiteral("Copy")), 2);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(MenuBarBrowserTest, an_empty_list_takes_no_room) {
    load();
    MenuCommandListSection section({}, model, {}, {}, {});
    EXPECT_FALSE(section.isVisibleTo(nullptr));
    // With no command used or pinned there is no inner section at all, so code that calls
    // section() must be ready for null.
    EXPECT_EQ(section.section(), nullptr);
    EXPECT_TRUE(section.headerText().isEmpty());
}

TEST_F(MenuBarBrowserTest, the_browser_waits_for_a_snapshot_then_lists_the_menus_and_opens_a_category) {
    // Made before load() on purpose: the panel has to move from loading to the menu list by itself
    // when the model gets its snapshot.
    auto panel = browser();
    EXPECT_EQ(panel->contentState(), MenuBarBrowserPanel::ContentState::loading);
    load();
    EXPECT_EQ(panel->contentState(), MenuBarBrowserPanel::ContentState::browse);
    EXPECT_EQ(panel->rowTitles(), (QStringList{"File", "Edit", "View"}));

    ASSERT_TRUE(panel->triggerRow(QStringLiteral("File")));
    EXPECT_EQ(panel->contentState(), MenuBarBrowserPanel::ContentState::category);
    // The first row carries the category's own title and serves as the way back, so triggering
    // "File" again leaves the category.
    EXPECT_EQ(panel->rowTitles(), (QStringList{"File", "Save", "Save As…", "Export", "Recent"}));
    // A disabled submenu is dimmed and still opens.
    auto* recent = qobject_cast<DrawerActionRow*>(panel->rowTitled(QStringLiteral("Recent")));
    // The cast gives null both for a missing row and for a row of another type, so this guards the
    // line below in either case.
    ASSERT_TRUE(recent);
    EXPECT_TRUE(recent->graphicsEffect());
    // Recent is opened before Export, yet the rows below come in menu order, not in the order of
    // opening. Opening one submenu leaves the other open.
    panel->triggerRow(QStringLiteral("Recent"));
    panel->triggerRow(QStringLiteral("Export"));
    EXPECT_EQ(panel->rowTitles(),
              (QStringList{"File", "Save", "Save As…", "Export", "Save Copy", "PDF", "Recent", "a.txt"}));
    // A second trigger on an open submenu closes it and removes its children's rows.
    panel->triggerRow(QStringLiteral("Export"));
    EXPECT_FALSE(panel->rowTitles().contains(QStringLiteral("PDF")));

    // A later reading leaves the open category as it was copied.
    desktop.appMenus().setMenuBar(app.pid, {submenu(QStringLiteral("Other"), {menuItem(QStringLiteral("Go"))})});
    // Reads the changed menu bar directly and hands it to the model, so no settling is needed
    // before the next check.
    model.apply(*MenuBarService::readMenuBar(desktop.appMenus(), app.pid));
    EXPECT_TRUE(panel->rowTitles().contains(QStringLiteral("Save")));
    panel->triggerRow(QStringLiteral("File")); // back
    // Recent was still open at this point, so going back must also forget which submenus were
    // expanded. The list then comes from the newest snapshot.
    EXPECT_TRUE(panel->expandedMenuIds().isEmpty());
    EXPECT_EQ(panel->rowTitles(), QStringList{"Other"});
}

TEST_F(MenuBarBrowserTest, submenus_below_the_third_level_open_their_chevron_but_show_no_children) {
    // Deeper than the reader reads: a snapshot given as it is.
    const auto level = [](const char* title, std::vector<MenuBarItem> children) {
        // Each item gets its own id because expansion is tracked by id; items sharing one would be
        // counted once in expandedMenuIds().
        return MenuBarItem{.id = QUuid::createUuid(), .title = QString::fromLatin1(title), .children = children};
    };
    model.apply(MenuBarSnapshot{
        .pid = app.pid,
        .topLevelMenus = {level("View", {level("A", {level("B", {level("C", {level("D", {level("E", {})})})})})})}});
    auto panel = browser();
    panel->triggerRow(QStringLiteral("View"));
    // Goes from the outside in, since a submenu has a row to trigger only after its parent has
    // been opened.
    for (const char* title : {"A", "B", "C", "D"})
        panel->triggerRow(QString::fromLatin1(title));
    // View is the category and A its first level. D sits three levels below A and is recorded as
    // open, which makes four expanded ids, but its child E gets no row.
    EXPECT_EQ(panel->rowTitles(), (QStringList{"View", "A", "B", "C", "D"}));
    EXPECT_EQ(panel->expandedMenuIds().size(), 4);
}

TEST_F(MenuBarBrowserTest, choosing_a_leaf_performs_it_counts_it_and_dismisses) {
    load();
    auto panel = browser();
    panel->triggerRow(QStringLiteral("File"));
    panel->triggerRow(QStringLiteral("Save"));
    // The press reaches the simulated app only when the desktop settles, so the history is read
    // after this.
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(pressedLabels(), QStringList{QStringLiteral("Save")});
    EXPECT_EQ(uses(QStringLiteral("Save")), 1);
    EXPECT_EQ(dismissals, 1);
}

// Each expected entry is written as item title, @, menu title, so one string checks both halves of
// a result.
struct SearchCase {
    const char* name;
    const char* query;
    QStringList titles;
};

class MenuBarSearchCases : public MenuBarBrowserTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(MenuBarSearchCases, finds_items_below_the_menus_in_menu_order) {
    load();
    QStringList titles;
    // Calls the static search on a snapshot, without a panel or a search field.
    for (const auto& result :
         MenuBarBrowserPanel::searchResults(*model.snapshot(), QString::fromUtf8(GetParam().query)))
        titles.append(result.item.title + u'@' + result.menuTitle);
    EXPECT_EQ(titles, GetParam().titles);
}

// Save Copy lies inside Export yet is credited to File, the top-level menu. "SAVE C" ignores case
// but must match as one piece, so plain Save drops out. The query " copy" keeps its leading space:
// it matches inside "Save Copy" but not the item "Copy" under Edit.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuBarSearchCases,
    testing::Values(SearchCase{"saveDepthFirst", "save", {"Save@File", "Save As…@File", "Save Copy@File"}},
                    SearchCase{"upperCase", "SAVE C", {"Save Copy@File"}},
                    SearchCase{"menuTitleAloneIsNoResult", "edit", {}},
                    SearchCase{"submenusMatchToo", "ex", {"Export@File"}},
                    SearchCase{"leadingSpace", " copy", {"Save Copy@File"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuBarBrowserTest, escape_backs_out_of_the_category_then_the_search_then_closes_only_this_panel) {
    load();
    auto panel = browser();
    panel->triggerRow(QStringLiteral("File"));
    // Typing while a category is open shows results over it, but the category stays selected
    // underneath. That is why the first Escape changes the selection and leaves the results in
    // place.
    panel->setSearchText(QStringLiteral("save"));
    EXPECT_EQ(panel->contentState(), MenuBarBrowserPanel::ContentState::results);
    EXPECT_EQ(panel->rowTitles(), (QStringList{"Save", "Save As…", "Save Copy"}));

    // Keys are pressed on the simulated tap, not passed to handleKey, so the router's delivery and
    // the swallow answer are covered too.
    auto* sim = static_cast<platform::sim::SimKeyTap*>(&desktop.platform().keyTap());
    EXPECT_EQ(sim->press(MenuBarBrowserPanel::escapeKeyCode), platform::KeyTapDisposition::swallow);
    EXPECT_FALSE(panel->selectedCategory());
    EXPECT_EQ(panel->searchText(), QStringLiteral("save"));
    sim->press(MenuBarBrowserPanel::escapeKeyCode);
    EXPECT_EQ(panel->contentState(), MenuBarBrowserPanel::ContentState::browse);
    EXPECT_TRUE(closedFromDepth.empty());
    sim->press(MenuBarBrowserPanel::escapeKeyCode);
    // The third press has nothing left to back out of, so it asks to close from depth 1, the
    // panel's own. onDismiss is not called, which keeps this apart from choosing a command.
    EXPECT_EQ(closedFromDepth, std::vector<int>{1});
    EXPECT_EQ(dismissals, 0);
}

TEST_F(MenuBarBrowserTest, only_ctrl_k_takes_the_search_and_the_chords_are_intercepted_while_shown) {
    load();
    auto panel = browser();
    auto* sim = static_cast<platform::sim::SimKeyTap*>(&desktop.platform().keyTap());
    // Creating the panel is enough to register its keys with the tap.
    EXPECT_EQ(sim->interceptedKeys(), MenuBarBrowserPanel::interceptedKeys());
    using platform::KeyTapModifier::control;
    using platform::KeyTapModifier::shift;
    // The modifiers must match exactly: an added Shift is refused just like a missing Ctrl, and a
    // refused key leaves the focus request unset.
    EXPECT_FALSE(panel->handleKey(key(MenuBarBrowserPanel::searchKeyCode, control | shift)));
    EXPECT_FALSE(panel->handleKey(key(MenuBarBrowserPanel::searchKeyCode)));
    EXPECT_FALSE(panel->handleKey(key(36))) << "Return";
    EXPECT_FALSE(panel->searchFocusRequested());
    EXPECT_TRUE(panel->handleKey(key(MenuBarBrowserPanel::searchKeyCode, control)));
    EXPECT_TRUE(panel->searchFocusRequested());
    EXPECT_TRUE(panel->handleKey(key(MenuBarBrowserPanel::searchKeyCode, control))) << "again: still taken";
    // Destroying the panel must release both its intercepted keys and its router handler, or the
    // tap would go on holding keys for a panel that is gone.
    panel.reset();
    EXPECT_TRUE(sim->interceptedKeys().isEmpty());
    EXPECT_EQ(router.handlerCount(), 0);
}

TEST_F(MenuBarBrowserTest, at_speed_four_the_browser_changes_without_animation) {
    load();
    auto panel = browser();
    panel->triggerRow(QStringLiteral("File"));
    EXPECT_TRUE(panel->lastAnimationResponse());
    // Written while the panel exists, so the speed has to be looked up at each change and not just
    // once at construction.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    panel->triggerRow(QStringLiteral("Export"));
    EXPECT_FALSE(panel->lastAnimationResponse());
    // Covers the way back as well: the open category's title row returns to the menu list.
    panel->triggerRow(QStringLiteral("File"));
    EXPECT_FALSE(panel->lastAnimationResponse());
    CommandPinButton pin(false, {});
    pin.setHovered(true);
    // Read straight after setHovered with no event loop in between, so a running animation would
    // not have reached 1.0 yet.
    EXPECT_EQ(pin.hoverProgress(), 1.0) << "the hover at once";
}

TEST_F(MenuBarBrowserTest, a_search_without_match_says_so) {
    load();
    auto panel = browser();
    panel->setSearchText(QStringLiteral("zzz"));
    EXPECT_TRUE(panel->rowTitles().isEmpty());
    // Asked relative to the panel because the panel itself is never shown here; plain isVisible()
    // would be false whatever the button's state.
    EXPECT_TRUE(panel->clearButton()->isVisibleTo(panel.get()));
    // An empty result list stays in the results view and does not fall back to the menu list.
    EXPECT_EQ(panel->contentState(), MenuBarBrowserPanel::ContentState::results);
}

} // namespace
} // namespace quayline
