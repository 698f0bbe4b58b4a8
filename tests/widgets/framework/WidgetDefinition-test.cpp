/*
 * Checks how widget definitions are put together from three sources: the fixed catalogue, widget
 * modules and marketplace widgets. The catalogue tests install a static application lookup that
 * decides which URLs the tiles open, and clear it again before they end. The marketplace tests
 * share a fixture that publishes its own marketplace and installs the catalogue lookups, through
 * which stacks find titles, symbols, spans and orientations. The last, parameterised test joins
 * these parts by asking which widgets of a mixed stack are visible at a given slot size and dock
 * direction.
 */
#include "widgets/framework/WidgetDefinition.h"

#include "TestWidgetModule.h"
#include "model/WidgetStackConfig.h"
#include "platform/FileViewer.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/WidgetCatalogueLookups.h"
#include "widgets/framework/WidgetMarketplace.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Keeps the order of the definitions, so comparing the result also checks their sequence.
QStringList ids(const std::vector<WidgetDefinition>& definitions) {
    QStringList list;
    for (const WidgetDefinition& definition : definitions)
        list << definition.id;
    return list;
}

TEST(WidgetDefinitionTest, the_fixed_catalogue_lists_the_twelve_tiles_in_order) {
    const auto& catalogue = WidgetDefinition::legacyCatalogue();
    EXPECT_EQ(ids(catalogue), (QStringList{"clock", "calendar", "dailyAgenda", "battery", "weather", "nowPlaying",
                                           "trash", "fileTray", "airDrop", "showDesktop", "controlPanelActions",
                                           "audioDevice"}));
    // The three lists run in parallel: the same position in each belongs to the same tile. A tile
    // without a URL adds a dash, which keeps the positions aligned.
    QStringList names, symbols, urls;
    for (const WidgetDefinition& definition : catalogue) {
        names << definition.name;
        symbols << definition.iconSymbol;
        urls << (definition.actionURL ? definition.actionURL->toString() : QStringLiteral("-"));
        EXPECT_TRUE(definition.keywords.isEmpty());
        EXPECT_TRUE(definition.category);
    }
    EXPECT_EQ(names, (QStringList{"Clock", "Calendar", "Daily Agenda", "Battery", "Weather", "Now Playing", "Trash",
                                  "File Tray", "AirDrop", "Show Desktop", "Quick Actions", "Audio Device"}));
    EXPECT_EQ(symbols, (QStringList{"clock", "calendar", "list.bullet.rectangle", "battery.100", "cloud.sun.fill",
                                    "music.note", "trash", "tray.and.arrow.down", "antenna.radiowaves.left.and.right",
                                    "window.awning", "square.grid.2x2", "speaker.wave.2.fill"}));
    // No Clock or Calendar app is known here: their schemes stand in. Nothing here opens a battery or sound
    // settings pane: those tiles start the desktop's own settings programs.
    EXPECT_EQ(urls, (QStringList{"clock://", "ical://", "ical://", "-", "weather://", "-", "-", "-", "-", "-", "-",
                                 "-"}));
    // Positions count from zero in the id list above: 6 is trash and 11 is audioDevice.
    EXPECT_EQ(catalogue[6].category, BuiltInWidgetCategory::files);
    EXPECT_EQ(catalogue[11].category, BuiltInWidgetCategory::media);
}

TEST(WidgetDefinitionTest, all_built_in_starts_with_the_fixed_catalogue_and_three_tiles_take_drops) {
    // Just the first twelve entries are compared, so further built-in tiles may follow the fixed
    // ones without failing this test.
    EXPECT_EQ(ids(WidgetDefinition::allBuiltIn()).mid(0, 12), ids(WidgetDefinition::legacyCatalogue()));
    EXPECT_EQ(WidgetDefinition::dropTargetIds(), (QSet<QString>{"trash", "fileTray", "airDrop"}));
    ASSERT_TRUE(WidgetDefinition::builtIn(QStringLiteral("battery")));
    EXPECT_EQ(WidgetDefinition::builtIn(QStringLiteral("battery"))->name, QStringLiteral("Battery"));
    // Ids are matched with their case: the display name is not accepted as an id.
    EXPECT_FALSE(WidgetDefinition::builtIn(QStringLiteral("Battery")));
}

