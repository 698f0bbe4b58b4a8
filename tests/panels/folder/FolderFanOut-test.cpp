/*
 * Drives the folder fan-out view and its action and preview panels against a simulated desktop, by
 * direct calls, button clicks and wheel events, and compares the entries, header, child panels and
 * animation state that result. Each test writes its settings, builds a view through the shared
 * fixture and reads back what the view reports, while callbacks record opened items and dismissals
 * in fixture members. Listings and slower sorts run on background threads, so tests pump the
 * desktop until none is pending. Delays and animations run on virtual time, which moves only when
 * a test advances it, so a state partway through can be checked exactly.
 */
#include "panels/folder/FolderFanOutView.h"

#include "dock/bar/DockNodeCanvas.h"
#include "dock/cells/AdaptiveDockItemGrid.h"
#include "dock/cells/DockItemPanelScrollView.h"
#include "dock/icon/DockItemIconMemo.h"
#include "kit/DrawerActionRow.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/folder/DockItemGridPanel.h"
#include "panels/folder/FolderItemPanels.h"
#include "panels/folder/FolderPanelRows.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimPasteboard.h"
#include "support/WaitUntil.h"

#include "FolderPanelsFixture.h"

#include <QImage>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Order = FolderSortOrder;
using Direction = FolderSortDirection;

