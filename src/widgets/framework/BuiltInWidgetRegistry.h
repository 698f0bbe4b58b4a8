#pragma once

#include "model/WidgetInstance.h"
#include "model/WidgetOptionValue.h"
#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/WidgetOptionValues.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace quayline {

// The built-in widget modules a stack can hold, in catalogue order, and the style variants of the older
// built-in types, reached through an instance's string option "variant". The shared registry builds its
// tables once and never changes them; it holds no module until the widget families exist. Modules must
// outlive the registry.
class BuiltInWidgetRegistry {
public:
    BuiltInWidgetRegistry() = default;
    static const BuiltInWidgetRegistry& shared();

    const std::vector<const BuiltInWidgetModule*>& modules() const { return m_modules; }
    // Variants are not in it.
    const std::map<QString, const BuiltInWidgetModule*>& modulesById() const { return m_modulesById; }
    const std::map<QString, std::vector<const BuiltInWidgetModule*>>& styleVariants() const { return m_styleVariants; }

    // None for no id and for an id no registered module has (a variant's id among them).
    const BuiltInWidgetModule* module(const std::optional<QString>& id) const;
    // The variant of the type named by the instance's stored string option "variant" (exact id); none when
    // the type has no variants or the option names none of them.
    const BuiltInWidgetModule* variantModule(const std::optional<QString>& typeId, const WidgetInstance* instance) const;
    // How every user finds an instance's module: its variant, else its type's module; none for a legacy
    // built-in tile in its standard style or a marketplace widget.
    const BuiltInWidgetModule* resolve(const WidgetInstance& instance) const;

    // The option values of the older clock and weather settings; empty for every other type.
    static WidgetOptionMap legacyOptionValues(const WidgetInstance* instance);
    // The instance's stored options with its legacy settings written over them, and the module's declarations.
    WidgetOptionValues optionValues(const BuiltInWidgetModule& module, const WidgetInstance* instance) const;

    // Later modules with an equal id replace earlier ones in `modulesById`.
    void registerModule(const BuiltInWidgetModule& module);
    void registerVariants(const QString& typeId, std::vector<const BuiltInWidgetModule*> variants);

private:
    std::vector<const BuiltInWidgetModule*> m_modules;
    std::map<QString, const BuiltInWidgetModule*> m_modulesById;
    std::map<QString, std::vector<const BuiltInWidgetModule*>> m_styleVariants;
};

} // namespace quayline