TEST(WidgetDefinitionTest, installed_clock_and_calendar_apps_are_opened_by_their_entries) {
    // This lookup knows a calendar app and no clock app, so one catalogue shows both outcomes: the
    // clock falls back to its scheme, while the calendar gets the URL of the desktop entry.
    WidgetDefinition::setApplicationLookup([](const QString& id) -> std::optional<platform::InstalledApplication> {
        if (id == QLatin1String("com.apple.iCal")) return platform::InstalledApplication{id, "/apps/cal.desktop", "Cal"};
        return std::nullopt;
    });
    // Built now: the process-wide catalogue may have been built by an earlier test, before this lookup.
    const std::vector<WidgetDefinition> catalogue = WidgetDefinition::makeLegacyCatalogue();
    EXPECT_EQ(catalogue[0].actionURL, QUrl(QStringLiteral("clock://")));
    EXPECT_EQ(catalogue[1].actionURL, QUrl::fromLocalFile(QStringLiteral("/apps/cal.desktop")));
    // The daily agenda opens the same app as the calendar.
    EXPECT_EQ(catalogue[2].actionURL, catalogue[1].actionURL);
    // The lookup is process-wide, so it is cleared for the tests that follow.
    WidgetDefinition::setApplicationLookup({});
}

TEST(WidgetDefinitionTest, the_battery_and_sound_settings_are_the_first_installed_settings_program_or_none) {
    // The lookup below captures this list by reference, so assigning to it later changes what
    // counts as installed without setting a new lookup.
    QStringList installed;
    WidgetDefinition::setApplicationLookup([&](const QString& id) -> std::optional<platform::InstalledApplication> {
        if (!installed.contains(id)) return std::nullopt;
        return platform::InstalledApplication{id, QStringLiteral("/apps/") + id + QStringLiteral(".desktop"), id};
    });
    // Turns a missing program into a dash, so that both outcomes compare as plain strings.
    const auto program = [](const char* typeId) {
        const std::optional<QUrl> url = WidgetDefinition::settingsProgram(QString::fromLatin1(typeId));
        return url ? url->toString() : QStringLiteral("-");
    };
    EXPECT_EQ(program("battery"), QStringLiteral("-"));
    EXPECT_EQ(program("audioDevice"), QStringLiteral("-"));

    // With both programs present, battery resolves to systemsettings, while audioDevice resolves
    // to pavucontrol even though systemsettings is installed too.
    installed = {QStringLiteral("systemsettings"), QStringLiteral("pavucontrol")};
    EXPECT_EQ(program("battery"), QStringLiteral("file:///apps/systemsettings.desktop"));
    EXPECT_EQ(program("audioDevice"), QStringLiteral("file:///apps/pavucontrol.desktop")) << "the mixer comes first";
    // A tile without a settings program gets none, whatever is installed.
    EXPECT_EQ(program("clock"), QStringLiteral("-"));
    WidgetDefinition::setApplicationLookup({});
    // The list still names both programs, but without a lookup nothing can be found.
    EXPECT_EQ(program("battery"), QStringLiteral("-"));
}

TEST(WidgetDefinitionTest, a_module_definition_takes_the_modules_identity_and_no_url) {
    // Overrides just the category, the keywords and the drop flag; the name and the symbol
    // expected below come from the base class.
    class Module : public PlainWidgetModule {
    public:
        Module()
            : PlainWidgetModule(QStringLiteral("notes")) {}
        BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::productivity; }
        QStringList keywords() const override { return {QStringLiteral("memo")}; }
        bool hostsDropTarget() const override { return true; }
    } module;
    const WidgetDefinition definition = WidgetDefinition::fromModule(module);
    // The values follow the field order of the aggregate: id, name, symbol, URL, drop flag,
    // category, keywords. The missing URL is what sets a module apart from catalogue tiles that
    // open an app.
    EXPECT_EQ(definition, (WidgetDefinition{"notes", "notes", "square", std::nullopt, true,
                                            BuiltInWidgetCategory::productivity, {"memo"}}));
}