// Holds what the tests share: the view builder, the records its callbacks write and, when asked
// for, a panel host. The callbacks capture the fixture, so a view must not outlive it; tests keep
// views in locals, which are gone before TearDown runs.
class FolderFanOutTest : public test::FolderPanelsFixture {
protected:
    void TearDown() override {
        // Only tests that called openHost() have a host. It is hidden first, then withdrawn as the
        // shared one, and only then destroyed, so the shared pointer never refers to a dead host.
        if (m_host) {
            m_host->hide(false, true);
            PanelCoordinator::setShared(nullptr);
            m_host.reset();
            // Deletions queued with deleteLater() would otherwise wait for an event loop. Flushing
            // them here destroys those objects while the simulated desktop of the base fixture
            // still exists.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        FolderPanelsFixture::TearDown();
    }
    // The shared host showing a panel on a screen, so that the folder panel's child panels open.
    PanelCoordinator& openHost() {
        // A 1440 by 900 main display whose visible part is 25 points less high. The display is
        // registered with the desktop before the host is built on its platform, and the same
        // description goes into the show request.
        platform::DisplayInfo screen;
        screen.name = QStringLiteral("Built-in");
        screen.frame = {0, 0, 1440, 900};
        screen.visibleFrame = {0, 0, 1440, 875};
        screen.isMain = true;
        desktop.addDisplay(screen);
        m_host = std::make_unique<PanelCoordinator>(desktop.platform());
        PanelCoordinator::setShared(m_host.get());
        auto* content = new QWidget;
        content->setFixedSize(240, 200);
        PanelCoordinator::ShowRequest request;
        request.id = QStringLiteral("folder");
        request.content = new DismissalContainer(desktop.platform(), {}, content);
        request.anchorRect = {600, 10, 48, 48};
        request.screen = screen;
        m_host->show(std::move(request));
        // The panel must be on screen before a test hovers anything, because previews and actions
        // open as its children.
        EXPECT_TRUE(desktop.settle());
        return *m_host;
    }
    // Hovers `item` and lets exactly the preview delay pass.
    void hoverForPreviewDelay(FolderFanOutView& view, const DockItem& item) {
        view.handleRowHover(true, false, item);
        // Only the timer's time passes here. The preview itself may still need events to be
        // delivered, which previewShows() does without advancing the clock.
        desktop.advance(300ms);
    }
    // Both sides have to agree: the view must name this item as previewed and the host must show a
    // child at level 0. Without a host the result is false. Only desktop.settle() is called while
    // polling, so a preview that needed more virtual time would not appear.
    bool previewShows(FolderFanOutView& view, const DockItem& item) {
        return test::waitUntil([&] {
            desktop.settle();
            return view.previewedItemID() == item.id() && m_host && m_host->isChildPanelVisible(0);
        });
    }
    // Builds a view, shows it and waits for its first sort, so callers see the final order.
    // Settings such as sort order and style must therefore be written before this call. No folder
    // path and no height limit are both valid inputs.
    std::unique_ptr<FolderFanOutView> panel(std::vector<DockItem> items, std::optional<QString> path,
                                            std::optional<double> heightLimit = std::nullopt) {
        FolderFanOutView::Inputs in;
        in.items = std::move(items);
        in.folderPath = std::move(path);
        in.onDismiss = [this] { ++dismissed; };
        in.openItem = [this](const DockItem& item) { opened.push_back(item.name); };
        in.fileManager.displayName = [] { return QStringLiteral("Files"); };
        in.fileManager.openFolder = [this](const QUrl& url) { openedFolders.push_back(url); };
        in.panelMaxContentHeight = heightLimit;
        auto view = std::make_unique<FolderFanOutView>(desktop.platform(), std::move(in));
        view->show();
        settle(*view);
        return view;
    }
    // Until no sort or listing is on its way.
    void settle(FolderFanOutView& view) {
        // Pumps events and lets background threads finish, but does not advance virtual time. The
        // motion tests depend on this: after a navigation has settled, its slide is still at its
        // starting point.
        EXPECT_TRUE(test::waitUntil([&] {
            desktop.settle();
            return !view.hasPendingListing();
        }));
    }
    // Names come from the view's entries, not from built rows, so entries scrolled out of sight
    // are included.
    static QStringList shown(const FolderFanOutView& view) {
        QStringList names;
        for (const DockItem& item : view.displayItems())
            names << item.name;
        return names;
    }
    // Returns a reference, not a copy, so tests that need the item after the entries have changed
    // copy it first. An unknown name records a failure and yields an empty static item, which lets
    // the test run on instead of crashing.
    static const DockItem& named(const FolderFanOutView& view, const QString& name) {
        for (const DockItem& item : view.displayItems())
            if (item.name == name) return item;
        static const DockItem none;
        ADD_FAILURE() << "no entry " << name.toStdString();
        return none;
    }
    // Counts down, so files(3) gives "3", "2", "1". A sort by name turns this round, which lets a
    // test tell sorted from unsorted entries by the first one alone.
    static std::vector<DockItem> files(int count, const QString& prefix = QStringLiteral("/none/")) {
        std::vector<DockItem> items;
        for (int i = count; i > 0; --i)
            items.push_back(DockItem::file(prefix + QString::number(i), QString::number(i)));
        return items;
    }
    // Replaces the whole map of overrides with one entry for the test folder. It has to run before
    // the view is built.
    void useStyle(FolderViewStyle style) {
        SettingsStore::write(SettingsKeys::folderViewStyleOverrides(), {{folder(), style}});
    }

    int dismissed = 0;
    QStringList opened;
    std::vector<QUrl> openedFolders;
    // Null until openHost() runs; TearDown uses that to decide whether there is a host to take
    // down.
    std::unique_ptr<PanelCoordinator> m_host;
};

// One sort setting and the entries it should give. The name becomes part of the generated test
// name, so it must be unique and made of letters and digits.
struct OrderCase {
    const char* name;
    Order order;
    bool reversed;
    bool disabled;
    QStringList expected; // empty: the order handed over
};

struct StyledOrder {
    FolderViewStyle style;
    OrderCase order;
};

// Runs each sort case once per style, so that list and grid are held to the same order.
class FolderFanOutOrder : public FolderFanOutTest, public ::testing::WithParamInterface<StyledOrder> {};

// Hidden files and links are never among the entries; the list builds rows, the grid cells, for what it shows.
TEST_P(FolderFanOutOrder, shows_the_folders_entries_in_its_own_order_and_direction_as_list_or_grid) {
    const auto& [style, c] = GetParam();
    useStyle(style);
    sortFolderBy(c.order, c.reversed, c.disabled);
    // The listing is kept because the unsorted case is compared with it: an empty expectation is
    // filled with these names in the order they were handed over.
    const std::vector<DockItem> items = listed(folder());
    auto view = panel(items, folder());
    QStringList expected = c.expected;
    if (expected.isEmpty())
        for (const DockItem& item : items)
            expected << item.name;
    EXPECT_EQ(shown(*view), expected);
    EXPECT_FALSE(shown(*view).contains(".secret"));
    EXPECT_FALSE(shown(*view).contains("link"));
    if (style == FolderViewStyle::grid) {
        ASSERT_NE(view->gridPanel(), nullptr);
        EXPECT_EQ(view->list(), nullptr);
        // The four entries are Sub, a-photo.png, C-song.mp3 and b-notes.txt. Checking the grid's
        // own inputs shows that it received the filtered entries, not just that the view reports
        // them.
        EXPECT_EQ(view->gridPanel()->inputs().items.size(), 4u);
    } else {
        ASSERT_NE(view->list(), nullptr);
        EXPECT_EQ(view->gridPanel(), nullptr);
        FilePreviewRow* sub = view->row(named(*view, QStringLiteral("Sub")).id());
        ASSERT_NE(sub, nullptr);
        // Only a folder can be entered, so its row has the chevron and a file's row has none.
        EXPECT_TRUE(sub->showsChevron());
        EXPECT_FALSE(view->row(named(*view, QStringLiteral("a-photo.png")).id())->showsChevron());
    }
}

// Unreversed is the natural reading of each order: newest first, A to Z, largest first. Each
// reversed row is the exact mirror of the one before it. Names compare without regard to case:
// C-song.mp3 follows b-notes.txt, whereas by character code the capital C would come before both
// lower-case names.
const OrderCase orderCases[] = {
    {"DateNewestFirst", Order::dateModified, false, false, {"Sub", "a-photo.png", "C-song.mp3", "b-notes.txt"}},
    {"DateOldestFirst", Order::dateModified, true, false, {"b-notes.txt", "C-song.mp3", "a-photo.png", "Sub"}},
    {"NameAToZ", Order::name, false, false, {"a-photo.png", "b-notes.txt", "C-song.mp3", "Sub"}},
    {"NameZToA", Order::name, true, false, {"Sub", "C-song.mp3", "b-notes.txt", "a-photo.png"}},
    {"SizeLargestFirst", Order::size, false, false, {"b-notes.txt", "C-song.mp3", "a-photo.png", "Sub"}},
    {"SizeSmallestFirst", Order::size, true, false, {"Sub", "a-photo.png", "C-song.mp3", "b-notes.txt"}},
    {"Unsorted", Order::kind, false, true, {}},
};

// Crosses both styles with the seven orders, giving 14 cases.
std::vector<StyledOrder> styledOrders() {
    std::vector<StyledOrder> cases;
    for (FolderViewStyle style : {FolderViewStyle::list, FolderViewStyle::grid})
        for (const OrderCase& c : orderCases)
            cases.push_back({style, c});
    return cases;
}

// Style and order together make the names unique, for example GridNameZToA and ListNameZToA.
INSTANTIATE_TEST_SUITE_P(Orders, FolderFanOutOrder, ::testing::ValuesIn(styledOrders()), [](const auto& info) {
    return std::string(info.param.style == FolderViewStyle::grid ? "Grid" : "List") + info.param.order.name;
});

TEST_F(FolderFanOutTest, by_kind_the_sort_runs_after_the_panel_is_shown_and_reverses_exactly) {
    sortFolderBy(Order::kind, false);
    auto descending = panel(listed(folder()), folder());
    sortFolderBy(Order::kind, true);
    auto ascending = panel(listed(folder()), folder());
    QStringList reversed = shown(*ascending);
    // The test compares the two directions with each other and not with a fixed list, so it does
    // not depend on what kinds the platform reports for the files.
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(shown(*descending), reversed);

    // Before it is shown the panel keeps the order handed over.
    sortFolderBy(Order::kind, false);
    std::vector<DockItem> items = listed(folder());
    FolderFanOutView::Inputs in;
    in.items = items;
    in.folderPath = folder();
    // Built directly and not through panel(), which would show it and wait for the sort. The items
    // were copied into the inputs so that the originals remain for the comparison.
    FolderFanOutView hidden(desktop.platform(), std::move(in));
    EXPECT_EQ(hidden.displayItems(), items);
}

TEST_F(FolderFanOutTest, goes_into_a_subfolder_once_per_double_click_and_back_in_the_folders_order) {
    sortFolderBy(Order::name, false);
    auto view = panel(listed(folder()), folder());
    const QStringList root = shown(*view);
    const DockItem sub = named(*view, QStringLiteral("Sub"));
    view->activate(sub, true);
    // Nothing is settled between the two calls, so the first listing is still pending when the
    // second arrives. If both were carried out, the stack would hold Sub twice.
    view->activate(sub, true); // a second click before the listing returned
    settle(*view);
    ASSERT_EQ(view->navigationStack().size(), 1u);
    EXPECT_EQ(shown(*view), QStringList({"inner.txt"}));
    EXPECT_EQ(view->title(), "Sub");
    EXPECT_EQ(view->currentPath(), sub.path);
    EXPECT_EQ(view->headerRow()->iconName(), "chevron.left");
    EXPECT_EQ(dismissed, 0) << "a folder keeps the panel open";
    ASSERT_NE(view->list(), nullptr);
    // The ID follows the level on show: the subfolder's path here and the root folder's path after
    // going back. A change in it marks entries that belong to another folder.
    EXPECT_EQ(view->list()->inputs().scrollResetID, sub.path);

    // In a subfolder the header is the way back, which its left chevron shows. At the root it has
    // no icon.
    view->headerRow()->trigger();
    settle(*view);
    EXPECT_TRUE(view->navigationStack().empty());
    EXPECT_EQ(shown(*view), root);
    EXPECT_EQ(view->title(), QFileInfo(folder()).fileName());
    EXPECT_EQ(view->headerRow()->iconName(), std::nullopt);
    EXPECT_EQ(view->list()->inputs().scrollResetID, folder());

    // A folder gone before its listing ran is not entered.
    const DockItem gone = DockItem::folder(folder() + QStringLiteral("/gone"), QStringLiteral("gone"));
    view->navigate(gone.path, gone.name);
    settle(*view);
    EXPECT_TRUE(view->navigationStack().empty());

    // A file opens and closes the panel.
    view->activate(named(*view, QStringLiteral("a-photo.png")), false);
    EXPECT_EQ(opened, QStringList({"a-photo.png"}));
    EXPECT_EQ(dismissed, 1);
}

TEST_F(FolderFanOutTest, the_direction_cycles_descending_off_ascending_and_a_chosen_order_turns_sorting_on) {
    // No sort was stored for this folder, so the view starts with the default, date modified with
    // the newest first.
    auto view = panel(listed(folder()), folder());
    EXPECT_EQ(view->sortTooltip(), "Sort: Date Modified ↓");
    view->sortButton()->click();
    ASSERT_TRUE(view->showsSortPicker());
    ASSERT_NE(view->sortPicker(), nullptr);
    EXPECT_TRUE(view->sortButton()->isActive());
    EXPECT_EQ(view->sortPicker()->checkedOrder(), Order::dateModified);
    ASSERT_EQ(view->sortPicker()->rows().size(), 4u);
    // The rows keep a fixed order and Name is the second. The test relies on that when it triggers
    // rows()[1] further down.
    EXPECT_EQ(view->sortPicker()->rows()[1]->title(), "Name");

    // The cycle runs from descending to off to ascending and back to descending. The order is
    // remembered while sorting is off: the tooltip names the date again one step later.
    view->cycleSortDirection();
    EXPECT_EQ(view->sort().direction, Direction::none);
    EXPECT_EQ(view->sortTooltip(), "Sort: off");
    EXPECT_EQ(view->sortPicker()->checkedOrder(), std::nullopt) << "no checkmark while off";
    EXPECT_EQ(view->sortPicker()->directionButton()->systemName(), "minus");
    EXPECT_FALSE(view->sortPicker()->directionButton()->isActive());

    view->cycleSortDirection();
    EXPECT_EQ(view->sort().direction, Direction::ascending);
    EXPECT_EQ(view->sortTooltip(), "Sort: Date Modified ↑");
    EXPECT_EQ(shown(*view), QStringList({"b-notes.txt", "C-song.mp3", "a-photo.png", "Sub"}));
    view->cycleSortDirection();
    EXPECT_EQ(view->sort().direction, Direction::descending);

    // This turns sorting off once more, so that picking Name has to switch it on. It comes back as
    // descending, which for names means A to Z, as the entries below show.
    view->cycleSortDirection();
    view->sortPicker()->rows()[1]->trigger();
    settle(*view);
    EXPECT_EQ(view->sort(), (FolderSort{Order::name, Direction::descending}));
    EXPECT_EQ(shown(*view), QStringList({"a-photo.png", "b-notes.txt", "C-song.mp3", "Sub"}));
    EXPECT_EQ(view->sortButton()->systemName(), "textformat.abc");
}

TEST_F(FolderFanOutTest, without_a_folder_path_it_is_a_folder_by_date_that_no_sort_action_changes) {
    // The items come from a real folder, but the view is not told which one. It falls back to a
    // generic title, date order and no open button.
    auto view = panel(listed(folder()), std::nullopt);
    EXPECT_EQ(view->title(), "Folder");
    EXPECT_EQ(view->openButton(), nullptr);
    EXPECT_EQ(shown(*view), QStringList({"Sub", "a-photo.png", "C-song.mp3", "b-notes.txt"}));
    // Neither call may alter the entries on show or write anything to the stored sort orders.
    view->selectSortOrder(Order::name);
    view->cycleSortDirection();
    EXPECT_EQ(shown(*view), QStringList({"Sub", "a-photo.png", "C-song.mp3", "b-notes.txt"}));
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::folderSortOrders()).empty());
    // Called directly because there is no button to click. With no path there is nothing to open,
    // so the panel must also stay open.
    view->openCurrentFolder();
    EXPECT_TRUE(openedFolders.empty());
    EXPECT_EQ(dismissed, 0);
}

