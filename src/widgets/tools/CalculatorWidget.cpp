/*
 * Keeps a calculator instance's past calculations and builds a tile, a panel and a tooltip for it.
 * Entries become JSON objects and are read back with their types checked, so a malformed one gives
 * no entry. The panel and tooltip reach the entries through the same lookup by instance id, so
 * what the tooltip shows comes from the store the panel was given.
 */
#include "widgets/tools/CalculatorWidget.h"

#include "widgets/tools/CalculatorViews.h"
#include "widgets/tools/ToolWidgetTexts.h"

#include <QCoreApplication>
#include <QJsonValue>

namespace quayline {

namespace {

} // namespace

QJsonObject CalculatorHistoryEntry::toJson() const {
    return {{QStringLiteral("id"), id.toString(QUuid::WithoutBraces).toUpper()},
            {QStringLiteral("expression"), expression},
            {QStringLiteral("result"), result}};
}

std::optional<CalculatorHistoryEntry> CalculatorHistoryEntry::fromJson(const QJsonObject& object) {
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue expression = object.value(QStringLiteral("expression"));
    const QJsonValue result = object.value(QStringLiteral("result"));
    // A missing key reads as an undefined value and fails here just as a wrong type does; a result
    // stored as the text "4" is refused too.
    if (!id.isString() || !expression.isString() || !result.isDouble()) return std::nullopt;
    const QUuid uuid = QUuid::fromString(id.toString());
    // Text that can't be parsed as a UUID comes back as the null id, so this also catches
    // malformed ids.
    if (uuid.isNull()) return std::nullopt;
    return CalculatorHistoryEntry{uuid, expression.toString(), result.toDouble()};
}

QString CalculatorWidget::name() const {
    //: Widget name
    return calculatorText("Calculator");
}

QStringList CalculatorWidget::keywords() const {
    //: Widget search keyword
    return {calculatorText("math"), calculatorText("calculate"), calculatorText("arithmetic")};
}

std::shared_ptr<CalculatorHistoryStore> CalculatorWidget::history(const QString& instanceId) {
    return CalculatorHistoryStore::store(instanceId, QStringLiteral("history"), {});
}

std::unique_ptr<BuiltInWidgetFace> CalculatorWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<CalculatorLiveView>(context);
}

QWidget* CalculatorWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    return new CalculatorPanel(history(context.instanceId));
}

std::optional<QString> CalculatorWidget::tooltip(const BuiltInWidgetContext& context) const {
    const auto& entries = history(context.instanceId)->value();
    if (entries.empty()) return name();
    // The newest entry is at the front; front() needs the empty check above.
    return entries.front().expression + QStringLiteral(" = ") + CalculatorEngine::readoutText(entries.front().result);
}

} // namespace quayline
