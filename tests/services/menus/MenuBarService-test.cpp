/*
 * Runs MenuBarService against a simulated desktop and checks how exported menus become snapshots,
 * how long those are kept, and what is looked up in them. A reading goes from the simulated menus
 * through an asynchronous callback into a pruned MenuBarSnapshot, which later calls take from a
 * cache while it is fresh. Shortcuts, titles, pins and usage counts are then resolved against such
 * a snapshot, either one read from the desktop or one built by hand. Pins and usage go through
 * static calls into the settings, so they do not belong to a service instance. Menus and delays
 * have to be set before the reading that should see them, and the desktop must settle before a
 * result is looked at.
 */
#include "services/menus/MenuBarService.h"

#include "model/MenuCommandKeys.h"
#include "platform/sim/SimAppMenus.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/AppMenuScripts.h"
#include "support/TemporarySettingsStore.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using test::exporterMenus;
using test::menuItem;
using test::menuSeparator;
using test::submenu;

const QString editorId = QStringLiteral("org.example.Editor");

// GoogleTest builds a new fixture for each test and each parameter, so the service's cache and
// read counts start afresh every time.
class MenuBarServiceTest : public testing::Test {
protected:
    // Gives each test one app with menus to start from. Tests that need other menus call
    // setMenuBar again with the same pid before their first reading.
    void SetUp() override {
        desktop.addApp({.pid = pid, .bundleIdentifier = editorId, .name = QStringLiteral("Editor")});
        desktop.appMenus().setMenuBar(pid, exporterMenus());
    }

    // Turns the asynchronous snapshot call into a plain return value. The callback writes to
    // locals by reference, so it has to run inside settle(), before this function returns. The
    // checks are EXPECT rather than ASSERT because a fatal assertion can only be used in a
    // function returning void. An empty result means the callback ran and delivered no snapshot; a
    // callback that did not run fails the test separately.
    std::optional<MenuBarSnapshot> snapshotNow(pid_t of) {
        std::optional<MenuBarSnapshot> result;
        bool called = false;
        service.snapshot(of, [&](std::optional<MenuBarSnapshot> snapshot) {
            result = std::move(snapshot);
            called = true;
        });
        EXPECT_FALSE(called); // never before it returns
        EXPECT_TRUE(desktop.settle());
        EXPECT_TRUE(called);
        return result;
    }

    // Lists one level only, in menu order. Children have to be compared with a call of their own.
    static QStringList titles(const std::vector<MenuBarItem>& items) {
        QStringList out;
        for (const MenuBarItem& item : items)
            out.append(item.title);
        return out;
    }

    // Members are built in this order and destroyed in reverse. The settings store is therefore in
    // place before the desktop and the service exist, and outlives both.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    // Takes the platform from desktop, so it must stay declared below it.
    MenuBarService service{desktop.platform()};
    const pid_t pid = 700;
};

TEST_F(MenuBarServiceTest, a_snapshot_keeps_what_pruning_leaves_with_the_shortcut_and_the_item_to_press) {
    const auto snapshot = snapshotNow(pid);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->pid, pid);
    // Separators, the disabled Print and the menu holding only a separator and a disabled item are gone.
    ASSERT_EQ(titles(snapshot->topLevelMenus), QStringList{QStringLiteral("File")});
    const MenuBarItem& file = snapshot->topLevelMenus[0];
    ASSERT_EQ(titles(file.children), (QStringList{QStringLiteral("Save"), QStringLiteral("Export")}));
    const MenuBarItem& save = file.children[0];
    EXPECT_EQ(save.shortcutChar, QStringLiteral("s"));
    // Zero does not mean "no modifiers". Ctrl is implied unless bit 8 is set, so Ctrl alone leaves
    // the mask empty and the text below is still Ctrl+S.
    EXPECT_EQ(save.shortcutModifiers, 0u);
    EXPECT_EQ(save.shortcutDisplay(), QStringLiteral("Ctrl+S"));
    ASSERT_TRUE(save.axElement);
    EXPECT_EQ(save.axElement->label, QStringLiteral("Save"));
    EXPECT_EQ(titles(file.children[1].children), QStringList{QStringLiteral("PDF")});
    // A parent without a key of its own yields an empty optional, not an empty string.
    EXPECT_FALSE(file.children[1].shortcutDisplay());
}