TEST_F(FolderFanOutTest, the_open_button_opens_the_current_folder_and_closes_the_panel) {
    auto view = panel(listed(folder()), folder());
    ASSERT_NE(view->openButton(), nullptr);
    // The name in the tooltip comes from the displayName callback that panel() sets, not from a
    // fixed text.
    EXPECT_EQ(view->openButton()->toolTip(), "Open in Files");
    view->openButton()->click();
    // The slash at the end matters, because QUrl treats a path with it and a path without it as
    // different.
    EXPECT_EQ(openedFolders, std::vector<QUrl>({QUrl::fromLocalFile(folder() + QLatin1Char('/'))}));
    EXPECT_EQ(dismissed, 1);
}

TEST_F(FolderFanOutTest, an_empty_folder_shows_its_empty_state_under_the_header) {
    // The folder really exists, so the empty state stands for a folder without entries and not for
    // a listing that failed.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Empty")));
    auto view = panel({}, folder() + QStringLiteral("/Empty"));
    ASSERT_NE(view->emptyState(), nullptr);
    EXPECT_EQ(view->emptyState()->size(), QSize(150, 80));
    // Header and sort button remain, so the panel still has its title and controls with nothing to
    // list.
    EXPECT_NE(view->headerRow(), nullptr);
    EXPECT_NE(view->sortButton(), nullptr);
    EXPECT_EQ(view->list(), nullptr);
}

