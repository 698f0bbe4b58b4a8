#include "model/ActionButtonItem.h"

#include "settings/store/StoredJson.h"

#include <QJsonValue>

namespace quayline {
namespace {

// Reads an optional Boolean; a present value of another type fails the button.
bool readBool(const QJsonObject& object, const char* key, bool& target, QString* error) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined()) return true;
    if (!value.isBool()) {
        if (error) *error = QStringLiteral("Type mismatch: %1 is not a Boolean").arg(QLatin1String(key));
        return false;
    }
    target = value.toBool();
    return true;
}

bool readRequiredString(const QJsonObject& object, const char* key, QString& target, QString* error) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString()) {
        if (error)
            *error = value.isUndefined() ? QStringLiteral("Key not found: %1").arg(QLatin1String(key))
                                         : QStringLiteral("Type mismatch: %1 is not a string").arg(QLatin1String(key));
        return false;
    }
    target = value.toString();
    return true;
}

} // namespace

QString ActionButtonItem::displayTitle() const {
    if (customTitle) {
        const QString trimmed = customTitle->trimmed();
        if (!trimmed.isEmpty()) return trimmed;
    }
    return action.defaultTitle();
}

QJsonObject ActionButtonItem::toJson() const {
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("action"), action.toJson()},
                       {QStringLiteral("sfSymbol"), sfSymbol},
                       {QStringLiteral("isPriority"), isPriority},
                       {QStringLiteral("showsInControlPanel"), showsInControlPanel},
                       {QStringLiteral("confirmsDestructiveAction"), confirmsDestructiveAction}};
    if (priorityOrder) object.insert(QStringLiteral("priorityOrder"), qint64(*priorityOrder));
    if (iconColor) object.insert(QStringLiteral("iconColor"), iconColor->toJson());
    if (iconScale) object.insert(QStringLiteral("iconScale"), *iconScale);
    if (customTitle) object.insert(QStringLiteral("customTitle"), *customTitle);
    return object;
}

std::optional<ActionButtonItem> ActionButtonItem::fromJson(const QJsonObject& object, QString* error) {
    ActionButtonItem item;
    if (!readRequiredString(object, "id", item.id, error)) return std::nullopt;
    const QJsonValue action = object.value(QLatin1String("action"));
    if (!action.isObject()) {
        if (error)
            *error = action.isUndefined() ? QStringLiteral("Key not found: action")
                                          : QStringLiteral("Type mismatch: action is not an object");
        return std::nullopt;
    }
    std::optional<ActionButtonAction> readAction = ActionButtonAction::fromJson(action.toObject(), error);
    if (!readAction) return std::nullopt;
    item.action = std::move(*readAction);
    if (!readRequiredString(object, "sfSymbol", item.sfSymbol, error)) return std::nullopt;
    // "power" was the quit symbol of older versions.
    if (item.action.kind == ActionButtonAction::Kind::quitApp && item.sfSymbol == QLatin1String("power"))
        item.sfSymbol = item.action.defaultSymbol();

    if (!readBool(object, "isPriority", item.isPriority, error) ||
        !readBool(object, "showsInControlPanel", item.showsInControlPanel, error) ||
        !readBool(object, "confirmsDestructiveAction", item.confirmsDestructiveAction, error))
        return std::nullopt;

    const QJsonValue order = object.value(QLatin1String("priorityOrder"));
    if (!order.isUndefined()) {
        item.priorityOrder = StoredJson::toInteger<std::int64_t>(order);
        if (!item.priorityOrder) {
            if (error) *error = QStringLiteral("Type mismatch: priorityOrder is not an integer");
            return std::nullopt;
        }
    }
    const QJsonValue color = object.value(QLatin1String("iconColor"));
    if (!color.isUndefined()) {
        item.iconColor = color.isObject() ? CodableColor::fromJson(color.toObject()) : std::nullopt;
        if (!item.iconColor) {
            if (error) *error = QStringLiteral("Type mismatch: iconColor is not a colour");
            return std::nullopt;
        }
    }
    const QJsonValue scale = object.value(QLatin1String("iconScale"));
    if (!scale.isUndefined()) {
        // The symbol's picture is drawn at this scale: a value from outside never sizes it past what the slider offers.
        const auto bounded = StoredJson::toBoundedReal(scale, minimumIconScale, maximumIconScale, 1.0);
        if (!bounded) {
            if (error) *error = QStringLiteral("Type mismatch: iconScale is not a number");
            return std::nullopt;
        }
        item.iconScale = *bounded;
    }
    const QJsonValue title = object.value(QLatin1String("customTitle"));
    if (!title.isUndefined()) {
        if (!title.isString()) {
            if (error) *error = QStringLiteral("Type mismatch: customTitle is not a string");
            return std::nullopt;
        }
        item.customTitle = title.toString();
    }
    return item;
}

size_t qHash(const ActionButtonItem& item, size_t seed) {
    seed = qHashMulti(seed, item.id);
    seed = qHash(item.action, seed);
    seed =
        qHashMulti(seed, item.sfSymbol, item.isPriority, item.priorityOrder.has_value(), item.priorityOrder.value_or(0),
                   item.showsInControlPanel, item.confirmsDestructiveAction, item.iconColor.has_value());
    if (item.iconColor) seed = qHash(*item.iconColor, seed);
    return qHashMulti(seed, item.iconScale.has_value(), item.iconScale.value_or(0), item.customTitle.has_value(),
                      item.customTitle.value_or(QString()));
}

} // namespace quayline
