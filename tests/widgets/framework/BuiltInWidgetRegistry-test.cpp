/*
 * Pins down how a registry turns a widget's type id and stored "variant" option into a module, a
 * legacy tile, a marketplace widget or nothing. Two parameterized tables drive the lookup: the
 * first checks the bare module search, the second the full resolution with its fallbacks. Other
 * tests cover catalogue order, the process-wide shared registry, option values merged from legacy
 * settings, and pruning of stored state. The registry hands back the addresses of the modules
 * registered with it, so tests compare pointers and each module has to outlive its registry's use
 * of it.
 */
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include "TestWidgetModule.h"
#include "TestWidgetProvider.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/WidgetDefinition.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/WidgetStateStore.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

// A module with keywords of its own.
class KeywordModule : public PlainWidgetModule {
public:
    using PlainWidgetModule::PlainWidgetModule;
    // Differs from the id "dayProgress" by a space, so a search term of "day progress" proves that
    // terms come from the name and not the id.
    QString name() const override { return QStringLiteral("Day Progress"); }
    // Mixed case on purpose: definitions() has to return these unchanged, while searchTerms() has
    // to give "percent" and "time".
    QStringList keywords() const override { return {"Percent", "TIME"}; }
};

// Builds an instance of the given type, then replaces its id with a fixed one, so that the pruning
// test can predict both the live id list and the settings keys.
WidgetInstance placed(const QString& id, const QString& typeId) {
    WidgetInstance instance = WidgetInstance::make(typeId);
    instance.id = id;
    return instance;
}

// Gives each test a registry with two plain modules and two types that have variants. "clock" and
// "weather" are known here just through their variants; no module is registered under either id.
class BuiltInWidgetRegistryTest : public ::testing::Test {
protected:
    // The body runs after all members are constructed, so the modules declared below can be
    // registered here.
    BuiltInWidgetRegistryTest() {
        registry.registerModule(progress);
        registry.registerModule(timer);
        registry.registerVariants("clock", {&flip, &pixel});
        registry.registerVariants("weather", {&sunCycle});
    }

    KeywordModule progress{"dayProgress"};
    // The fourth number, 25, is the default that optionValues() reports for "minutes" when there
    // is no instance.
    TestWidgetModule timer{"timer",
                           {{"minutes", "Minutes", WidgetOptionDescriptor::Number{1, 90, 1, 25, "min"}, {}, {}}}};
    // Shares its key with a legacy clock setting, which lets a test see which of the two sources
    // wins.
    TestWidgetModule flip{"flipClock", {{"use24Hour", "24-Hour", WidgetOptionDescriptor::Toggle{false}, {}, {}}}};
    TestWidgetModule pixel{"pixelClock"};
    TestWidgetModule sunCycle{"sunCycle"};
    // Declared after the modules so that it is destroyed before them and its pointers stay valid
    // for its whole life.
    BuiltInWidgetRegistry registry;
};

// One row of the lookup table. The type id is optional because the registry accepts a missing one,
// and the variant is a full option value so that a row can store a bool instead of a string.
struct LookupCase {
    const char* name;
    std::optional<QString> typeId;
    std::optional<WidgetOptionValue> variant; // stored "variant" option
    bool withInstance;
    const char* expected; // the resolved module's id, or null for none
};

class BuiltInWidgetRegistryLookup : public BuiltInWidgetRegistryTest,
                                    public ::testing::WithParamInterface<LookupCase> {};

// Runs the two lookups in the order a caller would: variant first, then the registered module. For
// "clock" with "pixelClock" the first call finds the variant; for "timer" with the same option it
// finds none, and the second call returns the timer.
TEST_P(BuiltInWidgetRegistryLookup, finds_the_variant_by_its_exact_id_else_the_registered_module) {
    const LookupCase& row = GetParam();
    WidgetInstance instance = placed("i", row.typeId.value_or(QString()));
    if (row.variant) instance.options[QStringLiteral("variant")] = *row.variant;
    const BuiltInWidgetModule* found = registry.variantModule(row.typeId, row.withInstance ? &instance : nullptr);
    if (!found) found = registry.module(row.typeId);
    // fromLatin1 of a null pointer yields a null QString, which equals QString(), so a row
    // expecting null matches a failed lookup without a branch.
    EXPECT_EQ(found ? found->id() : QString(), QString::fromLatin1(row.expected));
    // resolve() takes its type id from the instance alone, so the comparison makes sense just for
    // rows that have both. A null result counts too: both ways must then find nothing.
    if (row.withInstance && row.typeId) {
        EXPECT_EQ(registry.resolve(instance), found);
    }
}