TEST(FolderFanOutLimits, visible_rows_follow_the_hosts_height_limit) {
    // The result stays between 1 and 14, however small or large the limit. The limit covers more
    // than the rows: two rows need 16 + 2 * 38 = 92 points, yet at 187 only one is allowed, and at
    // 200 there are two.
    EXPECT_EQ(FolderFanOutView::visibleRowLimit(std::nullopt), 14);
    EXPECT_EQ(FolderFanOutView::visibleRowLimit(200), 2);
    EXPECT_EQ(FolderFanOutView::visibleRowLimit(187), 1);
    EXPECT_EQ(FolderFanOutView::visibleRowLimit(10), 1);
    EXPECT_EQ(FolderFanOutView::visibleRowLimit(5000), 14);
    // Sorting by name counts as expensive from 301 entries on. Sorting by size is expensive even
    // for a single entry, but with the direction off there is nothing to sort, so no count makes
    // it so.
    const FolderSort byName{Order::name, Direction::descending};
    EXPECT_FALSE(FolderFanOutView::isExpensiveSort(byName, 300));
    EXPECT_TRUE(FolderFanOutView::isExpensiveSort(byName, 301));
    EXPECT_FALSE(FolderFanOutView::isExpensiveSort({Order::size, Direction::none}, 5));
    EXPECT_TRUE(FolderFanOutView::isExpensiveSort({Order::size, Direction::ascending}, 1));
}

TEST_F(FolderFanOutTest, fourteen_rows_stand_alone_and_fifteen_scroll_in_a_548_point_viewport) {
    auto fourteen = panel(files(14), folder());
    EXPECT_EQ(fourteen->list()->scrollView(), nullptr);
    // 16 points of padding and 14 rows of 38 points make 548, the same height at which the
    // fifteenth row starts to scroll.
    EXPECT_EQ(fourteen->listCanvas()->height(), 16 + 14 * 38);
    auto fifteen = panel(files(15), folder());
    ASSERT_NE(fifteen->list()->scrollView(), nullptr);
    EXPECT_EQ(fifteen->list()->scrollView()->inputs().viewportHeight, 548);
    auto limited = panel(files(15), folder(), 200);
    // A limit of 200 leaves two rows, so the canvas is 16 + 76 = 92 points high although there are
    // 15 entries.
    EXPECT_EQ(limited->listCanvas()->height(), 16 + 2 * 38);
}

// Names are cheap to sort up to 300 entries; beyond, the panel shows them as handed over and sorts off the thread.
TEST_F(FolderFanOutTest, ten_thousand_entries_build_a_screenful_of_rows_and_a_long_name_sort_waits_for_the_show) {
    sortFolderBy(Order::name, false);
    FolderFanOutView::Inputs in;
    in.items = files(301);
    in.folderPath = folder();
    // The entries run from 301 down to 1. With 301 of them the sort is put off until the view is
    // shown, so the first is still "301". The inputs are copied, since the next view reuses them.
    FolderFanOutView unshown(desktop.platform(), in);
    EXPECT_EQ(unshown.displayItems().front().name, "301");
    // Drops the last entry, "1", which leaves 300 and makes the sort cheap enough to run during
    // construction. The first entry is then "2": digits compare as numbers, since as plain text
    // "10" would come first.
    in.items.pop_back();
    FolderFanOutView cheap(desktop.platform(), in);
    EXPECT_EQ(cheap.displayItems().front().name, "2");

    auto many = panel(files(10000), folder());
    ASSERT_EQ(many->displayItems().size(), 10000u);
    EXPECT_EQ(many->displayItems().front().name, "1");
    // Fourteen rows fit in the viewport, so 20 leaves room for a few beyond its edges. The number
    // of cells must not grow with the number of entries.
    EXPECT_LE(many->list()->builtCellCount(), 20u);
    // Jumps 5000 rows down, or 190000 points. The bound must hold again afterwards, so cells that
    // leave the viewport may not pile up.
    many->list()->scrollBy(38 * 5000);
    EXPECT_LE(many->list()->builtCellCount(), 20u);
}

TEST_F(FolderFanOutTest, a_horizontal_swipe_goes_back_once_per_gesture_and_into_the_hovered_folder) {
    auto view = panel(listed(folder()), folder());
    // Sends one scroll event and returns whether the view consumed it. A false result means the
    // event is passed on to whoever handles scrolling next.
    const auto swipe = [&](ScrollPhase phase, double dx, ScrollPhase momentum = ScrollPhase::none) {
        ScrollEvent event;
        event.phase = phase;
        event.momentumPhase = momentum;
        event.scrollingDeltaX = dx;
        return view->handleScroll(event);
    };
    // Over no folder row a swipe to the left does nothing.
    EXPECT_TRUE(swipe(ScrollPhase::began, -20));
    EXPECT_TRUE(swipe(ScrollPhase::changed, -20));
    settle(*view);
    EXPECT_TRUE(view->navigationStack().empty());

    const DockItem sub = named(*view, QStringLiteral("Sub"));
    // Hovering names the folder that a left swipe enters. The steps of -20 and -11 then add up to
    // 31 points, which is enough to navigate.
    view->handleRowHover(true, true, sub);
    EXPECT_TRUE(swipe(ScrollPhase::began, -20));
    EXPECT_TRUE(swipe(ScrollPhase::changed, -11));
    settle(*view);
    ASSERT_EQ(view->navigationStack().size(), 1u);

    // A new gesture starts counting from zero. Its positive 20 and 11 add up to the same 31 points
    // in the other direction, which leads back.
    EXPECT_TRUE(swipe(ScrollPhase::began, 20));
    EXPECT_TRUE(swipe(ScrollPhase::changed, 11));
    settle(*view);
    EXPECT_TRUE(view->navigationStack().empty());
    // The rest of the gesture and its momentum navigate no more; the momentum is swallowed.
    view->handleRowHover(true, true, sub);
    EXPECT_TRUE(swipe(ScrollPhase::changed, -80));
    EXPECT_TRUE(swipe(ScrollPhase::ended, 0));
    EXPECT_TRUE(swipe(ScrollPhase::none, -40, ScrollPhase::changed));
    settle(*view);
    EXPECT_TRUE(view->navigationStack().empty());
    // At the root a swipe back does nothing; the momentum of a gesture short of the threshold passes on.
    EXPECT_TRUE(swipe(ScrollPhase::began, 40));
    EXPECT_TRUE(view->navigationStack().empty());
    EXPECT_TRUE(swipe(ScrollPhase::began, 5));
    // Five points did not navigate, so this momentum still belongs to ordinary scrolling and must
    // not be consumed.
    EXPECT_FALSE(swipe(ScrollPhase::none, 5, ScrollPhase::began));
}

