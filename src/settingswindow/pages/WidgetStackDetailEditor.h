#pragma once

#include "model/WidgetStackConfig.h"
#include "widgets/framework/BuiltInWidgetOptionEditorServices.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace platform {
class FileLocations;
}

namespace tunewell {
class SettingsEmptyState;
class SettingsPicker;
} // namespace tunewell

namespace quayline {

class BuiltInWidgetRegistry;
class WidgetContentScaleSlider;
class WidgetMarketplace;
class WidgetStackInstanceOptions;

// What the stack editor's option panes reach outside the settings pages.
struct WidgetStackEditorServices {
    const BuiltInWidgetRegistry* registry = nullptr; // none: the shared registry
    WidgetMarketplace* marketplace = nullptr;        // none: no marketplace widgets
    BuiltInWidgetOptionEditorServices optionEditors;
    const platform::FileLocations* locations = nullptr; // none: no custom pictures are chosen or deleted
};

// The editor of one widget stack: the widget chosen in it, with that widget's options and content scale. Every
// edit leaves as the whole changed stack through `onUpdate`; the host stores it and hands it back with setConfig.
class WidgetStackDetailEditor : public QWidget {
    Q_OBJECT
public:
    using Services = WidgetStackEditorServices;

    WidgetStackDetailEditor(WidgetStackConfig config, std::function<void(const WidgetStackConfig&)> onUpdate,
                            Services services = {}, QWidget* parent = nullptr);
    ~WidgetStackDetailEditor() override;

    const WidgetStackConfig& config() const { return m_config; }
    // The stack as stored now. Its widgets' options are read again; a selection no longer in it moves to the
    // first widget.
    void setConfig(const WidgetStackConfig& config);

    const std::optional<QString>& selectedWidgetId() const { return m_selectedWidgetId; }
    void setSelectedWidgetId(const std::optional<QString>& id);

    // None while no widget is selected.
    WidgetStackInstanceOptions* options() const { return m_options; }
    WidgetContentScaleSlider* contentScale() const { return m_contentScale; }
    tunewell::SettingsPicker& widgetPicker() const { return *m_widgetPicker; }
    bool showsEmptyState() const;

private:
    void ensureSelection();
    void rebuildPicker();
    void rebuildSelection();
    void refreshSelection();
    WidgetInstance selectedInstance(const WidgetInstance& fallback) const;
    void replace(const WidgetInstance& instance);

    WidgetStackConfig m_config;
    std::function<void(const WidgetStackConfig&)> m_onUpdate;
    Services m_services;
    std::optional<QString> m_selectedWidgetId;
    tunewell::SettingsPicker* m_widgetPicker = nullptr;
    tunewell::SettingsEmptyState* m_emptyState;
    QWidget* m_selection = nullptr;
    QLabel* m_selectionTitle = nullptr;
    WidgetStackInstanceOptions* m_options = nullptr;
    WidgetContentScaleSlider* m_contentScale = nullptr;
    QVBoxLayout* m_column;
};

} // namespace quayline