// The near misses show that the match is exact: neither the name "Pixel" nor "PixelClock" with a
// capital P finds "pixelClock". A variant's id used as a type, such as "flipClock", finds nothing
// either.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuiltInWidgetRegistryLookup,
    ::testing::Values(
        LookupCase{"registered_type", "timer", std::nullopt, true, "timer"},
        LookupCase{"a_variant_id_is_no_module", "flipClock", std::nullopt, true, nullptr},
        LookupCase{"no_type_id", std::nullopt, std::nullopt, true, nullptr},
        LookupCase{"chosen_variant", "clock", WidgetOptionValue::fromString("pixelClock"), true, "pixelClock"},
        LookupCase{"a_name_is_no_variant_id", "clock", WidgetOptionValue::fromString("Pixel"), true, nullptr},
        LookupCase{"ids_are_case_sensitive", "clock", WidgetOptionValue::fromString("PixelClock"), true, nullptr},
        LookupCase{"a_bool_variant_is_ignored", "clock", WidgetOptionValue::fromBool(true), true, nullptr},
        LookupCase{"standard_style_clock", "clock", std::nullopt, true, nullptr},
        LookupCase{"no_instance", "clock", WidgetOptionValue::fromString("pixelClock"), false, nullptr},
        LookupCase{"a_type_without_variants", "timer", WidgetOptionValue::fromString("pixelClock"), true, "timer"}),
    [](const auto& info) { return std::string(info.param.name); });

using Kind = BuiltInWidgetRegistry::Resolution::Kind;

// One row of the resolution table. The module is set just for the kinds variant and module; the
// other three kinds expect null.
struct ResolutionCase {
    const char* name;
    const char* typeId;
    const char* variant;  // stored "variant" string option, or null
    bool withMarketplace; // whether the caller hands in the marketplace
    Kind kind;
    const char* module; // the resolved module's id, or null
};

// Adds a marketplace to the registry fixture. The desktop is declared before the marketplace,
// which is built from its platform and so must be destroyed first.
class BuiltInWidgetRegistryResolution : public BuiltInWidgetRegistryTest,
                                        public ::testing::WithParamInterface<ResolutionCase> {
protected:
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    WidgetMarketplace marketplace{desktop.platform()};
    TestWidgetProvider ticker{QStringLiteral("ticker")};
};

// Checks the order of fallbacks through resolveContent(), which unlike resolve() also reports why
// there is no module: a legacy tile, a marketplace widget or clear.
TEST_P(BuiltInWidgetRegistryResolution, picks_variant_then_module_then_legacy_tile_then_marketplace_else_clear) {
    const ResolutionCase& row = GetParam();
    // Has to succeed, or the "ticker" row would come out as clear and fail for an unrelated
    // reason.
    ASSERT_TRUE(marketplace.registerProvider(&ticker));
    WidgetInstance instance = placed("i", QString::fromLatin1(row.typeId));
    if (row.variant) instance.options[QStringLiteral("variant")] = WidgetOptionValue::fromString(row.variant);

    const auto resolved = registry.resolveContent(instance, row.withMarketplace ? &marketplace : nullptr);
    EXPECT_EQ(resolved.kind, row.kind);
    EXPECT_EQ(resolved.module ? resolved.module->id() : QString(), QString::fromLatin1(row.module));
    if (resolved.module) {
        EXPECT_EQ(registry.resolve(instance), resolved.module) << "one resolution for every user";
    }
}