TEST_F(FolderFanOutTest, hovering_a_previewable_file_schedules_its_preview_for_three_tenths_of_a_second) {
    // Previews open as child panels of the shared host, so the host has to exist before the view
    // is hovered.
    openHost();
    auto view = panel(listed(folder()), folder());
    const DockItem photo = named(*view, QStringLiteral("a-photo.png"));
    view->handleRowHover(true, false, photo);
    desktop.settle();
    EXPECT_EQ(view->scheduledItemID(), std::nullopt) << "previews are off by default";

    SettingsStore::write(SettingsKeys::enableFolderHoverPreview(), true);
    view->handleRowHover(true, true, named(*view, QStringLiteral("Sub")));
    EXPECT_EQ(view->scheduledItemID(), std::nullopt) << "folders never preview";
    const DockItem app = DockItem::app(QStringLiteral("org.example.App"), QStringLiteral("App"));
    view->handleRowHover(true, false, app);
    EXPECT_EQ(view->scheduledItemID(), std::nullopt) << "apps never preview";
    // Waits longer than the delay of 300 ms, so a preview scheduled by mistake for the folder or
    // the app would have opened by now.
    desktop.advance(500ms);
    desktop.settle();
    EXPECT_EQ(view->previewedItemID(), std::nullopt);
    view->handleRowHover(false, false, app);
    view->handleRowHover(true, false, photo);
    EXPECT_EQ(view->scheduledItemID(), photo.id());
    desktop.settle();
    desktop.advance(200ms);
    EXPECT_EQ(view->previewedItemID(), std::nullopt);
    // The pointer leaves after 200 ms. The 500 ms that follow would complete the delay if leaving
    // had not cancelled it.
    view->handleRowHover(false, false, photo);
    desktop.advance(500ms);
    EXPECT_EQ(view->previewedItemID(), std::nullopt) << "leaving before the delay opens nothing";

    view->handleRowHover(true, false, photo);
    // The delay is split into 200 and 100 ms with a check between them. This shows that the
    // preview comes neither before 300 ms nor noticeably after.
    desktop.advance(200ms);
    desktop.settle();
    EXPECT_EQ(view->previewedItemID(), std::nullopt);
    desktop.advance(100ms);
    EXPECT_TRUE(previewShows(*view, photo)) << "0.3 s after the hover, with no more time passing";
    EXPECT_EQ(view->scheduledItemID(), std::nullopt);

    // A right click closes the preview before the actions open; no preview opens while they show.
    view->showActions(photo);
    EXPECT_EQ(view->previewedItemID(), std::nullopt);
    EXPECT_EQ(view->actionsItemID(), photo.id());
    const DockItem song = named(*view, QStringLiteral("C-song.mp3"));
    // Another file is hovered, and far longer than the delay, so it is the open actions that hold
    // its preview back.
    view->handleRowHover(true, false, song);
    desktop.settle();
    desktop.advance(500ms);
    desktop.settle();
    EXPECT_EQ(view->previewedItemID(), std::nullopt);
    view->dismissActions();
    EXPECT_EQ(view->actionsItemID(), std::nullopt);
    EXPECT_EQ(dismissed, 1) << "an action closes the folder panel too";
}

// The host closes child panels by itself, for example when the panel's size changes as the sort picker shows.
TEST_F(FolderFanOutTest, a_child_panel_the_host_closed_on_its_own_is_forgotten_and_previews_open_again) {
    PanelCoordinator& host = openHost();
    SettingsStore::write(SettingsKeys::enableFolderHoverPreview(), true);
    auto view = panel(listed(folder()), folder());
    const DockItem photo = named(*view, QStringLiteral("a-photo.png"));
    const DockItem song = named(*view, QStringLiteral("C-song.mp3"));
    hoverForPreviewDelay(*view, photo);
    ASSERT_TRUE(previewShows(*view, photo));
    // The host closes the child without going through the view. The view hears of it only through
    // later events, hence the polling below.
    host.dismissChildPanels(false, 0);
    EXPECT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return !view->previewedItemID();
    }));
    // If the view still took the photo for the previewed item, hovering it again would open
    // nothing.
    view->handleRowHover(false, false, photo);
    hoverForPreviewDelay(*view, photo);
    EXPECT_TRUE(previewShows(*view, photo)) << "the same file previews again";

    view->handleRowHover(false, false, photo);
    view->showActions(photo);
    ASSERT_EQ(view->actionsItemID(), photo.id());
    host.dismissChildPanels(false, 0);
    EXPECT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return !view->actionsItemID();
    }));
    hoverForPreviewDelay(*view, song);
    EXPECT_TRUE(previewShows(*view, song)) << "closed actions block no preview";

    // A child replaced by the next one leaves the next one's entry alone.
    view->showActions(photo);
    desktop.advance(1s);
    desktop.settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(host.isChildPanelVisible(0));
    EXPECT_EQ(view->actionsItemID(), photo.id());
    EXPECT_EQ(view->previewedItemID(), std::nullopt);
}

TEST_F(FolderFanOutTest, the_actions_of_a_file_each_run_once_then_dismiss_and_an_app_has_none) {
    const DockItem file = DockItem::file(m_dir.filePath(QStringLiteral("b-notes.txt")), QStringLiteral("b-notes.txt"));
    // Each action gets a panel of its own, because an action also dismisses. Fresh counters then
    // show that it did so exactly once.
    for (std::size_t index = 0; index < 5; ++index) {
        int dismissals = 0;
        QStringList opens;
        FolderItemActionsPanel actions(
            desktop.platform(), PanelSpacingMetrics::current(), file, [&](const DockItem& item) { opens << item.name; },
            [&] { ++dismissals; });
        ASSERT_EQ(actions.rows().size(), 5u);
        if (index == 0) {
            QStringList titles;
            for (DrawerActionRow* row : actions.rows())
                titles << row->title();
            EXPECT_EQ(titles[0], "Open");
            // The second title is left out of the comparison; that row is checked only for its
            // number of dismissals.
            EXPECT_EQ(titles.mid(2), QStringList({"Copy Path", "Copy File", "Move to Trash"}));
            EXPECT_TRUE(actions.rows()[4]->isDestructive());
        }
        actions.rows()[index]->trigger();
        EXPECT_EQ(dismissals, 1) << index;
        if (index == 0) {
            EXPECT_EQ(opens, QStringList({"b-notes.txt"}));
        } else if (index == 2) {
            EXPECT_EQ(desktop.pasteboard().text(), file.path);
        } else if (index == 4) {
            EXPECT_EQ(desktop.fileViewer().trashedURLs(), QList<QUrl>({QUrl::fromLocalFile(file.path)}));
        }
    }
    // An app yields no rows, so there is nothing that could call the two empty callbacks.
    FolderItemActionsPanel app(desktop.platform(), PanelSpacingMetrics::current(),
                               DockItem::app(QStringLiteral("org.example.App"), QStringLiteral("App")), {}, {});
    EXPECT_TRUE(app.rows().empty());
}