TEST_F(MenuBarServiceTest, pruning_keeps_a_disabled_parent_with_an_enabled_child_and_an_empty_top_level_menu) {
    // Each entry under Edit tries one rule: a disabled parent stays because its child is enabled,
    // while an enabled parent goes once its children have all been pruned. Help never had children
    // and stays as an empty top-level menu.
    desktop.appMenus().setMenuBar(
        pid, {submenu(QStringLiteral("Edit"),
                      {submenu(QStringLiteral("Disabled parent"), {menuItem(QStringLiteral("Child"))}, false),
                       submenu(QStringLiteral("All disabled"), {menuItem(QStringLiteral("Off"), {}, false)}),
                       submenu(QStringLiteral("Only a separator"), {menuSeparator()})}),
              menuItem(QStringLiteral("Help"))});
    const auto snapshot = snapshotNow(pid);
    ASSERT_TRUE(snapshot);
    ASSERT_EQ(titles(snapshot->topLevelMenus), (QStringList{QStringLiteral("Edit"), QStringLiteral("Help")}));
    EXPECT_EQ(titles(snapshot->topLevelMenus[0].children), QStringList{QStringLiteral("Disabled parent")});
    EXPECT_FALSE(snapshot->topLevelMenus[0].children[0].isEnabled);
    EXPECT_TRUE(snapshot->topLevelMenus[1].isEnabled);
    EXPECT_TRUE(snapshot->topLevelMenus[1].children.empty());
}

TEST_F(MenuBarServiceTest, four_item_levels_are_read_below_a_title_and_the_last_gets_no_children) {
    // Built from the inside out: L5 holding L6 is wrapped in L4, then L3, L2 and L1, and finally
    // put under Deep. The title Deep does not count as a level, so L1 to L4 are kept and L5 and L6
    // are cut off.
    platform::AppMenuEntry level = submenu(QStringLiteral("L5"), {menuItem(QStringLiteral("L6"))});
    for (int depth = 4; depth >= 1; --depth)
        level = submenu(QStringLiteral("L%1").arg(depth), {level});
    desktop.appMenus().setMenuBar(pid, {submenu(QStringLiteral("Deep"), {level})});
    const auto snapshot = snapshotNow(pid);
    ASSERT_TRUE(snapshot);
    const MenuBarItem* item = &snapshot->topLevelMenus[0];
    for (int depth = 1; depth <= 4; ++depth) {
        // Must be fatal, since the next line takes the first child without a check of its own.
        ASSERT_EQ(item->children.size(), 1u) << depth;
        item = &item->children[0];
        EXPECT_EQ(item->title, QStringLiteral("L%1").arg(depth));
    }
    EXPECT_TRUE(item->children.empty()); // an enabled leaf now, though it had a submenu
}

TEST_F(MenuBarServiceTest, apps_without_menus_excluded_apps_and_apps_that_answer_too_late_give_no_snapshot) {
    EXPECT_FALSE(snapshotNow(4321)); // exports nothing
    // Unlike an empty top-level menu, one whose children were all pruned is dropped. Nothing is
    // left here, and that counts as no snapshot rather than as an empty one.
    desktop.appMenus().setMenuBar(
        pid, {submenu(QStringLiteral("Only disabled"), {menuItem(QStringLiteral("x"), {}, false)})});
    EXPECT_FALSE(snapshotNow(pid));

    desktop.appMenus().setMenuBar(pid, exporterMenus());
    // The two delays lie on either side of the waiting limit: 5s gives nothing, 1s gives a
    // snapshot. The second call also shows that a failed reading does not stand in the way of a
    // later one.
    desktop.appMenus().setAnswerDelay(pid, 5s);
    EXPECT_FALSE(snapshotNow(pid));
    desktop.appMenus().setAnswerDelay(pid, 1s);
    EXPECT_TRUE(snapshotNow(pid));

    const int reads = desktop.appMenus().readCount(pid);
    SettingsStore::write(SettingsKeys::accessibilityExcludedApps(), std::set<QString>{editorId});
    // Outlasts the ten seconds for which the snapshot just read stays fresh. The empty result and
    // the unchanged read count therefore come from the exclusion and not from a cached entry.
    desktop.advance(11s);
    EXPECT_FALSE(snapshotNow(pid));
    service.prefetch(test::hoveredApp(editorId, pid));
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(desktop.appMenus().readCount(pid), reads);
}

