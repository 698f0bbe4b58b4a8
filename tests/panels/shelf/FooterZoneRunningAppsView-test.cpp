// The running-apps page on the simulated desktop: the apps it lists and in which order, the empty hint, and
// what it writes to the hover status.

#include "panels/shelf/FooterZoneRunningAppsView.h"

#include "dock/cells/AppStateIconView.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "paneforge/facade/Paneforge.h"
#include "panels/shelf/FooterZoneEmptyHint.h"
#include "panels/shelf/FooterZoneScrollableStrip.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimWindowServer.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "support/TemporarySettingsStore.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quayline {
namespace {

using platform::sim::SimDesktop;

// Holds the simulated desktop, the facade tracking its apps and the page under test. Launching an
// app and letting its news arrive takes simulated time, while changes to settings reach the page
// through the Qt event queue. Tests therefore advance the desktop after the first kind and call
// processEvents() after the second.
class RunningAppsPageTest : public ::testing::Test {
protected:
    RunningAppsPageTest() {
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        facade->startTracking();
        desktop.advance(1s);
    }
    // The page goes first because its inputs hold raw pointers to the facade and the hover state.
    // Tracking stops next, and settle() comes last, while the desktop still exists.
    ~RunningAppsPageTest() override {
        page.reset();
        facade->stopTracking();
        desktop.settle();
    }

    // An app whose process started `startedAt` seconds after 10:00, with a window unless told otherwise.
    void launch(const QString& name, pid_t pid, int startedAt, bool withWindow = true, QString bundle = {}) {
        platform::sim::SimProcessTable::Process process;
        process.pid = pid;
        process.startTime = QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0).addSecs(startedAt), Qt::UTC);
        desktop.processTable().addProcess(process);
        if (bundle.isNull()) bundle = QStringLiteral("org.example.") + name;
        desktop.addApp({.pid = pid, .bundleIdentifier = bundle, .name = name});
        if (withWindow)
            desktop.addWindow({.ownerPid = pid, .title = name, .frame = {80, 80, 600, 400}, .isOnScreen = true});
        desktop.advance(1s);
    }
    // The inputs receive a copy of dockConfig, so changing the fixture's copy afterwards has no
    // effect until the page is opened again. Every position except bottom gets the tall 80 by 600
    // shape.
    FooterZoneRunningAppsView& open(DockPosition position = DockPosition::bottom) {
        FooterZoneRunningAppsView::Inputs in;
        in.dockPosition = position;
        in.iconSize = 48;
        in.hoverState = &hover;
        in.pageSymbol = QStringLiteral("macwindow.on.rectangle");
        in.paneforge = facade.get();
        in.dockConfig = dockConfig;
        page = std::make_unique<FooterZoneRunningAppsView>(desktop.platform(), in);
        page->resize(position == DockPosition::bottom ? QSize(600, 80) : QSize(80, 600));
        page->show();
        QCoreApplication::processEvents();
        return *page;
    }
    QStringList names() const {
        QStringList shown;
        for (const DockAppState& app : page->visibleApps())
            shown << app.name;
        return shown;
    }
    // The names of the cells as they stand along the strip.
    QStringList cellNames() const {
        std::vector<std::pair<int, QString>> placed;
        for (const DockAppState& app : page->visibleApps())
            if (QWidget* frame = page->cellFrame(app.id)) placed.emplace_back(frame->x() + frame->y(), app.name);
        std::sort(placed.begin(), placed.end());
        QStringList shown;
        for (const auto& [at, name] : placed)
            shown << name;
        return shown;
    }
    // Searches the page's whole list, including apps it does not show, and gives null when the
    // name is absent. Callers read the id at once and keep that, not the pointer.
    const DockAppState* app(const QString& name) const {
        for (const DockAppState& state : page->apps())
            if (state.name == name) return &state;
        return nullptr;
    }

    test::TemporarySettingsStore store;
    SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    DockHoverStatusState hover{desktop.platform().scheduler()};
    DockConfiguration dockConfig;
    std::unique_ptr<FooterZoneRunningAppsView> page;
};

// App 2 and Zed both start at second 0, so pids 500 and 701 decide, and App 10 follows at second
// 1. In alphabetical order the numbers count as numbers: App 2 stands before App 10, where a
// character by character comparison would put App 10 first.
TEST_F(RunningAppsPageTest, lists_the_apps_in_start_order_or_from_a_to_z_and_reorders_at_once) {
    launch(QStringLiteral("App 10"), 700, 1);
    launch(QStringLiteral("Zed"), 701, 0);
    launch(QStringLiteral("App 2"), 500, 0);
    open();
    // Started at the same moment: the lower pid first.
    EXPECT_EQ(names(), (QStringList{"App 2", "Zed", "App 10"}));
    EXPECT_EQ(cellNames(), names());
    // The spy is created after the page has loaded, so the single signal it counts belongs to the
    // change of sort order.
    QSignalSpy changes(page.get(), &FooterZoneRunningAppsView::appsChanged);
    SettingsStore::write(SettingsKeys::runningAppSortOrder(), RunningAppSortOrder::alphabetical);
    QCoreApplication::processEvents();
    EXPECT_EQ(names(), (QStringList{"App 2", "App 10", "Zed"}));
    EXPECT_EQ(cellNames(), names());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(page->showsEmptyHint());
}

