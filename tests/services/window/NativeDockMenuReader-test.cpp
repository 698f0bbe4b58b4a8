#include "services/window/NativeDockMenuReader.h"

#include "services/window/NativeDockMenuModel.h"

#include "../../support/TemporarySettingsStore.h"
#include "../../support/WaitUntil.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDockMenus.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimSystemDock.h"
#include "settings/store/PreviewAppearanceKeys.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Entry = platform::sim::SimDockMenus::Entry;
using Kind = NativeDockMenuItem::Kind;

// A simulated Dock with one Mail tile whose menu has a window list, a submenu, a separator and an
// Option-key alternate of Hide.
class DockMenuWorld : public ::testing::Test {
protected:
    DockMenuWorld() {
        SettingsStore::write(SettingsKeys::showNativeDockMenuItems(), true);
        desktop.permissions().setAccessibilityTrusted(true);
        auto& dock = desktop.systemDock();
        dock.launch();
        tile = dock.addApplicationTile({.title = "Mail", .bundleIdentifier = "com.example.mail"});
        menus.setMenu(
            *dock.element(tile),
            {{.title = "Inbox", .identifier = "window-1"},
             {},
             {.title = "Options", .children = {{.title = "Keep in Dock", .identifier = "keep", .markChar = "✓"}}},
             {.title = "Hide", .identifier = "hide"},
             {.title = "Hide Others", .identifier = "hide-others", .alternateOfPrevious = true},
             {.title = "Quit", .identifier = "quit"},
             {.title = "Quit and Keep Windows", .identifier = "quit-keep", .cmdModifiers = 2}});
        reader.setTileFinder([this](const QString& bundleIdentifier) {
            QList<platform::AccessibilityElement> tiles;
            if (bundleIdentifier == QLatin1String("com.example.mail"))
                tiles.append(*desktop.systemDock().element(tile));
            return tiles;
        });
    }

    std::optional<QList<NativeDockMenuItem>> readMenu() {
        bool done = false;
        std::optional<QList<NativeDockMenuItem>> result;
        reader.read(target, [&](std::optional<QList<NativeDockMenuItem>> items) {
            result = std::move(items);
            done = true;
        });
        EXPECT_TRUE(test::waitUntil([&] { return done; }));
        return result;
    }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    platform::sim::SimDockMenus menus{desktop.accessibility()};
    platform::sim::SimSystemDock::TileId tile = 0;
    NativeDockMenuReader reader{desktop.platform()};
    NativeDockMenuTarget target{
        NativeDockMenuTarget::Owner::application("com.example.mail"), "com.example.mail", {}, {}};
};

TEST_F(DockMenuWorld, readsItemsSeparatorsSubmenusAndAlternates) {
    const auto items = readMenu();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 5);
    EXPECT_EQ((*items)[0].kind, Kind::action);
    EXPECT_EQ((*items)[0].id(), "0:Inbox");
    EXPECT_EQ((*items)[1].kind, Kind::separator);
    EXPECT_EQ((*items)[2].kind, Kind::submenu);
    ASSERT_EQ((*items)[2].children.size(), 1);
    EXPECT_EQ((*items)[2].children[0].id(), "2:Options/0:Keep in Dock");
    EXPECT_TRUE((*items)[2].children[0].isChecked);
    EXPECT_EQ((*items)[3].title(), "Hide");
    ASSERT_EQ((*items)[3].alternates.size(), 1);
    EXPECT_EQ((*items)[3].alternates[0].title(), "Hide Others");
    EXPECT_EQ((*items)[3].alternates[0].indexPath, QList<int>{4});
    EXPECT_EQ((*items)[4].title(), "Quit");
    ASSERT_EQ((*items)[4].alternates.size(), 1);
    EXPECT_EQ((*items)[4].alternates[0].title(), "Quit and Keep Windows");
    EXPECT_FALSE(menus.isMenuShown(*desktop.systemDock().element(tile)));
    EXPECT_TRUE(menus.presses().isEmpty());
    EXPECT_TRUE(reader.isCacheFresh(target.owner));
}

