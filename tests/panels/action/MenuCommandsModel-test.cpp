/*
 * Runs MenuCommandsModel on a MenuBarService whose desktop is simulated, with menu bars scripted
 * per pid. A test sets up menus, pins or usage counts, calls load, lets desktop.settle() finish
 * the background work, and then compares the model's lists or the presses the simulated menus
 * recorded. Pins and usage are kept per bundle identifier outside the model, so tests can write
 * them through MenuBarService before a load and read them back after a perform.
 */
#include "panels/action/MenuCommandsModel.h"

#include "platform/sim/SimAppMenus.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/AppMenuScripts.h"
#include "support/TemporarySettingsStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using test::exporterMenus;
using test::menuItem;
using test::submenu;

const QString editorId = QStringLiteral("org.example.Editor");

// SetUp gives pid 700 a running app with a full menu bar. A test that needs other menus calls
// setMenuBar again for that pid before its load, since a loaded snapshot does not follow later
// changes.
class MenuCommandsModelTest : public testing::Test {
protected:
    void SetUp() override {
        desktop.addApp(app);
        desktop.appMenus().setMenuBar(app.pid, exporterMenus());
    }

    // The loaded model's command with this title, from its snapshot.
    MenuBarItem itemTitled(const QString& title) {
        // Call this only after a load that gave a snapshot: EXPECT_TRUE records a failure without
        // returning, and the loop then dereferences the snapshot. Top-level titles such as File
        // are not found, because the search starts at each menu's children.
        EXPECT_TRUE(model.snapshot());
        for (const MenuBarItem& menu : model.snapshot()->topLevelMenus)
            if (auto item = MenuBarService::findItem(title, menu.children)) return *item;
        ADD_FAILURE() << title.toStdString();
        return {};
    }

    // A title that was never recorded gives 0. The menu title is not compared, so the first entry
    // with this title decides.
    int count(const QString& title, const QString& bundle = editorId) {
        for (const CommandUsageEntry& entry : MenuBarService::usageEntries(bundle, 100))
            if (entry.title == title) return entry.count;
        return 0;
    }

    static QStringList titles(const std::vector<MenuBarService::ResolvedCommand>& commands) {
        QStringList out;
        for (const auto& command : commands)
            out.append(command.item.title);
        return out;
    }

    // Members are built in this order and destroyed in reverse: the service holds on to the
    // desktop's platform and the model to the service, so each must be declared after what it
    // uses.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    MenuBarService service{desktop.platform()};
    MenuCommandsModel model{service};
    platform::RunningApp app{.pid = 700, .bundleIdentifier = editorId, .name = QStringLiteral("Editor")};
};

TEST_F(MenuCommandsModelTest, loads_an_app_once_in_the_background_even_when_the_reading_gave_nothing) {
    // An empty menu bar replaces the one from SetUp, so the reading ends without a snapshot.
    desktop.appMenus().setMenuBar(app.pid, {});
    QSignalSpy snapshots(&model, &MenuCommandsModel::snapshotChanged);
    model.load(app.pid, app);
    EXPECT_TRUE(model.isLoading());
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(model.isLoading());
    EXPECT_FALSE(model.snapshot());
    EXPECT_EQ(snapshots.count(), 0);

    // The menus are there now, but a second load of the same pid starts no new reading, even
    // though the first gave nothing. The read count therefore stays at 1.
    desktop.appMenus().setMenuBar(app.pid, exporterMenus());
    model.load(app.pid, app);
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(model.snapshot());
    EXPECT_EQ(desktop.appMenus().readCount(app.pid), 1);
}

TEST_F(MenuCommandsModelTest, a_load_within_ten_seconds_of_a_warm_up_applies_the_cached_snapshot_at_once) {
    service.prefetch(test::hoveredApp(editorId, app.pid));
    ASSERT_TRUE(desktop.settle());
    // No settle follows this load, so the checks below hold only if the snapshot is applied inside
    // the call. The read count of 1 is the warm-up's own reading.
    model.load(app.pid, app);
    EXPECT_FALSE(model.isLoading());
    ASSERT_TRUE(model.snapshot());
    EXPECT_EQ(*model.snapshot(), *service.freshSnapshot(app.pid));
    EXPECT_EQ(desktop.appMenus().readCount(app.pid), 1);
}