// Publishes a marketplace of its own for the length of one test, so that code reaching it through
// the shared pointer or the catalogue lookups sees the widgets loaded here.
class MarketplaceTest : public testing::Test {
protected:
    MarketplaceTest() {
        WidgetMarketplace::setShared(&marketplace);
        WidgetCatalogueLookups::install({});
    }
    ~MarketplaceTest() override {
        // Undone in the reverse order of the constructor. The destructor body runs before the
        // members are destroyed, so the shared pointer is cleared while the marketplace still
        // exists.
        WidgetCatalogueLookups::uninstall();
        WidgetMarketplace::setShared(nullptr);
    }
    // Adds an entry straight to the loaded widgets, without a provider object behind it. Both dock
    // directions are supported unless the caller narrows them.
    void load(const char* id, Qt::Orientations orientations = Qt::Horizontal | Qt::Vertical) {
        marketplace.addLoadedWidget({QString::fromLatin1(id), QStringLiteral("Name of ") + QLatin1String(id),
                                     QStringLiteral("star"), orientations});
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    WidgetMarketplace marketplace{desktop.platform()};
};

TEST_F(MarketplaceTest, loaded_widgets_are_defined_without_category_keywords_url_or_drops) {
    EXPECT_TRUE(marketplace.widgetDefinitions().empty());
    load("com.example.stocks");
    load("com.example.moon");
    const auto definitions = marketplace.widgetDefinitions();
    EXPECT_EQ(ids(definitions), (QStringList{"com.example.stocks", "com.example.moon"}));
    for (const WidgetDefinition& definition : definitions) {
        EXPECT_EQ(definition.iconSymbol, QStringLiteral("star"));
        // The three are joined with or, so a single one being set fails the check.
        EXPECT_FALSE(definition.category || definition.actionURL || definition.hostsDropTarget);
        EXPECT_TRUE(definition.keywords.isEmpty());
    }
}

TEST_F(MarketplaceTest, stacks_take_their_titles_and_symbols_from_the_built_in_catalogue_only) {
    load("com.example.stocks");
    WidgetStackConfig stack;
    for (const char* type : {"clock", "battery", "com.example.stocks"})
        stack.widgetInstances.push_back(WidgetInstance::make(QString::fromLatin1(type)));
    // The loaded widget does have a name, "Name of com.example.stocks", yet the title uses the
    // generic word for it.
    EXPECT_EQ(stack.generatedTitle(), QStringLiteral("Clock + Battery + Widget"));
    EXPECT_EQ(stack.iconSymbol(), QStringLiteral("clock"));
    // Moves the marketplace widget to the front, giving stocks, clock, battery. The symbol follows
    // the first widget, and one outside the built-in catalogue yields the generic grid.
    std::rotate(stack.widgetInstances.begin(), stack.widgetInstances.begin() + 2, stack.widgetInstances.end());
    EXPECT_EQ(stack.iconSymbol(), QStringLiteral("square.grid.2x2"));
}

TEST_F(MarketplaceTest, spans_come_from_the_setting_then_the_bundle_then_two) {
    load("m.stored");
    load("m.bundle");
    load("m.none");
    // The clock is listed too, to show that a stored span has no effect on a built-in widget: it
    // still reports 3 below.
    SettingsStore::write(SettingsKeys::marketplaceWidgetMaxSlotSpans(), {{"m.stored", 1}, {"clock", 1}});
    marketplace.recordBundleMaxSlotSpan(QStringLiteral("m.stored"), 3);
    marketplace.recordBundleMaxSlotSpan(QStringLiteral("m.bundle"), 3);
    // A recorded span of 0 does not count as a span, so m.none ends at the default of 2.
    marketplace.recordBundleMaxSlotSpan(QStringLiteral("m.none"), 0);
    // The stored 1 wins over the bundle's 3.
    EXPECT_EQ(marketplace.maxSlotSpan(QStringLiteral("m.stored")), 1);
    EXPECT_EQ(marketplace.maxSlotSpan(QStringLiteral("m.bundle")), 3);
    EXPECT_EQ(marketplace.maxSlotSpan(QStringLiteral("m.none")), 2);
    EXPECT_EQ(marketplace.maxSlotSpan(QStringLiteral("clock")), 3);
    // The default of 2 is for loaded widgets; an id that is not loaded gets 3.
    EXPECT_EQ(marketplace.maxSlotSpan(QStringLiteral("m.notLoaded")), 3);

    // The setting is kept once read; the marketplace's own change of it is seen at once.
    SettingsStore::write(SettingsKeys::marketplaceWidgetMaxSlotSpans(), {});
    EXPECT_EQ(marketplace.maxSlotSpan(QStringLiteral("m.stored")), 1);
    marketplace.storeMaxSlotSpans({{"m.bundle", 2}});
    // Storing replaces the whole map: m.stored has lost its entry and falls back to its bundle's
    // 3, while m.bundle now has a stored 2 that overrides its 3.
    EXPECT_EQ(marketplace.maxSlotSpan(QStringLiteral("m.stored")), 3);
    EXPECT_EQ(marketplace.maxSlotSpan(QStringLiteral("m.bundle")), 2);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::marketplaceWidgetMaxSlotSpans()),
              (SettingsKeys::MarketplaceWidgetSlotSpans{{"m.bundle", 2}}));
}