TEST_F(FolderFanOutTest, the_preview_panel_shows_the_thumbnail_when_it_comes_and_the_busy_mark_otherwise) {
    const QString picture = m_dir.filePath(QStringLiteral("picture.png"));
    // Twice as wide as high and larger than the preview, so the picture has to be scaled down to
    // fit its width.
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    int closed = 0;
    FolderItemPreviewPanel preview(QUrl::fromLocalFile(picture), [&] { ++closed; });
    preview.show();
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.settle();
        return preview.thumbnail().has_value();
    }));
    const double scale = FolderItemPreviewPanel::thumbnailScale();
    // The preview is 240 points wide and the thumbnail is made for the pixels of the screen: at a
    // scale of 2 that is 480.
    EXPECT_EQ(preview.thumbnail()->width(), int(std::ceil(240 * scale)));
    preview.closeRow()->trigger();
    EXPECT_EQ(closed, 1);

    FolderItemPreviewPanel none(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("b-notes.txt"))), {});
    none.show();
    // Waits for the thumbnail work to end and then delivers its result. Without both steps the
    // check could pass merely because nothing had been tried yet.
    QThreadPool::globalInstance()->waitForDone();
    desktop.settle();
    EXPECT_FALSE(none.thumbnail().has_value());
}

TEST_F(FolderFanOutTest, going_back_switches_the_header_at_once_while_a_slow_sort_runs) {
    // Sorting by kind runs in the background even for four entries, which opens the gap between
    // going back and the new entries that this test looks into.
    sortFolderBy(Order::kind, false);
    auto view = panel(listed(folder()), folder());
    view->navigate(named(*view, QStringLiteral("Sub")).path, QStringLiteral("Sub"));
    settle(*view);
    ASSERT_EQ(view->headerRow()->title(), "Sub");
    // Nothing is settled after this, so the checks see the header of the root above the entries of
    // the subfolder.
    view->goBack();
    ASSERT_TRUE(view->hasPendingListing()) << "the kind sort runs off the main thread";
    EXPECT_EQ(view->headerRow()->title(), QFileInfo(folder()).fileName());
    EXPECT_EQ(view->headerRow()->iconName(), std::nullopt);
    EXPECT_EQ(shown(*view), QStringList({"inner.txt"})) << "the entries wait for the sort";
    settle(*view);
    EXPECT_EQ(view->displayItems().size(), 4u);
}

// Only a swipe over the list navigates: not over the header, and not in the grid.
TEST_F(FolderFanOutTest, a_horizontal_wheel_swipe_goes_back_only_over_the_list) {
    for (FolderViewStyle style : {FolderViewStyle::list, FolderViewStyle::grid}) {
        SCOPED_TRACE(style == FolderViewStyle::list ? "list" : "grid");
        useStyle(style);
        auto view = panel(listed(folder()), folder());
        view->navigate(named(*view, QStringLiteral("Sub")).path, QStringLiteral("Sub"));
        settle(*view);
        ASSERT_EQ(view->navigationStack().size(), 1u);
        const auto swipeBack = [&](QWidget* over) {
            // A full trackpad gesture with pixel deltas of 40, 40 and 0. It moves 80 points to the
            // right, well past the 31 that are enough to go back.
            for (Qt::ScrollPhase phase : {Qt::ScrollBegin, Qt::ScrollUpdate, Qt::ScrollEnd}) {
                const QPointF at = QRectF(over->rect()).center();
                // Sent straight to the widget under test, so the place of the swipe is decided by
                // the receiver and not by a real pointer.
                QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(phase == Qt::ScrollEnd ? 0 : 40, 0), QPoint(),
                                  Qt::NoButton, Qt::NoModifier, phase, false);
                QCoreApplication::sendEvent(over, &wheel);
            }
            settle(*view);
        };
        swipeBack(view->headerRow());
        EXPECT_EQ(view->navigationStack().size(), 1u) << "over the header";
        // The casts give both branches one pointer type, which the conditional operator needs.
        QWidget* content = style == FolderViewStyle::list ? static_cast<QWidget*>(view->listCanvas())
                                                          : static_cast<QWidget*>(view->gridPanel());
        ASSERT_NE(content, nullptr);
        swipeBack(content);
        EXPECT_EQ(view->navigationStack().size(), style == FolderViewStyle::list ? 0u : 1u);
    }
}

// A sort or listing that is no longer the latest, or whose panel closed, is thrown away when it lands.
TEST_F(FolderFanOutTest, a_superseded_sort_and_work_left_running_at_close_are_dropped) {
    // Each background job holds the file system until its thread ends.
    const auto jobsEnded = [&, baseline = desktop.platform().sharedFileSystem().use_count()] {
        return test::waitUntil([&] {
            desktop.settle();
            return desktop.platform().sharedFileSystem().use_count() <= baseline;
        });
    };
    sortFolderBy(Order::name, true);
    auto view = panel(listed(folder()), folder());
    const QStringList byNameDescending = shown(*view);
    // The kind sort is left pending while a sort by name, which is cheap and finishes at once,
    // takes over. When the older result arrives it must not replace the newer order.
    view->selectSortOrder(Order::kind);
    ASSERT_TRUE(view->hasPendingListing());
    view->selectSortOrder(Order::name);
    EXPECT_FALSE(view->hasPendingListing());
    ASSERT_TRUE(jobsEnded());
    desktop.settle();
    // The sort began as name reversed, with Sub first. It ends there too, so changing the order
    // while sorting is on keeps the direction.
    EXPECT_EQ(shown(*view), byNameDescending);

    view->selectSortOrder(Order::kind);
    view->navigate(named(*view, QStringLiteral("Sub")).path, QStringLiteral("Sub"));
    ASSERT_TRUE(view->hasPendingListing());
    // The view goes away with a listing outstanding. Nothing is compared afterwards: the point is
    // that the late results are delivered without reaching the destroyed view.
    view.reset();
    ASSERT_TRUE(jobsEnded());
    desktop.settle();
}

