/*
 * Describes the unit converter widget to the framework: its name and search words, its category
 * option, its tile, its panel and its tooltip. The panel and the tooltip find an instance's
 * conversion through store(), which keeps one value per instance id under the key "last". Both
 * take the category from categoryOf(), which reads back the option declared in
 * optionDescriptors().
 */
#include "widgets/tools/ConverterWidget.h"

#include "widgets/tools/ConverterUnreadableInputs.h"
#include "widgets/tools/ConverterViews.h"
#include "widgets/tools/ToolWidgetTexts.h"

#include <QCoreApplication>

#include <limits>

namespace quayline {

QString ConverterWidget::name() const {
    //: Widget name
    return converterText("Unit Converter");
}

QStringList ConverterWidget::keywords() const {
    //: Widget search keyword
    return {converterText("units"), converterText("convert"), converterText("metric"), converterText("imperial")};
}

// The raw category names written here as choices are what categoryOf() hands to fromRawValue(),
// and the default "length" agrees with its fallback, so the two methods must change together.
std::vector<WidgetOptionDescriptor> ConverterWidget::optionDescriptors() const {
    std::vector<WidgetOptionChoice> choices;
    for (ConverterCategory category : ConverterCategories::all())
        choices.push_back({ConverterCategories::rawValue(category), ConverterCategories::title(category)});
    //: Unit converter widget option
    return {WidgetOptionDescriptor{QStringLiteral("category"),
                                   converterText("Category"),
                                   WidgetOptionDescriptor::Choice{choices, QStringLiteral("length")},
                                   std::nullopt,
                                   {}}};
}

std::shared_ptr<ConverterStore> ConverterWidget::store(const QString& instanceId) {
    return ConverterStore::store(instanceId, QStringLiteral("last"), std::nullopt);
}

// Three cases end in length: the option is not set, its value is no string, or the string names no
// known category.
ConverterCategory ConverterWidget::categoryOf(const BuiltInWidgetContext& context) {
    const auto value = context.options.value(QStringLiteral("category"));
    const auto text = value ? value->stringValue() : std::nullopt;
    return (text ? ConverterCategories::fromRawValue(*text) : std::nullopt).value_or(ConverterCategory::length);
}

std::unique_ptr<BuiltInWidgetFace> ConverterWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<ConverterLiveView>(context);
}

QWidget* ConverterWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    return new ConverterPanel(store(context.instanceId), categoryOf(context));
}

QString ConverterWidget::tooltipText(const ConverterConversion& conversion) {
    const auto from = ConverterCategories::unit(conversion.category, conversion.from);
    // An unknown from unit drops only its symbol; an unknown to unit or a missing result leaves
    // nothing after the equals sign.
    const auto to = ConverterCategories::unit(conversion.category, conversion.to);
    const QString left = formatConverterNumber(conversion.value) + u' ' + (from ? from->symbol : QString());
    const auto result = conversion.result();
    const QString right = result && to ? formatConverterNumber(*result) + u' ' + to->symbol : QString();
    return left + QStringLiteral(" = ") + right;
}

std::optional<QString> ConverterWidget::tooltip(const BuiltInWidgetContext& context) const {
    const auto instanceStore = store(context.instanceId);
    // A local copy: the not-a-number amount set below changes only this text, and the store keeps
    // its amount.
    ConverterConversion shown = ConverterConversion::resolved(instanceStore->value(), categoryOf(context));
    // What the open panel shows for text that reads as no number.
    if (ConverterUnreadableInputs::shared().contains(instanceStore->fullKey()))
        shown.value = std::numeric_limits<double>::quiet_NaN();
    return tooltipText(shown);
}

} // namespace quayline
