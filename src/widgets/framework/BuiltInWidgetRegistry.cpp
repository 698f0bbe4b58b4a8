#include "widgets/framework/BuiltInWidgetRegistry.h"

namespace quayline {

BuiltInWidgetRegistry& BuiltInWidgetRegistry::shared() {
    static BuiltInWidgetRegistry registry;
    return registry;
}

const BuiltInWidgetModule* BuiltInWidgetRegistry::variantModule(const WidgetInstance& instance) const {
    const auto variants = m_variantsByTypeId.find(instance.typeId);
    if (variants == m_variantsByTypeId.end()) return nullptr;
    const QJsonValue chosen = instance.options.value(QLatin1String("variant"));
    if (!chosen.isString()) return nullptr;
    for (const BuiltInWidgetModule* module : variants->second)
        if (module && module->id == chosen.toString()) return module;
    return nullptr;
}

QJsonObject BuiltInWidgetRegistry::optionValues(const BuiltInWidgetModule&, const WidgetInstance& instance) const {
    QJsonObject values = instance.builtInSettings ? instance.builtInSettings->toJson() : QJsonObject();
    for (auto it = instance.options.begin(); it != instance.options.end(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

void BuiltInWidgetRegistry::registerModule(const BuiltInWidgetModule& module) {
    m_modulesById[module.id] = &module;
}

void BuiltInWidgetRegistry::registerVariants(const QString& typeId, std::vector<const BuiltInWidgetModule*> variants) {
    m_variantsByTypeId[typeId] = std::move(variants);
}

} // namespace quayline