TEST_F(DockMenuWorld, pressingAnItemOrAlternatePressesItsElement) {
    const auto items = readMenu();
    ASSERT_TRUE(items);
    for (const NativeDockMenuItem& item : {(*items)[2].children[0], (*items)[3].alternates[0]}) {
        bool done = false, pressed = false;
        reader.press(target, item, [&](bool result) {
            pressed = result;
            done = true;
        });
        ASSERT_TRUE(test::waitUntil([&] { return done; }));
        EXPECT_TRUE(pressed) << item.id().toStdString();
    }
    EXPECT_EQ(menus.presses(), (QStringList{"Options/Keep in Dock", "Hide Others"}));
    EXPECT_FALSE(menus.isMenuShown(*desktop.systemDock().element(tile)));
}

TEST_F(DockMenuWorld, itemMovedKeepsTitleStillFoundRenamedIsNot) {
    const auto items = readMenu();
    ASSERT_TRUE(items);
    NativeDockMenuItem moved = (*items)[4];
    moved.indexPath = {0};
    NativeDockMenuItem renamed = (*items)[4];
    renamed.titlePath = {"Leave"};
    for (const auto& [item, expected] : {std::pair{moved, true}, std::pair{renamed, false}}) {
        bool done = false, pressed = !expected;
        reader.press(target, item, [&](bool result) {
            pressed = result;
            done = true;
        });
        ASSERT_TRUE(test::waitUntil([&] { return done; }));
        EXPECT_EQ(pressed, expected);
    }
    EXPECT_EQ(menus.presses(), QStringList{"Quit"});
    EXPECT_FALSE(menus.isMenuShown(*desktop.systemDock().element(tile)));
}

TEST_F(DockMenuWorld, menuThatStaysOpenTripsTheCanary) {
    menus.setCancelIgnored(true);
    readMenu();
    EXPECT_TRUE(reader.availability().isPaused());
    EXPECT_FALSE(reader.isMirroringAvailable());
    reader.resume();
    EXPECT_FALSE(reader.availability().isPaused());
}

TEST_F(DockMenuWorld, noSystemDockOrSettingOffReportsNoMenu) {
    // A desktop without a system Dock (as on x11) and the setting switched off both read nothing.
    for (int round = 0; round < 2; ++round) {
        if (round == 0)
            desktop.systemDock().setAvailable(false);
        else {
            desktop.systemDock().setAvailable(true);
            SettingsStore::write(SettingsKeys::showNativeDockMenuItems(), false);
        }
        EXPECT_FALSE(reader.isMirroringAvailable());
        EXPECT_FALSE(readMenu());
    }
    EXPECT_FALSE(menus.isMenuShown(*desktop.systemDock().element(tile)));
}

TEST(NativeDockMenuStrings, matchesPlaceholdersAndExactText) {
    NativeDockMenuStrings strings{
        {{"HIDE_NAME", "Hide %@"}, {"QUIT", "Quit"}, {"SHOW", "%@"}, {"OPTIONS", "%@ and %@"}}};
    using Key = NativeDockMenuStrings::Key;
    EXPECT_TRUE(strings.matches("Hide Mail", {Key::hide, Key::hideName}));
    EXPECT_FALSE(strings.matches("Hide ", {Key::hideName}));
    EXPECT_TRUE(strings.matches("Quit", {Key::quit}));
    EXPECT_FALSE(strings.matches("quit", {Key::quit}));
    EXPECT_TRUE(strings.matches("x", {Key::show}));
    EXPECT_FALSE(strings.matches("a and b", {Key::options}));
    EXPECT_TRUE(strings.matches("%@ and %@", {Key::options}));
    EXPECT_FALSE(NativeDockMenuStrings::load().matches("Quit", {Key::quit}));
}

