/*
 * Runs the whole control panel drawer against a simulated desktop and checks its columns, height
 * lock, pages, keys, home sections and update banner. Most tests write settings first, then build
 * the drawer with open(), and read the result from its accessors; writes after open() check that a
 * living drawer follows the store. Such changes and the height lock arrive through the event loop,
 * so settle() or waitUntil() has to come before the checks on them. Launches and closing requests
 * leave the drawer through callbacks, which the fixture records in opened and dismissals.
 */
#include "panels/control/ControlPanelDrawer.h"

#include "core/UpdaterState.h"
#include "kit/BooleanBinding.h"
#include "kit/CapsuleButton.h"
#include "dock/icon/TooltipOverlay.h"
#include "kit/DrawerActionRow.h"
#include "kit/HoverNamePillSource.h"
#include "model/ActionButtonConfiguration.h"
#include "model/ActionButtonKeys.h"
#include "model/ActionButtonPerformer.h"
#include "model/ControlPanelSectionKeys.h"
#include "model/DrawerAppKeys.h"
#include "panels/control/ControlPanelActionsBackRow.h"
#include "panels/control/ControlPanelActionsPage.h"
#include "panels/control/ControlPanelPinnedSection.h"
#include "panels/control/RunningAppsSection.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSystemPower.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "widgets/media/AudioDeviceManager.h"
#include "widgets/media/VolumeController.h"

#include "../../kit/PanelRender.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QThreadPool>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Kind = ControlPanelSection::Kind;

// The same index gives the same id and name on each call, so apps(3) is a prefix of apps(4), and a
// test can call apps() again to get an equal item to compare with.
std::vector<DockItem> apps(int count) {
    std::vector<DockItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back(DockItem::app(QStringLiteral("com.example.app%1").arg(i), QStringLiteral("App %1").arg(i)));
    return items;
}

// Makes buttons with the ids b0, b1 and so on, each launching its own app. The count is what
// matters to the tests: 3 fit in the strip, while 20 overflow it.
ActionButtonConfiguration buttons(int count) {
    ActionButtonConfiguration config;
    for (int i = 0; i < count; ++i) {
        ActionButtonItem item;
        item.id = QStringLiteral("b%1").arg(i);
        item.action = ActionButtonAction::launchItem(
            DockItem::app(QStringLiteral("com.example.b%1").arg(i), QStringLiteral("B %1").arg(i)));
        item.sfSymbol = QStringLiteral("star");
        config.buttons.push_back(item);
    }
    return config;
}

// Only these kinds enabled, in this order, the others after them switched off.
std::vector<ControlPanelSection> onlySections(const std::vector<Kind>& kinds) {
    // The outer loop runs over the wanted kinds, not over the defaults, because the order of the
    // result is the order the drawer shows. A kind that the defaults lack adds nothing.
    std::vector<ControlPanelSection> sections;
    const std::vector<ControlPanelSection>& defaults = ControlPanelSection::defaultSections();
    for (Kind kind : kinds)
        for (const ControlPanelSection& section : defaults)
            if (section.kind == kind) sections.push_back(section);
    // Taken by value, since isEnabled is changed on the copy and the defaults are a shared
    // constant. The rest are appended switched off, so the stored list still names them.
    for (ControlPanelSection section : defaults)
        if (std::find(kinds.begin(), kinds.end(), section.kind) == kinds.end()) {
            section.isEnabled = false;
            sections.push_back(section);
        }
    return sections;
}

class ControlPanelDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // At this speed the drawer's page switches have no animation, so a page change can be
        // checked without waiting for one to finish.
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
        // The performer is installed for the whole process and its callback holds this fixture, so
        // TearDown() has to uninstall it before the fixture is gone.
        ActionButtonPerformer::install({.openItem = [this](const DockItem& item) { opened.push_back(item); }});
    }
    void TearDown() override {
        // The drawer goes before the host. showInWindow() makes it a child of the host, and
        // deleting the host first would delete the drawer too, leaving the unique_ptr to delete it
        // a second time.
        drawer.reset();
        host.reset();
        ActionButtonPerformer::uninstall();
        UpdaterState::setShared(nullptr);
        // Pool jobs may still be running after the drawer is gone; they are waited for while the
        // simulated desktop and the store still exist.
        QThreadPool::globalInstance()->waitForDone();
        desktop.settle();
    }

    // The drawer in a window that takes its size, as the panel host does.
    ControlPanelDrawer& open() {
        // Any earlier drawer is destroyed before its host is replaced, for the same reason as in
        // TearDown(). References from an earlier open() are dead from here on.
        drawer.reset();
        host = std::make_unique<QWidget>();
        ControlPanelDrawerSource source;
        source.onDismiss = [this] { ++dismissals; };
        // The drawer starts without a parent and is not shown. Tests that need real visibility or
        // window coordinates call showInWindow() next; the others work on the bare widget.
        drawer = std::make_unique<ControlPanelDrawer>(
            ControlPanelDrawer::Services{&desktop.platform(), &audio, &volume}, std::move(source));
        return *drawer;
    }
    // The drawer shown in a real top-level window (the host), where Qt keeps new children hidden until shown.
    void showInWindow(ControlPanelDrawer& d) {
        QWidget& window = *host;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&d);
        window.show();
        d.show();
        // Being visible is not enough, as the lock is committed later through the event loop.
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
        // helper, not the calling test.
        ASSERT_TRUE(test::waitUntil([&] { return d.isVisible() && d.heightLock().lockedHeight(); }));
        settle();
    }
    // Lets the drawer's posted work run: the lock's commit and the measurements after layouts.
    void settle() {
        // One pass may post further work, such as a measurement that leads to a commit, so a few
        // passes are made instead of one.
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // Members are destroyed in reverse order. The audio objects are built from desktop's platform
    // and the drawer is given pointers to all three, so they have to be declared in this order.
    AudioDeviceManager audio{desktop.platform()};
    VolumeController volume{desktop.platform()};
    std::unique_ptr<QWidget> host;
    std::unique_ptr<ControlPanelDrawer> drawer;
    std::vector<DockItem> opened;
    int dismissals = 0;
};

// Column widths.

struct WidthCase {
    const char* name;
    std::optional<double> leading;
    ControlPanelPinnedStyle style;
    std::optional<double> trailing;
    int leadingWidth;
    int contentWidth;
    int trailingWidth;
};

// Deriving from both the fixture and WithParamInterface gives these cases open() and the recorded
// callbacks as well as GetParam(). TestWithParam would bring in a second Test base.
class DrawerColumnWidths : public ControlPanelDrawerTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(DrawerColumnWidths, come_from_the_settings_within_their_clamps) {
    const WidthCase c = GetParam();
    // An empty optional leaves the key unwritten, so the "unset" cases see the drawer's own
    // default and not a stored value.
    if (c.leading) SettingsStore::write(SettingsKeys::controlPanelLeadingWidth(), c.leading);
    if (c.trailing) SettingsStore::write(SettingsKeys::controlPanelTrailingWidth(), c.trailing);
    SettingsStore::write(SettingsKeys::controlPanelPinnedStyle(), c.style);
    ControlPanelDrawer& d = open();
    // Equal minimum and maximum widths mean the column is fixed and no layout can stretch or
    // squeeze it.
    EXPECT_EQ(d.leadingColumn()->minimumWidth(), c.leadingWidth);
    EXPECT_EQ(d.leadingColumn()->maximumWidth(), c.leadingWidth);
    EXPECT_DOUBLE_EQ(d.leadingContentWidth(), c.contentWidth);
    ASSERT_TRUE(d.runningApps());
    EXPECT_EQ(d.runningApps()->maximumWidth(), c.trailingWidth);
}

