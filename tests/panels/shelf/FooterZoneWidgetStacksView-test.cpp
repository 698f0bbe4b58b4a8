// The widget page on the simulated desktop: the stacks it shows, in which order, their paging, and the hint.

#include "panels/shelf/FooterZoneWidgetStacksView.h"

#include "dock/cells/WidgetStackView.h"
#include "model/DockProfileManager.h"
#include "panels/shelf/FooterZoneEmptyHint.h"
#include "panels/shelf/FooterZoneScrollableStrip.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/WidgetPagingStore.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// The id doubles as the name. A count of 0 gives a stack that exists in the library but has no
// widget to show.
WidgetStackConfig stack(const QString& id, int widgets,
                        WidgetStackConfig::SlotSize size = WidgetStackConfig::SlotSize::single) {
    WidgetStackConfig config;
    config.id = id;
    config.name = id;
    config.slotSize = size;
    for (int i = 0; i < widgets; ++i)
        config.widgetInstances.push_back(WidgetInstance::make(QStringLiteral("clock")));
    return config;
}

class WidgetPageTest : public ::testing::Test {
protected:
    WidgetPageTest() {
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
        // The three stacks cover the cases the page tells apart: one with two widgets to page
        // through, one that is double width and one that is empty.
        profiles.setWidgetStackLibrary({stack(QStringLiteral("a"), 2),
                                        stack(QStringLiteral("b"), 1, WidgetStackConfig::SlotSize::double_),
                                        stack(QStringLiteral("empty"), 0)});
    }
    // The chosen stack ids have to be written before this call if the first layout is to show
    // them. With `shared` left null the page works with a paging store of its own.
    FooterZoneWidgetStacksView& open(DockPosition position = DockPosition::bottom,
                                     WidgetPagingStore* shared = nullptr) {
        FooterZoneWidgetStacksView::Inputs in;
        in.widgetStacks.pagingStore = shared;
        in.iconSize = 48;
        in.spacing = 6;
        in.dockPosition = position;
        in.pageSymbol = QStringLiteral("square.grid.2x2");
        in.profiles = &profiles;
        page = std::make_unique<FooterZoneWidgetStacksView>(desktop.platform(), in);
        // The long side follows the dock, so the cards have far more length than they need and the
        // slack before them can be seen.
        page->resize(position == DockPosition::bottom ? QSize(600, 80) : QSize(80, 600));
        page->show();
        QCoreApplication::processEvents();
        return *page;
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockProfileManager profiles{desktop.platform()};
    // Declared last, so the page is destroyed before the profiles and the desktop it was given.
    std::unique_ptr<FooterZoneWidgetStacksView> page;
};

TEST_F(WidgetPageTest, shows_the_chosen_stacks_as_cards_in_their_order) {
    // The order b, a is the reverse of the library's, which shows that the setting decides the
    // order and the library does not.
    SettingsStore::write(SettingsKeys::shelfWidgetStackIds(),
                         {QStringLiteral("b"), QStringLiteral("gone"), QStringLiteral("empty"), QStringLiteral("a")});
    open();
    // A stack that no longer exists and one with no widget that can show are left out.
    EXPECT_EQ(page->shownKeys(), (QStringList{"b:double", "a:single"}));
    EXPECT_FALSE(page->showsEmptyHint());
    ASSERT_EQ(page->strip()->items().size(), 2u);
    WidgetStackView* wide = page->tile(QStringLiteral("b"));
    WidgetStackView* narrow = page->tile(QStringLiteral("a"));
    // Both pointers are dereferenced below, so a missing tile has to end the test here.
    ASSERT_TRUE(wide && narrow);
    // The double card spans two slots; cards stand in the strip in the chosen order, centred by default.
    EXPECT_GT(wide->frame().width(), narrow->frame().width());
    QWidget* first = page->strip()->items()[0];
    QWidget* second = page->strip()->items()[1];
    EXPECT_LT(first->x(), second->x());
    // The gap is the spacing of 6 handed to the page, measured from the end of the first card to
    // the start of the second.
    EXPECT_EQ(second->x() - (first->x() + first->width()), 6);
    EXPECT_GT(first->x(), 4); // the centred strip has slack before its items

    // Reordering the shelf's stacks reorders the cards.
    SettingsStore::write(SettingsKeys::shelfWidgetStackIds(), {QStringLiteral("a"), QStringLiteral("b")});
    // The page is not opened again. It takes up the new order by itself once pending events have
    // run.
    QCoreApplication::processEvents();
    EXPECT_EQ(page->shownKeys(), (QStringList{"a:single", "b:double"}));
}

TEST_F(WidgetPageTest, without_a_stack_to_show_shows_the_hint) {
    SettingsStore::write(SettingsKeys::shelfWidgetStackIds(), {QStringLiteral("gone")});
    // A side dock is used so that the hint's vertical arrangement can be checked as well.
    open(DockPosition::right);
    EXPECT_TRUE(page->shownKeys().isEmpty());
    ASSERT_TRUE(page->showsEmptyHint());
    EXPECT_EQ(page->emptyHint()->inputs().message, QStringLiteral("No widgets added"));
    EXPECT_EQ(page->emptyHint()->inputs().systemImage, QStringLiteral("square.grid.2x2"));
    EXPECT_TRUE(page->emptyHint()->stacksVertically());
    // A stack added to the library under that id shows at once.
    auto library = profiles.widgetStackLibrary();
    library.push_back(stack(QStringLiteral("gone"), 1));
    profiles.setWidgetStackLibrary(library);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->shownKeys(), (QStringList{"gone:single"}));
    EXPECT_FALSE(page->showsEmptyHint());
}

