// The running apps column offscreen on the simulated desktop: the page arithmetic and the room left beside an open
// card, the order of the apps, and which changes keep or close the open card.

#include "panels/control/RunningAppsList.h"
#include "panels/control/RunningAppsSection.h"

#include "kit/DrawerActionRow.h"
#include "kit/PanelPager.h"
#include "paneforge/facade/Paneforge.h"
#include "panels/control/RunningAppCard.h"
#include "panels/control/RunningAppRow.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimWorkspace.h"
#include "services/window/QuaylineService.h"
#include "support/TemporarySettingsStore.h"

#include <QApplication>
#include <QPointer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// The height of a row at default spacing and text scale. The page cases below are worked out from
// it, so another value here changes how many rows fit.
constexpr double rowHeight = 40.86;

// The inputs of one layout and what must come out. The page is the one asked for and currentPage
// the one used, which can differ. The kept indices count through the whole list of apps, not
// within the page, and include the open app's own index.
struct PageCase {
    const char* label;
    int count;
    double height;
    std::optional<int> openIndex;
    int page;
    double cardHeight;
    int perPage;
    int pageCount;
    int currentPage;
    QList<int> kept;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.label;
}

class RunningAppsListPages : public testing::TestWithParam<PageCase> {};

TEST_P(RunningAppsListPages, lay_out_the_page_and_the_rows_beside_the_card) {
    const PageCase& c = GetParam();
    // The layout is a plain function of its arguments, so paging is tested here without a widget.
    const RunningAppsList::Layout layout =
        RunningAppsList::layoutFor(c.count, c.height, rowHeight, c.openIndex, c.page, c.cardHeight);
    EXPECT_EQ(layout.perPage, c.perPage);
    EXPECT_EQ(layout.pageCount, c.pageCount);
    EXPECT_EQ(layout.currentPage, c.currentPage);
    EXPECT_EQ(layout.kept, c.kept);
}

// With no apps there is still one page. Page 7 is clamped to 1, the last of two. An open card
// overrules the page asked for: index 4 at 3 per page is on page 1. Beside a card of 100, the cap
// of 146 leaves 46, room for one row of 40.86, so index 0 above the card is kept and 2 below it is
// not. A card of 40 leaves 106, enough for both other rows. A card of 900 leaves nothing, so only
// its own index stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunningAppsListPages,
    testing::Values(PageCase{"NoAppsOnePageNoRows", 0, 200, std::nullopt, 0, 0, 4, 1, 0, {}},
                    // 172 fits 4 rows; five apps need a pager, which leaves 3 a page.
                    PageCase{"FiveAppsInTwoHundredMakeTwoPages", 5, 200, std::nullopt, 0, 0, 3, 2, 0, {0, 1, 2}},
                    PageCase{"SecondPageHoldsTwo", 5, 200, std::nullopt, 1, 0, 3, 2, 1, {3, 4}},
                    PageCase{"PageIsClampedWhenUsed", 5, 200, std::nullopt, 7, 0, 3, 2, 1, {3, 4}},
                    PageCase{"ThreeHundredNeedsNoPager", 5, 300, std::nullopt, 0, 0, 6, 1, 0, {0, 1, 2, 3, 4}},
                    PageCase{"TooLowStillOneRow", 3, 10, std::nullopt, 0, 0, 1, 3, 0, {0}},
                    PageCase{"OpenCardShowsItsPage", 5, 200, 4, 0, 50, 3, 2, 1, {3, 4}},
                    // cap 146: a card of 100 leaves room for one row, the one above it first.
                    PageCase{"RowsAboveTheCardFirst", 5, 200, 1, 0, 100, 3, 2, 0, {0, 1}},
                    PageCase{"SmallCardKeepsRowsBelowToo", 5, 200, 0, 0, 40, 3, 2, 0, {0, 1, 2}},
                    PageCase{"CardAboveTheCapStandsAlone", 5, 200, 1, 0, 900, 3, 2, 0, {1}}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.label); });

// An entry with just the two fields that the ordering is tested on; the rest keep their defaults.
RunningAppEntry named(std::int32_t id, const char* name) {
    RunningAppEntry entry;
    entry.id = id;
    entry.name = QString::fromUtf8(name);
    return entry;
}

TEST(RunningAppsListOrder, by_name_ignoring_case_stable_with_the_frontmost_first) {
    const QList<RunningAppEntry> entries{named(1, "zed"), named(2, "Alpha"), named(3, "beta"), named(4, "alpha"),
                                         named(5, "Mail")};
    QList<std::int32_t> ids;
    for (const RunningAppEntry& entry : RunningAppsList::ordered(entries, 5))
        ids.append(entry.id);
    // "Alpha" and "alpha" are equal when case is ignored, so 2 stays before 4 as in the input. App
    // 5 leaves its place between "beta" and "zed" and comes first.
    EXPECT_EQ(ids, (QList<std::int32_t>{5, 2, 4, 3, 1}));
    ids.clear();
    for (const RunningAppEntry& entry : RunningAppsList::ordered(entries, 99))
        ids.append(entry.id);
    EXPECT_EQ(ids, (QList<std::int32_t>{2, 4, 3, 5, 1})) << "an unknown frontmost app moves nothing";
}

