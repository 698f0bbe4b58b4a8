#include "services/window/NativeDockMenuReader.h"

#include "services/window/NativeDockMenuModel.h"
#include "services/window/QuaylineService.h"

#include "model/DockAppState.h"
#include "paneforge/ProcessEvent.h"

#include "../../support/TemporarySettingsStore.h"
#include "../../support/WaitUntil.h"
#include "core/DebugLogger.h"
#include "platform/FileLocations.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDockMenus.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimSystemDock.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWindowStash.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "support/DebugLogLines.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Entry = platform::sim::SimDockMenus::Entry;
using Kind = NativeDockMenuItem::Kind;

// A simulated Dock with one Mail tile whose menu has a window list, a submenu, a separator and an
// Option-key alternate of Hide.
class DockMenuWorld : public ::testing::Test {
protected:
    DockMenuWorld() {
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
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

    ~DockMenuWorld() override {
        desktop.settle();
        DebugLogger::uninstall();
    }

    platform::AccessibilityElement tileElement() const { return *desktop.systemDock().element(tile); }
    bool isStashed(platform::WindowId window) const {
        const auto info = desktop.windowServer().window(window);
        return info && info->space && desktop.windowStash().spaces().contains(*info->space);
    }
    // Runs the reader on virtual time until `finished`. The stash capture's watcher runs on real time, so
    // before each step the open menu's window, when the menu helper drew one, is given the moment it
    // takes to be caught.
    bool drive(const std::function<bool()>& finished) {
        for (int step = 0; step < 2000 && !finished(); ++step) {
            if (!desktop.settle()) return false;
            if (finished()) break;
            test::waitUntil([&] {
                const auto windows = menus.menuWindows();
                return !helperDraws || std::all_of(windows.cbegin(), windows.cend(),
                                                   [&](platform::WindowId window) { return isStashed(window); });
            });
            if (!desktop.advance(5ms)) return false;
        }
        return finished();
    }
    std::optional<QList<NativeDockMenuItem>> readMenu() {
        bool done = false;
        std::optional<QList<NativeDockMenuItem>> result;
        reader.read(target, [&](std::optional<QList<NativeDockMenuItem>> items) {
            result = std::move(items);
            done = true;
        });
        EXPECT_TRUE(drive([&] { return done; }));
        return result;
    }
    bool pressItem(const NativeDockMenuItem& item) {
        bool done = false, pressed = false;
        reader.press(target, item, [&](bool result) {
            pressed = result;
            done = true;
        });
        EXPECT_TRUE(drive([&] { return done; }));
        return pressed;
    }
    QStringList logLines(const QString& tag) { return quayline::test::debugLogLines(desktop, tag); }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    platform::sim::SimDockMenus menus{desktop};
    bool helperDraws = true; // the open menus' windows are the helper's, so the stash catches them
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
    for (const NativeDockMenuItem& item : {(*items)[2].children[0], (*items)[3].alternates[0]})
        EXPECT_TRUE(pressItem(item)) << item.id().toStdString();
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
    for (const auto& [item, expected] : {std::pair{moved, true}, std::pair{renamed, false}})
        EXPECT_EQ(pressItem(item), expected);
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
}

TEST_F(DockMenuWorld, theDocksOwnTitlesAreRecognisedInTheUsersLanguage) {
    // The Dock's English table: Options, Keep in Dock and Quit are its own items and leave the mirror.
    std::optional<NativeDockMenuLayout> layout;
    bool done = false;
    reader.layout(target, [&](std::optional<NativeDockMenuLayout> result) {
        layout = std::move(result);
        done = true;
    });
    ASSERT_TRUE(drive([&] { return done; }));
    ASSERT_TRUE(layout);
    EXPECT_EQ(NativeDockMenuLayout::actionTitles(*layout), QSet<QString>{"Inbox"});
    ASSERT_TRUE(layout->hideOthers);
    EXPECT_EQ(layout->hideOthers->title(), "Hide Others");

    using Key = NativeDockMenuStrings::Key;
    auto& dock = desktop.systemDock();
    dock.setMenuStrings("de", {{"QUIT", "Beenden"}, {"HIDE_NAME", "%@ ausblenden"}});
    dock.setPreferredLanguages({"de-CH", "en"});
    NativeDockMenuReader german{desktop.platform()};
    EXPECT_TRUE(german.strings().matches("Beenden", {Key::quit}));
    EXPECT_TRUE(german.strings().matches("Mail ausblenden", {Key::hide, Key::hideName}));
    EXPECT_FALSE(german.strings().matches("Quit", {Key::quit}));

    dock.setAvailable(false);
    NativeDockMenuReader none{desktop.platform()};
    EXPECT_TRUE(none.strings().table.isEmpty());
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
        ASSERT_TRUE(drive([&] { return done; }));
    }
    EXPECT_EQ(changes.count(), 1); // an unchanged read publishes nothing
    EXPECT_FALSE(model.layout().sections.isEmpty());

