/*
 * Keeps the widget modules by id and in a fixed order, and answers which module draws a given
 * instance. Registration puts a module in the ordered list and the id map, or a variant in the
 * list of its type; the shared registry takes only ids from the two fixed tables. Lookups try the
 * variant named in the instance's options first and fall back to the module of its type. Only
 * pointers to the modules are stored, so a registered module must outlive its entry.
 */
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include "core/DebugLogger.h"
#include "settings/store/WidgetTemperatureUnit.h"
#include "widgets/framework/WidgetDefinition.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/WidgetStateStore.h"

#include <algorithm>

namespace quayline {

namespace {

// Built on first use, so modules can register while other statics are still being set up. shared()
// gives it out as const, which leaves changes to the static functions here.
BuiltInWidgetRegistry& sharedRegistry() {
    static BuiltInWidgetRegistry registry;
    return registry;
}

// Where an id stands in a fixed order; ids outside it come after every fixed one.
qsizetype rank(const QStringList& order, const QString& id) {
    const qsizetype index = order.indexOf(id);
    return index < 0 ? order.size() : index;
}

template <class List> void placeInOrder(List& list, const QStringList& order, const BuiltInWidgetModule* module) {
    const QString id = module->id();
    const auto same = std::find_if(list.begin(), list.end(), [&](const auto* entry) { return entry->id() == id; });
    // Registering the same id again replaces the entry in place, so no id is listed twice.
    if (same != list.end()) {
        *same = module;
        return;
    }
    const qsizetype place = rank(order, id);
    const auto after =
        std::find_if(list.begin(), list.end(), [&](const auto* entry) { return rank(order, entry->id()) > place; });
    list.insert(after, module);
}

} // namespace

const BuiltInWidgetRegistry& BuiltInWidgetRegistry::shared() {
    return sharedRegistry();
}

// Serves both as the gate of registerSharedModule() and as the sort order of the module list: a
// new module must be named here to register, and its place here is its place in definitions().
const QStringList& BuiltInWidgetRegistry::catalogueIds() {
    static const QStringList ids = {
        "dayProgress",   "stopwatch",
        "timer",         "pomodoro",
        "drinkWater",    "posture",
        "habitTracker",  "nextMeeting",
        "reminders",     "todo",
        "quickNote",     "cpu",
        "memory",        "network",
        "storage",       "temperature",
        "topApps",       "systemStats",
        "appVolume",     "micMute",
        "voiceMemo",     "backgroundSounds",
        "recentFiles",   "fileSearch",
        "pinnedWindow",  "screenshots",
        "recentPhotos",  "wallpaper",
        "clipboard",     "colorPicker",
        "converter",     "calculator",
        "emoji",         "quickToggles",
        "quickContacts", "mail",
        "appleNotes",
    };
    return ids;
}

const std::map<QString, QStringList>& BuiltInWidgetRegistry::variantIds() {
    static const std::map<QString, QStringList> ids = {
        {"clock", {"flipClock", "pixelClock", "ringClock", "overlapClock", "worldClock"}},
        {"calendar", {"weekCalendar"}},
        {"weather", {"sunCycle"}},
        {"battery", {"deviceBatteries"}},
    };
    return ids;
}

bool BuiltInWidgetRegistry::registerSharedModule(const BuiltInWidgetModule& module) {
    if (!catalogueIds().contains(module.id())) {
        DebugLogger::log(QStringLiteral("[Widgets] unknown module not registered"),
                         QStringLiteral("id=") + module.id());
        return false;
    }
    sharedRegistry().registerModule(module);
    return true;
}

bool BuiltInWidgetRegistry::registerSharedVariant(const QString& typeId, const BuiltInWidgetModule& variant) {
    const auto fixed = variantIds().find(typeId);
    if (fixed == variantIds().end() || !fixed->second.contains(variant.id())) {
        DebugLogger::log(QStringLiteral("[Widgets] unknown variant not registered"),
                         QStringLiteral("type=") + typeId + QStringLiteral(" id=") + variant.id());
        return false;
    }
    sharedRegistry().registerVariant(typeId, variant);
    return true;
}

void BuiltInWidgetRegistry::clearShared() {
    // The object itself stays and only its content goes, so references from shared() remain valid
    // and now see an empty registry.
    sharedRegistry() = BuiltInWidgetRegistry();
}

const BuiltInWidgetModule* BuiltInWidgetRegistry::module(const std::optional<QString>& id) const {
    if (!id) return nullptr;
    const auto found = m_modulesById.find(*id);
    return found != m_modulesById.end() ? found->second : nullptr;
}

const BuiltInWidgetModule* BuiltInWidgetRegistry::variantModule(const std::optional<QString>& typeId,
                                                                const WidgetInstance* instance) const {
    if (!typeId) return nullptr;
    const auto variants = m_styleVariants.find(*typeId);
    // A type without variants, a missing instance and an instance with no variant chosen all give
    // null, which sends the callers on to the plain module.
    if (variants == m_styleVariants.end() || !instance) return nullptr;
    const auto chosen = instance->options.find(QStringLiteral("variant"));
    const std::optional<QString> variantId =
        chosen != instance->options.end() ? chosen->second.stringValue() : std::nullopt;
    if (!variantId) return nullptr;
    // A stored id that no registered variant has also ends in null: a "clock" with variant
    // "flipClock" gets that module only once it is registered.
    for (const BuiltInWidgetModule* variant : variants->second)
        if (variant && variant->id() == *variantId) return variant;
    return nullptr;
}

const BuiltInWidgetModule* BuiltInWidgetRegistry::resolve(const WidgetInstance& instance) const {
    if (const BuiltInWidgetModule* variant = variantModule(instance.typeId, &instance)) return variant;
    return module(instance.typeId);
}

BuiltInWidgetRegistry::Resolution BuiltInWidgetRegistry::resolveContent(const WidgetInstance& instance,
                                                                        const WidgetMarketplace* marketplace) const {
    using Kind = Resolution::Kind;
    // The order decides: a variant beats the plain module, a module beats a legacy tile of the
    // same id, and the marketplace is asked last. Legacy and marketplace results carry no module
    // pointer.
    if (const BuiltInWidgetModule* variant = variantModule(instance.typeId, &instance)) return {Kind::variant, variant};
    if (const BuiltInWidgetModule* found = module(instance.typeId)) return {Kind::module, found};
    const auto& legacy = WidgetDefinition::legacyCatalogue();
    if (std::any_of(legacy.begin(), legacy.end(), [&](const auto& entry) { return entry.id == instance.typeId; }))
        return {Kind::legacyTile, nullptr};
    if (marketplace && marketplace->provider(instance.typeId)) return {Kind::marketplace, nullptr};
    return {};
}

WidgetOptionMap BuiltInWidgetRegistry::legacyOptionValues(const WidgetInstance* instance) {
    WidgetOptionMap values;
    if (!instance) return values;
    const BuiltInWidgetSettings* settings = instance->builtInSettings ? &*instance->builtInSettings : nullptr;
    // A clock or weather instance gets all the keys of its type even with nothing stored; other
    // types give an empty map.
    if (instance->typeId == QLatin1String("clock")) {
        // Settings of another kind, or none, read as the defaults.
        const ClockSettings* stored = settings ? settings->as<ClockSettings>() : nullptr;
        const ClockSettings clock = stored ? *stored : ClockSettings();
        values[QStringLiteral("use24Hour")] = WidgetOptionValue::fromBool(clock.use24Hour);
        values[QStringLiteral("showSeconds")] = WidgetOptionValue::fromBool(clock.showSeconds);
        values[QStringLiteral("showDate")] = WidgetOptionValue::fromBool(clock.showDate);
        values[QStringLiteral("timezoneIdentifier")] = WidgetOptionValue::fromString(clock.timezoneIdentifier);
    } else if (instance->typeId == QLatin1String("weather")) {
        const WeatherSettings* stored = settings ? settings->as<WeatherSettings>() : nullptr;
        const WeatherSettings weather = stored ? *stored : WeatherSettings();
        values[QStringLiteral("useCurrentLocation")] = WidgetOptionValue::fromBool(weather.useCurrentLocation);
        values[QStringLiteral("locationLat")] = WidgetOptionValue::fromNumber(weather.locationLat);
        values[QStringLiteral("locationLon")] = WidgetOptionValue::fromNumber(weather.locationLon);
        values[QStringLiteral("locationName")] = WidgetOptionValue::fromString(weather.locationName);
        values[QStringLiteral("temperatureUnit")] =
            WidgetOptionValue::fromString(OptionEnumeration<WidgetTemperatureUnit>::rawValue(weather.temperatureUnit));
    }
    return values;
}

std::vector<WidgetDefinition> BuiltInWidgetRegistry::definitions() const {
    std::vector<WidgetDefinition> definitions;
    definitions.reserve(m_modules.size());
    for (const BuiltInWidgetModule* module : m_modules)
        definitions.push_back(WidgetDefinition::fromModule(*module));
    return definitions;
}

QStringList BuiltInWidgetRegistry::searchTerms() const {
    QStringList terms;
    // Goes through the plain modules only; variants are kept in m_styleVariants and add no terms.
    for (const BuiltInWidgetModule* module : m_modules) {
        terms << module->name().toLower();
        for (const QString& keyword : module->keywords())
            terms << keyword.toLower();
    }
    return terms;
}

std::vector<BuiltInWidgetRegistry::OptionSearchRow> BuiltInWidgetRegistry::optionSearchRows() const {
    std::vector<OptionSearchRow> rows;
    for (const BuiltInWidgetModule* module : m_modules) {
        QStringList keywords{module->name().toLower()};
        for (const QString& keyword : module->keywords())
            keywords << keyword.toLower();
        // An option without a title gets no row. The text after the title is the footnote, or the
        // module's name when the footnote is missing or empty.
        for (const WidgetOptionDescriptor& option : module->optionDescriptors())
            if (!option.title.isEmpty())
                rows.push_back({optionSearchId(module->id(), option.key), option.title,
                                option.footnote && !option.footnote->isEmpty() ? *option.footnote : module->name(),
                                module->name(), keywords});
    }
    return rows;
}

QString BuiltInWidgetRegistry::optionSearchId(const QString& moduleId, const QString& key) {
    // Module "cpu" with key "unit" gives "widgets.option.cpu.unit". The module id keeps equal keys
    // of two modules apart.
    return QStringLiteral("widgets.option.") + moduleId + u'.' + key;
}

// The stacks must cover every placed widget, as an instance missing from them counts as removed.
// The modules must be registered by now too, since the id of an unregistered one is not among
// those kept.
void BuiltInWidgetRegistry::pruneOrphanedState(const std::vector<WidgetStackConfig>& stacks) const {
    QSet<QString> live;
    for (const WidgetStackConfig& stack : stacks)
        for (const WidgetInstance& instance : stack.widgetInstances)
            live.insert(instance.id);
    QSet<QString> keeping = live;
    const auto prune = [&](const BuiltInWidgetModule* module) {
        if (!module) return;
        // State shared by all instances lies under the module's id, so the store must keep that as
        // well; the module itself is given the instance ids alone.
        keeping.insert(module->id());
        module->pruneInstances(live);
    };
    for (const BuiltInWidgetModule* module : m_modules)
        prune(module);
    for (const auto& [typeId, variants] : m_styleVariants)
        for (const BuiltInWidgetModule* variant : variants)
            prune(variant);
    // Comes last, once every registered module and variant has added its id to keeping.
    WidgetStateStoreBase::removeOrphanedKeys(keeping);
}

WidgetOptionValues BuiltInWidgetRegistry::optionValues(const BuiltInWidgetModule& module,
                                                       const WidgetInstance* instance) const {
    WidgetOptionValues values;
    if (instance) values.stored = instance->options;
    // Legacy settings win over a stored option of the same key: a clock with showSeconds true in
    // its options but false in its settings reads false.
    for (auto& [key, value] : legacyOptionValues(instance))
        values.stored.insert_or_assign(key, std::move(value));
    values.descriptors = module.optionDescriptors();
    return values;
}

void BuiltInWidgetRegistry::registerModule(const BuiltInWidgetModule& module) {
    // List and map must change together: one gives the order, the other the lookup by id.
    placeInOrder(m_modules, catalogueIds(), &module);
    m_modulesById[module.id()] = &module;
}

void BuiltInWidgetRegistry::registerVariant(const QString& typeId, const BuiltInWidgetModule& variant) {
    const auto fixed = variantIds().find(typeId);
    // A type outside the table has an empty order, so every id ranks 0 and its variants stay in
    // the order they came.
    placeInOrder(m_styleVariants[typeId], fixed != variantIds().end() ? fixed->second : QStringList(), &variant);
}

void BuiltInWidgetRegistry::registerVariants(const QString& typeId, std::vector<const BuiltInWidgetModule*> variants) {
    // Null entries are dropped here because placeInOrder() asks each entry for its id.
    for (const BuiltInWidgetModule* variant : variants)
        if (variant) registerVariant(typeId, *variant);
}

} // namespace quayline
