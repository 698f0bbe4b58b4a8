#pragma once

#include "model/WidgetInstance.h"
#include "model/WidgetOptionValue.h"
#include "model/WidgetStackConfig.h"
#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/WidgetOptionValues.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace quayline {

struct WidgetDefinition;
class WidgetMarketplace;

// The built-in widget modules a stack can hold, in catalogue order, and the style variants of the older
// built-in types, reached through an instance's string option "variant". The catalogue order and the variants
// of each type are fixed (`catalogueIds`, `variantIds`); each widget family registers its modules in the shared
// registry at start-up, before anything reads it, and a fixed id whose family is not built stays unregistered.
// Modules must outlive the registry.
class BuiltInWidgetRegistry {
public:
    BuiltInWidgetRegistry() = default;
    static const BuiltInWidgetRegistry& shared();

    // The 37 module ids in catalogue order.
    static const QStringList& catalogueIds();
    // The style variants' ids of the types "clock", "calendar", "weather" and "battery", each in its order.
    static const std::map<QString, QStringList>& variantIds();
    // Start-up registration in the shared registry. False, and nothing is registered, for an id that is not in
    // the fixed tables (or, for a variant, not one of that type's).
    static bool registerSharedModule(const BuiltInWidgetModule& module);
    static bool registerSharedVariant(const QString& typeId, const BuiltInWidgetModule& variant);
    // Tests only: the shared registry empty again.
    static void clearShared();

    // What draws an instance, in the order every user of the registry asks: the instance's style variant, the
    // module of its type, the older built-in tile of its type, a loaded marketplace widget; else nothing, and
    // the slot stays a plain card.
    struct Resolution {
        enum class Kind { variant, module, legacyTile, marketplace, clear };
        Kind kind = Kind::clear;
        const BuiltInWidgetModule* module = nullptr; // variant and module only
        bool operator==(const Resolution&) const = default;
    };
    Resolution resolveContent(const WidgetInstance& instance, const WidgetMarketplace* marketplace) const;

    const std::vector<const BuiltInWidgetModule*>& modules() const { return m_modules; }
    // Variants are not in it.
    const std::map<QString, const BuiltInWidgetModule*>& modulesById() const { return m_modulesById; }
    const std::map<QString, std::vector<const BuiltInWidgetModule*>>& styleVariants() const { return m_styleVariants; }

    // None for no id and for an id no registered module has (a variant's id among them).
    const BuiltInWidgetModule* module(const std::optional<QString>& id) const;
    // The variant of the type named by the instance's stored string option "variant" (exact id); none when
    // the type has no variants or the option names none of them.
    const BuiltInWidgetModule* variantModule(const std::optional<QString>& typeId,
                                             const WidgetInstance* instance) const;
    // How every user finds an instance's module: its variant, else its type's module; none for a legacy
    // built-in tile in its standard style or a marketplace widget.
    const BuiltInWidgetModule* resolve(const WidgetInstance& instance) const;

    // The option values of the older clock and weather settings; empty for every other type.
    static WidgetOptionMap legacyOptionValues(const WidgetInstance* instance);
    // The instance's stored options with its legacy settings written over them, and the module's declarations.
    WidgetOptionValues optionValues(const BuiltInWidgetModule& module, const WidgetInstance* instance) const;

    // One catalogue entry per registered module, in order; none for a variant.
    std::vector<WidgetDefinition> definitions() const;
    // The lower-cased name and keywords of each registered module, in order; variants add none.
    QStringList searchTerms() const;
    // One settings-search row per option a registered module declares, in order: the option's editor control
    // carries `id` as its search target (optionSearchId).
    struct OptionSearchRow {
        QString id;
        QString title;
        QString description; // the option's note, else the widget's name
        QString widgetName;
        QStringList keywords; // the widget's name and keywords, lower-cased
    };
    std::vector<OptionSearchRow> optionSearchRows() const;
    static QString optionSearchId(const QString& moduleId, const QString& key);
    // Asks every module and variant to drop what belongs to instances in none of the stacks, then removes the
    // widget state of every scope that is neither a placed instance nor a module's id (state a type shares).
    void pruneOrphanedState(const std::vector<WidgetStackConfig>& stacks) const;

    // Fixed ids take their place in catalogue order, whatever the order of registration; other ids (test
    // modules) follow them in registration order. A later module with an equal id replaces the earlier one.
    void registerModule(const BuiltInWidgetModule& module);
    // Variants of a fixed type take their fixed order; an equal id replaces.
    void registerVariant(const QString& typeId, const BuiltInWidgetModule& variant);
    void registerVariants(const QString& typeId, std::vector<const BuiltInWidgetModule*> variants);

private:
    std::vector<const BuiltInWidgetModule*> m_modules;
    std::map<QString, const BuiltInWidgetModule*> m_modulesById;
    std::map<QString, std::vector<const BuiltInWidgetModule*>> m_styleVariants;
};

} // namespace quayline