    const NativeDockMenuLayout shown = model.layout();
    menus.setMenu(*desktop.systemDock().element(tile), {{.title = "Compose", .identifier = "compose"}});
    model.setChildPanelVisibility([](int depth) { return depth == 0; });
    bool done = false;
    model.refresh(reader, target, 0, false, [&] { done = true; });
    ASSERT_TRUE(drive([&] { return done; }));
    EXPECT_EQ(model.layout(), shown);

    // A cancelled refresh changes nothing either.
    model.setChildPanelVisibility({});
    done = false;
    model.refresh(reader, target, 0, false, [&] { done = true; });
    model.cancelRefresh();
    ASSERT_TRUE(drive([&] { return done; }));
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
    ASSERT_TRUE(drive([&] { return done; }));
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
    ASSERT_TRUE(drive([&] { return reader.cachedItems(targetOf("c").owner).has_value(); }));
    EXPECT_TRUE(reader.cachedItems(targetOf("a").owner));
    EXPECT_FALSE(reader.cachedItems(targetOf("b").owner));
    EXPECT_TRUE(reader.wasReadRecently(targetOf("a").owner, 30));
}

TEST_F(DockMenuWorld, theMenuWindowIsCaughtInAStashSpaceThatGoesWhenTheMenuCloses) {
    const auto items = readMenu();
    ASSERT_TRUE(items);
    EXPECT_EQ(items->size(), 5);
    EXPECT_FALSE(reader.availability().isPaused());
    EXPECT_EQ(desktop.windowStash().destroyCount(), 1);
    EXPECT_TRUE(desktop.windowStash().spaces().isEmpty());
    EXPECT_TRUE(menus.menuWindows().isEmpty());
    EXPECT_TRUE(logLines("canary").isEmpty());

    // A press opens the menu once more behind the stash and leaves nothing up either.
    EXPECT_TRUE(pressItem((*items)[4]));
    EXPECT_EQ(menus.presses(), QStringList{"Quit"});
    EXPECT_EQ(desktop.windowStash().destroyCount(), 2);
    EXPECT_EQ(reader.leftoverStashCount(), 0);
}

struct CanaryCase {
    const char* name;
    std::function<void(platform::sim::SimDockMenus&, pid_t dockPID)> script;
    bool stashed;      // the helper's menu window is caught
    bool itemsRead;    // the read stores a menu
    QStringList trips; // patterns of the canary lines' details, in order
};
void PrintTo(const CanaryCase& row, std::ostream* out) {
    *out << row.name;
}

class DockMenuCanary : public DockMenuWorld, public ::testing::WithParamInterface<CanaryCase> {};

