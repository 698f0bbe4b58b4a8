/*
 * Checks the settings search catalogue, from its lists of rows to the controls those rows lead to.
 * The first tests look at counts, ids, pages, sections and keywords; the next write settings or
 * switch simulated system facilities and ask which rows are still offered. The last ones build the
 * settings pages, match their search targets against the catalogue, and choose each offered row to
 * see its control scrolled into view and lit. Rows are taken through catalog(), which hands over
 * the widget terms and option rows before the first build. Settings, platform, glass runtime and
 * shared profile manager are process-wide, so fixtures and helpers set and clear them in a strict
 * order.
 */
#include "settingswindow/search/SettingsSearchCatalog.h"

#include "core/HttpsFetcher.h"
#include "kit/LiquidGlass.h"
#include "model/ActionButtonKeys.h"
#include "model/ControlPanelSectionKeys.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "model/ShelfKeys.h"
#include "model/WidgetStackKeys.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimGlassVariants.h"
#include "platform/sim/SimHapticFeedback.h"
#include "platform/sim/SimOverlayLayer.h"
#include "platform/sim/SimSystemDock.h"
#include "platform/sim/SimWindowStash.h"
#include "services/window/QuaylineService.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/IndicatorKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "settingswindow/ControlCenterSettingsPage.h"
#include "settingswindow/RerideSettingsPage.h"
#include "settingswindow/pages/AboutSettingsPage.h"
#include "settingswindow/pages/AppearanceSettingsPage.h"
#include "settingswindow/pages/DockSettingsPage.h"
#include "settingswindow/pages/GeneralSettingsPage.h"
#include "settingswindow/pages/InteractionsSettingsPage.h"
#include "settingswindow/pages/KeyboardShortcutsSettingsPage.h"
#include "settingswindow/pages/SetupSettingsPage.h"
#include "settingswindow/pages/ShelfPagesSettingsSection.h"
#include "settingswindow/pages/WidgetsSettingsSection.h"
#include "settingswindow/search/SettingsSearchRow.h"
#include "settingswindow/window/SettingsView.h"
#include "support/LoopbackHttpsServer.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsNavigate.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsSearchHighlight.h"
#include "tunewell/SettingsSearchTargets.h"
#include "tunewell/SettingsViewMarks.h"
#include "widgets/clocks/CountdownTimerWidget.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/MarketplaceWidgetTrial.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/marketplace/MarketplaceInstaller.h"
#include "widgets/framework/marketplace/MarketplaceManifest.h"
#include "widgets/framework/marketplace/MarketplaceSettingsSection.h"
#include "widgets/framework/marketplace/MarketplaceWidgetDetailSheet.h"