// Each app fails for a reason of its own, so the list is empty although three are running.
// Removing one obstacle at a time then shows that the filters work independently.
TEST_F(RunningAppsPageTest, with_nothing_that_qualifies_shows_the_hint_with_the_page_symbol) {
    launch(QStringLiteral("Windowless"), 501, 0, false);
    launch(QStringLiteral("NoEntry"), 502, 0, true, QStringLiteral(""));
    launch(QStringLiteral("Hidden"), 503, 0);
    SettingsStore::write(SettingsKeys::hiddenRunningApps(), {QStringLiteral("org.example.Hidden")});
    open();
    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(page->strip()->items().empty());
    ASSERT_TRUE(page->showsEmptyHint());
    EXPECT_EQ(page->emptyHint()->inputs().message, QStringLiteral("No running apps"));
    EXPECT_EQ(page->emptyHint()->inputs().systemImage, QStringLiteral("macwindow.on.rectangle"));
    EXPECT_FALSE(page->emptyHint()->stacksVertically());

    // Unhiding shows the app at once; a window for the windowless one shows it a debounce later.
    SettingsStore::write(SettingsKeys::hiddenRunningApps(), {});
    QCoreApplication::processEvents();
    EXPECT_EQ(names(), (QStringList{"Hidden"}));
    desktop.addWindow({.ownerPid = 501, .title = QStringLiteral("w"), .frame = {80, 80, 600, 400}, .isOnScreen = true});
    desktop.advance(1s);
    // Both started at second 0, so pid 501 stands before 503, even though Hidden was on the page
    // first.
    EXPECT_EQ(names(), (QStringList{"Windowless", "Hidden"}));
    EXPECT_FALSE(page->showsEmptyHint());
}

// The setting alone hides nothing while no item is pinned. With one pinned, the match is made by
// bundle identifier, and the filter affects just what is shown: apps() still holds both entries
// while visibleApps() gives one.
TEST_F(RunningAppsPageTest, hides_pinned_apps_only_when_asked_and_something_is_pinned) {
    launch(QStringLiteral("Pinned"), 501, 0);
    launch(QStringLiteral("Loose"), 502, 1);
    SettingsStore::write(SettingsKeys::hidePinnedAppsInOpenApps(), true);
    open();
    EXPECT_EQ(names(), (QStringList{"Pinned", "Loose"})); // nothing pinned
    // The page has to be opened again because its inputs were filled before the item was pinned.
    page.reset();
    dockConfig.pinnedItems = {DockItem::app(QStringLiteral("org.example.Pinned"), QStringLiteral("Pinned"))};
    open();
    EXPECT_EQ(names(), (QStringList{"Loose"}));
    EXPECT_EQ(page->apps().size(), 2u);
}

// Reloading an identical list must neither signal a change nor replace cells. The cell pointer is
// compared to prove this, since a rebuilt cell would lose any state it holds, such as a running
// animation.
TEST_F(RunningAppsPageTest, an_unchanged_list_leaves_the_cells_alone) {
    launch(QStringLiteral("One"), 501, 0);
    open();
    AppStateIconView* cell = page->cell(app(QStringLiteral("One"))->id);
    ASSERT_NE(cell, nullptr);
    QSignalSpy changes(page.get(), &FooterZoneRunningAppsView::appsChanged);
    page->reloadApps();
    page->reloadApps();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(page->cell(app(QStringLiteral("One"))->id), cell);
}

TEST_F(RunningAppsPageTest, a_hovered_cell_names_its_app_and_leaving_the_page_clears_the_name_at_once) {
    launch(QStringLiteral("One"), 501, 0);
    open();
    const QString id = app(QStringLiteral("One"))->id;
    QWidget* frame = page->cellFrame(id);
    ASSERT_NE(frame, nullptr);
    // The enter and leave events are sent straight to the cell's frame, so the result does not
    // depend on where the real pointer is.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), frame->mapToGlobal(QPointF(10, 10)));
    QCoreApplication::sendEvent(frame, &enter);
    EXPECT_EQ(hover.itemName(), QStringLiteral("One"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(frame, &leave);
    // Leaving a cell merely schedules the clearing, and since simulated time stands still here the
    // name must remain. Hiding the page does not wait for that: it clears name and id and cancels
    // the pending clear.
    EXPECT_TRUE(hover.isClearPending()); // not at once
    EXPECT_EQ(hover.itemName(), QStringLiteral("One"));
    page->hide();
    EXPECT_FALSE(hover.itemName().has_value());
    EXPECT_FALSE(hover.itemID().has_value());
    EXPECT_FALSE(hover.isClearPending());
}

// No app is launched, so the hint is showing and its upright form can be measured: the symbol ends
// above the top of the message. The strip is 56 wide, 8 more than the icon, although the page is
// 80 wide, and it runs the page's full 600 length.
TEST_F(RunningAppsPageTest, on_a_side_dock_the_strip_is_a_column_and_the_hint_stacks) {
    open(DockPosition::left);
    EXPECT_TRUE(page->emptyHint()->stacksVertically());
    EXPECT_LT(page->emptyHint()->symbolRect().bottom(), page->emptyHint()->messageRect().top());
    EXPECT_EQ(page->strip()->width(), 56);
    EXPECT_EQ(page->strip()->height(), 600);
}

} // namespace
} // namespace quayline
