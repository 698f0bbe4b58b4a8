#include "model/WidgetInstance.h"

#include "settings/store/StoredJson.h"

#include <QJsonValue>
#include <QUuid>

namespace quayline {

namespace {

using StoredJson::isAbsent;

std::optional<WidgetInstance> failed(QString* error, const QString& message) {
    if (error) *error = message;
    return std::nullopt;
}

} // namespace

WidgetInstance WidgetInstance::make(const QString& typeId) {
    WidgetInstance instance;
    instance.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    instance.typeId = typeId;
    return instance;
}

QJsonObject WidgetInstance::toJson() const {
    QJsonObject object{
        {QStringLiteral("id"), id}, {QStringLiteral("typeId"), typeId}, {QStringLiteral("contentScale"), contentScale}};
    if (builtInSettings) object.insert(QStringLiteral("builtInSettings"), *builtInSettings);
    if (!options.isEmpty()) object.insert(QStringLiteral("options"), options);
    return object;
}

std::optional<WidgetInstance> WidgetInstance::fromJson(const QJsonObject& object, QString* error) {
    WidgetInstance instance;
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue typeId = object.value(QLatin1String("typeId"));
    if (!id.isString()) return failed(error, QStringLiteral("Widget instance without an id"));
    if (!typeId.isString()) return failed(error, QStringLiteral("Widget instance without a typeId"));
    instance.id = id.toString();
    instance.typeId = typeId.toString();

    const QJsonValue scale = object.value(QLatin1String("contentScale"));
    if (!isAbsent(scale)) {
        if (!scale.isDouble()) return failed(error, QStringLiteral("Type mismatch: contentScale"));
        instance.contentScale = scale.toDouble();
    }
    const QJsonValue settings = object.value(QLatin1String("builtInSettings"));
    if (!isAbsent(settings)) {
        if (!settings.isObject()) return failed(error, QStringLiteral("Type mismatch: builtInSettings"));
        instance.builtInSettings = settings.toObject();
    }
    const QJsonValue options = object.value(QLatin1String("options"));
    if (!isAbsent(options)) {
        if (!options.isObject()) return failed(error, QStringLiteral("Type mismatch: options"));
        instance.options = options.toObject();
    }
    return instance;
}

bool WidgetInstance::operator==(const WidgetInstance& other) const {
    // Numbers by value, so 0.0 equals -0.0.
    return id == other.id && typeId == other.typeId && contentScale == other.contentScale &&
           builtInSettings == other.builtInSettings && options == other.options;
}

} // namespace quayline