TEST_F(WidgetPageTest, paging_a_shelf_stack_changes_only_the_pages_own_store) {
    SettingsStore::write(SettingsKeys::shelfWidgetStackIds(), {QStringLiteral("a")});
    open();
    WidgetStackView* tile = page->tile(QStringLiteral("a"));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->stack().activeIndex, 0);
    // Attached after the page is open, so only changes caused by the paging are counted.
    QSignalSpy libraryChanges(&profiles, &DockProfileManager::widgetStackLibraryChanged);
    WidgetStackConfig paged = tile->stack();
    // Index 1 is the second of the stack's two widgets. A stack with a single widget would have no
    // other page to turn to.
    paged.activeIndex = 1;
    page->pagingStore().storeBoundStack(paged, paged);
    // Read through the pointer fetched before the paging, so the existing tile must have been
    // updated in place.
    EXPECT_EQ(tile->stack().activeIndex, 1);
    // The library's stack keeps index 0, so turning a page on the shelf is not written back to the
    // profiles.
    EXPECT_EQ(profiles.widgetStack(QStringLiteral("a"))->activeIndex, 0);
    EXPECT_EQ(libraryChanges.count(), 0);
}

TEST_F(WidgetPageTest, a_paging_store_handed_in_is_the_one_the_tiles_page_in_and_follow) {
    SettingsStore::write(SettingsKeys::shelfWidgetStackIds(), {QStringLiteral("a")});
    WidgetPagingStore shared(&profiles);
    open(DockPosition::bottom, &shared);
    // Compares addresses: the page must use the very store it was given and not a copy, or changes
    // made elsewhere would not reach it.
    EXPECT_EQ(&page->pagingStore(), &shared);
    WidgetStackView* tile = page->tile(QStringLiteral("a"));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->inputs().pagingStore, &shared);
    // A page turned elsewhere (a dock's tile of the same stack) shows here at once.
    shared.setActiveIndex(1, QStringLiteral("a"));
    EXPECT_EQ(tile->stack().activeIndex, 1);
    // The tile holds the index in its stack and in its context, and both have to follow the store.
    EXPECT_EQ(tile->stackContext().activeIndex, 1);
    // The same pointer as before means that a page turned elsewhere updates the tile and does not
    // rebuild it.
    EXPECT_EQ(page->tile(QStringLiteral("a")), tile);
    // And one turned here goes into the same store.
    tile->selectWidget(0, false, 0, true);
    // The store held 1 from the step above, so reading 0 shows that the tile's own choice was
    // written to it.
    EXPECT_EQ(shared.activeIndex(QStringLiteral("a")), 0);
    EXPECT_EQ(profiles.widgetStack(QStringLiteral("a"))->activeIndex, 0);
}

} // namespace
} // namespace quayline
