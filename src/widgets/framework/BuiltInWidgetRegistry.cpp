#include "widgets/framework/BuiltInWidgetRegistry.h"

#include "settings/store/WidgetTemperatureUnit.h"

namespace quayline {

namespace {

WidgetOptionMap storedOptions(const WidgetInstance& instance) {
    return instance.options;
}

// The payload of the instance's older built-in settings when they are of that kind.
std::optional<QJsonObject> legacyPayload(const WidgetInstance& instance, const QString& kind) {
    if (!instance.builtInSettings) return std::nullopt;
    const QJsonObject settings = instance.builtInSettings->toJson();
    if (settings.value(QLatin1String("kind")).toString() != kind) return std::nullopt;
    const QJsonValue payload = settings.value(kind);
    if (!payload.isObject()) return std::nullopt;
    return payload.toObject();
}

} // namespace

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
    if (instance->typeId == QLatin1String("clock")) {
        const QJsonObject clock = legacyPayload(*instance, QStringLiteral("clock")).value_or(QJsonObject());
        for (const char* key : {"use24Hour", "showSeconds", "showDate"})
            values[QLatin1String(key)] = WidgetOptionValue::fromBool(clock.value(QLatin1String(key)).toBool(false));
        values[QStringLiteral("timezoneIdentifier")] =
            WidgetOptionValue::fromString(clock.value(QLatin1String("timezoneIdentifier")).toString());
    } else if (instance->typeId == QLatin1String("weather")) {
        const QJsonObject weather = legacyPayload(*instance, QStringLiteral("weather")).value_or(QJsonObject());
        values[QStringLiteral("useCurrentLocation")] =
            WidgetOptionValue::fromBool(weather.value(QLatin1String("useCurrentLocation")).toBool(true));
        values[QStringLiteral("locationLat")] =
            WidgetOptionValue::fromNumber(weather.value(QLatin1String("locationLat")).toDouble(0));
        values[QStringLiteral("locationLon")] =
            WidgetOptionValue::fromNumber(weather.value(QLatin1String("locationLon")).toDouble(0));
        values[QStringLiteral("locationName")] =
            WidgetOptionValue::fromString(weather.value(QLatin1String("locationName")).toString());
        using Units = OptionEnumeration<WidgetTemperatureUnit>;
        const auto unit = Units::fromRawValue(weather.value(QLatin1String("temperatureUnit")).toString());
        values[QStringLiteral("temperatureUnit")] =
            WidgetOptionValue::fromString(Units::rawValue(unit.value_or(WidgetTemperatureUnit::system)));
    }
    return values;
}

WidgetOptionValues BuiltInWidgetRegistry::optionValues(const BuiltInWidgetModule& module,
                                                       const WidgetInstance* instance) const {
    WidgetOptionValues values;
    if (instance) values.stored = storedOptions(*instance);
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
