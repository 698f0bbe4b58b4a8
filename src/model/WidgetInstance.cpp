/*
 * Creates placed widgets, stores them as JSON, reads them back and compares them. New widgets come
 * from `make`; stored ones come through `fromJson`, which checks one member after another and
 * stops at the first failure. Both look up default settings by type id, so the type has to be set
 * before the settings are.
 */
#include "model/WidgetInstance.h"

#include "settings/store/StoredJson.h"

#include <QHash>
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
    // A random id per call, so two widgets of one type differ and keep separate stored state; the
    // form is 36 upper-case characters with hyphens, without braces.
    instance.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    instance.typeId = typeId;
    instance.builtInSettings = BuiltInWidgetSettings::defaults(typeId);
    return instance;
}

QJsonObject WidgetInstance::toJson() const {
    QJsonObject object{
        {QStringLiteral("id"), id}, {QStringLiteral("typeId"), typeId}, {QStringLiteral("contentScale"), contentScale}};
    if (builtInSettings) object.insert(QStringLiteral("builtInSettings"), builtInSettings->toJson());
    // An empty map leaves the key out, and `fromJson` reads a missing key as an empty map, so
    // nothing is lost.
    if (!options.empty()) object.insert(QStringLiteral("options"), widgetOptionMapToJson(options));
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
        // The face's picture is drawn at this scale: a value from outside never sizes it past what the slider offers.
        const auto bounded = StoredJson::toBoundedReal(scale, minimumContentScale, maximumContentScale, 1.0);
        if (!bounded) return failed(error, QStringLiteral("Type mismatch: contentScale"));
        instance.contentScale = *bounded;
    }
    const QJsonValue settings = object.value(QLatin1String("builtInSettings"));
    if (isAbsent(settings)) {
        // Objects stored without settings get the ones `make` would give for this type; this needs
        // `typeId`, set above.
        instance.builtInSettings = BuiltInWidgetSettings::defaults(instance.typeId);
    } else {
        if (!settings.isObject()) return failed(error, QStringLiteral("Type mismatch: builtInSettings"));
        instance.builtInSettings = BuiltInWidgetSettings::fromJson(settings.toObject(), error);
        // The caller's `error` went down to the nested reader, so no second message is written
        // here.
        if (!instance.builtInSettings) return std::nullopt;
    }
    const QJsonValue options = object.value(QLatin1String("options"));
    if (!isAbsent(options)) {
        if (!options.isObject()) return failed(error, QStringLiteral("Type mismatch: options"));
        std::optional<WidgetOptionMap> decoded = widgetOptionMapFromJson(options.toObject(), error);
        if (!decoded) return std::nullopt;
        instance.options = std::move(*decoded);
    }
    return instance;
}

bool WidgetInstance::operator==(const WidgetInstance& other) const {
    // Numbers by value, so 0.0 equals -0.0.
    return id == other.id && typeId == other.typeId && contentScale == other.contentScale &&
           builtInSettings == other.builtInSettings && options == other.options;
}

// Over the identity only: coarse, and never apart for equal instances.
std::size_t qHash(const WidgetInstance& instance, std::size_t seed) {
    // Scale, settings and options are left out: changing them keeps the hash, and `operator==`
    // tells such instances apart.
    return qHashMulti(seed, instance.id, instance.typeId);
}

} // namespace quayline