TEST_F(MenuBarServiceTest, a_snapshot_is_served_from_the_cache_for_ten_seconds_then_read_again) {
    // Taken before the first reading, so that the age of the entry follows the steps below. After
    // 9s it is still served; 1s more brings it to ten seconds, which already counts as stale.
    desktop.scheduler().time().takeControl();
    const auto first = snapshotNow(pid);
    ASSERT_TRUE(desktop.advance(9s));
    const auto second = snapshotNow(pid);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second); // same ids and time stamp
    EXPECT_EQ(desktop.appMenus().readCount(pid), 1);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(service.freshSnapshot(pid));
    EXPECT_TRUE(service.cachedSnapshot(pid)); // stale, kept until the next store
    const auto third = snapshotNow(pid);
    ASSERT_TRUE(third);
    // Item ids are made anew by each reading, so an id from an older snapshot does not identify
    // the same item in a newer one.
    EXPECT_NE(third->topLevelMenus[0].id, first->topLevelMenus[0].id);
    EXPECT_EQ(desktop.appMenus().readCount(pid), 2);
}

TEST_F(MenuBarServiceTest, storing_drops_the_entries_that_are_no_longer_fresh) {
    desktop.scheduler().time().takeControl();
    desktop.addApp({.pid = 701, .bundleIdentifier = QStringLiteral("org.example.Other")});
    desktop.appMenus().setMenuBar(701, exporterMenus());
    // App 701 is stored first and then aged by ten seconds. It is the storing of the other app's
    // snapshot that removes it, since growing stale alone leaves an entry in the cache.
    ASSERT_TRUE(snapshotNow(701));
    ASSERT_TRUE(desktop.advance(10s));
    ASSERT_TRUE(snapshotNow(pid));
    EXPECT_FALSE(service.hasSnapshot(701));
    EXPECT_TRUE(service.hasSnapshot(pid));
}

TEST_F(MenuBarServiceTest, warm_ups_read_once_while_a_reading_is_under_way_or_fresh) {
    const DockAppState app = test::hoveredApp(editorId, pid);
    service.prefetch(app);
    // The reading starts within prefetch itself, before the desktop settles. That is what lets the
    // second call notice it and start none of its own.
    EXPECT_TRUE(service.isReading(pid));
    service.prefetch(app);
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(service.isReading(pid));
    // Ignored for another reason than the call before: the reading is over, but its snapshot is
    // fresh. Three calls thus make one reading.
    service.prefetch(app);
    EXPECT_EQ(service.readsStarted(), 1);
    EXPECT_TRUE(service.freshSnapshot(pid));

    // A warm-up that gave nothing lets the next one read again.
    desktop.appMenus().setMenuBar(702, {});
    service.prefetch(test::hoveredApp(QString(), 702));
    ASSERT_TRUE(desktop.settle());
    // The empty menu bar left nothing in the cache, so this call reads again: one reading for the
    // first app and two for 702 make three.
    service.prefetch(test::hoveredApp(QString(), 702));
    EXPECT_EQ(service.readsStarted(), 3);
    // Without a pid there is nothing to read, so the count stays at three.
    service.prefetch(test::hoveredApp(QString(), std::nullopt));
    EXPECT_EQ(service.readsStarted(), 3);
}

// One key press and the item it should find. The name becomes part of the test's name, so it must
// be unique and use only letters, digits and underscores.
struct ShortcutPress {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* expected; // the title of the resolved item, "" for none
};

// Combines the fixture's desktop and service with a parameter, so each press is resolved against a
// snapshot read for it alone.
class MenuBarShortcutTest : public MenuBarServiceTest, public testing::WithParamInterface<ShortcutPress> {};