// Five tracked apps with pids 400 to 404 and one window each. The names are not in alphabetical
// order: sorted, they read Alpha, Beta, Delta, Epsilon, Gamma, so Gamma with pid 402 is at index
// 4. The page tests depend on that.
class RunningAppsListTest : public testing::Test {
protected:
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<QuaylineService> service;
    int dismissals = 0;

    RunningAppsListTest() {
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        const char* names[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"};
        for (int i = 0; i < 5; ++i) {
            const pid_t pid = 400 + i;
            platform::sim::SimProcessTable::Process process;
            process.pid = pid;
            desktop.processTable().addProcess(process);
            desktop.addApp({.pid = pid,
                            .bundleIdentifier = QStringLiteral("org.example.app%1").arg(i),
                            .name = QString::fromLatin1(names[i])});
            desktop.addWindow(
                {.ownerPid = pid, .title = QStringLiteral("w"), .frame = {80, 80, 600, 400}, .isOnScreen = true});
        }
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        paneforge::Paneforge::setShared(facade.get());
        // The service is created after the facade is shared and reset before the shared pointer is
        // cleared, so there is a shared facade for its whole life.
        service = std::make_unique<QuaylineService>(desktop.platform());
        facade->startTracking();
        desktop.advance(1s);
    }
    ~RunningAppsListTest() override {
        facade->stopTracking();
        service.reset();
        paneforge::Paneforge::setShared(nullptr);
        desktop.settle();
    }
    // One notch of a classic wheel downwards over the widget.
    static void wheelDown(QWidget* widget) {
        // An angle delta of 120 is one notch, in eighths of a degree, and a negative value turns
        // the wheel down. There is no pixel delta and no scroll phase, as with a plain mouse
        // wheel.
        QWheelEvent event(QPointF(10, 10), widget->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Delivered at once, so the event can live on the stack. A widget that ignores a wheel
        // event passes it on to its parents, so one sent to a row can reach the list around it.
        QApplication::sendEvent(widget, &event);
    }
    // The names in the rows on show, top to bottom. The open card is not among the rows, so its
    // app is missing here.
    static QStringList names(const RunningAppsList& list) {
        QStringList shown;
        for (RunningAppRow* row : list.rows())
            shown.append(row->inputs().entry.name);
        return shown;
    }
};

TEST_F(RunningAppsListTest, pages_and_the_open_card_follow_the_pager_and_the_tracked_apps) {
    // At a height of 200 five apps need a pager and get three rows a page, as in the page cases
    // above.
    RunningAppsSection section(service.get(), 320, 200, [this] { ++dismissals; });
    section.show();
    RunningAppsList& list = section.list();
    desktop.advance(1s);
    ASSERT_EQ(list.entries().size(), 5);
    // The header counts all the apps, not the three on this page.
    EXPECT_EQ(list.headerText(), QStringLiteral("RUNNING · 5"));
    ASSERT_NE(list.pager(), nullptr);
    EXPECT_EQ(names(list), (QStringList{"Alpha", "Beta", "Delta"}));

    // Gamma is on page 2; opening it shows page 2 with its card.
    const std::int32_t gamma = 402;
    list.open(gamma);
    // The list shows the change only after simulated time has passed, so each step here is
    // followed by an advance before it is checked.
    desktop.advance(100ms);
    ASSERT_NE(list.card(), nullptr);
    EXPECT_EQ(list.card()->inputs().entry.id, gamma);
    EXPECT_EQ(list.layout().currentPage, 1);
    EXPECT_DOUBLE_EQ(list.openCardNaturalHeight(), list.card()->naturalHeight());

    list.setPage(1);
    desktop.advance(100ms);
    EXPECT_EQ(list.openPID(), gamma) << "the page that holds the card keeps it open";
    // Going to a page that does not hold the open app closes its card, so there is no hidden card
    // left to pull the list back to page 1.
    list.setPage(0);
    desktop.advance(100ms);
    EXPECT_EQ(list.openPID(), std::nullopt);
    EXPECT_EQ(list.card(), nullptr);
    EXPECT_EQ(list.layout().currentPage, 0);

    // Quitting another app keeps the card and its open pane though the pager goes and the cap grows; quitting the
    // open one closes it.
    list.open(400);
    desktop.advance(100ms);
    // A guarded pointer turns null when the card is deleted, so the comparisons below show that
    // the same card lives on and was not replaced by a new one.
    const QPointer<RunningAppCard> card = list.card();
    ASSERT_TRUE(card);
    const std::uint32_t window = card->entries().first().id;
    card->toggleWindow(window);
    desktop.advance(100ms);
    // Epsilon quits. The four apps left fit the 172 that a height of 200 offers, so the pager is
    // no longer needed.
    desktop.workspace().terminateApp(404);
    desktop.advance(1s);
    EXPECT_EQ(list.entries().size(), 4);
    EXPECT_EQ(list.openPID(), 400);
    EXPECT_EQ(list.pager(), nullptr) << "four apps fit on one page";
    EXPECT_EQ(list.card(), card.data());
    // The kept card must be given the new cap, or it would go on using the height it had beside
    // the pager.
    EXPECT_EQ(card->inputs().cap, list.layout().cap);
    EXPECT_EQ(card->openWindowID(), window);
    section.list().setSize(300, 260);
    desktop.advance(100ms);
    EXPECT_EQ(list.card(), card.data()) << "a new size keeps the card too";
    EXPECT_EQ(card->inputs().width, 300);
    EXPECT_EQ(card->openWindowID(), window);
    desktop.workspace().terminateApp(400);
    desktop.advance(1s);
    EXPECT_EQ(list.openPID(), std::nullopt);
    EXPECT_EQ(list.headerText(), QStringLiteral("RUNNING · 3"));
}

TEST_F(RunningAppsListTest, the_cards_collapse_closes_it_and_focus_dismisses_the_drawer) {
    RunningAppsSection section(service.get(), 320, 600, [this] { ++dismissals; });
    section.show();
    RunningAppsList& list = section.list();
    desktop.advance(1s);
    // The first row is Alpha's, and triggering it opens the card as a click would.
    list.rows().first()->row().trigger();
    desktop.advance(100ms);
    ASSERT_NE(list.card(), nullptr);
    EXPECT_EQ(list.rows().size(), 4) << "the card takes the row's place, the others stay beside it";
    // The window's pane has to be open before its "Focus Window" row can be looked up and
    // triggered.
    list.card()->toggleWindow(list.card()->entries().first().id);
    list.card()->row(QStringLiteral("Focus Window"))->trigger();
    EXPECT_EQ(dismissals, 1);
    // The header of the card is itself an app row, and triggering it closes the card again.
    list.card()->header()->row().trigger();
    desktop.advance(100ms);
    EXPECT_EQ(list.card(), nullptr);
    EXPECT_EQ(list.rows().size(), 5);
    EXPECT_EQ(dismissals, 1) << "collapsing dismisses nothing";
}

TEST_F(RunningAppsListTest, the_first_layout_of_a_new_card_keeps_rows_by_its_own_height) {
    RunningAppsSection section(service.get(), 320, 300, [this] { ++dismissals; });
    section.show();
    RunningAppsList& list = section.list();
    desktop.advance(1s);
    list.open(402);
    desktop.advance(100ms);
    ASSERT_NE(list.card(), nullptr);
    list.card()->toggleWindow(list.card()->entries().first().id);
    desktop.advance(100ms);
    // The case needs a card taller than the cap. If its height were still used for the next card,
    // that card would stand alone.
    ASSERT_GT(list.openCardNaturalHeight(), list.layout().cap);

    // The short card of another app leaves room beside it in its very first pass.
    list.open(400);
    // Lays out at once, with no simulated time in between, so the checks below see the very first
    // pass.
    list.refresh();
    ASSERT_NE(list.card(), nullptr);
    EXPECT_EQ(list.card()->inputs().entry.id, 400);
    EXPECT_DOUBLE_EQ(list.openCardNaturalHeight(), list.card()->naturalHeight());
    const QList<int> firstPass = list.layout().kept;
    // Alpha's card is at index 0 and the next three rows fit beside it; the fifth app does not.
    // Gamma's old height would have kept only index 0.
    EXPECT_EQ(firstPass, (QList<int>{0, 1, 2, 3}));
    desktop.advance(100ms);
    // Once time has passed the layout is the same, so the rows do not jump after the card first
    // appears.
    EXPECT_EQ(firstPass, list.layout().kept);
}

TEST_F(RunningAppsListTest, the_wheel_flips_pages_over_the_rows_but_not_over_the_open_card) {
    RunningAppsSection section(service.get(), 320, 200, [this] { ++dismissals; });
    section.show();
    RunningAppsList& list = section.list();
    desktop.advance(1s);
    wheelDown(list.rows().first());
    desktop.advance(100ms);
    EXPECT_EQ(list.layout().currentPage, 1);
    EXPECT_EQ(names(list), (QStringList{"Epsilon", "Gamma"}));
    wheelDown(list.rows().first());
    desktop.advance(100ms);
    // This reads the page asked for, not the one in the layout, so it shows that the extra notch
    // was not stored to be clamped later.
    EXPECT_EQ(list.page(), 1) << "no page past the last";

    // Gamma is on the page already in view, so its row turns into the card without a change of
    // page.
    list.open(402);
    desktop.advance(100ms);
    ASSERT_NE(list.card(), nullptr);
    wheelDown(list.card());
    desktop.advance(100ms);
    EXPECT_EQ(list.openPID(), 402);
}

} // namespace
} // namespace quayline