TEST_F(FolderFanOutTest, the_host_builds_the_panel_for_list_and_grid_folders_and_the_panel_empties_the_icon_memo) {
    // A host of its own, never made the shared one, because only its content builders are used and
    // no panel is shown.
    PanelCoordinator host(desktop.platform());
    FolderFanOutView::registerWith(host, desktop.platform(), {});
    FolderPanelSource source;
    source.folderPath = folder();
    source.items = listed(folder());
    for (FolderViewStyle style : {FolderViewStyle::list, FolderViewStyle::grid}) {
        source.style = style;
        // The caller owns the widget that makeContent() returns, so it is deleted here and not by
        // the host.
        std::unique_ptr<QWidget> content(
            host.makeContent(QString::fromLatin1(FolderPanelSource::kindFor(style)), source));
        auto* view = qobject_cast<FolderFanOutView*>(content.get());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->inputs().items.size(), 4u);
        // Puts one icon into the memo while the view is alive. Destroying the view has to bring
        // the count to 0, otherwise icons would stay in memory after the panel is gone.
        DockItemIconMemo::store(QImage(4, 4, QImage::Format_ARGB32), {QStringLiteral("x"), {}, 0, 40, {}});
        content.reset();
        EXPECT_EQ(DockItemIconMemo::count(), 0);
    }
}

// The animations of the panel, on virtual time: the sort picker, a resort and a level change move along their
// springs, in the list and in the grid alike, and end at rest with no frame client left; at the fastest speed they
// all apply at once.
class FolderFanOutMotionTest : public FolderFanOutTest {
protected:
    void SetUp() override {
        FolderFanOutTest::SetUp();
        // Sets the normal speed so that changes really animate. Derived fixtures and tests write
        // their own speed after this.
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 1.0);
    }
    // Counts who still asks for frames. A value above 0 with nothing moving would mean that the
    // panel keeps waking the process.
    int frameClients() { return desktop.platform().frameClock(QString()).clientCount(); }
    // The list's rows or the grid's cells.
    static AdaptiveDockItemGrid* entries(const FolderFanOutView& view) {
        // List and grid panel are both reached through the same grid type, so one set of checks
        // serves both styles. An empty folder has neither, and the result is null.
        if (view.list()) return view.list();
        return view.gridPanel() ? &view.gridPanel()->grid() : nullptr;
    }
    void expectAtRest(const FolderFanOutView& view) {
        EXPECT_FALSE(view.isAnimating());
        EXPECT_EQ(frameClients(), 0) << "a still panel wakes nothing";
        AdaptiveDockItemGrid* grid = entries(view);
        if (!grid) return;
        EXPECT_TRUE(grid->transform().isIdentity());
        EXPECT_DOUBLE_EQ(grid->opacity(), 1);
        // Cells exist only for entries near the viewport, so entries without one are skipped. For
        // the rest both the transform and the frame are checked, because a cell could have an
        // identity transform and still be laid out in the wrong place.
        for (std::size_t i = 0; i < view.displayItems().size(); ++i)
            if (DockNode* cell = grid->cellFor(view.displayItems()[i].id())) {
                EXPECT_TRUE(cell->transform().isIdentity());
                EXPECT_EQ(cell->frame().topLeft(), grid->cellFrame(i).topLeft()) << "each at its own place";
            }
    }
};

TEST_F(FolderFanOutMotionTest, the_sort_picker_grows_and_fades_in_from_its_top_and_out_again) {
    auto view = panel(listed(folder()), folder());
    view->sortButton()->click();
    ASSERT_NE(view->sortPicker(), nullptr);
    EXPECT_TRUE(view->isAnimating());
    // Long enough for the spring to have left its start and too short for it to arrive, so both
    // values lie strictly between their ends.
    desktop.advance(50ms);
    EXPECT_GT(view->sortPickerScale(), FolderFanOutView::pickerHiddenScale);
    EXPECT_LT(view->sortPickerScale(), 1);
    EXPECT_GT(view->sortPickerOpacity(), 0);
    EXPECT_LT(view->sortPickerOpacity(), 1);
    EXPECT_NE(view->sortPicker()->graphicsEffect(), nullptr);
    desktop.advance(1s);
    EXPECT_DOUBLE_EQ(view->sortPickerScale(), 1);
    EXPECT_DOUBLE_EQ(view->sortPickerOpacity(), 1);
    // The effect is needed only for partial opacity. It has to be gone at full opacity, so that
    // the picker is painted directly.
    EXPECT_EQ(view->sortPicker()->graphicsEffect(), nullptr) << "drawn as it is at rest";
    expectAtRest(*view);

    // The second click closes the picker, but the widget has to live until it has faded out. It
    // becomes null only when the animation ends.
    view->sortButton()->click();
    ASSERT_NE(view->sortPicker(), nullptr) << "it stays while it leaves";
    desktop.advance(50ms);
    EXPECT_GT(view->sortPickerOpacity(), 0);
    EXPECT_LT(view->sortPickerOpacity(), 1);
    desktop.advance(1s);
    EXPECT_EQ(view->sortPicker(), nullptr);
    expectAtRest(*view);
}

struct MotionCase {
    const char* name;
    FolderViewStyle style;
    double speed;
};

// GoogleTest finds this function by the type of the argument and prints the name in messages
// instead of the raw bytes of the struct.
void PrintTo(const MotionCase& c, std::ostream* out) {
    *out << c.name;
}

class FolderFanOutStyledMotion : public FolderFanOutMotionTest, public ::testing::WithParamInterface<MotionCase> {
protected:
    void SetUp() override {
        FolderFanOutMotionTest::SetUp();
        // Written after the base SetUp(), which sets the speed to 1 and would otherwise overwrite
        // the speed of the case.
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), GetParam().speed);
        useStyle(GetParam().style);
    }
    // When a resort's spring comes to rest at the case's speed.
    std::chrono::milliseconds resortRest() const {
        // Speed divides the spring's response, so at speed 2 the rest comes after half the time.
        // The result is in whole milliseconds, rounded down.
        const double response = FolderFanOutView::resortResponse / GetParam().speed;
        return std::chrono::milliseconds(int(response * 1.5 / FolderFanOutView::resortDamping * 1000));
    }
};

