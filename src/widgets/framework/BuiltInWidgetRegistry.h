#pragma once

#include "model/WidgetInstance.h"

#include <QJsonObject>
#include <QString>

#include <map>
#include <vector>

namespace quayline {

class BuiltInWidgetStackPresence;

// A built-in widget type as the framework knows it; `stackPresence` is set for modules that want to hear
// when their instances are in a dock stack.
struct BuiltInWidgetModule {
    QString id;
    BuiltInWidgetStackPresence* stackPresence = nullptr;
};

// The built-in widget modules by type id, and the style variants of types that have them. The shared
// registry holds none yet.
class BuiltInWidgetRegistry {
public:
    static BuiltInWidgetRegistry& shared();

    const std::map<QString, const BuiltInWidgetModule*>& modulesById() const { return m_modulesById; }
    // The variant module chosen by the instance's string option "variant" among its type's variants; none
    // when the type has no variants or the option names none of them.
    const BuiltInWidgetModule* variantModule(const WidgetInstance& instance) const;
    // The instance's option values: its stored options over those of its older built-in settings.
    QJsonObject optionValues(const BuiltInWidgetModule& module, const WidgetInstance& instance) const;

    // The module must outlive the registry.
    void registerModule(const BuiltInWidgetModule& module);
    void registerVariants(const QString& typeId, std::vector<const BuiltInWidgetModule*> variants);

private:
    std::map<QString, const BuiltInWidgetModule*> m_modulesById;
    std::map<QString, std::vector<const BuiltInWidgetModule*>> m_variantsByTypeId;
};

} // namespace quayline