// One row: a slot size and a dock direction, with the type ids that should remain, in stack order.
struct VisibleCase {
    const char* name;
    WidgetStackConfig::SlotSize size;
    bool vertical;
    QStringList expected;
};

// The parameter interface is mixed in because the fixture already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class VisibleInstancesTest : public MarketplaceTest, public testing::WithParamInterface<VisibleCase> {};

// The stack: a built-in clock, a marketplace widget with a stored span of 2, one without any span, one with a
// bundle span of 3 that supports only horizontal docks, and a type nothing knows.
TEST_P(VisibleInstancesTest, shows_the_widgets_that_fit_the_slots_and_the_orientation) {
    load("m.two");
    load("m.unknownSpan");
    load("m.wideHorizontal", Qt::Horizontal);
    // Written before the first span is asked for, because the marketplace keeps the setting once
    // it has read it.
    SettingsStore::write(SettingsKeys::marketplaceWidgetMaxSlotSpans(), {{"m.two", 2}});
    marketplace.recordBundleMaxSlotSpan(QStringLiteral("m.wideHorizontal"), 3);
    WidgetStackConfig stack;
    stack.slotSize = GetParam().size;
    for (const char* type : {"clock", "m.two", "m.unknownSpan", "m.wideHorizontal", "notInstalled"})
        stack.widgetInstances.push_back(WidgetInstance::make(QString::fromLatin1(type)));
    QStringList visible;
    // A widget is shown when its span is at least the slot size and it supports the dock
    // direction. For triple, m.two and m.unknownSpan drop out with a span of 2, while clock,
    // m.wideHorizontal and notInstalled have 3.
    for (const WidgetInstance& instance : WidgetStackConfig::visibleInstances(GetParam().vertical, stack))
        visible << instance.typeId;
    EXPECT_EQ(visible, GetParam().expected);
    // An empty stack has nothing to show in either direction.
    EXPECT_TRUE(WidgetStackConfig::visibleInstances(GetParam().vertical, WidgetStackConfig{}).empty());
}

// The vertical rows lose m.wideHorizontal through its direction, even in a double stack that its
// span of 3 would fit. The type that is not installed stays in every row, since an unknown id gets
// the full span and no direction limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, VisibleInstancesTest,
    testing::Values(
        VisibleCase{"SingleHorizontal", WidgetStackConfig::SlotSize::single, false,
                    {"clock", "m.two", "m.unknownSpan", "m.wideHorizontal", "notInstalled"}},
        VisibleCase{"DoubleHorizontal", WidgetStackConfig::SlotSize::double_, false,
                    {"clock", "m.two", "m.unknownSpan", "m.wideHorizontal", "notInstalled"}},
        VisibleCase{"TripleHorizontal", WidgetStackConfig::SlotSize::triple, false,
                    {"clock", "m.wideHorizontal", "notInstalled"}},
        VisibleCase{"DoubleVertical", WidgetStackConfig::SlotSize::double_, true,
                    {"clock", "m.two", "m.unknownSpan", "notInstalled"}},
        VisibleCase{"TripleVertical", WidgetStackConfig::SlotSize::triple, true, {"clock", "notInstalled"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