TEST(NativeDockMenuTarget, ownersOfDifferentCasesNeverEqual) {
    using Owner = NativeDockMenuTarget::Owner;
    EXPECT_FALSE(Owner::process(0) == Owner::application(QString()));
    EXPECT_TRUE(Owner::process(4) == Owner::process(4));
    NativeDockMenuItem item{{2, 0}, {"Options", "Open at Login"}};
    EXPECT_EQ(item.id(), "2:Options/0:Open at Login");
    EXPECT_EQ(NativeDockMenuItem{}.title(), QString());
}

NativeDockMenuItem menuItem(Kind kind, QList<int> path, QStringList titles, QList<NativeDockMenuItem> children = {},
                            QList<NativeDockMenuItem> alternates = {}) {
    return {std::move(path), std::move(titles), kind, true, false, std::move(children), std::move(alternates)};
}

TEST(NativeDockMenuLayout, dropsWindowListAndDockItemsAndPullsOutOptions) {
    NativeDockMenuStrings strings{{{"OPTIONS", "Options"},
                                   {"OPEN_AT_LOGIN", "Open at Login"},
                                   {"KEEP_IN_DOCK", "Keep in Dock"},
                                   {"HIDE", "Hide"},
                                   {"QUIT", "Quit"}}};
    const auto login = menuItem(Kind::action, {2, 1}, {"Options", "Open at Login"});
    const auto desktop = menuItem(Kind::action, {2, 4}, {"Options", "All Desktops"});
    const auto hideOthers = menuItem(Kind::action, {5}, {"Hide Others"});
    const QList<NativeDockMenuItem> items{menuItem(Kind::action, {0}, {"• Inbox – 3 messages"}),
                                          menuItem(Kind::separator, {1}, {""}),
                                          menuItem(Kind::submenu, {2}, {"Options"},
                                                   {menuItem(Kind::action, {2, 0}, {"Options", "Keep in Dock"}), login,
                                                    menuItem(Kind::separator, {2, 2}, {"Options", ""}),
                                                    menuItem(Kind::header, {2, 3}, {"Options", "Assign To"}), desktop}),
                                          menuItem(Kind::action, {3}, {"New Message"}),
                                          menuItem(Kind::action, {4}, {"Hide"}, {}, {hideOthers}),
                                          menuItem(Kind::action, {6}, {"Quit"})};
    const auto layout = NativeDockMenuLayout::build(items, {"Inbox – 3 messages"}, strings);
    EXPECT_TRUE(layout.sections.size() == 1 && layout.sections[0].items.size() == 1 &&
                layout.sections[0].items[0].title() == "New Message");
    EXPECT_EQ(layout.openAtLogin, login);
    ASSERT_TRUE(layout.assignTo);
    EXPECT_EQ(layout.assignTo->header, QString("Assign To"));
    EXPECT_EQ(layout.hideOthers, hideOthers);
    // With an empty string table nothing is recognised: everything stays, the window list goes.
    const auto plain = NativeDockMenuLayout::build(items, {"Inbox – 3 messages"}, {});
    ASSERT_EQ(plain.sections.size(), 1);
    EXPECT_EQ(plain.sections[0].items.size(), 4);
    EXPECT_FALSE(plain.openAtLogin || plain.assignTo || plain.hideOthers);
}

TEST(NativeDockMenuLayout, ellipsisAndGrouping) {
    EXPECT_TRUE(NativeDockMenuLayout::ellipsisMatches("Report...final", "Report 2026 FINAL.txt"));
    EXPECT_TRUE(NativeDockMenuLayout::ellipsisMatches("Report…final", "Report 2026 final"));
    EXPECT_FALSE(NativeDockMenuLayout::ellipsisMatches("…final", "final"));
    EXPECT_FALSE(NativeDockMenuLayout::ellipsisMatches("Report", "Report"));
    const auto sections = NativeDockMenuLayout::makeSections(
        {menuItem(Kind::header, {0}, {"A"}), menuItem(Kind::header, {1}, {"B"}), menuItem(Kind::action, {2}, {"x"}),
         menuItem(Kind::submenu, {3}, {"empty"}), menuItem(Kind::header, {4}, {}), menuItem(Kind::action, {5}, {"y"})});
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].header, QString("B"));
    EXPECT_EQ(sections[1].header, QString(""));
    EXPECT_EQ(sections[1].id(), "5:y");
}

