#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/WidgetStateStore.h"
#include "widgets/tools/ConverterModel.h"

#include <memory>
#include <optional>

namespace quayline {

using ConverterStore = WidgetStateStore<std::optional<ConverterConversion>>;

// The "converter" widget: the instance's last conversion on its tile, edited in its panel; the category is the
// instance's option.
class ConverterWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("converter"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("arrow.left.arrow.right"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::utilities; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    static std::shared_ptr<ConverterStore> store(const QString& instanceId);
    // The instance's "category" option; length for anything that names no category.
    static ConverterCategory categoryOf(const BuiltInWidgetContext& context);
    static QString tooltipText(const ConverterConversion& conversion);
};

} // namespace quayline
