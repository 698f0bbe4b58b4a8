#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/WidgetStateStore.h"
#include "widgets/tools/ToolStoredLists.h"

#include <QJsonObject>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

namespace quayline {

// One completed calculation of a calculator instance.
struct CalculatorHistoryEntry {
    QUuid id;
    QString expression;
    double result = 0;

    QJsonObject toJson() const;
    static std::optional<CalculatorHistoryEntry> fromJson(const QJsonObject& object);
    bool operator==(const CalculatorHistoryEntry&) const = default;
};

using CalculatorHistoryStore = WidgetStateStore<std::vector<CalculatorHistoryEntry>>;

// The "calculator" widget: the last result on its tile, and a panel with a keypad that also answers the keyboard
// and the five newest calculations of the instance, newest first.
class CalculatorWidget : public BuiltInWidgetModule {
public:
    static constexpr int historyLimit = 5;

    QString id() const override { return QStringLiteral("calculator"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("plus.forwardslash.minus"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::utilities; }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    static std::shared_ptr<CalculatorHistoryStore> history(const QString& instanceId);
};

template <>
struct WidgetStateCoding<std::vector<CalculatorHistoryEntry>>
    : CappedListCoding<CalculatorHistoryEntry, CalculatorWidget::historyLimit> {};

} // namespace quayline