#include <QAbstractScrollArea>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QVBoxLayout>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quayline {
namespace {

using Item = tunewell::SettingsSearchItem;
using Items = SettingsSearchCatalog::Items;
namespace Page = SettingsSearchPage;
namespace Keys = SettingsKeys;

// The query test searches for "zorbling", so finding the widget stacks row by it shows that terms
// handed over from outside are searched. All terms are lower case, as the block test demands of
// every keyword.
const QStringList widgetTerms{QStringLiteral("clock"), QStringLiteral("zorbling"), QStringLiteral("tick tock")};

// The final list, with the widget terms and the modules' option rows given before the first build as the settings
// window gives them (here of the timer alone).
const Items& catalog() {
    // A function-local static is initialised once, on the first call, so the terms are in place
    // whichever test runs first and whichever tests are filtered out.
    static const bool termsGiven = [] {
        SettingsSearchCatalog::setWidgetSearchTerms(widgetTerms);
        // Static, so the module outlives this lambda. The registry does not: it ends with the
        // lambda, so the option rows handed over must not refer back to it.
        static const CountdownTimerWidget timer;
        BuiltInWidgetRegistry registry;
        registry.registerModule(timer);
        SettingsSearchCatalog::setWidgetOptionRows(SettingsSearchCatalog::widgetOptionRowsOf(registry));
        return true;
    }();
    (void)termsGiven;
    return SettingsSearchCatalog::items();
}

// Returns a reference into the process-wide list, which stays valid between tests. An unknown id
// fails the test and yields an empty row, so callers can read the result without a null check and
// the run goes on to its next check.
const Item& row(const QString& id) {
    for (const Item& item : catalog())
        if (item.id == id) return item;
    static const Item missing;
    ADD_FAILURE() << "no row " << id.toStdString();
    return missing;
}

// Makes a row that the catalogue does not hold, to ask the rules about an id they have no entry
// for.
Item unknownRow(const QString& id, qint64 tab) {
    Item item;
    item.id = id;
    item.tab = tab;
    return item;
}

// One part of the catalogue with the figures it must have. The list is held as a function pointer
// and not as a reference, because the parameters are made before any test body runs, and so before
// catalog() has handed over the widget terms.
struct Block {
    const char* name;
    const Items& (*rows)();
    std::size_t count;
    QSet<qint64> pages;
};

class CatalogBlockTest : public testing::TestWithParam<Block> {};

TEST_P(CatalogBlockTest, has_its_rows_with_unique_ids_on_its_pages_and_lower_case_keywords) {
    // Called for its effect alone: the terms and option rows must be given before a block is first
    // built, or the widgets block could be built without them.
    catalog();
    const Block& block = GetParam();
    const Items& rows = block.rows();
    ASSERT_EQ(rows.size(), block.count);
    QSet<QString> ids;
    // Compared as a whole set below, so a row on a page not listed fails, and so does a listed
    // page that has no row.
    QSet<qint64> pages;
    for (const Item& item : rows) {
        SCOPED_TRACE(item.id.toStdString());
        ids.insert(item.id);
        pages.insert(item.tab);
        EXPECT_FALSE(item.title.isEmpty());
        EXPECT_FALSE(item.description.isEmpty());
        // A row without a section counts as one with an empty section, and both fail.
        EXPECT_FALSE(item.section.value_or(QString()).isEmpty());
        EXPECT_FALSE(item.keywords.isEmpty());
        for (const QString& keyword : item.keywords)
            EXPECT_EQ(keyword, keyword.toLower());
    }
    // The set swallows repeated ids, so a duplicate makes it smaller than the count.
    EXPECT_EQ(std::size_t(ids.size()), block.count);
    EXPECT_EQ(pages, block.pages);
}

// The counts are exact: adding or removing a row means changing its block's number here and the
// total of 417 in the test of the whole catalogue. These seven blocks make 209 rows; the other 208
// come from the interactions and preview lists, which have no entry here.
INSTANTIATE_TEST_SUITE_P(
    Blocks, CatalogBlockTest,
    testing::Values(
        Block{"general", &SettingsSearchCatalog::generalItems, 26, {Page::placementAndHiding, Page::appearance}},
        Block{"dock", &SettingsSearchCatalog::dockItems, 31, {Page::appsAndProfiles}},
        Block{"widgets",
              &SettingsSearchCatalog::widgetItems,
              39,
              {Page::stacks, Page::trash, Page::appearance, Page::marketplace, Page::installed}},
        Block{"controlCenter", &SettingsSearchCatalog::controlCenterItems, 16, {Page::controlCenter}},
        Block{"fileTray", &SettingsSearchCatalog::fileTrayItems, 24, {Page::fileTray}},
        Block{"appearance", &SettingsSearchCatalog::appearanceItems, 61, {Page::appearance, Page::placementAndHiding}},
        Block{"about", &SettingsSearchCatalog::aboutItems, 12, {Page::about, Page::setup}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsSearchCatalogTest, the_final_list_is_the_join_in_order_without_icons_or_priorities) {
    const Items& final = catalog();
    QStringList joined;
    // The order of these nine lists is the order of the final catalogue. Ids are compared one by
    // one, so a block moved elsewhere, a row left out and a row added on the way all fail.
    for (const Items* block : {&SettingsSearchCatalog::generalItems(), &SettingsSearchCatalog::dockItems(),
                               &SettingsSearchCatalog::widgetItems(), &SettingsSearchCatalog::controlCenterItems(),
                               &SettingsSearchCatalog::fileTrayItems(), &SettingsSearchCatalog::appearanceItems(),
                               &SettingsSearchCatalog::interactionsItems(), &SettingsSearchCatalog::previewItems(),
                               &SettingsSearchCatalog::aboutItems()})
        for (const Item& item : *block)
            joined << item.id;
    QStringList finalIds;
    for (const Item& item : final) {
        finalIds << item.id;
        EXPECT_FALSE(item.icon.has_value()) << item.id.toStdString();
        EXPECT_EQ(item.priority, 0) << item.id.toStdString();
    }
    EXPECT_EQ(finalIds, joined);
    // The same address on a second call shows that the list is built once and shared, which the
    // references returned by row() depend on.
    EXPECT_EQ(&final, &SettingsSearchCatalog::items());
}

TEST(SettingsSearchCatalogTest, the_whole_catalog_has_417_unique_ids) {
    // Catches an id used in two different blocks, which the test of each block by itself cannot
    // see.
    QSet<QString> ids;
    for (const Item& item : catalog())
        ids.insert(item.id);
    EXPECT_EQ(catalog().size(), 417u);
    EXPECT_EQ(ids.size(), 417);
}

// An id's prefix does not tell its page: "general.preventSpaceSwitchFlicker" stands on the
// placement page, "widgets.trashIcon" on the trash page and "shelfWidgets.alignment" on the file
// tray page. Ids stay as they are when a row moves, so code must go by the row's tab.
TEST(SettingsSearchCatalogTest, rows_keep_their_page_and_section_wherever_they_stand) {
    struct Expected {
        const char* id;
        qint64 page;
        const char* section;
    } const expected[] = {
        {"appearance.settingsIconInDock", Page::appearance, "Style"},
        {"general.preventSpaceSwitchFlicker", Page::placementAndHiding, "Window Behavior"},
        {"widgets.trashIcon", Page::trash, "Trash"},
        {"widgets.installed", Page::installed, "Installed"},
        {"appearance.widgetCardFill", Page::appearance, "Widgets"},
        {"controlCenter.pinnedStyle", Page::controlCenter, "Layout"},
        {"shelfWidgets.shelfSymbol", Page::fileTray, "Shelf"},
        {"shelfWidgets.alignment", Page::fileTray, "Widgets"},
        {"appearance.screenMargin", Page::placementAndHiding, "Position & Display"},
        {"appearance.liquidCrest", Page::appearance, "Magnification"},
        {"setup.tour", Page::setup, "Setup"},
        {"about.markSettingsSeen", Page::about, "Diagnostics"},
        {"about.legal", Page::about, "About"},
    };
    for (const Expected& entry : expected) {
        const Item& item = row(QString::fromLatin1(entry.id));
        EXPECT_EQ(item.tab, entry.page) << entry.id;
        // The section is optional, and an unset one differs from any expected text, so a row
        // without a section fails here too.
        EXPECT_EQ(item.section, QString::fromUtf8(entry.section)) << entry.id;
    }
    EXPECT_EQ(row(QStringLiteral("appearance.forceIdealIconSize")).title, QStringLiteral("Keep icons at ideal size"));
    // This check and the two after it look for a curly apostrophe, a small triangle and a long
    // dash. A plain substitute or wrongly decoded source text would fail them.
    EXPECT_TRUE(row(QStringLiteral("dock.rovOzuviReturnDelay")).description.contains(QStringLiteral("don’t")));
    EXPECT_TRUE(row(QStringLiteral("dock.appGroup")).description.contains(QStringLiteral("Pinned Items ▸ Edit")));
    EXPECT_TRUE(
        row(QStringLiteral("fileTray.sectionBackgrounds")).description.contains(QStringLiteral("shelf sections —")));
}

TEST(SettingsSearchCatalogTest, the_mission_control_row_names_app_expose_only_on_the_newer_system) {
    // The flag takes the place of the system's own version, so both wordings can be compared in
    // one run on any machine.
    const Items older = SettingsSearchCatalog::generalItems(false);
    const Items newer = SettingsSearchCatalog::generalItems(true);
    ASSERT_EQ(older.size(), newer.size());
    for (std::size_t index = 0; index < older.size(); ++index) {
        EXPECT_EQ(older[index].id, newer[index].id);
        EXPECT_EQ(older[index].tab, newer[index].tab);
        EXPECT_EQ(older[index].section, newer[index].section);
    }
    // Reads the row by its position in the block. The id check that follows stops the test if rows
    // were added or removed before it, so the keyword counts are not read from some other row.
    const Item& before = older[19];
    const Item& after = newer[19];
    ASSERT_EQ(before.id, QStringLiteral("general.autoHideRevealInMissionControl"));
    EXPECT_EQ(before.keywords.size(), 4);
    EXPECT_FALSE(before.title.contains(QStringLiteral("Exposé")) ||
                 before.description.contains(QStringLiteral("Exposé")));
    EXPECT_EQ(after.keywords.size(), 8);
    // The newer system's four extra keywords come after the four shared ones, 4 + 4 = 8, so what
    // found the row on the older system still finds it on the newer.
    EXPECT_EQ(after.keywords.mid(0, 4), before.keywords);
    EXPECT_TRUE(after.keywords.contains(QStringLiteral("exposé")));
}

TEST(SettingsSearchCatalogTest, the_widget_stacks_row_answers_to_the_built_in_widgets_terms_after_its_own) {
    const Item& stacks = row(QStringLiteral("widgets.widgetStacks"));
    // The row has 31 keywords of its own, then the three terms handed over, 34 in all. Index 31 is
    // therefore the first of those terms; one more keyword of its own would shift both numbers.
    ASSERT_EQ(stacks.keywords.size(), 31 + widgetTerms.size());
    EXPECT_EQ(stacks.keywords.first(), QStringLiteral("widget"));
    EXPECT_EQ(stacks.keywords.mid(31), widgetTerms);
}

// Words that a row's title and description lack reach it through its keywords; equal titles lead to their pages.
struct Query {
    const char* text;
    // Rows that must be among the results. Other rows may turn up as well, and the order of the
    // results is not checked.
    QStringList ids;
};

class CatalogQueryTest : public testing::TestWithParam<Query> {};

TEST_P(CatalogQueryTest, finds_its_rows) {
    tunewell::SettingsSearchEngine engine(catalog());
    engine.setQuery(QString::fromUtf8(GetParam().text));
    // The results are read only after this update, so that they belong to the query just set.
    engine.update();
    QStringList found;
    for (const auto& result : engine.results())
        found << result.item.id;
    for (const QString& id : GetParam().ids)
        EXPECT_TRUE(found.contains(id)) << id.toStdString() << " not in " << found.join(u' ').toStdString();
}

// The last case searches for a row that enters the catalogue through setWidgetOptionRows(), so it
// also shows that rows of registered modules are searched like the built-in ones.
INSTANTIATE_TEST_SUITE_P(
    Keywords, CatalogQueryTest,
    testing::Values(Query{"intellihide", {"general.autoHideMode"}}, Query{"gnome", {"general.autoHideMode"}},
                    Query{"launchpad", {"dock.appGroup"}}, Query{"lsuielement", {"dock.appLessMinimizedWindows"}},
                    Query{"pid", {"dock.runningAppSortOrder"}}, Query{"ax", {"dock.axExcludedApps"}},
                    Query{"zorbling", {"widgets.widgetStacks"}},
                    Query{"trash", {"dock.showDockEndTrash", "widgets.trashContentScale"}},
                    Query{"pinned items", {"dock.pinnedItems", "controlCenter.drawerApps"}},
                    Query{"localsend", {"fileTray.shareTarget"}}, Query{"blip", {"fileTray.shareTarget"}},
                    Query{"rolodex", {"shelf.overview"}},
                    Query{"theme", {"appearance.colorScheme", "appearance.panelColorScheme", "appearance.accentColor"}},
                    Query{"leopard", {"appearance.reflectiveShelf"}}, Query{"c++", {"widgets.marketplaceBuildGuide"}},
                    // The widgets' own options, under their widgets' names.
                    Query{"weather", {"widgets.weather.temperatureUnit", "widgets.weather.useCurrentLocation"}},
                    Query{"temperature", {"widgets.weather.temperatureUnit"}},
                    Query{"clock", {"widgets.clock.showSeconds", "widgets.clock.timeZone"}},
                    Query{"timer", {"widgets.option.timer.minutes"}}));

TEST(SettingsSearchCatalogTest, a_widget_option_row_is_offered_while_a_listed_stack_holds_that_widget) {
    test::TemporarySettingsStore store;
    // Both rows are references into the shared catalogue, which the writes below do not touch.
    // What changes is the answer of isAvailable(), which reads the stored library at every call.
    const Item& unit = row(QStringLiteral("widgets.weather.temperatureUnit"));
    const Item& minutes = row(QStringLiteral("widgets.option.timer.minutes"));
    EXPECT_EQ(unit.tab, Page::stacks);
    EXPECT_EQ(minutes.section, QStringLiteral("Timer"));
    EXPECT_EQ(SettingsSearchCatalog::widgetTypeOfOptionRow(minutes.id), QStringLiteral("timer"));
    // An id that is no widget option gives no type, so the rule about stacks does not apply to it.
    EXPECT_EQ(SettingsSearchCatalog::widgetTypeOfOptionRow(QStringLiteral("widgets.widgetStacks")), std::nullopt);
    // The default library has a weather stack and no timer.
    EXPECT_TRUE(SettingsSearchCatalog::isAvailable(unit));
    EXPECT_FALSE(SettingsSearchCatalog::isAvailable(minutes));
    // Starts from a default stack so that the remaining fields hold usable values; only the id and
    // the widgets are replaced.
    WidgetStackConfig timers = WidgetStackConfig::defaultStacks().front();
    timers.id = QStringLiteral("timers");
    timers.widgetInstances = {WidgetInstance{}};
    timers.widgetInstances.front().id = QStringLiteral("t1");
    timers.widgetInstances.front().typeId = QStringLiteral("timer");
    // Replaces the whole library. That brings the timer in and takes the default weather stack out
    // with one write, so the two rows swap their answers.
    SettingsStore::write(Keys::widgetStackLibrary(), {timers});
    EXPECT_TRUE(SettingsSearchCatalog::isAvailable(minutes));
    EXPECT_FALSE(SettingsSearchCatalog::isAvailable(unit)) << "no weather widget left";
    // A try-out's stack is not listed on the page.
    timers.id = QStringLiteral("trial-timers");
    // The "trial-" at the start of the id is the only difference from the library written before,
    // so the prefix alone withholds the row.
    SettingsStore::write(Keys::widgetStackLibrary(), {timers});
    EXPECT_FALSE(SettingsSearchCatalog::isAvailable(minutes));
}

// The settings a row waits for, one family at a time.
class CatalogFilterTest : public testing::Test {
protected:
    // A mistyped id is reported by row() as a failure. Without that, an expectation that a row is
    // withheld could pass for a row that does not exist.
    bool reachable(const char* id) { return SettingsSearchCatalog::isReachable(row(QString::fromLatin1(id))); }

    // A fresh store for each test, so every case starts from the default settings and leaves
    // nothing behind for the next.
    test::TemporarySettingsStore store;
};

// Settings to write and some of the rows that must then be offered or withheld. The two lists are
// samples and need not cover every row the settings affect; an empty function stands for the
// defaults.
struct SettingsCase {
    const char* name;
    std::function<void()> settings;
    QStringList offered;
    QStringList withheld;
};

// The store comes with the fixture and exists before the case writes to it, so cases do not see
// each other's settings.
class CatalogSettingsRuleTest : public CatalogFilterTest, public testing::WithParamInterface<SettingsCase> {};

TEST_P(CatalogSettingsRuleTest, offers_and_withholds) {
    // The case named "defaults" has no function, and calling an empty std::function throws.
    if (GetParam().settings) GetParam().settings();
    for (const QString& id : GetParam().offered)
        EXPECT_TRUE(SettingsSearchCatalog::isReachable(row(id))) << id.toStdString();
    for (const QString& id : GetParam().withheld)
        EXPECT_FALSE(SettingsSearchCatalog::isReachable(row(id))) << id.toStdString();
}

// Everything but the id and the enabled state comes from the built-in default, so rules that count
// enabled profiles see otherwise complete ones.
DockProfile profile(const char* id, bool enabled) {
    DockProfile made = DockProfile::builtInDefault();
    made.id = QString::fromLatin1(id);
    made.isEnabled = enabled;
    return made;
}

// The id is the kind's raw value, so two sections of the same kind would share an id; use each
// kind once in a list.
ControlPanelSection section(ControlPanelSection::Kind kind, bool enabled) {
    return ControlPanelSection{OptionEnumeration<ControlPanelSection::Kind>::rawValue(kind), kind, enabled};
}

// Ids are the positions as text. The size is read before the button is added, so the first gets
// "0" and the second "1", and no two buttons of one configuration share an id.
ActionButtonConfiguration buttons(std::vector<ActionButtonAction> actions) {
    ActionButtonConfiguration configuration;
    for (const ActionButtonAction& action : actions)
        configuration.buttons.push_back(
            ActionButtonItem{.id = QString::number(configuration.buttons.size()), .action = action});
    return configuration;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, CatalogSettingsRuleTest,
    testing::Values(
        SettingsCase{"defaults",
                     {},
                     {"general.launchOnLogin", "general.autoHide", "appearance.anchorPosition",
                      "appearance.screenMargin", "appearance.magnificationRange", "appearance.cardOpacity",
                      "appearance.compactProfileButton", "controlCenter.pinnedStyle", "controlCenter.layout",
                      "fileTray.scrollToOpen", "about.updates"},
                     {"general.autoHideMode", "general.autoHideShowDelay", "appearance.profilePageDots",
                      "appearance.shelfPageDots", "appearance.anchoredEnd", "appearance.anchorOffset",
                      "appearance.bounceMotion", "appearance.focusedAppHandleBar", "appearance.solidBackgroundColor",
                      "appearance.blurStyle", "dock.rovOzuviReturn"}},
        SettingsCase{"auto_hide_on",
                     [] { SettingsStore::write(Keys::enableAutoHide(), true); },
                     {"general.autoHideMode", "general.autoHideRevealOnlyInDockArea", "general.autoHideAnimationSpeed"},
                     {}},
        SettingsCase{"magnification_off",
                     [] { SettingsStore::write(Keys::enableMagnification(), false); },
                     {"appearance.magnification"},
                     {"appearance.bounceMotion", "appearance.magnificationScale", "appearance.magnificationRange",
                      "appearance.dockWidgets", "appearance.magnifyDockControls",
                      "appearance.keepMagnificationWithPanels", "appearance.liquidCrest"}},
        SettingsCase{"bounce",
                     [] { SettingsStore::write(Keys::magnificationStyle(), MagnificationStyle::bounce); },
                     {"appearance.bounceMotion", "appearance.magnificationScale"},
                     {"appearance.magnificationRange", "appearance.liquidCrest"}},
        SettingsCase{"taskbar",
                     [] {
                         // The dock is pinned here as in the anchored_floating_dock case, where
                         // the pin offers the anchor rows. Here they are withheld all the same, so
                         // the taskbar style has to win over the pin.
                         SettingsStore::write(Keys::dockStyle(), DockStyle::taskbar);
                         SettingsStore::write(Keys::dockPinEnabled(), true);
                     },
                     {"dock.showSeparatorAfterLeadingWidgets", "dock.showSeparatorBeforeTrailingWidgets"},
                     {"appearance.anchorPosition", "appearance.anchoredEnd", "appearance.anchorOffset",
                      "appearance.screenMargin"}},
        SettingsCase{"anchored_floating_dock",
                     [] { SettingsStore::write(Keys::dockPinEnabled(), true); },
                     {"appearance.anchorPosition", "appearance.anchoredEnd", "appearance.anchorOffset"},
                     {"appearance.screenMargin", "dock.showSeparatorAfterLeadingWidgets"}},
        SettingsCase{"profile_button_hidden_with_the_tray_on",
                     [] {
                         // The inline mode by itself offers the page dots, as the
                         // inline_profile_button case shows. They are withheld here because the
                         // button is hidden.
                         SettingsStore::write(Keys::showProfileButton(), false);
                         SettingsStore::write(Keys::profileButtonMode(), ProfileButtonMode::inline_);
                     },
                     {"appearance.showProfileButton"},
                     {"appearance.compactProfileButton", "appearance.profileIconStyling", "appearance.dockControlsCard",
                      "appearance.profileScrollMode", "appearance.profilePageDots", "appearance.shelfPageDots",
                      "appearance.settingsIconInDock"}},
        SettingsCase{"inline_profile_button",
                     [] { SettingsStore::write(Keys::profileButtonMode(), ProfileButtonMode::inline_); },
                     {"appearance.profilePageDots", "appearance.shelfPageDots"},
                     {}},
        SettingsCase{"file_tray_off",
                     [] {
                         // The inline mode offers both kinds of page dots while the tray is on.
                         // Switching the tray off must take away the shelf's dots only and leave
                         // those of the profiles.
                         SettingsStore::write(Keys::profileButtonMode(), ProfileButtonMode::inline_);
                         SettingsStore::write(Keys::enableFileTray(), false);
                     },
                     {"shelf.overview", "fileTray.enable", "appearance.profilePageDots"},
                     {"fileTray.scrollToOpen", "fileTray.shelfPages", "fileTray.shelfSymbol", "openApps.overview",
                      "shelfPages.widgets", "shelfWidgets.stacks", "appearance.shelfPageDots"}},
        SettingsCase{"dot_indicators",
                     [] { SettingsStore::write(Keys::runningAppIndicatorStyle(), RunningAppIndicatorStyle::dot); },
                     {"appearance.focusedAppHandleBar"},
                     {"appearance.iconInset", "appearance.cardStroke", "appearance.cardGlimmer",
                      "appearance.cardOpacity", "appearance.appColorTint"}},
        SettingsCase{"solid_panels_only",
                     [] {
                         // With the dock's style limited to the dock, the panels follow a style of
                         // their own. Two backgrounds then count, one solid and one frosted, and
                         // the rows of both are offered together.
                         SettingsStore::write(Keys::dockBackgroundStyleDockOnly(), true);
                         SettingsStore::write(Keys::panelBackgroundStyle(), DockBackgroundStyle::solidColor);
                         SettingsStore::write(Keys::dockBackgroundStyle(), DockBackgroundStyle::frostedMaterial);
                     },
                     {"appearance.solidBackgroundColor", "appearance.blurStyle"},
                     {}},
        SettingsCase{"widget_image_without_a_path",
                     [] { SettingsStore::write(Keys::widgetCardBackgroundFill(), WidgetCardBackgroundFill::image); },
                     {"appearance.widgetCardImage"},
                     {"appearance.widgetCardImageScale", "appearance.widgetCardCustomOpacity",
                      "appearance.widgetCardOpacity", "appearance.widgetCardColor"}},
        SettingsCase{"widget_image_with_a_path",
                     [] {
                         // The case creates no picture at this path: a stored path is enough to
                         // offer the scale and opacity rows.
                         SettingsStore::write(Keys::widgetCardBackgroundFill(), WidgetCardBackgroundFill::image);
                         SettingsStore::write(Keys::widgetCardBackgroundImagePath(), QStringLiteral("/tmp/a.png"));
                     },
                     {"appearance.widgetCardImageScale", "appearance.widgetCardCustomOpacity"},
                     {}},
        SettingsCase{"rovozuvi_with_one_of_two_profiles_enabled",
                     [] {
                         // The return is switched on and two profiles exist, but only one is
                         // enabled. The rule has to count enabled profiles, since there is no
                         // second one to return to.
                         SettingsStore::write(Keys::enableRovOzuvi(), true);
                         SettingsStore::write(Keys::enableRovOzuviReturn(), true);
                         SettingsStore::write(Keys::dockProfiles(), {profile("a", true), profile("b", false)});
                     },
                     {"dock.rovOzuvi"},
                     {"dock.rovOzuviReturn", "dock.rovOzuviReturnProfile", "dock.rovOzuviReturnDelay"}},
        SettingsCase{"rovozuvi_with_two_enabled_profiles",
                     [] {
                         // The return itself is left off: with two enabled profiles its switch is
                         // offered, while the rows that refine it wait until it is on.
                         SettingsStore::write(Keys::enableRovOzuvi(), true);
                         SettingsStore::write(Keys::dockProfiles(), {profile("a", true), profile("b", true)});
                     },
                     {"dock.rovOzuviReturn"},
                     {"dock.rovOzuviReturnProfile", "dock.rovOzuviReturnWaitForLinkedApps"}},
        SettingsCase{"control_center_without_an_apps_section",
                     [] {
                         // The running section is listed but disabled, so it counts as absent, and
                         // the power section does not hold apps.
                         SettingsStore::write(Keys::controlPanelSections(),
                                              {section(ControlPanelSection::Kind::running, false),
                                               section(ControlPanelSection::Kind::power, true)});
                     },
                     {"controlCenter.pinnedStyle"},
                     {"controlCenter.trailingWidth", "controlCenter.layout"}},
        SettingsCase{
            "quick_actions_that_do_nothing",
            [] { SettingsStore::write(Keys::actionButtonConfiguration(), buttons({ActionButtonAction::none()})); },
            {},
            {"controlCenter.quickActionsPanelVisibility", "controlCenter.quickActionsConfirmation"}},
        SettingsCase{"a_quick_action_that_restarts",
                     [] {
                         // One button that does something is enough, even behind one that does
                         // nothing, so the rule has to look at all of them and not only the first.
                         SettingsStore::write(Keys::actionButtonConfiguration(),
                                              buttons({ActionButtonAction::none(), ActionButtonAction::restartApp()}));
                     },
                     {"controlCenter.quickActionsPanelVisibility", "controlCenter.quickActionsConfirmation"},
                     {}},
        SettingsCase{"no_quick_actions_widget_in_any_stack",
                     [] { SettingsStore::write(Keys::widgetStackLibrary(), {}); },
                     {"widgets.showWidgets"},
                     {"widgets.quickActionsCompact", "widgets.quickActionsBackgrounds", "widgets.quickActionsSpacing"}},
        SettingsCase{"a_quick_actions_widget_in_a_stack",
                     [] {
                         // The stack is otherwise left at its initial values; the rows are offered
                         // because of the type of the one widget in it.
                         WidgetStackConfig stack;
                         stack.id = QStringLiteral("s");
                         stack.widgetInstances.push_back(WidgetInstance::make(QStringLiteral("controlPanelActions")));
                         SettingsStore::write(Keys::widgetStackLibrary(), {stack});
                     },
                     {"widgets.quickActionsCompact", "widgets.quickActionsSpacing"},
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogFilterTest, an_id_the_rules_do_not_name_is_always_offered) {
    // The rules name the rows they withhold, so a row added later is offered until a rule for it
    // is written.
    EXPECT_TRUE(SettingsSearchCatalog::isReachable(
        unknownRow(QStringLiteral("general.somethingLater"), Page::placementAndHiding)));
    EXPECT_TRUE(reachable("general.launchOnLogin"));
}

// Screens and system facilities are read at each call: connecting a display offers the display rows at once.
class CatalogSystemRuleTest : public CatalogFilterTest {
protected:
    // One main display to start with. The catalogue is static and gets a pointer to this test's
    // platform, so it asks the simulated screens and facilities at each call.
    CatalogSystemRuleTest() {
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        SettingsSearchCatalog::setPlatform(&desktop.platform());
    }
    ~CatalogSystemRuleTest() override {
        // The desktop dies with this fixture, so the catalogue must let go of its platform first;
        // a destructor's body runs before the members are destroyed.
        SettingsSearchCatalog::setPlatform(nullptr);
        // Also covers a test that installed a local glass runtime and returned early.
        LiquidGlass::install(nullptr);
    }

    platform::sim::SimDesktop desktop;
};

TEST_F(CatalogSystemRuleTest, display_rows_follow_the_connected_screens) {
    const char* displayRows[] = {"general.displayMode", "general.displayEnabled", "general.displayPositions",
                                 "general.displayProfile"};
    // With a single screen there is nothing to tell apart, so none of the rows is offered yet.
    for (const char* id : displayRows)
        EXPECT_FALSE(reachable(id)) << id;
    // Placed directly to the right of the first: x is 1440, the width of the built-in display.
    desktop.addDisplay({.name = QStringLiteral("External"), .frame = {1440, 0, 1920, 1080}});
    for (const char* id : displayRows)
        EXPECT_TRUE(reachable(id)) << id;
    // The offset row needs more than a second screen: the dock must be pinned and must not be a
    // taskbar. The next writes add the pin and then take the row away again by the style alone.
    EXPECT_FALSE(reachable("general.displayPinOffset"));
    SettingsStore::write(Keys::dockPinEnabled(), true);
    EXPECT_TRUE(reachable("general.displayPinOffset"));
    SettingsStore::write(Keys::dockStyle(), DockStyle::taskbar);
    EXPECT_FALSE(reachable("general.displayPinOffset"));
    // The only stored profile is disabled, which leaves no enabled one to assign to a display.
    SettingsStore::write(Keys::dockProfiles(), {profile("a", false)});
    EXPECT_FALSE(reachable("general.displayProfile"));
    // Back to one screen. The settings written before stay, so this answer comes from the screens
    // alone.
    desktop.displays().removeDisplay(QStringLiteral("External"));
    EXPECT_FALSE(reachable("general.displayMode"));
}

// What acts on the system Dock, its overview, its app switcher (Reride) or Handoff is offered only beside a system
// Dock, whatever the settings: on X11 those rows could change nothing.
TEST_F(CatalogSystemRuleTest, the_system_docks_rows_need_the_system_dock) {
    // The settings these rows also wait for are switched on first, so that the system dock is the
    // one thing left that can withhold them.
    SettingsStore::write(Keys::enableAutoHide(), true);
    SettingsStore::write(Keys::nativeDockDisabled(), true);
    SettingsStore::write(Keys::enableKeyboardShortcuts(), true);
    SettingsStore::write(Keys::enableReride(), true);
    const char* rows[] = {"general.hideNativeDock",
                          "general.nativeDockPosition",
                          "general.restoreNativeDockOnQuit",
                          "general.hideNativeDockInMissionControl",
                          "general.autoHideRevealInMissionControl",
                          "dock.enableHandoff",
                          "interactions.rerideCycleKey",
                          "reride.enable",
                          "previews.windowSwitcherShowTitle.reride"};
    desktop.systemDock().setAvailable(false);
    for (const char* id : rows)
        EXPECT_FALSE(reachable(id)) << id;
    // Guards against a filter that withholds everything: this row needs auto-hide, which is on,
    // and no system dock.
    EXPECT_TRUE(reachable("general.autoHideMode")) << "the desktop's own rows stay";
    desktop.systemDock().setAvailable(true);
    for (const char* id : rows)
        EXPECT_TRUE(reachable(id)) << id;
}

// Without feedback hardware (X11 has none) the haptic rows could change nothing.
TEST_F(CatalogSystemRuleTest, the_haptic_rows_need_feedback_hardware) {
    // The platform hands out its interface; the cast reaches the simulated class behind it, which
    // has the switch for the hardware.
    auto& haptics = static_cast<platform::sim::SimHapticFeedback&>(desktop.platform().hapticFeedback());
    // Goes from missing to present over the same rows, which shows that the answer is not
    // remembered from the first call.
    for (const bool available : {false, true}) {
        haptics.setAvailable(available);
        EXPECT_EQ(reachable("interactions.hapticFeedback"), available);
        EXPECT_EQ(reachable("interactions.hoverHaptics"), available);
    }
}

// Hiding the active window parks it in a hidden space, which X11 does not have.
TEST_F(CatalogSystemRuleTest, hiding_the_active_window_needs_a_space_to_park_it_in) {
    // The shortcuts are switched on beforehand, so the hidden space is the only thing that changes
    // between the two rounds.
    SettingsStore::write(Keys::enableKeyboardShortcuts(), true);
    for (const bool parks : {false, true}) {
        desktop.windowStash().setAvailable(parks);
        EXPECT_EQ(reachable("interactions.hideActiveWindow"), parks);
        // Hiding the dock itself needs no hidden space, so this shortcut is offered in both
        // rounds.
        EXPECT_TRUE(reachable("interactions.toggleDockHidden"));
    }
}

TEST_F(CatalogSystemRuleTest, keep_dock_above_needs_overlays_of_the_desktops_own) {
    for (const bool overlays : {false, true}) {
        // Switched between the two checks without rebuilding anything: the facility is read when
        // the question is asked.
        desktop.overlayLayer().setHasSystemOverlays(overlays);
        EXPECT_EQ(reachable("general.preventSpaceSwitchFlicker"), overlays);
    }
}

TEST_F(CatalogSystemRuleTest, glass_rows_need_the_newer_glass) {
    const char* glassRows[] = {"appearance.glassFlavor", "appearance.glassBacking", "appearance.liquidCrest",
                               "appearance.widgetGlassFlavor"};
    // No runtime at all plays a desktop without the newer glass.
    LiquidGlass::install(nullptr);
    for (const char* id : glassRows)
        EXPECT_FALSE(reachable(id)) << id;
    // Checked apart from the list, because the rows in the list must all be offered once the
    // runtime is there, and nothing is claimed here about this one.
    EXPECT_FALSE(reachable("appearance.dockRefraction"));
    // A local that LiquidGlass is given a pointer to. It has to be uninstalled at the end of the
    // test, since it is gone before the fixture's destructor runs.
    platform::sim::SimGlassVariants runtime;
    runtime.installPrivateGlassRuntime();
    LiquidGlass::install(&runtime);
    ASSERT_TRUE(LiquidGlass::isPrivateGlassAvailable());
    for (const char* id : glassRows)
        EXPECT_TRUE(reachable(id)) << id;
    // A clear dock has no glass to adjust, so flavour and backing are withheld although the
    // runtime is still available.
    SettingsStore::write(Keys::dockBackgroundStyle(), DockBackgroundStyle::clear);
    EXPECT_FALSE(reachable("appearance.glassFlavor"));
    EXPECT_FALSE(reachable("appearance.glassBacking"));
    // The clear style now covers only the dock and the panels follow their own style again, which
    // brings the backing row back.
    SettingsStore::write(Keys::dockBackgroundStyleDockOnly(), true);
    EXPECT_TRUE(reachable("appearance.glassBacking"));
    LiquidGlass::install(nullptr);
}

// Every search target that a built page shows is a catalog row that the filter lets through, and every row the
// filter keeps back for want of a control has none (a place kept hidden for a control to come is none).
// The features whose settings the built pages show only while they are on, and the profiles the Shortcuts page
// lists direct shortcuts for.
struct FeaturesOn {
    // Needs the temporary store and the desktop to exist already. The profile manager is a member
    // and so is made before these settings are written; it is shared last, when it is complete.
    explicit FeaturesOn(platform::sim::SimDesktop& desktop)
        : profiles(desktop.platform()) {
        SettingsStore::write(Keys::enableReride(), true);
        SettingsStore::write(Keys::enableAltTabWindowSwitcher(), true);
        SettingsStore::write(Keys::enableWindowPreviews(), true);
        SettingsStore::write(Keys::previewHoverAction(), PreviewHoverAction::previewFullSize);
        SettingsStore::write(Keys::previewCompactThreshold(), 2);
        SettingsStore::write(Keys::reridePreviewCompactThreshold(), 2);
        SettingsStore::write(Keys::windowSwitcherPreviewCompactThreshold(), 2);
        SettingsStore::write(Keys::windowSwitcherSearchEnabled(), true);
        SettingsStore::write(Keys::hoverToActivate(), true);
        SettingsStore::write(Keys::enableIconGestures(), true);
        SettingsStore::write(Keys::quitAppWhenLastWindowClosed(), true);
        SettingsStore::write(Keys::quitAppWhenLastWindowClosedScope(), LastWindowQuitScope::selectedApps);
        // Pages find the profiles through this shared pointer, so they must be built after this
        // object and destroyed before it.
        DockProfileManager::setShared(&profiles);
    }
    ~FeaturesOn() { DockProfileManager::setShared(nullptr); }

    DockProfileManager profiles;
};

// The application's File Manager section lies above this library: a stand-in carries its search target.
SettingsPageHooks fileManagerStandIn() {
    // The section is made without a parent and handed to the page that calls the hook.
    return {.makeFileManagerSettingsSection = [] {
        auto* section = new QWidget;
        tunewell::settingsSearchTarget(section, QStringLiteral("interactions.fileManager"));
        // An empty widget has no height of its own, and a control counts as shown only with a
        // width and height above zero.
        section->setMinimumHeight(40);
        return section;
    }};
}

// The ids come out of a hash set in no fixed order. Callers join many of these lists, so the same
// id may appear several times until they are made into a set again.
QStringList searchTargetsOf(const QWidget& page) {
    const QSet<QString> ids = tunewell::settingsSearchTargetIDs(&page);
    return QStringList(ids.begin(), ids.end());
}

// Finds targets by reading a source file, for sections whose targets are taken from their code and
// not from a built page. Only ids written out as literals are found; one put together at run time
// would not be.
QStringList searchTargetsInSource(const char* path) {
    QFile file(QStringLiteral(QUAYLINE_SOURCE_DIR "/") + QString::fromLatin1(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    // The id is taken from a literal in the same statement: [^;]* may cross line breaks and
    // further arguments but no semicolon, so settingsSearchTarget(row,
    // QStringLiteral("widgets.marketplace")) yields widgets.marketplace. The raw string has the
    // delimiter "re" because the pattern itself contains a parenthesis followed by a quote, which
    // would end a plain one.
    static const QRegularExpression target(
        QStringLiteral(R"re(settingsSearchTarget\([^;]*QStringLiteral\("([^"]+)"\))re"));
    QStringList ids;
    for (auto match = target.globalMatch(QString::fromUtf8(file.readAll())); match.hasNext();)
        ids << match.next().captured(1);
    return ids;
}

// The Appearance page shows some rows only in states that exclude each other (dots or cards, one widget fill, one
// background): its targets are those it shows in any of a few states.
QStringList searchTargetsOfAppearanceStates() {
    // Leaves the settings it writes as they are at the end, so pages built afterwards see them.
    // Repeated ids are fine, since the caller makes a set of the result.
    QStringList targets;
    {
        // First the page as the settings stand on entry, then the same page after the writes, so
        // targets of either state are collected.
        AppearanceSettingsPage page;
        targets += searchTargetsOf(page);
        SettingsStore::write(Keys::profileButtonMode(), ProfileButtonMode::inline_);
        SettingsStore::write(Keys::runningAppIndicatorStyle(), RunningAppIndicatorStyle::dot);
        SettingsStore::write(Keys::magnificationStyle(), MagnificationStyle::bounce);
        SettingsStore::write(Keys::widgetCardBackgroundFill(), WidgetCardBackgroundFill::solidColor);
        SettingsStore::write(Keys::dockBackgroundStyle(), DockBackgroundStyle::frostedMaterial);
        SettingsStore::write(Keys::dockBackgroundStyleDockOnly(), true);
        SettingsStore::write(Keys::panelBackgroundStyle(), DockBackgroundStyle::solidColor);
        // Brings the open page up to the settings just written before its targets are read.
        page.refresh();
        targets += searchTargetsOf(page);
    }
    // The glass rows, on a desktop with every glass variant (whose rows a page finds when it is made).
    SettingsStore::write(Keys::widgetCardBackgroundFill(), WidgetCardBackgroundFill::image);
    // The picture need not exist: the rows for it depend on the fill and on a path being stored.
    SettingsStore::write(Keys::widgetCardBackgroundImagePath(), QStringLiteral("/nonexistent/backdrop.png"));
    SettingsStore::write(Keys::magnificationStyle(), MagnificationStyle::scale);
    SettingsStore::write(Keys::dockBackgroundStyle(), DockBackgroundStyle::liquidGlass);
    SettingsStore::write(Keys::panelBackgroundStyle(), DockBackgroundStyle::liquidGlass);
    platform::sim::SimGlassVariants runtime;
    runtime.installPrivateGlassRuntime();
    // Each variant counts as present when its symbol is found, so adding them all makes the page
    // offer every one.
    for (const auto& variant : LiquidGlass::variants())
        runtime.addSymbol(variant.symbol);
    LiquidGlass::install(&runtime);
    {
        AppearanceSettingsPage page;
        targets += searchTargetsOf(page);
        // The standard fill shows widget card rows that the image fill replaces, so the page is
        // read once more.
        SettingsStore::write(Keys::widgetCardBackgroundFill(), WidgetCardBackgroundFill::standard);
        page.refresh();
        targets += searchTargetsOf(page);
    }
    // The page is already gone at the end of its block. The runtime is a local, so it has to be
    // uninstalled before this function returns.
    LiquidGlass::install(nullptr);
    return targets;
}

// The Apps & Profiles page as built, then with every row it can show: a taskbar dock whose profile leads with a
// widget stack, and RovOzuvi returning between two profiles.
QStringList searchTargetsOfDockPageStates(DockProfileManager& profiles, platform::sim::SimDesktop& desktop) {
    const DockSettingsPage::Services services{.platform = &desktop.platform()};
    // The page is a temporary that lasts until the end of the statement; the ids are copied out
    // before it goes.
    QStringList targets = searchTargetsOf(DockSettingsPage(nullptr, services));
    DockProfile main = DockProfile::builtInDefault();
    // The boundary closes the leading zone, so the stack placed before it is what the dock leads
    // with.
    main.configuration.pinnedItems = {DockItem::widgetStackReference(QStringLiteral("s1")),
                                      DockItem::zoneBoundary(DockZoneEdge::leading)};
    // A full copy with an id of its own, because a return needs another profile to go back to.
    DockProfile second = main;
    second.id = QStringLiteral("second");
    SettingsStore::write(Keys::dockProfiles(), {main, second});
    // The manager works on records it has read before, so a write straight to the store reaches it
    // only by this reload.
    profiles.reloadStoredRecords();
    SettingsStore::write(Keys::dockStyle(), DockStyle::taskbar);
    SettingsStore::write(Keys::enableRovOzuvi(), true);
    SettingsStore::write(Keys::enableRovOzuviReturn(), true);
    targets += searchTargetsOf(DockSettingsPage(nullptr, services));
    // A folder with a custom picture: the search for the picture's scale opens it in the inspector.
    QTemporaryDir pictures;
    // The directory is deleted when this function ends, after the page that shows the picture is
    // gone.
    const QString picture = pictures.filePath(QStringLiteral("folder.png"));
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(Qt::red);
    EXPECT_TRUE(square.save(picture));
    // Only the second profile has the folder, so the search has to change the selected profile
    // before it can show the picture's scale. The check of selectedProfileId() below proves that
    // it does.
    second.configuration.pinnedItems = {DockItem::folder(QDir::tempPath(), QStringLiteral("Temporary"), picture)};
    SettingsStore::write(Keys::dockProfiles(), {main, second});
    profiles.reloadStoredRecords();
    {
        DockSettingsPage page(nullptr, services);
        page.handleScrollTarget(QStringLiteral("dock.customIconScale"));
        // Runs what the page queued on receiving the target; the inspector's rows are read only
        // after that.
        QCoreApplication::processEvents();
        EXPECT_EQ(page.selectedProfileId(), QStringLiteral("second"));
        targets += searchTargetsOf(page);
    }
    // These four keys go back to their defaults so that the states set up here do not carry over
    // to later steps, and the reload makes the manager follow.
    for (const AnySettingsKey* key : std::initializer_list<const AnySettingsKey*>{
             &Keys::dockProfiles(), &Keys::dockStyle(), &Keys::enableRovOzuvi(), &Keys::enableRovOzuviReturn()})
        SettingsStore::remove(*key);
    profiles.reloadStoredRecords();
    return targets;
}

TEST_F(CatalogSystemRuleTest, the_rows_offered_are_exactly_the_search_targets_of_the_built_pages) {
    // Comes before every page, since the pages look up the shared profile manager, and as an
    // earlier local it is destroyed after them.
    FeaturesOn features(desktop);
    QuaylineService service{desktop.platform()};
    // The Control Center page as the window builds it, with its pinned-items and quick-action sections; shown, the
    // quick actions open their first slot, a restart, in the slot editor.
    SettingsStore::write(Keys::actionButtonConfiguration(), buttons({ActionButtonAction::restartApp()}));
    // A page made without a parent belongs to the caller, hence the smart pointer.
    const std::unique_ptr<QWidget> controlCenter(
        SettingsView::makePage(Page::controlCenter, nullptr, {.platform = &desktop.platform()}));
    controlCenter->show();
    QCoreApplication::processEvents();
    InteractionsSettingsPage interactions(desktop.platform(), nullptr, fileManagerStandIn());
    RerideSettingsPage reride(service, nullptr);
    KeyboardShortcutsSettingsPage shortcuts(&desktop.platform().keyTap());
    // The About page as the window builds it, with its backup section.
    const std::unique_ptr<QWidget> aboutPage(
        SettingsView::makePage(Page::about, nullptr, {.platform = &desktop.platform()}));
    QWidget& about = *aboutPage;
    // The per-display rows come with a second display; the anchor's rows and the screen margin take turns.
    desktop.addDisplay({.name = QStringLiteral("External"), .frame = {1440, 0, 1920, 1080}});
    for (const auto* key :
         {&Keys::enableAutoHide(), &Keys::avoidDockOverlap(), &Keys::nativeDockDisabled(), &Keys::dockPinEnabled()})
        SettingsStore::write(*key, true);
    // Read while the dock is pinned, for the anchor rows; the second reading with the pin off adds
    // the screen margin. Neither state alone shows both.
    QStringList targets = searchTargetsOf(GeneralSettingsPage(desktop.platform(), nullptr));
    SettingsStore::write(Keys::dockPinEnabled(), false);
    targets += searchTargetsOf(GeneralSettingsPage(desktop.platform(), nullptr));
    targets += searchTargetsOf(*controlCenter) + searchTargetsOf(interactions) + searchTargetsOf(reride) +
               searchTargetsOf(shortcuts) + searchTargetsOf(about) + searchTargetsOfAppearanceStates() +
               searchTargetsInSource("src/widgets/framework/marketplace/MarketplaceSettingsSection.cpp") +
               searchTargetsInSource("src/widgets/framework/marketplace/InstalledWidgetsSection.cpp");
    // The Stacks and Trash pages as the window builds them, over the library of the features' profiles with a timer
    // added; the Stacks page also with each of its widgets chosen in turn, which shows that widget's options.
    WidgetStackConfig timers = WidgetStackConfig::defaultStacks().front();
    timers.id = QStringLiteral("timers");
    timers.widgetInstances = {WidgetInstance{}};
    timers.widgetInstances.front().id = QStringLiteral("t1");
    timers.widgetInstances.front().typeId = QStringLiteral("timer");
    // Copies the timer's stack, then changes only the copy: the ids must differ within the library
    // so that each stack and widget can be selected by its own.
    WidgetStackConfig quickActions = timers;
    quickActions.id = QStringLiteral("quick-actions");
    quickActions.widgetInstances.front().id = QStringLiteral("q1");
    quickActions.widgetInstances.front().typeId = QStringLiteral("controlPanelActions");
    // Adds to the library that is there and does not replace it, so the widgets of the default
    // stacks are read as well.
    std::vector<WidgetStackConfig> library = features.profiles.widgetStackLibrary();
    library.push_back(timers);
    library.push_back(quickActions);
    // Goes through the manager and not straight to the store, so no reload is needed before the
    // pages are built.
    features.profiles.setWidgetStackLibrary(library);
    // Static so that it outlives the registry it is registered with.
    static const CountdownTimerWidget timer;
    BuiltInWidgetRegistry registry;
    registry.registerModule(timer);
    for (const qint64 page : {Page::stacks, Page::trash, Page::sharedStyle})
        targets += searchTargetsOf(
            *std::unique_ptr<QWidget>(SettingsView::makePage(page, nullptr, {.platform = &desktop.platform()})));
    // The File Tray page with its Widgets page on and a pinned folder, whose zone size shows once it is selected.
    ShelfPagesSettingsSection::setPageEnabled(FooterZonePageKind::widgets, true);
    SettingsStore::write(Keys::fileTrayPinnedFolders(),
                         std::vector<FileTrayPinnedFolder>{{.id = QStringLiteral("f"), .path = QDir::tempPath()}});
    targets += searchTargetsOf(
        *std::unique_ptr<QWidget>(SettingsView::makePage(Page::fileTray, nullptr, {.platform = &desktop.platform()})));
    for (const qint64 page : {Page::windowPreviews, Page::windowSwitcher})
        targets += searchTargetsOf(*std::unique_ptr<QWidget>(
            SettingsView::makePage(page, nullptr, {.platform = &desktop.platform(), .quaylineService = &service})));
    {
        // Given a registry that holds the timer, so the section can show the options this module
        // declares.
        WidgetsSettingsSection stacks({.registry = &registry});
        for (const WidgetStackConfig& stack : stacks.displayedStacks()) {
            // The order matters: selecting a stack provides its editor, and the editor then takes
            // the widget whose options are to be shown. The targets are read anew after each
            // choice, because only the chosen widget's options are on the page.
            stacks.select(stack.id);
            for (const WidgetInstance& widget : stack.widgetInstances) {
                // A missing editor ends the test here, before it is dereferenced.
                ASSERT_TRUE(stacks.editor());
                stacks.editor()->setSelectedWidgetId(widget.id);
                targets += searchTargetsOf(stacks);
            }
        }
    }
    // Comes last among the pages because it rewrites the stored profiles and resets the dock's
    // style.
    targets += searchTargetsOfDockPageStates(features.profiles, desktop);
    // Each stack's editor is an anchor that links land on, one per stack, and so is the profile's header card: no
    // search row names them.
    targets.removeIf([](const QString& id) {
        return id.startsWith(WidgetsSettingsSection::stackTargetPrefix) || id == u"dock.profile";
    });
    // If collecting went wrong and gave next to nothing, the first loop below would pass without
    // checking much; this stops the test before that.
    ASSERT_GE(targets.size(), 25);
    const QSet<QString> targetSet(targets.begin(), targets.end());
    // Every anchor is a row of the catalogue, and every row of these pages is an anchor in some state.
    for (const QString& id : targetSet)
        EXPECT_EQ(row(id).id, id);
    // The opposite direction: every row of these pages needs an anchor, whether or not the present
    // settings offer it, which is why the pages were read in so many states. A page that joins the
    // catalogue must be read above and named here.
    for (const Item& item : catalog())
        if (item.tab == Page::controlCenter || item.tab == Page::marketplace || item.tab == Page::installed ||
            item.tab == Page::reride || item.tab == Page::interactions || item.tab == Page::shortcuts ||
            item.tab == Page::about || item.tab == Page::placementAndHiding || item.tab == Page::appearance ||
            item.tab == Page::stacks || item.tab == Page::trash || item.tab == Page::appsAndProfiles ||
            item.tab == Page::sharedStyle || item.tab == Page::fileTray || item.tab == Page::windowPreviews ||
            item.tab == Page::windowSwitcher)
            EXPECT_TRUE(targetSet.contains(item.id)) << item.id.toStdString();
    // The Setup page also anchors its header, overview and directory for links to land on; its catalog rows are
    // exactly those of its anchors that the catalog names.
    SetupSettingsPage setup({});
    const QStringList setupTargets = searchTargetsOf(setup);
    // Counts the rows so that the loop cannot pass by finding none for this page.
    int setupRows = 0;
    for (const Item& item : catalog())
        if (item.tab == Page::setup) {
            ++setupRows;
            EXPECT_TRUE(setupTargets.contains(item.id)) << item.id.toStdString();
        }
    EXPECT_GE(setupRows, 1);
}

// Choosing an offered row of a built page brings a visible, enabled control into the page's viewport and lights it.
QWidget* targetIn(const QWidget& page, const QString& id) {
    // Searches all descendants at any depth, but not the page itself, and takes the first match.
    // An id without a widget gives null, which the caller checks for.
    for (QWidget* view : page.findChildren<QWidget*>())
        if (tunewell::settingsSearchTargetOf(view) == id) return view;
    return nullptr;
}

// True only if the control lies wholly inside the visible part of what scrolls it; a control that
// is partly cut off does not count.
bool shownInViewport(const QWidget* view) {
    // An empty control could lie inside the viewport without anything to see, so its size is
    // checked first.
    if (!view->isVisible() || !view->isEnabled() || view->width() <= 0 || view->height() <= 0) return false;
    // Stands when no scroll area surrounds the control; then the window's own area is the measure.
    const QWidget* viewport = view->window();
    // Walks outwards and stops at the nearest scroll area, so inside a nested one the inner
    // viewport counts and not the page's.
    for (const QWidget* around = view->parentWidget(); around; around = around->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(around)) {
            viewport = area->viewport();
            break;
        }
    const QRect placed(view->mapTo(viewport, QPoint(0, 0)), view->size());
    // In a viewport 460 high, a control of height 40 passes at y 420, where it ends at 459, and
    // fails at 430, where it would end at 469. One taller than the viewport cannot pass at any
    // position.
    return viewport->rect().contains(placed);
}

struct BuiltPageCase {
    const char* name;
    qint64 tab;
};

// GoogleTest finds this by argument type and prints the page's name for a failing case; otherwise
// it would dump the struct's bytes.
void PrintTo(const BuiltPageCase& row, std::ostream* os) {
    *os << row.name;
}

// One page a row: each builds only its own page, over the settings and screens every page sees.
class CatalogBuiltPageTest : public CatalogSystemRuleTest, public ::testing::WithParamInterface<BuiltPageCase> {
protected:
    CatalogBuiltPageTest() {
        // The kit's scroll springs on the virtual clock that the test moves.
        tunewell::SettingsKit::install(
            {.scheduler = &desktop.platform().scheduler(), .clock = &desktop.platform().clock()});
        // The first slot, which the section opens, restarts: its editor shows "Confirm Before Running".
        SettingsStore::write(Keys::actionButtonConfiguration(), buttons({ActionButtonAction::restartApp()}));
        // The second display brings the per-display rows to the pages that have them.
        desktop.addDisplay({.name = QStringLiteral("External"), .frame = {1440, 0, 1920, 1080}});
        ShelfPagesSettingsSection::setPageEnabled(FooterZonePageKind::widgets, true);
        SettingsStore::write(Keys::fileTrayPinnedFolders(),
                             std::vector<FileTrayPinnedFolder>{{.id = QStringLiteral("f"), .path = QDir::tempPath()}});
    }
    ~CatalogBuiltPageTest() override {
        // The page goes first because it may use the marketplace's services, then the marketplace,
        // and the kit last, whose scheduler and clock the page's scrolling runs on. Waiting for
        // the members' own destruction would be too late for the kit.
        m_page.reset();
        m_marketplace.reset();
        tunewell::SettingsKit::uninstall();
    }

    // The page as the window builds it; the marketplace pages over a catalogue of one widget served on loopback.
    QWidget* build(qint64 tab) {
        // The usual services of the window; the marketplace pages get their own set from the
        // Marketplace object and do not use this one.
        const SettingsWindowServices services{.platform = &desktop.platform(), .quaylineService = &m_service};
        switch (tab) {
        case Page::interactions:
            m_page = std::make_unique<InteractionsSettingsPage>(desktop.platform(), nullptr, fileManagerStandIn());
            break;
        case Page::shortcuts:
            m_page = std::make_unique<KeyboardShortcutsSettingsPage>(&desktop.platform().keyTap());
            break;
        case Page::reride:
            m_page = std::make_unique<RerideSettingsPage>(m_service, nullptr);
            break;
        case Page::placementAndHiding:
            m_page = std::make_unique<GeneralSettingsPage>(desktop.platform(), nullptr);
            break;
        case Page::appearance:
            m_page = std::make_unique<AppearanceSettingsPage>();
            break;
        case Page::setup:
            m_page = std::make_unique<SetupSettingsPage>(SetupSettingsPage::Inputs{});
            break;
        case Page::appsAndProfiles:
            m_page = std::make_unique<DockSettingsPage>(nullptr,
                                                        DockSettingsPage::Services{.platform = &desktop.platform()});
            break;
        case Page::marketplace:
        case Page::installed:
            // Made only for these two pages, since it brings a server with it. It has to be there
            // before the page that takes pointers to its members.
            m_marketplace = std::make_unique<Marketplace>(desktop, m_features.profiles);
            // A server that did not start is reported with its own error text. The null result
            // then ends the test at its first check.
            if (!m_marketplace->server.isRunning()) {
                ADD_FAILURE() << m_marketplace->server.errorText().toStdString();
                return nullptr;
            }
            m_page.reset(SettingsView::makePage(tab, nullptr, m_marketplace->services()));
            break;
        default:
            m_page.reset(SettingsView::makePage(tab, nullptr, services));
            break;
        }
        // Only lent out: m_page still owns the page, whatever parent the test gives it meanwhile.
        return m_page.get();
    }

private:
    // Members are initialised in the order they are declared, and the installer reads the server's
    // address and the marketplace's directory while it is being made. The server and the
    // marketplace must therefore stay in front of it, and the trial behind all three.
    struct Marketplace {
        Marketplace(platform::sim::SimDesktop& desktop, DockProfileManager& profiles)
            : platform(desktop.platform())
            , marketplace(desktop.platform())
            , installer(marketplace, {server.baseUrl(), marketplace.widgetsDirectory(),
                                      desktop.platform().fileLocations().temporaryDirectory().value(),
                                      MarketplaceInstaller::BundleHost::over(marketplace)})
            , trial(desktop.platform(), marketplace, installer, profiles) {
            // The fetcher accepts the loopback server only once its certificate has been added.
            // The list of such certificates is process-wide, so the destructor clears it again.
            HttpsFetcher::addTrustedCertificateForTesting(server.caCertificate());
            MarketplaceManifest manifest;
            manifest.schemaVersion = 1;
            MarketplaceWidgetEntry listed;
            listed.id = QStringLiteral("org.example.alpha");
            listed.name = QStringLiteral("Alpha");
            listed.author = QStringLiteral("Ada");
            listed.description = QStringLiteral("A widget.");
            listed.iconSymbol = QStringLiteral("star");
            listed.bundleFilename = QStringLiteral("Alpha.bundle.zip");
            listed.sha256 = QString(64, u'0');
            manifest.widgets = {listed};
            // Only the manifest is served. The bundle the entry names gets no response here,
            // because the pages need the widget listed and not installed.
            server.serve(QStringLiteral("/manifest.json"), QJsonDocument(manifest.toJson()).toJson());
        }
        ~Marketplace() { HttpsFetcher::clearTrustedCertificatesForTesting(); }
        SettingsWindowServices services() {
            return {.platform = &platform, .marketplace = &marketplace, .installer = &installer, .trial = &trial};
        }

        platform::Platform& platform;
        test::LoopbackHttpsServer server;
        WidgetMarketplace marketplace;
        MarketplaceInstaller installer;
        MarketplaceWidgetTrial trial;
    };

    // Declared before the service, the marketplace and the page, so the settings and the shared
    // profiles are ready before those are made and stay until they are gone.
    FeaturesOn m_features{desktop};
    QuaylineService m_service{desktop.platform()};
    std::unique_ptr<Marketplace> m_marketplace;
    std::unique_ptr<QWidget> m_page;
};

TEST_P(CatalogBuiltPageTest, every_offered_row_lights_a_visible_enabled_control_in_view) {
    const qint64 tab = GetParam().tab;
    QWidget* page = build(tab);
    ASSERT_NE(page, nullptr);
    // The window names its scroll target on the page's container, as here.
    QWidget container;
    // Adding the page to the layout makes the container its parent for as long as the test runs.
    auto* layout = new QVBoxLayout(&container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // A low window, so that rows further down a long page are reached only by scrolling.
    container.resize(760, 460);
    container.show();
    // The page settles on screen (its first layout and appearance steps) before the first search lands.
    for (int turn = 0; turn < 10; ++turn)
        desktop.advance(std::chrono::milliseconds(50));
    // The marketplace lists its catalogue once the fetch that showing it started has come back.
    if (const auto* store = page->findChild<MarketplaceSettingsSection*>()) {
        // The fetch goes over a real loopback connection and does not follow the virtual clock, so
        // the test waits in real time here and does not advance the desktop.
        ASSERT_TRUE(test::waitUntil([&] { return store->hasFetched() && !store->isLoading(); }));
        EXPECT_EQ(store->shown(), MarketplaceSettingsSection::Shown::grid);
    }
    int checked = 0;
    for (const Item& item : catalog()) {
        // Only rows that the filter offers are chosen; for a withheld row the page need not have a
        // control at this moment.
        if (item.tab != tab || !SettingsSearchCatalog::isAvailable(item)) continue;
        SCOPED_TRACE(item.id.toStdString());
        ++checked;
        tunewell::setSettingsScrollTarget(&container, item.id);
        // The page waits for this delay before it follows a change of target; twice the time makes
        // sure the wait is over.
        desktop.advance(2 * tunewell::SettingsScrollablePage::scrollOnChangeDelay);
        // Looked up only now, because choosing a row may make the page build or open the part that
        // holds its control.
        QWidget* target = targetIn(*page, item.id);
        ASSERT_NE(target, nullptr);
        // May be null when the control has no highlight; the check below covers that and a
        // highlight that is not lit.
        const auto* highlight = tunewell::SettingsSearchHighlight::of(target);
        // The scroll springs on the virtual clock, after layouts that real event-loop turns run.
        EXPECT_TRUE(test::waitUntil([&] {
            desktop.advance(std::chrono::milliseconds(16));
            return shownInViewport(target);
        })) << "visible "
            << target->isVisible() << ", enabled " << target->isEnabled() << ", at "
            << target->mapTo(page, QPoint(0, 0)).y() << ", height " << target->height();
        EXPECT_TRUE(highlight && highlight->isHighlighted());
        // Clears the target so that each row starts from none and arrives as a change of its own.
        tunewell::setSettingsScrollTarget(&container, std::nullopt);
    }
    // Guards against an empty pass: a page for which every row is withheld would otherwise succeed
    // without a single check.
    EXPECT_GE(checked, 1) << "the page offers no row";
    container.hide();
    // Gives the page back before the container is destroyed. A parent deletes its children, and
    // m_page would then delete the page a second time.
    page->setParent(nullptr);
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores. A page that joins the catalogue needs an entry here, and a case in build() only if
// makePage() does not suffice for it.
INSTANTIATE_TEST_SUITE_P(
    Pages, CatalogBuiltPageTest,
    ::testing::Values(
        BuiltPageCase{"Marketplace", Page::marketplace}, BuiltPageCase{"Installed", Page::installed},
        BuiltPageCase{"ControlCenter", Page::controlCenter}, BuiltPageCase{"AppsAndProfiles", Page::appsAndProfiles},
        BuiltPageCase{"PlacementAndHiding", Page::placementAndHiding}, BuiltPageCase{"Appearance", Page::appearance},
        BuiltPageCase{"Interactions", Page::interactions}, BuiltPageCase{"Shortcuts", Page::shortcuts},
        BuiltPageCase{"Reride", Page::reride}, BuiltPageCase{"About", Page::about}, BuiltPageCase{"Setup", Page::setup},
        BuiltPageCase{"Stacks", Page::stacks}, BuiltPageCase{"Trash", Page::trash},
        BuiltPageCase{"SharedStyle", Page::sharedStyle}, BuiltPageCase{"FileTray", Page::fileTray},
        BuiltPageCase{"WindowPreviews", Page::windowPreviews}, BuiltPageCase{"WindowSwitcher", Page::windowSwitcher}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsSearchCatalogTest, rows_of_built_pages_are_offered_under_the_default_settings) {
    // Uses no fixture, so no setting is written and no platform is given: these rows have to be
    // offered without a simulated desktop behind the catalogue.
    EXPECT_TRUE(SettingsSearchCatalog::isAvailable(row(QStringLiteral("general.launchOnLogin"))));
    EXPECT_TRUE(SettingsSearchCatalog::isAvailable(row(QStringLiteral("controlCenter.overview"))));
    EXPECT_TRUE(SettingsSearchCatalog::isAvailable(row(QStringLiteral("widgets.marketplace"))));
    EXPECT_TRUE(SettingsSearchCatalog::isAvailable(row(QStringLiteral("dock.profileCustomIcon"))));
}

} // namespace
} // namespace quayline