// Unset, the leading column is 320 for the grid and 300 for the list, and the trailing one is 300
// for both. Stored values are held to 150 through 600 for the leading column and 150 through 520
// for the trailing one, so 900 becomes 600 and 1000 becomes 520. The content is 20 narrower than
// its column: 400 leaves 380.
INSTANTIATE_TEST_SUITE_P(
    Settings, DrawerColumnWidths,
    ::testing::Values(WidthCase{"unset_grid", std::nullopt, ControlPanelPinnedStyle::grid, std::nullopt, 320, 300, 300},
                      WidthCase{"unset_list", std::nullopt, ControlPanelPinnedStyle::list, std::nullopt, 300, 280, 300},
                      WidthCase{"narrow_clamps_to_150", 100, ControlPanelPinnedStyle::grid, 100, 150, 130, 150},
                      WidthCase{"wide_clamps_to_600_and_520", 900, ControlPanelPinnedStyle::grid, 1000, 600, 580, 520},
                      WidthCase{"stored_within_the_range", 400, ControlPanelPinnedStyle::list, 350, 400, 380, 350}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlPanelDrawerTest, has_one_column_while_the_running_section_is_off) {
    SettingsStore::write(SettingsKeys::controlPanelSections(), onlySections({Kind::apps, Kind::power}));
    ControlPanelDrawer& d = open();
    EXPECT_FALSE(d.trailingColumn());
    // Turning the section on while the drawer lives has to create the running apps view. The
    // change is delivered through the event loop, hence the wait instead of a direct check.
    SettingsStore::write(SettingsKeys::controlPanelSections(), onlySections({Kind::running, Kind::power}));
    ASSERT_TRUE(test::waitUntil([&] { return d.runningApps() != nullptr; }));
}

// The height lock in the drawer.

TEST_F(ControlPanelDrawerTest, locks_after_the_first_measurement_and_holds_the_height_while_typing) {
    SettingsStore::write(SettingsKeys::drawerApps(), apps(6));
    SettingsStore::write(SettingsKeys::controlPanelSections(), onlySections({Kind::apps, Kind::running, Kind::power}));
    ControlPanelDrawer& d = open();
    EXPECT_FALSE(d.heightLock().lockedHeight()); // the commit waits for the loop
    settle();
    ASSERT_TRUE(d.heightLock().lockedHeight());
    const double locked = *d.heightLock().lockedHeight();
    EXPECT_GE(locked, 300);

    d.setQuery(QStringLiteral("App"));
    settle();
    EXPECT_EQ(d.currentPage(), ControlPanelDrawer::Page::searchResults);
    // The three checks together mean the drawer is held at the lock and not merely that size by
    // chance: with minimum and maximum equal, results of another length cannot resize it.
    EXPECT_EQ(d.height(), int(locked));
    EXPECT_EQ(d.minimumHeight(), int(locked));
    EXPECT_EQ(d.maximumHeight(), int(locked));
    d.setQuery(QStringLiteral("App 1"));
    settle();
    EXPECT_EQ(d.maximumHeight(), int(locked));
    EXPECT_EQ(d.heightLock().lockedHeight(), locked);
}

TEST_F(ControlPanelDrawerTest, changing_the_pinned_style_or_a_width_drops_the_lock_and_locks_again) {
    // With the running column and expanded pinned items, new measurements alone never move the lock.
    SettingsStore::write(SettingsKeys::drawerApps(), apps(3));
    ControlPanelDrawer& d = open();
    settle();
    // The rest of the test needs the mode in which the lock is adjusted for the pinned items, so
    // this is a precondition and stops the test when it does not hold.
    ASSERT_TRUE(d.heightLock().usesAdjustedLockedHeight(d.heightLockInputs()));
    const double grid = d.heightLock().lockedHeight().value_or(0);

    // The wait ends when the list view exists, which can be before the new height is committed.
    // The settle() after it lets the measurement and the lock follow.
    SettingsStore::write(SettingsKeys::controlPanelPinnedStyle(), ControlPanelPinnedStyle::list);
    ASSERT_TRUE(test::waitUntil([&] { return d.pinnedSection() && d.pinnedSection()->list(); }));
    settle();
    EXPECT_EQ(d.leadingColumn()->maximumWidth(), 300);
    const double list = d.heightLock().lockedHeight().value_or(0);
    EXPECT_NE(list, grid);

    // Locked while collapsed, then expanded: the lock stays at the collapsed height until a width changes.
    d.isPinnedExpanded().setValue(false);
    settle();
    const double collapsed = d.heightLock().lockedHeight().value_or(0);
    EXPECT_LT(collapsed, list);
    d.isPinnedExpanded().setValue(true);
    settle();
    EXPECT_EQ(d.heightLock().lockedHeight(), collapsed);
    // The lock itself stays at the collapsed height, and the pinned rows are added on top: one
    // standard row for each of the three apps, plus 4, with 300 as the floor. If the lock were 250
    // and a row 30, the drawer would be 250 + 90 + 4 = 344 high; with a lock of 180 the sum is 274
    // and the floor of 300 wins.
    EXPECT_EQ(d.maximumHeight(), int(std::max(300.0, collapsed + 3 * DrawerActionRow::standardHeight() + 4)));

    SettingsStore::write(SettingsKeys::controlPanelTrailingWidth(), 400.0);
    // The width change drops the collapsed lock, and the next one is measured with the section
    // expanded. It must come out equal to the height the list had before collapsing.
    ASSERT_TRUE(test::waitUntil([&] { return d.heightLock().lockedHeight() == list; }));
    EXPECT_EQ(d.runningApps()->maximumWidth(), 400);
}

TEST_F(ControlPanelDrawerTest, a_style_change_while_shown_locks_at_the_new_pages_natural_height) {
    SettingsStore::write(SettingsKeys::drawerApps(), apps(3));
    SettingsStore::write(SettingsKeys::controlPanelPinnedStyle(), ControlPanelPinnedStyle::list);
    // The lock a drawer opened with the list style takes.
    ControlPanelDrawer& fresh = open();
    showInWindow(fresh);
    ASSERT_TRUE(fresh.heightLock().usesAdjustedLockedHeight(fresh.heightLockInputs()));
    const double natural = fresh.heightLock().lockedHeight().value_or(0);
    // If the natural height were at or under the minimum, the floor would set both locks and they
    // would match even if the new page had been measured wrongly.
    ASSERT_GT(natural, fresh.heightLockInputs().minimumDrawerHeight);

    // The store is put back to the grid before the second drawer is built, so that its change to
    // the list happens while it is on screen.
    SettingsStore::write(SettingsKeys::controlPanelPinnedStyle(), ControlPanelPinnedStyle::grid);
    ControlPanelDrawer& d = open();
    showInWindow(d);
    SettingsStore::write(SettingsKeys::controlPanelPinnedStyle(), ControlPanelPinnedStyle::list);
    ASSERT_TRUE(test::waitUntil([&] { return d.pinnedSection() && d.pinnedSection()->list(); }));
    settle();
    EXPECT_EQ(d.heightLock().lockedHeight(), natural);
    // The lock is a double and widget heights are whole pixels, so the expected height is the
    // rounded lock: 412.6 would give 413.
    EXPECT_EQ(d.height(), int(std::round(natural)));
}

TEST_F(ControlPanelDrawerTest, results_rebuilt_by_a_settings_change_stay_in_the_shared_results) {
    SettingsStore::write(SettingsKeys::drawerApps(), apps(3));
    ControlPanelDrawer& d = open();
    showInWindow(d);
    d.setQuery(QStringLiteral("App"));
    settle();
    ASSERT_EQ(d.currentPage(), ControlPanelDrawer::Page::searchResults);
    ASSERT_FALSE(d.searchResults()->value.isEmpty());

    // The old results view goes after the new one has filled the results: Return must still find them.
    const QPointer<ControlPanelSearchResults> old = d.searchResultsView();
    SettingsStore::write(SettingsKeys::drawerApps(), apps(4));
    ASSERT_TRUE(test::waitUntil([&] { return !old; }));
    settle();
    ASSERT_TRUE(d.searchResultsView());
    ASSERT_FALSE(d.searchResultsView()->fullList().isEmpty());
    // The shared results and the new view's own list have to agree in size. An empty shared list
    // here would mean the old view had wiped it on its way out.
    EXPECT_EQ(d.searchResults()->value.size(), d.searchResultsView()->fullList().size());
}

// Pages and keys.

using Command = PanelSearchTextField::Command;
using P = ControlPanelDrawer::Page;

// The cases below fill this by position, so a new or moved field changes the meaning of every row.
// The fields up to query set the drawer up, page to stripShown describe it before a key, and
// consumed to dismissals are read only when command has a value.
struct PageCase {
    const char* name;
    std::vector<Kind> sections;
    int pinned;
    int buttons;
    bool collapsed;
    bool throughStrip; // the strip's show-all cell opened the actions page
    QString query;
    P page;
    bool actionsPageIsHome;
    bool stripShown;
    std::optional<Command> command;
    bool consumed;
    P pageAfter;
    int dismissals;
};

class DrawerPages : public ControlPanelDrawerTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(DrawerPages, follow_the_query_the_sections_and_the_search_fields_commands) {
    const PageCase c = GetParam();
    SettingsStore::write(SettingsKeys::drawerApps(), apps(c.pinned));
    SettingsStore::write(SettingsKeys::actionButtonConfiguration(), buttons(c.buttons));
    SettingsStore::write(SettingsKeys::controlPanelSections(), onlySections(c.sections));
    SettingsStore::write(SettingsKeys::controlPanelPinnedCollapsed(), c.collapsed);
    ControlPanelDrawer& d = open();
    // The drawer is given its preferred size and shown before anything is measured, because how
    // many pinned items fit on a page depends on the room there is.
    d.resize(d.sizeHint());
    d.show();
    settle();
    // The actions page is opened before the query is typed. In the case that has both, clearing
    // the query must lead back to that page and not to home.
    if (c.throughStrip) d.setShowsActionsPage(true);
    d.setQuery(c.query);
    settle();
    EXPECT_EQ(d.currentPage(), c.page);
    EXPECT_EQ(d.actionsPageIsHome(), c.actionsPageIsHome);
    EXPECT_EQ(d.quickActionsStrip() != nullptr, c.stripShown);
    // Cases without a command end here, so the consumed, pageAfter and dismissals values in their
    // rows are fillers.
    if (!c.command) return;

    // Page numbers are noted before the key, because a command that is not consumed belongs to the
    // text field and must leave both counters where they were.
    const int pinnedBefore = d.pinnedPage();
    const int actionsBefore = d.actionsPage();
    EXPECT_EQ(d.handleSearchCommand(*c.command), c.consumed);
    EXPECT_EQ(d.currentPage(), c.pageAfter);
    EXPECT_EQ(dismissals, c.dismissals);
    if (!c.consumed) {
        EXPECT_EQ(d.pinnedPage(), pinnedBefore);
        EXPECT_EQ(d.actionsPage(), actionsBefore);
    }
}

const std::vector<Kind> everything{Kind::apps,   Kind::running, Kind::profiles,
                                   Kind::system, Kind::power,   Kind::quickActions};
// An empty command under a short name; a row that uses it checks only the page as it stands, with
// no key sent.
const std::optional<Command> none;

// Escape undoes one step at a time: a query is cleared first, then a page opened from the strip
// goes back to home, and only then is the drawer dismissed. With quick actions as the only
// section, 20 buttons overflow and the actions page is itself the home, so Escape closes at once,
// while 3 buttons keep the strip. Page keys are taken only with no query, an expanded section and
// more than one page: 40 apps take them, 3 do not. Turning pinned pages stays on P::home.
INSTANTIATE_TEST_SUITE_P(Cases, DrawerPages,
                         ::testing::Values(PageCase{"home_with_everything",
                                                    everything,
                                                    3,
                                                    2,
                                                    false,
                                                    false,
                                                    {},
                                                    P::home,
                                                    false,
                                                    true,
                                                    Command::cancelOperation,
                                                    true,
                                                    P::home,
                                                    1},
                                           PageCase{"only_quick_actions_overflowing_are_the_home_and_escape_closes",
                                                    {Kind::quickActions},
                                                    0,
                                                    20,
                                                    false,
                                                    false,
                                                    {},
                                                    P::actionsPage,
                                                    true,
                                                    false,
                                                    Command::cancelOperation,
                                                    true,
                                                    P::actionsPage,
                                                    1},
                                           PageCase{"only_quick_actions_that_fit_show_the_strip",
                                                    {Kind::quickActions},
                                                    0,
                                                    3,
                                                    false,
                                                    false,
                                                    {},
                                                    P::home,
                                                    false,
                                                    true,
                                                    none,
                                                    false,
                                                    P::home,
                                                    0},
                                           PageCase{"pinned_items_keep_the_home_page",
                                                    {Kind::apps, Kind::quickActions},
                                                    3,
                                                    20,
                                                    false,
                                                    false,
                                                    {},
                                                    P::home,
                                                    false,
                                                    true,
                                                    none,
                                                    false,
                                                    P::home,
                                                    0},
                                           PageCase{"escape_on_the_page_the_strip_opened_returns_home",
                                                    everything,
                                                    3,
                                                    20,
                                                    false,
                                                    true,
                                                    {},
                                                    P::actionsPage,
                                                    false,
                                                    false,
                                                    Command::cancelOperation,
                                                    true,
                                                    P::home,
                                                    0},
                                           PageCase{"escape_clears_the_query_back_to_the_actions_page", everything, 3,
                                                    20, false, true, QStringLiteral("b"), P::searchResults, false,
                                                    false, Command::cancelOperation, true, P::actionsPage, 0},
                                           PageCase{"page_up_with_a_query_is_the_fields", everything, 40, 2, false,
                                                    false, QStringLiteral("x"), P::searchResults, false, false,
                                                    Command::pageUp, false, P::searchResults, 0},
                                           PageCase{"page_down_turns_the_pinned_pages",
                                                    {Kind::apps},
                                                    40,
                                                    0,
                                                    false,
                                                    false,
                                                    {},
                                                    P::home,
                                                    false,
                                                    false,
                                                    Command::pageDown,
                                                    true,
                                                    P::home,
                                                    0},
                                           PageCase{"page_up_on_the_first_page_is_still_taken",
                                                    {Kind::apps},
                                                    40,
                                                    0,
                                                    false,
                                                    false,
                                                    {},
                                                    P::home,
                                                    false,
                                                    false,
                                                    Command::pageUp,
                                                    true,
                                                    P::home,
                                                    0},
                                           PageCase{"a_single_page_leaves_the_key",
                                                    {Kind::apps},
                                                    3,
                                                    0,
                                                    false,
                                                    false,
                                                    {},
                                                    P::home,
                                                    false,
                                                    false,
                                                    Command::pageDown,
                                                    false,
                                                    P::home,
                                                    0},
                                           PageCase{"a_collapsed_section_leaves_the_key",
                                                    {Kind::apps},
                                                    40,
                                                    0,
                                                    true,
                                                    false,
                                                    {},
                                                    P::home,
                                                    false,
                                                    false,
                                                    Command::pageDown,
                                                    false,
                                                    P::home,
                                                    0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlPanelDrawerTest, page_down_on_the_last_pinned_page_stays_and_is_consumed) {
    SettingsStore::write(SettingsKeys::drawerApps(), apps(40));
    SettingsStore::write(SettingsKeys::controlPanelSections(), onlySections({Kind::apps}));
    ControlPanelDrawer& d = open();
    d.show();
    settle();
    // Turning pages is tried only once a lock is there, as settle() alone does not prove that the
    // height has been committed.
    ASSERT_GE(d.heightLock().lockedHeight().value_or(0), 1);
    int pages = 0;
    // Turns forward until a call returns false or leaves the page where it was. With three pages,
    // the calls reach 1 and 2, and the third stays at 2 while 3 is expected, so the loop ends with
    // pages at 2. The bound of 20 keeps a page number that grows without end from hanging the
    // test.
    while (d.movePage(1) && pages < 20 && d.pinnedPage() == pages + 1)
        ++pages;
    ASSERT_GE(pages, 1);
    const int last = d.pinnedPage();
    // On the last page the key is still consumed although nothing moves. Otherwise it would fall
    // through to the search field.
    EXPECT_TRUE(d.handleSearchCommand(Command::pageDown));
    EXPECT_EQ(d.pinnedPage(), last);
}

TEST_F(ControlPanelDrawerTest, the_actions_page_back_row_returns_home_unless_it_is_the_home) {
    SettingsStore::write(SettingsKeys::actionButtonConfiguration(), buttons(20));
    ControlPanelDrawer& d = open();
    d.setShowsActionsPage(true);
    ASSERT_TRUE(d.actionsPageView());
    ASSERT_TRUE(d.actionsPageView()->backRow());
    // The row is triggered directly and the page is checked with no settle() in between, so the
    // return to home has to happen within the call. Both the page and the flag behind it are
    // checked.
    d.actionsPageView()->backRow()->trigger();
    EXPECT_EQ(d.currentPage(), P::home);
    EXPECT_FALSE(d.showsActionsPage());
}

// Home page contents.

TEST_F(ControlPanelDrawerTest, shows_the_sections_in_the_users_order_and_the_power_row) {
    SettingsStore::write(SettingsKeys::drawerApps(), apps(3));
    SettingsStore::write(SettingsKeys::actionButtonConfiguration(), buttons(2));
    SettingsStore::write(SettingsKeys::controlPanelSections(),
                         onlySections({Kind::quickActions, Kind::power, Kind::apps}));
    ControlPanelDrawer& d = open();
    // The views come back in display order, which has to be the stored order: strip, power row,
    // pinned apps. Sections that are stored but switched off add no view, hence exactly three.
    const std::vector<QWidget*> views = d.homeViews();
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0], d.quickActionsStrip());
    EXPECT_EQ(views[1]->objectName(), QStringLiteral("controlPanelPowerRow"));
    EXPECT_EQ(views[2], d.pinnedSection());
    ASSERT_EQ(d.powerButtons().size(), 3u);
    EXPECT_EQ(d.powerButtons()[0]->systemName(), QStringLiteral("lock.fill"));
    EXPECT_EQ(d.powerButtons()[1]->systemName(), QStringLiteral("arrow.clockwise"));
    EXPECT_EQ(d.powerButtons()[2]->systemName(), QStringLiteral("power"));

    // Launching a pinned item opens it and closes the drawer.
    d.pinnedSection()->inputs().onLaunch(apps(3)[1]);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id(), apps(3)[1].id());
    EXPECT_EQ(dismissals, 1);
}