TEST_P(MenuBarShortcutTest, a_key_press_resolves_to_the_first_enabled_item_with_that_key_and_mask) {
    // The accelerators are written in several forms on purpose: split into parts, in angle
    // brackets, and joined by a plus sign. A press has to match whichever form the app exported.
    desktop.appMenus().setMenuBar(
        pid,
        {submenu(QStringLiteral("File"),
                 {menuItem(QStringLiteral("Save"), {QStringLiteral("Control"), QStringLiteral("s")}),
                  menuItem(QStringLiteral("Save As"), {QStringLiteral("<Primary><Shift>S")}),
                  menuItem(QStringLiteral("Off"), {QStringLiteral("<Primary>d")}, false),
                  menuItem(QStringLiteral("Also on"), {QStringLiteral("<Primary>d")}, false),
                  menuItem(QStringLiteral("No key")),
                  submenu(QStringLiteral("Deep"), {menuItem(QStringLiteral("Nested"), {QStringLiteral("Alt+F4")})})}),
         submenu(QStringLiteral("Edit"),
                 {menuItem(QStringLiteral("Disabled first"), {QStringLiteral("<Primary>d")}),
                  menuItem(QStringLiteral("Super"), {QStringLiteral("Super"), QStringLiteral("e")})})});
    const auto snapshot = snapshotNow(pid);
    ASSERT_TRUE(snapshot);
    const ShortcutPress& press = GetParam();
    // Carries no text, so the match can rest only on the key and the modifiers.
    const QKeyEvent event(QEvent::KeyPress, press.key, press.modifiers);
    const auto resolved = MenuBarService::resolveShortcut(event, *snapshot);
    if (QString::fromUtf8(press.expected).isEmpty()) {
        // The message is evaluated only if the check fails, and then resolved holds a value, so
        // reading its title is valid.
        EXPECT_FALSE(resolved) << resolved->item.title.toStdString();
        return;
    }
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->item.title, QString::fromUtf8(press.expected));
    // Same key and modifiers as the press that matched, so only the event type can make the
    // difference.
    const QKeyEvent release(QEvent::KeyRelease, press.key, press.modifiers);
    EXPECT_FALSE(MenuBarService::resolveShortcut(release, *snapshot));
}