TEST_F(DockMenuWorld, modelPublishesChangedLayoutsOnceAndKeepsAnOpenSubmenu) {
    NativeDockMenuModel model;
    QSignalSpy changes(&model, &NativeDockMenuModel::layoutChanged);
    for (int round = 0; round < 2; ++round) {
        bool done = false;
        model.refresh(reader, target, 0, false, [&] { done = true; });
        ASSERT_TRUE(test::waitUntil([&] { return done; }));
    }
    EXPECT_EQ(changes.count(), 1); // an unchanged read publishes nothing
    EXPECT_FALSE(model.layout().sections.isEmpty());

    const NativeDockMenuLayout shown = model.layout();
    menus.setMenu(*desktop.systemDock().element(tile), {{.title = "Compose", .identifier = "compose"}});
    model.setChildPanelVisibility([](int depth) { return depth == 0; });
    bool done = false;
    model.refresh(reader, target, 0, false, [&] { done = true; });
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_EQ(model.layout(), shown);

    // A cancelled refresh changes nothing either.
    model.setChildPanelVisibility({});
    done = false;
    model.refresh(reader, target, 0, false, [&] { done = true; });
    model.cancelRefresh();
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_EQ(model.layout(), shown);

    PanelOptionKeyState option;
    QSignalSpy held(&option, &PanelOptionKeyState::heldChanged);
    option.setHeld(option.isHeld());
    option.setHeld(!option.isHeld());
    EXPECT_EQ(held.count(), 1);
}

TEST_F(DockMenuWorld, invalidatedWhileQueuedLeavesNoTraceThenReadsAgain) {
    const pid_t pid = desktop.systemDock().processIdentifier(); // a live process of the sim world
    target.owner = NativeDockMenuTarget::Owner::process(pid);
    bool done = false;
    reader.read(target, [&](std::optional<QList<NativeDockMenuItem>> items) {
        EXPECT_FALSE(items);
        done = true;
    });
    reader.invalidate(pid);
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_FALSE(reader.cachedItems(target.owner));
    EXPECT_TRUE(readMenu());
    reader.invalidate(pid);
    EXPECT_FALSE(reader.cachedItems(target.owner));
}

TEST_F(DockMenuWorld, prefetchKeepsOnlyTheLastWaitingTarget) {
    auto& dock = desktop.systemDock();
    QHash<QString, platform::AccessibilityElement> tiles;
    for (const char* name : {"a", "b", "c"}) {
        const auto id = dock.addApplicationTile({.title = name, .bundleIdentifier = name});
        menus.setMenu(*dock.element(id), {{.title = QString("New ") + name, .identifier = "new"}});
        tiles.insert(name, *dock.element(id));
    }
    reader.setTileFinder(
        [tiles](const QString& bundle) { return QList<platform::AccessibilityElement>{tiles.value(bundle)}; });
    auto targetOf = [](const QString& name) {
        return NativeDockMenuTarget{NativeDockMenuTarget::Owner::application(name), name, {}, {}};
    };
    reader.prefetch(targetOf("a"));
    reader.prefetch(targetOf("b"));
    reader.prefetch(targetOf("c"));
    ASSERT_TRUE(test::waitUntil([&] { return reader.cachedItems(targetOf("c").owner).has_value(); }));
    EXPECT_TRUE(reader.cachedItems(targetOf("a").owner));
    EXPECT_FALSE(reader.cachedItems(targetOf("b").owner));
    EXPECT_TRUE(reader.wasReadRecently(targetOf("a").owner, 30));
}

} // namespace
} // namespace quayline
