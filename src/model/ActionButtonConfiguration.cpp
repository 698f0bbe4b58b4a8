#include "model/ActionButtonConfiguration.h"

#include <QJsonArray>
#include <QUuid>

#include <algorithm>

namespace quayline {
namespace {

ActionButtonItem defaultButton(ActionButtonAction action, const char* symbol, bool isPriority,
                               std::optional<std::int64_t> order) {
    ActionButtonItem item;
    item.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    item.action = std::move(action);
    item.sfSymbol = QLatin1String(symbol);
    item.isPriority = isPriority;
    item.priorityOrder = order;
    return item;
}

bool hasRealAction(const ActionButtonItem& item) {
    return item.action.kind != ActionButtonAction::Kind::none;
}

} // namespace

const ActionButtonConfiguration& ActionButtonConfiguration::defaultConfiguration() {
    static const ActionButtonConfiguration configuration{
        {defaultButton(ActionButtonAction::openSettings(), "gearshape", true, 0),
         defaultButton(ActionButtonAction::quitApp(), "xmark.app", true, 1),
         defaultButton(ActionButtonAction::fileTrayInfo(), "tray.full", false, std::nullopt)},
        false};
    return configuration;
}

std::vector<ActionButtonItem> ActionButtonConfiguration::priorityButtons() const {
    std::vector<ActionButtonItem> result;
    std::copy_if(buttons.begin(), buttons.end(), std::back_inserter(result),
                 [](const ActionButtonItem& item) { return item.isPriority && hasRealAction(item); });
    std::stable_sort(result.begin(), result.end(), [](const ActionButtonItem& a, const ActionButtonItem& b) {
        return a.priorityOrder.value_or(0) < b.priorityOrder.value_or(0);
    });
    return result;
}

std::vector<ActionButtonItem> ActionButtonConfiguration::controlPanelButtons() const {
    std::vector<ActionButtonItem> result;
    std::copy_if(buttons.begin(), buttons.end(), std::back_inserter(result),
                 [](const ActionButtonItem& item) { return item.showsInControlPanel && hasRealAction(item); });
    return result;
}

void ActionButtonConfiguration::togglePriority(const QString& buttonId) {
    const auto button =
        std::find_if(buttons.begin(), buttons.end(), [&](const ActionButtonItem& item) { return item.id == buttonId; });
    if (button == buttons.end()) return;
    if (button->isPriority) {
        button->isPriority = false;
        button->priorityOrder.reset();
        return;
    }
    std::optional<std::int64_t> highest;
    for (const ActionButtonItem& item : buttons)
        if (item.priorityOrder && (!highest || *item.priorityOrder > *highest)) highest = item.priorityOrder;
    button->isPriority = true;
    button->priorityOrder = highest ? *highest + 1 : 0;
}

void ActionButtonConfiguration::applyPriorityOrder(const QStringList& buttonIds) {
    for (qsizetype position = 0; position < buttonIds.size(); ++position) {
        const auto button = std::find_if(buttons.begin(), buttons.end(),
                                         [&](const ActionButtonItem& item) { return item.id == buttonIds[position]; });
        if (button != buttons.end()) button->priorityOrder = position;
    }
}

QJsonObject ActionButtonConfiguration::toJson() const {
    QJsonArray array;
    for (const ActionButtonItem& item : buttons)
        array.append(item.toJson());
    return QJsonObject{{QStringLiteral("buttons"), array}, {QStringLiteral("slimLayout"), slimLayout}};
}

std::optional<ActionButtonConfiguration> ActionButtonConfiguration::fromJson(const QJsonObject& object,
                                                                             QString* error) {
    const QJsonValue stored = object.value(QLatin1String("buttons"));
    if (!stored.isArray()) {
        if (error)
            *error = stored.isUndefined() ? QStringLiteral("Key not found: buttons")
                                          : QStringLiteral("Type mismatch: buttons is not an array");
        return std::nullopt;
    }
    ActionButtonConfiguration configuration;
    for (const QJsonValue& element : stored.toArray()) {
        std::optional<ActionButtonItem> item =
            element.isObject() ? ActionButtonItem::fromJson(element.toObject(), error) : std::nullopt;
        if (!item) {
            if (error && !element.isObject()) *error = QStringLiteral("Type mismatch: a button is not an object");
            return std::nullopt;
        }
        configuration.buttons.push_back(std::move(*item));
    }
    const QJsonValue slim = object.value(QLatin1String("slimLayout"));
    if (!slim.isUndefined()) {
        if (!slim.isBool()) {
            if (error) *error = QStringLiteral("Type mismatch: slimLayout is not a Boolean");
            return std::nullopt;
        }
        configuration.slimLayout = slim.toBool();
    }
    return configuration;
}

size_t qHash(const ActionButtonConfiguration& configuration, size_t seed) {
    seed = qHashMulti(seed, configuration.buttons.size());
    for (const ActionButtonItem& item : configuration.buttons)
        seed = qHash(item, seed);
    return qHashMulti(seed, configuration.slimLayout);
}

} // namespace quayline
