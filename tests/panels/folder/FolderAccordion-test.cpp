/*
 * Checks the accordion fan and the grid panel of a folder on a simulated desktop: entry order, the
 * limits on entries shown and sorted, the open-folder slot, entry actions, and building through
 * the panel host. Tests store a sort with sortFolderBy, list the folder, and hand the items to
 * accordion(), which returns once the view is ready. The view's callbacks write into the fixture's
 * lists and its dismissal count, which is where the tests read the effects. The sort has to be
 * stored before the view is built.
 */
#include "panels/folder/FolderAccordionFanOutView.h"

#include "FolderPanelsFixture.h"
#include "dock/bar/DockNodeCanvas.h"
#include "dock/cells/DockItemGridCellView.h"
#include "dock/cells/FanOutArcStack.h"
#include "dock/cells/FanOutIconButton.h"
#include "dock/icon/DockItemIconMemo.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/folder/DockItemGridPanel.h"
#include "panels/folder/FolderAccordionOverflowSlot.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Order = FolderSortOrder;
using Direction = FolderSortDirection;

// The callbacks of every fan a test builds write to the same fixture members, so counts add up
// across fans within one test.
class FolderPanelsTest : public test::FolderPanelsFixture {
protected:
    // Builds and shows a fan; without a path it has items but no folder to open. The callbacks
    // capture the fixture, so the view must not outlive it.
    std::unique_ptr<FolderAccordionFanOutView> accordion(std::vector<DockItem> items,
                                                         std::optional<QString> path = std::nullopt) {
        FolderAccordionFanOutView::Inputs in;
        in.items = std::move(items);
        in.folderPath = path;
        in.onDismiss = [this] { ++dismissed; };
        in.openItem = [this](const DockItem& item) { opened.push_back(item.name); };
        in.fileManager.displayName = [] { return QStringLiteral("Files"); };
        in.fileManager.revealTitle = [] { return QStringLiteral("Show in Files"); };
        in.fileManager.reveal = [this](const QUrl& url) { revealed.push_back(url); };
        in.fileManager.openFolder = [this](const QUrl& url) { openedFolders.push_back(url); };
        auto view = std::make_unique<FolderAccordionFanOutView>(desktop.platform(), std::move(in));
        view->show();
        // Each poll settles the simulated desktop before asking, so its pending work can bring the
        // view to readiness. A timeout fails the test but still returns the view.
        EXPECT_TRUE(test::waitUntil([&] {
            desktop.settle();
            return view->isReady();
        }));
        return view;
    }
    // Reads the names the fan really displays, after sorting and after the cut to nine, and not
    // the items it was given.
    static QStringList shown(const FolderAccordionFanOutView& view) {
        QStringList names;
        for (const DockItem& item : view.entries().displayItems)
            names << item.name;
        return names;
    }
};

// One sort setting and the names it must produce. `expected` is not read when `disabled` is set.
struct OrderCase {
    const char* name;
    Order order;
    bool reversed;
    bool disabled;
    QStringList expected;
};

class FolderAccordionOrder : public FolderPanelsTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(FolderAccordionOrder, fans_the_entries_out_in_the_folders_own_order_and_direction) {
    const OrderCase& c = GetParam();
    sortFolderBy(c.order, c.reversed, c.disabled);
    const std::vector<DockItem> items = listed(folder());
    auto view = accordion(items, folder());
    // With sorting off, the reference is the order in which the listing itself came back, so no
    // fixed order is assumed.
    if (c.disabled) {
        QStringList listing;
        for (const DockItem& item : items)
            listing << item.name;
        EXPECT_EQ(shown(*view), listing);
    } else {
        EXPECT_EQ(shown(*view), c.expected);
    }
    EXPECT_EQ(view->stack()->placements().size(), 5u) << "four entries and the open-folder slot";
    // The open-folder slot comes last whatever the sort, as sorting touches only the entries.
    EXPECT_EQ(view->stack()->placements().back()->identifier(), "open-folder");
}