TEST_F(ControlPanelDrawerTest, a_hovered_button_of_the_leading_column_shows_the_docks_name_pill_over_it) {
    SettingsStore::write(SettingsKeys::actionButtonConfiguration(), buttons(2));
    SettingsStore::write(SettingsKeys::controlPanelSections(), onlySections({Kind::quickActions, Kind::power}));
    ControlPanelDrawer& d = open();
    showInWindow(d);
    ASSERT_TRUE(d.namePill());
    ASSERT_EQ(d.powerButtons().size(), 3u);
    EXPECT_FALSE(d.namePill()->tooltip());

    CapsuleButton* restart = d.powerButtons()[1];
    const QPointF inside(restart->rect().center());
    // No real pointer is involved, so the event is built by hand with the same point in button,
    // window and screen coordinates. It is sent directly, and the tooltip request must be there as
    // soon as sendEvent() returns.
    QEnterEvent enter(inside, restart->mapTo(restart->window(), inside), restart->mapToGlobal(inside));
    QApplication::sendEvent(restart, &enter);
    ASSERT_TRUE(d.namePill()->tooltip());
    EXPECT_EQ(d.namePill()->tooltip()->name, restart->toolTip());
    // The anchor is in the leading column's coordinates, because the pill is drawn on a canvas
    // that covers that column. Window coordinates would be off by the column's own position.
    EXPECT_EQ(d.namePill()->tooltip()->anchor,
              QRectF(QPointF(restart->mapTo(d.leadingColumn(), QPoint(0, 0))), QSizeF(restart->size())))
        << "anchored at the button, in the column";
    // The pill comes up on the simulated desktop's clock, which stands still unless it is
    // advanced. Each poll moves it on by 50 ms, so the delay passes without being waited for in
    // real time.
    EXPECT_TRUE(test::waitUntil([&] {
        desktop.advance(std::chrono::milliseconds(50));
        return d.namePill()->isPillVisible() && !d.namePill()->pillRect().isEmpty();
    })) << "the pill never showed";
    // The pill lies over the column's content, and the plain tooltip no longer doubles it.
    const QWidget* canvas = d.leadingColumn()->findChild<QWidget*>(QStringLiteral("controlPanelNamePill"));
    ASSERT_TRUE(canvas);
    // Qt paints later siblings over earlier ones, so the canvas has to be the column's last child
    // to lie above the content.
    EXPECT_EQ(d.leadingColumn()->children().last(), canvas);
    EXPECT_EQ(canvas->size(), d.leadingColumn()->size());
    // A ToolTip event is what makes a QWidget show its own tooltip. The button still has a tooltip
    // text, as the pill takes its name from it, so the event itself has to be stopped.
    QHelpEvent help(QEvent::ToolTip, inside.toPoint(), restart->mapToGlobal(inside.toPoint()));
    QApplication::sendEvent(restart, &help);
    EXPECT_FALSE(QToolTip::isVisible());

    // Leaving takes the pill's request away; a quick-action cell publishes its title the same way.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(restart, &leave);
    EXPECT_FALSE(d.namePill()->tooltip());
    ASSERT_TRUE(d.quickActionsStrip());
    const QList<HoverNamePillSource*> cells = d.quickActionsStrip()->findChildren<HoverNamePillSource*>();
    ASSERT_FALSE(cells.isEmpty());
    // The source is an object attached to the cell and not the cell itself, so the events have to
    // go to the widget that view() returns.
    QWidget* cell = cells.front()->view();
    QEnterEvent onCell(QPointF(1, 1), cell->mapTo(cell->window(), QPoint(1, 1)), cell->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(cell, &onCell);
    ASSERT_TRUE(d.namePill()->tooltip());
    EXPECT_EQ(d.namePill()->tooltip()->name, cells.front()->name());
    EXPECT_FALSE(cells.front()->name().isEmpty());
}

TEST_F(ControlPanelDrawerTest, a_power_confirmation_that_outlives_the_drawer_leaves_it_alone) {
    using Action = platform::SystemPower::Action;
    SettingsStore::write(SettingsKeys::controlPanelSections(), onlySections({Kind::power}));
    int asked = 0;
    bool closeDuringAlert = false;
    // Replaces the performer from SetUp(), so launches are not recorded in this test. The callback
    // refers to locals of the test and is used only while they live; TearDown() uninstalls it
    // before another test starts.
    ActionButtonPerformer::install({.confirm = [&](const QString&, const QString&, const QString&) {
        ++asked;
        // The panel closes while the alert is up, taking the drawer and its buttons with it.
        if (closeDuringAlert) drawer.reset();
        // One flag drives both runs. While false, the alert is cancelled and the drawer stays;
        // once true, the drawer is destroyed inside the callback and the action is confirmed.
        return closeDuringAlert;
    }});
    ControlPanelDrawer& d = open();
    showInWindow(d);
    ASSERT_EQ(d.powerButtons().size(), 3u);

    // Cancelled with the drawer still there: nothing is sent and the drawer closes.
    d.powerButtons()[1]->click();
    // The click only starts the question, and the answer is handled later, so the test waits for
    // the dismissal before it looks at the requests.
    ASSERT_TRUE(test::waitUntil([&] { return dismissals == 1; }));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(desktop.systemPower().sentRequests().empty());

    closeDuringAlert = true;
    // The button is reached through drawer because this click ends with the drawer destroyed.
    // After it, neither d nor any button may be touched.
    drawer->powerButtons()[2]->click();
    ASSERT_TRUE(test::waitUntil([&] { return !drawer; }));
    settle();
    EXPECT_EQ(asked, 2);
    // Still 1 from the first run: a drawer that is gone must not call onDismiss again. The
    // confirmed request is sent all the same, so the power action cannot depend on the drawer
    // being alive.
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(desktop.systemPower().sentRequests(), std::vector<Action>{Action::powerOff});
}

struct BannerCase {
    const char* name;
    UpdateStatus status;
    bool shown;
};

class DrawerUpdateBanner : public ControlPanelDrawerTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(DrawerUpdateBanner, shows_only_for_an_available_update) {
    UpdaterState updates(desktop.platform());
    // The shared state and its status are set before open(), because the banner is checked
    // straight after construction, with no events run in between.
    UpdaterState::setShared(&updates);
    updates.setUpdateStatus(GetParam().status);
    ControlPanelDrawer& d = open();
    ASSERT_EQ(d.updateBanner() != nullptr, GetParam().shown);
    if (!GetParam().shown) return;
    // The banner stands before the user's sections, whatever their order. Its title puts a "v"
    // before the bare version, so "2.4" reads "Update v2.4".
    EXPECT_EQ(d.homeViews().front(), d.updateBanner());
    EXPECT_EQ(d.updateBanner()->title(), QStringLiteral("Update v2.4"));
    d.updateBanner()->trigger();
    EXPECT_EQ(dismissals, 1);
    drawer.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, DrawerUpdateBanner,
    ::testing::Values(BannerCase{"available",
                                 UpdateStatus::available(QStringLiteral("2.4"), std::nullopt, std::nullopt), true},
                      BannerCase{"checking", UpdateStatus::checking(), false},
                      BannerCase{"downloading", UpdateStatus::downloading(0.5), false},
                      BannerCase{"none", UpdateStatus::noUpdates(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlPanelDrawerTest, collapsing_the_pinned_section_persists_for_the_next_drawer) {
    SettingsStore::write(SettingsKeys::drawerApps(), apps(3));
    ControlPanelDrawer& first = open();
    EXPECT_TRUE(first.isPinnedExpanded().value());
    // The binding is the inverse of the stored flag: expanded false is collapsed true. The write
    // has to reach the store within this call, as it is read back without running events.
    first.isPinnedExpanded().setValue(false);
    EXPECT_TRUE(first.pinnedCollapsed());
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::controlPanelPinnedCollapsed()));
    // This destroys the first drawer, so the collapsed state can reach the next one only through
    // the store. The reference named first must not be used after this line.
    ControlPanelDrawer& next = open();
    EXPECT_TRUE(next.pinnedCollapsed());
    EXPECT_FALSE(next.isPinnedExpanded().value());
}

TEST_F(ControlPanelDrawerTest, page_switches_follow_the_animation_speed) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    // The response is 0.2 divided by the speed: 0.2 at 1 and 0.1 at 2. At 4 there is no value at
    // all, not 0.05, which means the switch is made without animation.
    EXPECT_FALSE(ControlPanelDrawer::drawerAnimationResponse());
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 1.0);
    EXPECT_DOUBLE_EQ(ControlPanelDrawer::drawerAnimationResponse().value_or(0), 0.2);
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 2.0);
    EXPECT_DOUBLE_EQ(ControlPanelDrawer::drawerAnimationResponse().value_or(0), 0.1);
}

TEST_F(ControlPanelDrawerTest, draws_the_whole_drawer) {
    SettingsStore::write(SettingsKeys::drawerApps(), apps(10));
    SettingsStore::write(SettingsKeys::actionButtonConfiguration(), buttons(5));
    ControlPanelDrawer& d = open();
    d.resize(d.sizeHint());
    // Renders without putting the drawer on screen, which is why it is first resized to its size
    // hint. No pixels are compared; the picture is saved beside the test program so that it can be
    // looked at.
    const QImage image = test::renderPanel(d, platform::ColorScheme::dark, QStringLiteral("control-panel-drawer"));
    ASSERT_FALSE(image.isNull());
    const QString artefacts = QCoreApplication::applicationDirPath() + QStringLiteral("/artefacts");
    QDir().mkpath(artefacts);
    const QString path = artefacts + QStringLiteral("/control-panel-drawer.png");
    ASSERT_TRUE(image.save(path));
    // With no widths stored and the default grid style, the two columns alone take 320 and 300, so
    // a narrower image would mean that one of them is missing or squeezed.
    EXPECT_GE(image.width(), 320 + 300);
    EXPECT_GE(image.height(), 300);
}

} // namespace
} // namespace quayline