TEST_F(MenuCommandsModelTest, a_cancelled_or_superseded_load_publishes_nothing) {
    model.load(app.pid, app);
    // Cancelling comes before settle, while the result is still pending.
    model.cancelLoadTask();
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(model.snapshot());

    MenuCommandsModel other{service};
    // The app must be registered first, because the load below dereferences the result of
    // runningApplication(701).
    desktop.addApp({.pid = 701, .bundleIdentifier = QStringLiteral("org.example.Other")});
    desktop.appMenus().setMenuBar(701, {submenu(QStringLiteral("Other"), {menuItem(QStringLiteral("Go"))})});
    other.load(701, *desktop.workspace().runningApplication(701));
    desktop.appMenus().setAnswerDelay(700, 1s);
    other.load(app.pid, app); // the first reading is still under way
    ASSERT_TRUE(desktop.settle());
    ASSERT_TRUE(other.snapshot());
    // Two loads were started on one model without a settle between them; the pid asked for last
    // must own the snapshot.
    EXPECT_EQ(other.snapshot()->pid, app.pid);
}

TEST_F(MenuCommandsModelTest, pinned_commands_are_listed_in_pin_order_whatever_titles_are_excluded) {
    MenuBarService::togglePin(QStringLiteral("PDF"), QStringLiteral("File"), editorId);
    MenuBarService::togglePin(QStringLiteral("Save"), QStringLiteral("File"), editorId);
    // No menu item has this title, so the pin is left out of the resolved commands and of
    // pinnedTitles.
    MenuBarService::togglePin(QStringLiteral("Missing"), QStringLiteral("File"), editorId);
    model.load(app.pid, app);
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(model.listsPinnedCommands());
    EXPECT_EQ(titles(model.resolvedCommands()), (QStringList{QStringLiteral("PDF"), QStringLiteral("Save")}));
    // Excluding Save changes nothing here: exclusion applies to the list of used commands, not to
    // pins.
    EXPECT_EQ(titles(model.displayedCommands({QStringLiteral("Save")})),
              (QStringList{QStringLiteral("PDF"), QStringLiteral("Save")}));
    EXPECT_EQ(model.pinnedTitles(), (QSet<QString>{QStringLiteral("PDF"), QStringLiteral("Save")}));
}

TEST_F(MenuCommandsModelTest, without_matching_pins_the_ten_most_used_are_tried_and_three_shown) {
    std::vector<platform::AppMenuEntry> items;
    for (int n = 1; n <= 12; ++n) {
        if (n != 2) items.push_back(menuItem(QStringLiteral("C%1").arg(n)));
        // Usage falls strictly with n, which leaves no ties in the order: C1 is recorded 19 times,
        // C2 18 times, C10 10 times and C12 8 times.
        for (int run = 0; run < 20 - n; ++run)
            MenuBarService::recordUsage(QStringLiteral("C%1").arg(n), QStringLiteral("Tools"), editorId);
    }
    // A pin that matches no item does not count as a pinned list, so the model falls back to
    // usage.
    MenuBarService::togglePin(QStringLiteral("Gone"), QStringLiteral("Tools"), editorId);
    desktop.appMenus().setMenuBar(app.pid, {submenu(QStringLiteral("Tools"), items)});
    model.load(app.pid, app);
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(model.listsPinnedCommands());
    // C2 no longer matches; C11 and C12 are never tried.
    EXPECT_EQ(model.resolvedCommands().size(), 9u);
    // The ten most used are C1 to C10. Without C2 nine resolve, and with C3 excluded the first
    // three left are C1, C4 and C5.
    EXPECT_EQ(titles(model.displayedCommands({QStringLiteral("C3")})),
              (QStringList{QStringLiteral("C1"), QStringLiteral("C4"), QStringLiteral("C5")}));
    EXPECT_TRUE(model.pinnedTitles().isEmpty());
}