// The natural orders: newest, A to Z, largest, kind A to Z; `reversed` is its exact reverse.
INSTANTIATE_TEST_SUITE_P(
    Orders, FolderAccordionOrder,
    ::testing::Values(
        OrderCase{
            "DateNewestFirst", Order::dateModified, false, false, {"Sub", "a-photo.png", "C-song.mp3", "b-notes.txt"}},
        OrderCase{
            "DateOldestFirst", Order::dateModified, true, false, {"b-notes.txt", "C-song.mp3", "a-photo.png", "Sub"}},
        OrderCase{"NameAToZ", Order::name, false, false, {"a-photo.png", "b-notes.txt", "C-song.mp3", "Sub"}},
        OrderCase{"NameZToA", Order::name, true, false, {"Sub", "C-song.mp3", "b-notes.txt", "a-photo.png"}},
        OrderCase{"SizeLargestFirst", Order::size, false, false, {"b-notes.txt", "C-song.mp3", "a-photo.png", "Sub"}},
        OrderCase{"SizeSmallestFirst", Order::size, true, false, {"Sub", "a-photo.png", "C-song.mp3", "b-notes.txt"}},
        OrderCase{"Unsorted", Order::name, false, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderPanelsTest, by_kind_the_entries_follow_their_type_descriptions) {
    sortFolderBy(Order::kind, false);
    auto ascending = accordion(listed(folder()), folder());
    sortFolderBy(Order::kind, true);
    auto descending = accordion(listed(folder()), folder());
    // The stored sort has changed since the first fan was built. That fan must keep its own order,
    // or the two would now be equal instead of mirrored. Only the mirroring is checked, not which
    // kind comes first.
    QStringList reversed = shown(*descending);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(shown(*ascending), reversed);
    // Two empty fans would also mirror each other, so the count is checked too.
    EXPECT_EQ(shown(*ascending).size(), 4);
}

TEST_F(FolderPanelsTest, nine_entries_show_the_arrow_and_ten_show_plus_one) {
    // Six extra files on top of the folder's four entries make ten, one more than the fan shows.
    for (int i = 0; i < 6; ++i)
        write(QStringLiteral("extra%1").arg(i), 1, 60 + i);
    const std::vector<DockItem> ten = listed(folder());
    ASSERT_EQ(ten.size(), 10u);
    auto nine = accordion({ten.begin(), ten.begin() + 9}, folder());
    EXPECT_EQ(nine->entries().displayItems.size(), 9u);
    // A static_cast checks nothing at run time: this relies on the open-folder button's content
    // being a FolderAccordionOverflowSlot.
    auto* arrow = static_cast<FolderAccordionOverflowSlot*>(
        nine->button(QString::fromLatin1(FolderAccordionFanOutView::openFolderSlotID))->content());
    EXPECT_EQ(arrow->markText(), QString());
    auto all = accordion(ten, folder());
    auto* plus = static_cast<FolderAccordionOverflowSlot*>(
        all->button(QString::fromLatin1(FolderAccordionFanOutView::openFolderSlotID))->content());
    // Nine of the ten entries are shown and one is left over, so the arrow gives way to "+1". The
    // nine and this slot make the ten placements below.
    EXPECT_EQ(plus->markText(), "+1");
    EXPECT_EQ(all->stack()->placements().size(), 10u);
}

TEST_F(FolderPanelsTest, only_lists_of_up_to_four_hundred_are_sorted) {
    sortFolderBy(Order::name, false);
    std::vector<DockItem> many;
    // Pushed from 401 down to 1, so the given order and the sorted order start with different
    // names.
    for (int i = 401; i > 0; --i)
        many.push_back(DockItem::file(QStringLiteral("/none/%1").arg(i), QString::number(i)));
    auto unsorted = accordion(many, folder());
    EXPECT_EQ(shown(*unsorted).front(), "401");
    // 401 items less the nine shown leave 392.
    EXPECT_EQ(unsorted->entries().overflowCount, 392);
    // Drops the last item, "1", which brings the list to exactly 400 and so within the limit.
    many.pop_back();
    auto sorted = accordion(many, folder());
    // Names compare by number: of 2 to 401 the first is "2", where a plain text comparison would
    // put "10" first.
    EXPECT_EQ(shown(*sorted).front(), "2");
}

TEST_F(FolderPanelsTest, an_empty_folder_shows_the_open_folder_tile_alone_on_the_base_point) {
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Empty")));
    auto view = accordion(listed(folder() + QStringLiteral("/Empty")), folder() + QStringLiteral("/Empty"));
    ASSERT_EQ(view->stack()->placements().size(), 1u);
    EXPECT_EQ(view->canvas()->size(), QSize(428, 62));
    // A lone slot gets no fan effect: upright, full size and opaque. Its centre at x 214 is the
    // middle of the 428 wide canvas.
    const FanOutSlotPlacement& only = *view->stack()->placements().front();
    EXPECT_EQ(only.drawnRotation(), 0);
    EXPECT_EQ(only.drawnScale(), 1);
    EXPECT_EQ(only.opacity(), 1);
    EXPECT_EQ(only.frame().center(), QPointF(214, 34));
}

TEST_F(FolderPanelsTest, the_open_folder_slot_opens_the_folder_and_closes_the_fan) {
    auto view = accordion(listed(folder()), folder());
    EXPECT_EQ(view->openFolderLabel(), "Open in Files");
    view->button(QString::fromLatin1(FolderAccordionFanOutView::openFolderSlotID))->inputs().action();
    ASSERT_EQ(openedFolders.size(), 1u);
    // URLs compare exactly, so the trailing slash is part of what is expected.
    EXPECT_EQ(openedFolders[0], QUrl::fromLocalFile(folder() + QLatin1Char('/')));
    EXPECT_EQ(dismissed, 1);

    // Without a folder the slot does nothing and the fan stays.
    auto pathless = accordion(listed(folder()));
    // Both counts are still 1 from the first fan, so an unchanged 1 means this call neither opened
    // nor dismissed anything.
    pathless->openFolder();
    EXPECT_EQ(openedFolders.size(), 1u);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(FolderPanelsTest, an_entry_opens_on_a_click_and_offers_open_and_reveal) {
    auto view = accordion(listed(folder()), folder());
    // A copy, used for the slot lookups, the drag URL and the menu throughout the test.
    const DockItem first = view->entries().displayItems.front();
    view->button(FolderAccordionFanOutView::slotID(first))->inputs().action();
    EXPECT_EQ(opened, QStringList({first.name}));
    // The dismiss callback here only counts and does not close the view, which is why the fan can
    // still be queried below.
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(view->button(FolderAccordionFanOutView::slotID(first))->inputs().dragURL,
              QUrl::fromLocalFile(first.path));

    const auto menu = view->contextMenuEntries(first);
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].title, "Open");
    EXPECT_EQ(menu[1].title, "Show in Files");
    menu[1].perform();
    EXPECT_EQ(revealed, std::vector<QUrl>({QUrl::fromLocalFile(first.path)}));
    // An app that cannot be found has nothing to reveal or drag.
    const DockItem lost = DockItem::app(QString(), QStringLiteral("Lost"));
    // One entry where a file has two: with no path behind the item, the reveal entry is left out.
    EXPECT_EQ(view->contextMenuEntries(lost).size(), 1u);
}

TEST_F(FolderPanelsTest, the_fan_empties_the_icon_memo_when_it_goes) {
    // The memo is shared by static calls, so an entry stored by hand makes it non-empty whatever
    // the fan itself loads. Stored before the fan exists, it also shows that the whole memo is
    // emptied, not just the fan's own icons.
    DockItemIconMemo::store(QImage(4, 4, QImage::Format_ARGB32), {QStringLiteral("x"), {}, 0, 40, {}});
    ASSERT_GT(DockItemIconMemo::count(), 0);
    // reset() destroys the view on the spot, so the count can be read on the next line.
    accordion(listed(folder()), folder()).reset();
    EXPECT_EQ(DockItemIconMemo::count(), 0);
}

TEST_F(FolderPanelsTest, the_host_builds_the_accordion_for_an_accordion_folder) {
    PanelCoordinator host(desktop.platform());
    // Registration has to come before makeContent, which finds the builder by the kind's name.
    FolderAccordionFanOutView::registerWith(host, desktop.platform(), {});
    FolderPanelSource source;
    source.style = FolderViewStyle::accordion;
    source.folderPath = folder();
    source.items = listed(folder());
    // Declared after the host and so destroyed before it. The view needs that, as its inputs point
    // at the host's own anchor projection.
    std::unique_ptr<QWidget> content(
        host.makeContent(QString::fromLatin1(FolderPanelSource::kindFor(source.style)), source));
    auto* view = qobject_cast<FolderAccordionFanOutView*>(content.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->inputs().items.size(), 4u);
    EXPECT_EQ(view->inputs().anchorProjection, &host.anchorProjection());
    // Only the accordion was registered, so a kind without a builder yields null.
    EXPECT_EQ(host.makeContent(QString::fromLatin1(FolderPanelSource::kindFor(FolderViewStyle::grid)), source), nullptr)
        << "the list and grid panel registers its own kind";
}

TEST_F(FolderPanelsTest, the_grid_goes_into_a_subfolder_and_back_at_the_top_of_each) {
    sortFolderBy(Order::name, false);
    // Read once for the top folder and used for each level, so the subfolder is listed in its
    // parent's order.
    const FolderSort sort = FolderSort::forFolder(folder());
    const auto level = [&](const QString& path) {
        DockItemGridPanel::Inputs in;
        in.items = FolderListing::dockItems(desktop.platform().fileSystem(), desktop.platform().desktopEntries(),
                                            QUrl::fromLocalFile(path), sort.order, sort.direction);
        // The path identifies the level. It changes with each move in or out, while the same grid
        // object stays in use.
        in.scrollResetID = path;
        in.onAction = [this](const DockItem& item) { opened.push_back(item.name); };
        return in;
    };
    DockItemGridPanel grid(desktop.platform(), level(folder()));
    QStringList names;
    for (const DockItem& item : grid.inputs().items)
        names << item.name;
    EXPECT_EQ(names, QStringList({"a-photo.png", "b-notes.txt", "C-song.mp3", "Sub"}));
    // Four cells of 64, three gaps of 4 and 16 more make a width of 284, all in a single row.
    EXPECT_EQ(grid.size(), QSize(4 * 64 + 3 * 4 + 16, 76));
    // Copied, because setInputs replaces the items it comes from, while its id and path are needed
    // afterwards. Sorted by name, "Sub" is the last item.
    const DockItem sub = grid.inputs().items.back();
    ASSERT_NE(grid.cell(sub.id()), nullptr);
    EXPECT_TRUE(grid.cell(sub.id())->inputs().isFolder);

    grid.setInputs(level(sub.path));
    ASSERT_EQ(grid.inputs().items.size(), 1u);
    EXPECT_EQ(grid.inputs().items[0].name, "inner.txt");
    // The cells of the level just left are gone, so a cell pointer must not be kept across
    // setInputs.
    EXPECT_EQ(grid.cell(sub.id()), nullptr);
    grid.setInputs(level(folder()));
    EXPECT_NE(grid.cell(sub.id()), nullptr);
    EXPECT_EQ(grid.grid().scrollOffset(), 0);
}

} // namespace
} // namespace quayline