// Modifiers must match exactly: Ctrl+Alt+S does not fall back to Save. Super+E has the mask 4 + 8
// = 12, where 8 says that Ctrl is absent, so adding Ctrl to the press no longer matches.
INSTANTIATE_TEST_SUITE_P(
    Presses, MenuBarShortcutTest,
    testing::Values(ShortcutPress{"ctrl_s", Qt::Key_S, Qt::ControlModifier, "Save"},
                    ShortcutPress{"ctrl_shift_s", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "Save As"},
                    ShortcutPress{"bare_s", Qt::Key_S, Qt::NoModifier, ""},
                    ShortcutPress{"ctrl_alt_s", Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, ""},
                    // Disabled items are pruned or skipped; the enabled one in the next menu matches.
                    ShortcutPress{"ctrl_d", Qt::Key_D, Qt::ControlModifier, "Disabled first"},
                    ShortcutPress{"alt_f4_in_a_submenu", Qt::Key_F4, Qt::AltModifier, "Nested"},
                    ShortcutPress{"super_e", Qt::Key_E, Qt::MetaModifier, "Super"},
                    ShortcutPress{"ctrl_super_e", Qt::Key_E, Qt::MetaModifier | Qt::ControlModifier, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuBarServiceTest, find_item_searches_depth_first_and_matches_disabled_items_and_parents) {
    // The nested Target is the disabled one, so the flag tells which of the two came back. Depth
    // first, A's child is reached before the second top-level item.
    const std::vector<MenuBarItem> items{
        MenuBarItem{.title = QStringLiteral("A"),
                    .children = {MenuBarItem{.title = QStringLiteral("Target"), .isEnabled = false}}},
        MenuBarItem{.title = QStringLiteral("Target"), .children = {MenuBarItem{.title = QStringLiteral("x")}}},
        MenuBarItem{.title = QString(), .isSeparator = true}};
    const auto found = MenuBarService::findItem(QStringLiteral("Target"), items);
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->isEnabled);
    // The separator's title is empty too, yet an empty search matches nothing.
    EXPECT_FALSE(MenuBarService::findItem(QString(), items));
    EXPECT_FALSE(MenuBarService::findItem(QStringLiteral("target"), items));
}

// Two top-level menus share the title File, and pins and usage store titles only. Save and PDF are
// found only if the search goes on past the first File.
MenuBarSnapshot resolutionSnapshot() {
    return MenuBarSnapshot{
        .pid = 1,
        .topLevelMenus = {
            MenuBarItem{.title = QStringLiteral("File"), .children = {MenuBarItem{.title = QStringLiteral("Open")}}},
            MenuBarItem{.title = QStringLiteral("File"),
                        .children = {MenuBarItem{.title = QStringLiteral("Save"), .isEnabled = false},
                                     MenuBarItem{.title = QStringLiteral("Export"),
                                                 .children = {MenuBarItem{.title = QStringLiteral("PDF")}}}}},
            MenuBarItem{.title = QStringLiteral("Edit"), .children = {MenuBarItem{.title = QStringLiteral("Copy")}}}}};
}

TEST_F(MenuBarServiceTest, pins_resolve_in_pin_order_against_the_first_menu_holding_them_and_stay_stored_unmatched) {
    // A toggle removes an existing pin and otherwise appends one. The six calls leave PDF, Gone,
    // Save, Copy.
    MenuBarService::togglePin(QStringLiteral("PDF"), QStringLiteral("File"), editorId);
    MenuBarService::togglePin(QStringLiteral("Gone"), QStringLiteral("File"), editorId);
    MenuBarService::togglePin(QStringLiteral("Save"), QStringLiteral("File"), editorId);
    MenuBarService::togglePin(QStringLiteral("Copy"), QStringLiteral("Edit"), editorId);
    MenuBarService::togglePin(QStringLiteral("Copy"), QStringLiteral("Edit"), editorId); // unpinned
    MenuBarService::togglePin(QStringLiteral("Copy"), QStringLiteral("Edit"), editorId); // again, at the end
    EXPECT_TRUE(MenuBarService::isPinned(QStringLiteral("Gone"), QStringLiteral("File"), editorId));
    // A pin is identified by its menu title as well as its own title.
    EXPECT_FALSE(MenuBarService::isPinned(QStringLiteral("Gone"), QStringLiteral("Edit"), editorId));

    const auto resolved = MenuBarService::resolvePinnedCommands(editorId, resolutionSnapshot());
    ASSERT_EQ(resolved.size(), 3u);
    // Nested in a submenu of the second File menu, with the top-level title; a disabled item still matches.
    EXPECT_EQ(resolved[0].item.title, QStringLiteral("PDF"));
    EXPECT_EQ(resolved[0].menuTitle, QStringLiteral("File"));
    EXPECT_EQ(resolved[1].item.title, QStringLiteral("Save"));
    EXPECT_EQ(resolved[2].item.title, QStringLiteral("Copy"));
    EXPECT_NE(resolved[0].id, resolved[1].id);
    // Resolving skipped Gone but did not delete it: four pins are stored and three resolved, so it
    // can match again if the command returns.
    EXPECT_EQ(SettingsStore::read(SettingsKeys::menuBarPinnedCommands()).at(editorId).size(), 4u);
}

TEST_F(MenuBarServiceTest, recent_commands_try_only_the_most_used_within_the_limit) {
    for (const auto& [title, count] :
         {std::pair{"Copy", 3}, std::pair{"Gone", 5}, std::pair{"Open", 3}, std::pair{"PDF", 1}}) {
        // Each call counts one use, which gives Gone 5, Copy 3, Open 3 and PDF 1. The titles are C
        // strings, so the comparison goes through string_view to compare text rather than
        // addresses.
        for (int run = 0; run < count; ++run)
            MenuBarService::recordUsage(
                QString::fromLatin1(title),
                title == std::string_view("Copy") ? QStringLiteral("Edit") : QStringLiteral("File"), editorId);
    }
    const auto entries = MenuBarService::usageEntries(editorId, 2);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].title, QStringLiteral("Gone"));
    // Copy and Open are tied at 3; Copy, recorded first here, takes the second place.
    EXPECT_EQ(entries[1].title, QStringLiteral("Copy"));
    // "Gone" matches nothing and is not replaced by a less used command.
    const auto recent = MenuBarService::resolveRecentCommands(editorId, resolutionSnapshot(), 2);
    // The limit is applied before matching: the two candidates are Gone and Copy, and Open is not
    // tried although the snapshot holds it.
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].item.title, QStringLiteral("Copy"));
    EXPECT_EQ(recent[0].menuTitle, QStringLiteral("Edit"));

    // A use without an app identifier is still counted, under the empty key.
    MenuBarService::recordUsage(QStringLiteral("Save"), QStringLiteral("File"), QString());
    EXPECT_EQ(SettingsStore::read(SettingsKeys::menuBarCommandUsage()).at(QString()).size(), 1u);
}

} // namespace
} // namespace quayline