TEST_P(DockMenuCanary, checksWhatReachedTheScreen) {
    const CanaryCase& row = GetParam();
    row.script(menus, desktop.systemDock().processIdentifier());
    helperDraws = row.stashed;
    const auto items = readMenu();
    EXPECT_EQ(items.has_value(), row.itemsRead);
    EXPECT_EQ(reader.availability().isPaused(), !row.trips.isEmpty());
    QStringList details;
    for (const QString& line : logLines("[NativeDockMenu] canary tripped, native Dock menu items paused - "))
        details.append(line.section(QStringLiteral(" - "), 1));
    ASSERT_EQ(details.size(), row.trips.size()) << details.join(" | ").toStdString();
    for (qsizetype i = 0; i < details.size(); ++i)
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(row.trips[i])).match(details[i]).hasMatch())
            << details[i].toStdString();
    // Once paused, later passes leave the Dock alone.
    if (!row.trips.isEmpty()) {
        menus.setCancelIgnored(false);
        EXPECT_FALSE(pressItem(NativeDockMenuItem{{5}, {"Quit"}, Kind::action, true, false, {}, {}}));
        EXPECT_TRUE(menus.presses().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DockMenuCanary,
    ::testing::Values(CanaryCase{"window_of_another_level_is_taken_after_a_moment",
                                 [](auto& menus, pid_t) { menus.setMenuWindow({.level = 0}); },
                                 true,
                                 true,
                                 {}},
                      CanaryCase{
                          "menu_window_on_screen",
                          [](auto& menus, pid_t dock) { menus.setMenuWindow({.owner = dock, .onScreen = true}); },
                          false,
                          false,
                          {"window [0-9]+ of com.example.mail's menu reached the screen"}},
                      CanaryCase{"no_menu_window_while_the_menu_shows",
                                 [](auto& menus, pid_t) { menus.setMenuWindow({.created = false}); },
                                 false,
                                 false,
                                 {"no stashed popup-menu window for com.example.mail's menu"}},
                      CanaryCase{"menu_that_stays_open_after_cancel",
                                 [](auto& menus, pid_t) { menus.setCancelIgnored(true); },
                                 true,
                                 true,
                                 {"menu for com.example.mail stayed open after cancel",
                                  "stash space kept for com.example.mail: a menu window is still ordered in"}}),
    [](const ::testing::TestParamInfo<CanaryCase>& info) { return std::string(info.param.name); });

TEST_F(DockMenuWorld, aStashSpaceKeptForAStuckMenuIsReleasedOnceItsWindowIsGone) {
    menus.setCancelIgnored(true);
    ASSERT_TRUE(readMenu());
    ASSERT_EQ(reader.leftoverStashCount(), 1);
    EXPECT_EQ(desktop.windowStash().spaces().size(), 1);
    reader.resume(); // the window is still ordered in: kept
    EXPECT_EQ(reader.leftoverStashCount(), 1);

    for (const platform::WindowId window : menus.menuWindows())
        desktop.windowServer().removeWindow(window);
    reader.resume();
    EXPECT_EQ(reader.leftoverStashCount(), 0);
    EXPECT_TRUE(desktop.windowStash().spaces().isEmpty());
    reader.stop();
    EXPECT_TRUE(logLines("stash spaces left up at quit").isEmpty());
}

TEST_F(DockMenuWorld, aMenuThatDoesNotOpenBacksOffForFifteenSeconds) {
    menus.setMenu(tileElement(), {}); // an empty tree still opens; a tile without a menu does not
    const auto quiet = desktop.systemDock().addApplicationTile({.title = "Quiet", .bundleIdentifier = "quiet"});
    const auto quietTile = *desktop.systemDock().element(quiet);
    reader.setTileFinder([quietTile](const QString&) { return QList<platform::AccessibilityElement>{quietTile}; });
    target = {NativeDockMenuTarget::Owner::application("quiet"), "quiet", {}, {}};
    EXPECT_FALSE(readMenu());
    EXPECT_TRUE(reader.isBackingOff(target.owner));
    EXPECT_FALSE(reader.availability().isPaused()); // not a canary matter
    EXPECT_EQ(logLines("[NativeDockMenu] menu did not open, pausing reads").size(), 1);

    DockAppState quietApp;
    quietApp.bundleIdentifier = "quiet";
    reader.prefetch(quietApp);
    bool prepared = false;
    reader.prepareMenu(quietApp, [&] { prepared = true; });
    EXPECT_TRUE(prepared); // at once: nothing to wait for while backing off
    ASSERT_TRUE(desktop.advance(6s));
    EXPECT_EQ(logLines("menu did not open").size(), 1);
    ASSERT_TRUE(desktop.advance(10s));
    EXPECT_FALSE(reader.isBackingOff(target.owner));
}

TEST_F(DockMenuWorld, preparingAPanelWaitsAtMost250MillisecondsAndTheReadGoesOn) {
    menus.setMenuWindow({.level = 0}); // taken only from 0.3 seconds on
    DockAppState mail;
    mail.bundleIdentifier = "com.example.mail";
    bool prepared = false;
    std::optional<bool> cachedWhenPrepared;
    reader.prepareMenu(mail, [&] {
        prepared = true;
        cachedWhenPrepared = reader.cachedItems(target.owner).has_value();
    });
    ASSERT_TRUE(drive([&] { return prepared; }));
    EXPECT_EQ(cachedWhenPrepared, false);
    ASSERT_TRUE(drive([&] { return reader.cachedItems(target.owner).has_value(); }));

    // With any menu cached, however old, nothing is read and nothing waits.
    ASSERT_TRUE(desktop.advance(400s));
    const int destroyed = desktop.windowStash().destroyCount();
    prepared = false;
    reader.prepareMenu(mail, [&] { prepared = true; });
    EXPECT_TRUE(prepared);
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(desktop.windowStash().destroyCount(), destroyed);
}

TEST_F(DockMenuWorld, loadingAMenuThatGaveNothingReadsOnceMore) {
    desktop.windowStash().setAvailable(false);
    bool loaded = false;
    reader.loadMenu(target, [&] { loaded = true; });
    ASSERT_TRUE(drive([&] { return loaded; }));
    EXPECT_EQ(logLines("[NativeDockMenu] stash space unavailable").size(), 2);
    EXPECT_FALSE(menus.isMenuShown(tileElement())); // the Dock was never touched
    EXPECT_FALSE(reader.cachedItems(target.owner));
}

TEST_F(DockMenuWorld, targetOfAnAppThatIsNotRunningNamesItsBundleOnly) {
    DockAppState state;
    EXPECT_FALSE(NativeDockMenuReader::target(state));
    state.bundleIdentifier = "com.example.mail";
    const auto notRunning = NativeDockMenuReader::target(state);
    ASSERT_TRUE(notRunning);
    EXPECT_EQ(notRunning->owner, NativeDockMenuTarget::Owner::application("com.example.mail"));
    EXPECT_TRUE(notRunning->windowTitles.isEmpty() && notRunning->windowIDs.isEmpty());
    reader.invalidate(0); // owners of not-running apps are never invalidated
    EXPECT_TRUE(readMenu());
    EXPECT_TRUE(reader.cachedItems(notRunning->owner));
}

TEST_F(DockMenuWorld, theWindowServiceForgetsTheMenuOfAnAppThatTerminated) {
    QuaylineService service(desktop.platform());
    NativeDockMenuReader& serviceReader = service.nativeDockMenu();
    serviceReader.setTileFinder(
        [this](const QString&) { return QList<platform::AccessibilityElement>{tileElement()}; });
    const pid_t pid = desktop.systemDock().processIdentifier();
    target.owner = NativeDockMenuTarget::Owner::process(pid);
    bool done = false;
    serviceReader.read(target, [&](const auto&) { done = true; });
    ASSERT_TRUE(drive([&] { return done; }));
    ASSERT_TRUE(serviceReader.cachedItems(target.owner));
    service.handleProcessEvent(paneforge::ProcessEvent::terminated(pid));
    EXPECT_FALSE(serviceReader.cachedItems(target.owner));
}

TEST_F(DockMenuWorld, withSeveralTilesThePressGoesToTheTileWhoseMenuNamesTheAppsWindows) {
    auto& dock = desktop.systemDock();
    const auto second = dock.addApplicationTile({.title = "Mail", .bundleIdentifier = "com.example.mail"});
    const platform::AccessibilityElement other = *dock.element(second);
    menus.setMenu(other,
                  {{.title = "Drafts", .identifier = "window-2"}, {.title = "Archive", .identifier = "archive"}});
    menus.setMenu(tileElement(),
                  {{.title = "Inbox", .identifier = "window-1"}, {.title = "Compose", .identifier = "c"}});
    reader.setTileFinder([this, other](const QString&) {
        return QList<platform::AccessibilityElement>{other, tileElement()};
    });
    target.windowTitles = {"Inbox"};
    // The item as the first tile's menu would have it: found only in the menu of the tile that names Inbox.
    EXPECT_TRUE(pressItem(NativeDockMenuItem{{1}, {"Compose"}, Kind::action, true, false, {}, {}}));
    EXPECT_EQ(menus.presses(), QStringList{"Compose"});
    EXPECT_EQ(desktop.windowStash().destroyCount(), 1); // one stash space for the whole pass
    EXPECT_FALSE(reader.availability().isPaused());
}

} // namespace
} // namespace quayline
