#include "widgets/framework/BuiltInWidgetRegistry.h"

#include "settings/store/WidgetTemperatureUnit.h"
#include "widgets/framework/WidgetDefinition.h"
#include "widgets/framework/WidgetStateStore.h"

namespace quayline {

const BuiltInWidgetRegistry& BuiltInWidgetRegistry::shared() {
    // The widget families add their modules and variants here, in catalogue order.
    static const BuiltInWidgetRegistry registry;
    return registry;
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
    if (variants == m_styleVariants.end() || !instance) return nullptr;
    const auto chosen = instance->options.find(QStringLiteral("variant"));
    const std::optional<QString> variantId =
        chosen != instance->options.end() ? chosen->second.stringValue() : std::nullopt;
    if (!variantId) return nullptr;
    for (const BuiltInWidgetModule* variant : variants->second)
        if (variant && variant->id() == *variantId) return variant;
    return nullptr;
}

const BuiltInWidgetModule* BuiltInWidgetRegistry::resolve(const WidgetInstance& instance) const {
    if (const BuiltInWidgetModule* variant = variantModule(instance.typeId, &instance)) return variant;
    return module(instance.typeId);
}

WidgetOptionMap BuiltInWidgetRegistry::legacyOptionValues(const WidgetInstance* instance) {
    WidgetOptionMap values;
    if (!instance) return values;
    const BuiltInWidgetSettings* settings = instance->builtInSettings ? &*instance->builtInSettings : nullptr;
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
    for (const BuiltInWidgetModule* module : m_modules) {
        terms << module->name().toLower();
        for (const QString& keyword : module->keywords())
            terms << keyword.toLower();
    }
    return terms;
}

void BuiltInWidgetRegistry::pruneOrphanedState(const std::vector<WidgetStackConfig>& stacks) const {
    QSet<QString> live;
    for (const WidgetStackConfig& stack : stacks)
        for (const WidgetInstance& instance : stack.widgetInstances)
            live.insert(instance.id);
    QSet<QString> keeping = live;
    const auto prune = [&](const BuiltInWidgetModule* module) {
        if (!module) return;
        keeping.insert(module->id());
        module->pruneInstances(live);
    };
    for (const BuiltInWidgetModule* module : m_modules)
        prune(module);
    for (const auto& [typeId, variants] : m_styleVariants)
        for (const BuiltInWidgetModule* variant : variants)
            prune(variant);
    WidgetStateStoreBase::removeOrphanedKeys(keeping);
}

WidgetOptionValues BuiltInWidgetRegistry::optionValues(const BuiltInWidgetModule& module,
                                                       const WidgetInstance* instance) const {
    WidgetOptionValues values;
    if (instance) values.stored = instance->options;
    for (auto& [key, value] : legacyOptionValues(instance))
        values.stored.insert_or_assign(key, std::move(value));
    values.descriptors = module.optionDescriptors();
    return values;
}

void BuiltInWidgetRegistry::registerModule(const BuiltInWidgetModule& module) {
    m_modules.push_back(&module);
    m_modulesById[module.id()] = &module;
}

void BuiltInWidgetRegistry::registerVariants(const QString& typeId, std::vector<const BuiltInWidgetModule*> variants) {
    m_styleVariants[typeId] = std::move(variants);
}

} // namespace quayline