TEST_P(FolderFanOutStyledMotion, a_resort_glides_each_entry_in_a_line_from_its_old_place_to_its_new_one) {
    // Ten entries: the grid has rows and columns to move across.
    for (int i = 0; i < 6; ++i)
        write(QStringLiteral("extra-%1.txt").arg(i), 10 + i, 60 + i);
    auto view = panel(listed(folder()), folder());
    ASSERT_EQ(view->viewStyle(), GetParam().style);
    AdaptiveDockItemGrid* grid = entries(*view);
    ASSERT_NE(grid, nullptr);
    const QStringList before = shown(*view);
    // Ten names are cheap to sort, so the new order is there as soon as the call returns and no
    // settling is needed.
    view->selectSortOrder(Order::name);
    const QStringList after = shown(*view);
    ASSERT_NE(before, after);
    // The newest entry moves from the first place to its place by name.
    const DockItem& moved = named(*view, before.front());
    // Old place minus new place. The cell is already laid out at its new place, and this offset
    // draws it where it was: a list entry that goes from row 0 to row 9 starts at -9 * 38 = -342
    // points.
    const QPointF shift = grid->cellFrame(std::size_t(before.indexOf(moved.name))).topLeft() -
                          grid->cellFrame(std::size_t(after.indexOf(moved.name))).topLeft();
    ASSERT_FALSE(shift.isNull());
    if (GetParam().style == FolderViewStyle::grid) ASSERT_NE(shift.y(), 0) << "it changes rows";
    DockNode* cell = grid->cellFor(moved.id());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(QPointF(cell->transform().dx(), cell->transform().dy()), shift) << "it starts where it was drawn";

    desktop.advance(resortRest() / 5);
    const QPointF midway(cell->transform().dx(), cell->transform().dy());
    // The part of the way still to go, taken from an axis that really moves. List rows move only
    // up and down, so their horizontal shift is 0 and cannot be the divisor.
    const double share = shift.x() != 0 ? midway.x() / shift.x() : midway.y() / shift.y();
    EXPECT_GT(share, 0.05);
    EXPECT_LT(share, 0.95) << "part of the way, not at either end";
    EXPECT_NEAR(midway.x(), shift.x() * share, 1e-6);
    EXPECT_NEAR(midway.y(), shift.y() * share, 1e-6) << "on the line between its two places";

    // Together with the first fifth this stops 30 ms before the expected rest, and the next step
    // ends 30 ms after it. The spring thus has to stop within that 60 ms window.
    desktop.advance(resortRest() - resortRest() / 5 - 30ms);
    EXPECT_TRUE(view->isAnimating()) << "the spring takes its time at this speed";
    desktop.advance(60ms);
    expectAtRest(*view);

    // Cycling the direction moves the entries the same way.
    view->cycleSortDirection();
    view->cycleSortDirection();
    EXPECT_TRUE(view->isAnimating());
    desktop.advance(1s);
    expectAtRest(*view);
}

TEST_P(FolderFanOutStyledMotion, a_subfolder_slides_in_from_the_trailing_side_and_back_from_the_leading_side) {
    // With names the sort on the way back is finished at once, so the slide can be checked right
    // after goBack() without settling.
    sortFolderBy(Order::name, false);
    auto view = panel(listed(folder()), folder());
    view->navigate(named(*view, QStringLiteral("Sub")).path, QStringLiteral("Sub"));
    settle(*view);
    ASSERT_EQ(view->navigationStack().size(), 1u);
    AdaptiveDockItemGrid* grid = entries(*view);
    ASSERT_NE(grid, nullptr);
    // No virtual time has passed since the subfolder appeared, so this is the full offset at which
    // the slide begins.
    const double start = grid->transform().dx();
    EXPECT_GT(start, 0);
    desktop.advance(40ms);
    EXPECT_GT(grid->transform().dx(), 0);
    EXPECT_LT(grid->transform().dx(), start);
    EXPECT_LT(grid->opacity(), 1);
    desktop.advance(1s);
    expectAtRest(*view);

    view->goBack();
    // Asked for again, because a pointer taken at the other level may no longer be the one in use.
    grid = entries(*view);
    ASSERT_NE(grid, nullptr);
    EXPECT_LT(grid->transform().dx(), 0);
    desktop.advance(40ms);
    EXPECT_LT(grid->transform().dx(), 0);
    // The way back starts on the other side and after 40 ms has covered part of it, so its offset
    // is smaller in size than the one at the start of the way in.
    EXPECT_GT(grid->transform().dx(), -start);
    desktop.advance(1s);
    expectAtRest(*view);
}

INSTANTIATE_TEST_SUITE_P(Styles, FolderFanOutStyledMotion,
                         ::testing::Values(MotionCase{"list", FolderViewStyle::list, 1.0},
                                           MotionCase{"grid", FolderViewStyle::grid, 1.0},
                                           MotionCase{"gridAtTwiceTheSpeed", FolderViewStyle::grid, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

class FolderFanOutFastest : public FolderFanOutMotionTest, public ::testing::WithParamInterface<FolderViewStyle> {};

TEST_P(FolderFanOutFastest, at_the_fastest_speed_every_change_applies_at_once) {
    // Replaces the normal speed from SetUp() before the view is built. The test never advances the
    // clock, so a change that still animated would fail the checks for rest.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    useStyle(GetParam());
    auto view = panel(listed(folder()), folder());
    view->sortButton()->click();
    ASSERT_NE(view->sortPicker(), nullptr);
    EXPECT_DOUBLE_EQ(view->sortPickerOpacity(), 1);
    EXPECT_EQ(view->sortPicker()->graphicsEffect(), nullptr);
    expectAtRest(*view);
    view->selectSortOrder(Order::name);
    expectAtRest(*view);
    view->navigate(named(*view, QStringLiteral("Sub")).path, QStringLiteral("Sub"));
    settle(*view);
    ASSERT_EQ(view->navigationStack().size(), 1u);
    expectAtRest(*view);
    // The order is by name here, so the root's entries are back at once. There is neither a sort
    // nor a slide to wait for.
    view->goBack();
    expectAtRest(*view);
    view->sortButton()->click();
    // At normal speed the picker would still exist while it fades out; here it has to be gone as
    // soon as the click returns.
    EXPECT_EQ(view->sortPicker(), nullptr);
    expectAtRest(*view);
}

INSTANTIATE_TEST_SUITE_P(Styles, FolderFanOutFastest,
                         ::testing::Values(FolderViewStyle::list, FolderViewStyle::grid),
                         [](const auto& info) { return info.param == FolderViewStyle::grid ? "grid" : "list"; });

} // namespace
} // namespace quayline