// With "clock" and the variant "Pixel", no variant id matches and no clock module is registered,
// so the result is the legacy tile. "ticker" passes the same steps without a match and ends at the
// marketplace, or at clear when none is handed in.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuiltInWidgetRegistryResolution,
    ::testing::Values(ResolutionCase{"style_variant", "clock", "pixelClock", true, Kind::variant, "pixelClock"},
                      ResolutionCase{"weather_variant", "weather", "sunCycle", true, Kind::variant, "sunCycle"},
                      ResolutionCase{"registered_module", "timer", nullptr, true, Kind::module, "timer"},
                      ResolutionCase{"module_ignores_variant", "timer", "pixelClock", true, Kind::module, "timer"},
                      ResolutionCase{"standard_style_clock", "clock", nullptr, true, Kind::legacyTile, nullptr},
                      ResolutionCase{"unknown_variant_is_standard", "clock", "Pixel", true, Kind::legacyTile, nullptr},
                      ResolutionCase{"trash_tile", "trash", nullptr, true, Kind::legacyTile, nullptr},
                      ResolutionCase{"unbuilt_family_is_clear", "stopwatch", nullptr, true, Kind::clear, nullptr},
                      ResolutionCase{"marketplace_widget", "ticker", nullptr, true, Kind::marketplace, nullptr},
                      ResolutionCase{"no_marketplace_given", "ticker", nullptr, false, Kind::clear, nullptr},
                      ResolutionCase{"variant_id_as_type", "flipClock", nullptr, true, Kind::clear, nullptr},
                      ResolutionCase{"unknown_type", "somethingElse", nullptr, true, Kind::clear, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Registers modules in a scrambled order and expects the fixed catalogue order back. Variants of a
// type are ordered the same way, by a fixed list of their own.
TEST(BuiltInWidgetRegistryOrderTest, modules_take_their_catalogue_place_whatever_the_order_they_register_in) {
    TestWidgetModule notes{"appleNotes"}, cpu{"cpu"}, progress{"dayProgress"}, extra{"testOnly"};
    TestWidgetModule world{"worldClock"}, flip{"flipClock"};
    BuiltInWidgetRegistry registry;
    for (const BuiltInWidgetModule* module : {&extra, &notes, &cpu, &progress})
        registry.registerModule(*module);
    registry.registerVariant("clock", world);
    registry.registerVariant("clock", flip);
    QStringList order;
    for (const BuiltInWidgetModule* module : registry.modules())
        order << module->id();
    // "testOnly" is accepted by a local registry although it has no catalogue place, and sorts
    // after the ids that do.
    EXPECT_EQ(order, QStringList({"dayProgress", "cpu", "appleNotes", "testOnly"}));
    // Fatal on purpose: the next line indexes the vector and must not run on an empty one.
    ASSERT_EQ(registry.styleVariants().at("clock").size(), 2u);
    EXPECT_EQ(registry.styleVariants().at("clock")[0], &flip);
    EXPECT_EQ(registry.searchTerms().first(), "dayprogress");

    // Both totals are pinned, so adding or removing a catalogue id or a variant id means changing
    // the number here as well.
    EXPECT_EQ(BuiltInWidgetRegistry::catalogueIds().size(), 37);
    qsizetype variants = 0;
    for (const auto& [type, ids] : BuiltInWidgetRegistry::variantIds())
        variants += ids.size();
    EXPECT_EQ(variants, 8);
}

// Unlike a local registry, the shared one refuses ids outside the fixed lists and says so through
// its return value. A variant must also be registered under its own type: "weekCalendar" fails for
// "clock" and succeeds for "calendar".
TEST(BuiltInWidgetRegistryOrderTest, the_shared_registry_takes_only_the_fixed_ids) {
    TestWidgetModule timer{"timer"}, stranger{"notAWidget"}, week{"weekCalendar"};
    EXPECT_TRUE(BuiltInWidgetRegistry::registerSharedModule(timer));
    EXPECT_FALSE(BuiltInWidgetRegistry::registerSharedModule(stranger));
    EXPECT_FALSE(BuiltInWidgetRegistry::registerSharedModule(week)) << "a variant is no module";
    EXPECT_FALSE(BuiltInWidgetRegistry::registerSharedVariant("clock", week)) << "another type's variant";
    EXPECT_TRUE(BuiltInWidgetRegistry::registerSharedVariant("calendar", week));
    EXPECT_EQ(BuiltInWidgetRegistry::shared().module(QStringLiteral("timer")), &timer);
    EXPECT_EQ(BuiltInWidgetRegistry::shared().module(QStringLiteral("notAWidget")), nullptr);
    EXPECT_EQ(BuiltInWidgetRegistry::shared().modules().size(), 1u);
    // The shared registry outlives this test while the modules are locals, so it must be emptied
    // before they go out of scope. Another test also expects it to be empty.
    BuiltInWidgetRegistry::clearShared();
    EXPECT_TRUE(BuiltInWidgetRegistry::shared().modules().empty());
    EXPECT_TRUE(BuiltInWidgetRegistry::shared().styleVariants().empty());
}

// Merges two sources for one clock: stored options form the base, and converted legacy settings
// overwrite equal keys. "use24Hour" is stored as false but set to true in the settings, so it
// reads true.
TEST_F(BuiltInWidgetRegistryTest, a_clock_variant_reads_the_legacy_settings_over_its_stored_options) {
    WidgetInstance clock = placed("c", "clock");
    ClockSettings settings;
    settings.use24Hour = true;
    settings.timezoneIdentifier = "Europe/Berlin";
    clock.builtInSettings = BuiltInWidgetSettings(settings);
    clock.options[QStringLiteral("variant")] = WidgetOptionValue::fromString("flipClock");
    clock.options[QStringLiteral("use24Hour")] = WidgetOptionValue::fromBool(false);
    clock.options[QStringLiteral("accent")] = WidgetOptionValue::fromString("blue");

    const WidgetOptionValues values = registry.optionValues(flip, &clock);
    EXPECT_EQ(values.value("use24Hour"), WidgetOptionValue::fromBool(true));
    EXPECT_EQ(values.value("timezoneIdentifier"), WidgetOptionValue::fromString("Europe/Berlin"));
    // Set in neither place, so this is the legacy default; "accent" below has no legacy
    // counterpart and passes through from the stored options.
    EXPECT_EQ(values.value("showSeconds"), WidgetOptionValue::fromBool(false));
    EXPECT_EQ(values.value("accent"), WidgetOptionValue::fromString("blue"));
    // The descriptors come from the module alone, so flip's single toggle is listed although more
    // values are stored.
    EXPECT_EQ(values.descriptors.size(), 1u);
    EXPECT_FALSE(values.stored.count("showAnalogFace")) << "the face and date format are not converted";
}

// Covers the edges of the conversion: no settings, settings of the wrong kind, a type that has
// none to convert, and a null instance.
TEST_F(BuiltInWidgetRegistryTest, legacy_conversion_gives_the_table_defaults_and_nothing_for_other_types) {
    WidgetInstance weather = placed("w", "weather");
    // Without settings the weather keys still appear, filled with defaults, next to the stored
    // "style".
    weather.builtInSettings.reset();
    weather.options[QStringLiteral("style")] = WidgetOptionValue::fromString("large");
    const WidgetOptionMap expected = {
        {"locationLat", WidgetOptionValue::fromNumber(0)},
        {"locationLon", WidgetOptionValue::fromNumber(0)},
        {"locationName", WidgetOptionValue::fromString("")},
        {"style", WidgetOptionValue::fromString("large")},
        {"temperatureUnit", WidgetOptionValue::fromString("system")},
        {"useCurrentLocation", WidgetOptionValue::fromBool(true)},
    };
    EXPECT_EQ(registry.optionValues(sunCycle, &weather).stored, expected);

    WidgetInstance clockWithWeather = placed("x", "clock");
    clockWithWeather.builtInSettings = BuiltInWidgetSettings(WeatherSettings());
    EXPECT_EQ(BuiltInWidgetRegistry::legacyOptionValues(&clockWithWeather).at("use24Hour"),
              WidgetOptionValue::fromBool(false))
        << "settings of another kind read as the clock's defaults";

    // A timer carrying clock settings gets no clock keys: the type id decides whether anything is
    // converted, so the stored options come back as they are.
    WidgetInstance timerWithSettings = placed("t", "timer");
    timerWithSettings.builtInSettings = BuiltInWidgetSettings(ClockSettings());
    timerWithSettings.options[QStringLiteral("minutes")] = WidgetOptionValue::fromNumber(10);
    EXPECT_EQ(registry.optionValues(timer, &timerWithSettings).stored, timerWithSettings.options);
    EXPECT_TRUE(BuiltInWidgetRegistry::legacyOptionValues(nullptr).empty());
    EXPECT_EQ(registry.optionValues(timer, nullptr).intValue("minutes"), 25) << "the declared default";
}

// definitions() and searchTerms() walk the same ordered modules, so dayProgress and its keywords
// come before the timer. Variants add nothing to either.
TEST_F(BuiltInWidgetRegistryTest, definitions_and_search_terms_follow_the_registered_modules_in_order) {
    const std::vector<WidgetDefinition> definitions = registry.definitions();
    ASSERT_EQ(definitions.size(), 2u);
    EXPECT_EQ(definitions[0].id, "dayProgress");
    EXPECT_EQ(definitions[0].name, "Day Progress");
    EXPECT_EQ(definitions[0].iconSymbol, "square");
    EXPECT_EQ(definitions[0].category, BuiltInWidgetCategory::clocks);
    EXPECT_EQ(definitions[0].keywords, QStringList({"Percent", "TIME"}));
    EXPECT_FALSE(definitions[0].actionURL);
    EXPECT_EQ(definitions[1].id, "timer");
    EXPECT_EQ(registry.searchTerms(), QStringList({"day progress", "percent", "time", "timer"}));
    EXPECT_EQ(registry.modules().size(), 2u) << "variants are not registered modules";
    EXPECT_TRUE(BuiltInWidgetRegistry::shared().modules().empty());
}

// Pruning does two things: it passes the live instance ids to modules and variants, and it deletes
// stored state whose scope is neither a live instance id nor a known module or variant id.
TEST_F(BuiltInWidgetRegistryTest, pruning_tells_every_module_the_live_ids_and_keeps_only_their_state) {
    // Must exist before the state is written, since the remaining keys are read back from its
    // domain.
    test::TemporarySettingsStore settings;
    WidgetStackConfig stack;
    stack.id = "stack";
    stack.widgetInstances = {placed("live-timer", "timer"), placed("live-clock", "clock")};
    // One scope for each case: a live instance, a removed instance, a module id, a variant id, and
    // an id that this registry doesn't know.
    for (const char* scope : {"live-timer", "gone-timer", "timer", "sunCycle", "clipboard"})
        WidgetStateStore<int>::store(QString::fromLatin1(scope), "state", 0)->setValue(1);

    registry.pruneOrphanedState({stack});

    // The ids arrive sorted, clock before timer, although the stack lists them the other way
    // round. Variants are told as well, not just registered modules.
    for (const TestWidgetModule* module : {&timer, &flip, &pixel, &sunCycle})
        EXPECT_EQ(module->calls, QStringList({"prune live-clock,live-timer"})) << qPrintable(module->id());
    QStringList left;
    for (const auto& [key, value] : settings.domain().persistentSnapshot())
        left << key;
    EXPECT_EQ(left, QStringList({"builtInWidget.live-timer.state", "builtInWidget.sunCycle.state",
                                 "builtInWidget.timer.state"}))
        << "state of a type survives without instances; that of no module goes";

    // The recorded calls pile up, so the first prune has to be dropped before the second is
    // checked.
    timer.calls.clear();
    // With no stacks the live list is empty, so "live-timer" loses its state too, while state kept
    // under a module or variant id stays.
    registry.pruneOrphanedState({});
    EXPECT_EQ(timer.calls, QStringList({"prune "}));
    left.clear();
    for (const auto& [key, value] : settings.domain().persistentSnapshot())
        left << key;
    EXPECT_EQ(left, QStringList({"builtInWidget.sunCycle.state", "builtInWidget.timer.state"}));
}

} // namespace
} // namespace quayline
