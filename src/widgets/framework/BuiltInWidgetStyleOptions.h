#pragma once

#include "model/WidgetInstance.h"
#include "widgets/framework/BuiltInWidgetOptionEditorServices.h"
#include "widgets/framework/WidgetBinding.h"

#include <QWidget>

namespace tunewell {
class SettingsPicker;
}

namespace quayline {

class BuiltInWidgetModule;
class BuiltInWidgetOptionsView;
class BuiltInWidgetRegistry;

// The "Style" picker of a widget type with style variants: "Standard" or one of the variants, kept in the
// instance's option "variant", with the chosen variant's own options below. Draws nothing for a type
// without variants. The options of a variant left behind stay stored in the instance.
class BuiltInWidgetStyleOptions : public QWidget {
    Q_OBJECT
public:
    // The registry must outlive the view.
    BuiltInWidgetStyleOptions(const QString& widgetId, WidgetBinding<WidgetInstance> instance,
                              const BuiltInWidgetRegistry& registry, BuiltInWidgetOptionEditorServices services = {},
                              QWidget* parent = nullptr);

    // Reads the instance again. Call it when the instance changed elsewhere.
    void refresh();

    // None when the type has no variants.
    tunewell::SettingsPicker* picker() const { return m_picker; }
    // The chosen variant's options; none for "Standard".
    BuiltInWidgetOptionsView* variantOptions() const { return m_variantOptions; }

private:
    void choose(const QString& variantId);

    QString m_widgetId;
    WidgetBinding<WidgetInstance> m_instance;
    const BuiltInWidgetRegistry* m_registry;
    BuiltInWidgetOptionEditorServices m_services;
    tunewell::SettingsPicker* m_picker = nullptr;
    BuiltInWidgetOptionsView* m_variantOptions = nullptr;
};

} // namespace quayline
