/*
 * Builds one settings row for each setting a widget provider declares and ties it to that widget's
 * stored values. The constructor walks the declared list, and settingRow picks the control by
 * kind, fills it with the current value or the declared default, and connects its change signal to
 * WidgetDefaultsHost::store. Tables are the exception, since their editor does its own storing. A
 * widget without settings gets a single caption instead.
 */
#include "widgets/framework/marketplace/MarketplaceWidgetOptionsView.h"

#include "core/ScaledFont.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsSlider.h"
#include "tunewell/SettingsTextField.h"
#include "tunewell/SettingsToggle.h"
#include "widgets/framework/marketplace/MarketplaceWidgetTableEditor.h"
#include "widgets/framework/marketplace/TextOpacity.h"
#include "widgets/framework/marketplace/WidgetDefaultsHost.h"
#include "widgets/framework/sdk/QuaylineWidgetProvider.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace quayline {

namespace {

using sdk::WidgetDefaults;
using sdk::WidgetSetting;

// Width of a table column that does not fill the remaining space.
constexpr int standardColumnWidth = 110;
// Used by the table editor for the delete button and for the matching gap at the end of its
// header.
constexpr int deleteColumnWidth = 24;

// In the control cases the value is set before the signal is connected, so filling a row cannot
// write a default back as if the user had chosen it. The handlers capture widgetId and key by
// value because they outlive the setting, which belongs to a list local to the constructor.
QWidget* settingRow(const WidgetSetting& setting, const QString& widgetId, QWidget* parent) {
    const QString key = setting.key;
    switch (setting.kind) {
    case WidgetSetting::Kind::toggle: {
        auto* toggle = new tunewell::SettingsToggle(setting.label, std::nullopt, parent);
        toggle->setChecked(WidgetDefaults::bool_(key, widgetId, setting.defaultBool));
        // The control is also the context object, so the connection ends when the control is
        // destroyed.
        QObject::connect(toggle, &tunewell::SettingsToggle::toggled, toggle,
                         [widgetId, key](bool on) { WidgetDefaultsHost::store(widgetId, key, on); });
        return toggle;
    }
    case WidgetSetting::Kind::picker: {
        auto* picker = new tunewell::SettingsPicker(setting.label, std::nullopt, std::nullopt, parent);
        // The option's text serves as both arguments, and the text of the chosen one is what gets
        // stored. It is therefore compared with the stored value untranslated.
        for (const QString& option : setting.options)
            picker->addOption(option, option);
        picker->setSelection(WidgetDefaults::string(key, widgetId, setting.defaultString));
        QObject::connect(picker, &tunewell::SettingsPicker::chosen, picker, [widgetId, key](const QVariant& option) {
            WidgetDefaultsHost::store(widgetId, key, option.toString());
        });
        return picker;
    }
    case WidgetSetting::Kind::slider: {
        auto* slider =
            new tunewell::SettingsSlider(setting.label, {setting.lowerBound, setting.upperBound, setting.step},
                                         QStringLiteral("%.0f"), true, setting.defaultDouble, parent);
        slider->setValue(WidgetDefaults::double_(key, widgetId, setting.defaultDouble));
        // The handler stores the number as the signal delivers it; the "%.0f" pattern above has no
        // part in what is written.
        QObject::connect(slider, &tunewell::SettingsSlider::valueChanged, slider,
                         [widgetId, key](double value) { WidgetDefaultsHost::store(widgetId, key, value); });
        return slider;
    }
    case WidgetSetting::Kind::text: {
        auto* field = new tunewell::SettingsTextField(setting.label, setting.placeholder, parent);
        field->setText(WidgetDefaults::string(key, widgetId, setting.defaultString));
        QObject::connect(field, &tunewell::SettingsTextField::textEdited, field,
                         [widgetId, key](const QString& text) { WidgetDefaultsHost::store(widgetId, key, text); });
        return field;
    }
    // No connection is needed here: the editor receives the widget's id and the key and saves the
    // whole table itself after each edit.
    case WidgetSetting::Kind::table:
        return new MarketplaceWidgetTableEditor(widgetId, key, setting.label, setting.description, setting.columns,
                                                WidgetDefaults::tableRows(key, widgetId, setting.defaultRows),
                                                standardColumnWidth, deleteColumnWidth, parent);
    }
    // Reached only by a kind that no case handles; the constructor skips the null row.
    return nullptr;
}

} // namespace

MarketplaceWidgetOptionsView::MarketplaceWidgetOptionsView(const sdk::QuaylineWidgetProvider& provider, QWidget* parent)
    : QWidget(parent) {
    // Comes first, ahead of any row that reads a value or can store one.
    WidgetDefaultsHost::install();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->setAlignment(Qt::AlignTop);

    const QList<WidgetSetting> settings = provider.settings();
    if (settings.isEmpty()) {
        auto* none =
            new QLabel(QCoreApplication::translate("MarketplaceWidgetOptionsView", "No additional options"), this);
        QFont caption = none->font();
        caption = scaledFont(caption, 0.85);
        none->setFont(caption);
        setTextOpacity(none, 0.68);
        layout->addWidget(none);
        // Returning here leaves the caption as the only content.
        return;
    }
    const QString widgetId = provider.id();
    for (const WidgetSetting& setting : settings)
        if (QWidget* row = settingRow(setting, widgetId, this)) layout->addWidget(row);
}

} // namespace quayline