TEST_F(MenuCommandsModelTest, perform_presses_the_item_it_was_read_as_and_counts_every_use) {
    model.load(app.pid, app);
    ASSERT_TRUE(desktop.settle());
    const MenuBarItem save = itemTitled(QStringLiteral("Save"));
    model.perform(save, QStringLiteral("File"));
    ASSERT_TRUE(desktop.settle());
    ASSERT_EQ(desktop.appMenus().presses().size(), 1u);
    EXPECT_EQ(desktop.appMenus().presses()[0], *save.axElement);
    // Performing a command also brings its app to the front.
    EXPECT_EQ(desktop.workspace().frontmostApplication()->pid, app.pid);
    EXPECT_EQ(count(QStringLiteral("Save")), 1);

    // The app gave Save's id to another item: nothing is pressed, the use still counts.
    desktop.appMenus().setMenuBar(
        app.pid, {submenu(QStringLiteral("File"),
                          {platform::AppMenuEntry{.title = QStringLiteral("Close"), .command = save.axElement}})});
    model.perform(save, QStringLiteral("File"));
    // The app quit.
    const MenuBarItem close = save;
    desktop.appMenus().removeMenuBar(app.pid);
    model.perform(close, QStringLiteral("File"));
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(desktop.appMenus().presses().size(), 1u);
    // One use that pressed and two that did not make three.
    EXPECT_EQ(count(QStringLiteral("Save")), 3);
    // The published lists stay as they were.
    EXPECT_TRUE(model.resolvedCommands().empty());
}

TEST_F(MenuCommandsModelTest, an_app_without_a_bundle_identifier_is_pressed_and_counted_under_the_empty_key) {
    platform::RunningApp bare{.pid = 702, .name = QStringLiteral("Bare")};
    desktop.addApp(bare);
    desktop.appMenus().setMenuBar(bare.pid, exporterMenus());
    model.load(bare.pid, bare);
    ASSERT_TRUE(desktop.settle());
    model.perform(itemTitled(QStringLiteral("PDF")), QStringLiteral("File"));
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(desktop.appMenus().presses().size(), 1u);
    // The explicit QString() replaces the helper's default key, editorId.
    EXPECT_EQ(count(QStringLiteral("PDF"), QString()), 1);
}

TEST_F(MenuCommandsModelTest, an_excluded_app_is_not_pressed_but_the_use_counts_and_nothing_runs_before_a_load) {
    // Before a load the model has no app to act for, so this use is not counted and the final
    // count below is 1, not 2.
    model.perform(MenuBarItem{.title = QStringLiteral("Save")}, QStringLiteral("File"));
    EXPECT_EQ(count(QStringLiteral("Save")), 0);

    model.load(app.pid, app);
    ASSERT_TRUE(desktop.settle());
    const MenuBarItem save = itemTitled(QStringLiteral("Save"));
    // The exclusion is written after the load, so it has to be honoured when the command is
    // performed, not just when menus are read.
    SettingsStore::write(SettingsKeys::accessibilityExcludedApps(), std::set<QString>{editorId});
    model.perform(save, QStringLiteral("File"));
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(desktop.appMenus().presses().empty());
    EXPECT_EQ(count(QStringLiteral("Save")), 1);
}

TEST_F(MenuCommandsModelTest, toggling_a_pin_raises_the_revision_once_and_leaves_the_list) {
    model.load(app.pid, app);
    ASSERT_TRUE(desktop.settle());
    QSignalSpy revisions(&model, &MenuCommandsModel::pinRevisionChanged);
    const auto before = model.resolvedCommands();
    model.togglePin(QStringLiteral("Save"), QStringLiteral("File"));
    EXPECT_EQ(model.pinRevision(), 1);
    EXPECT_EQ(revisions.count(), 1);
    EXPECT_TRUE(model.isPinned(QStringLiteral("Save"), QStringLiteral("File")));
    // The pin is stored at once, as isPinned shows, but the commands resolved at load keep their
    // order and kind until another load.
    EXPECT_EQ(model.resolvedCommands(), before);
    EXPECT_FALSE(model.listsPinnedCommands());
    model.togglePin(QStringLiteral("Save"), QStringLiteral("File"));
    // Unpinning raises the revision too; it counts changes and does not return to its earlier
    // value.
    EXPECT_EQ(model.pinRevision(), 2);
    EXPECT_FALSE(model.isPinned(QStringLiteral("Save"), QStringLiteral("File")));
}

} // namespace
} // namespace quayline
