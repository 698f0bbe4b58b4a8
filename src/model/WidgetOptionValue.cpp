/*
 * Moves widget option values between a typed variant and JSON objects with a single member, and
 * hashes them. The variant's index doubles as the case, and the accessors, `toJson` and `qHash`
 * rely on that pairing. The map functions apply the value functions entry by entry; reading stops
 * at the first bad entry and returns no partial map.
 */
#include "model/WidgetOptionValue.h"

#include <QHashFunctions>
#include <QJsonArray>

namespace quayline {

namespace {

const QLatin1String boolKey("bool");
const QLatin1String numberKey("number");
const QLatin1String stringKey("string");
const QLatin1String stringsKey("strings");

bool fail(QString* error, const QString& message) {
    if (error) *error = message;
    return false;
}

} // namespace

// The indexes 0 to 3 in these accessors follow the order of both `Payload` and `Case`; reordering
// one alone would pair a case with the wrong type. `get_if` gives null for another case, which
// becomes nullopt instead of an exception.
std::optional<bool> WidgetOptionValue::boolValue() const {
    if (const bool* value = std::get_if<0>(&m_payload)) return *value;
    return std::nullopt;
}

std::optional<double> WidgetOptionValue::numberValue() const {
    if (const double* value = std::get_if<1>(&m_payload)) return *value;
    return std::nullopt;
}

std::optional<QString> WidgetOptionValue::stringValue() const {
    if (const QString* value = std::get_if<2>(&m_payload)) return *value;
    return std::nullopt;
}

std::optional<QStringList> WidgetOptionValue::stringsValue() const {
    if (const QStringList* value = std::get_if<3>(&m_payload)) return *value;
    return std::nullopt;
}

QJsonObject WidgetOptionValue::toJson() const {
    switch (valueCase()) {
    case Case::bool_:
        return {{boolKey, *boolValue()}};
    case Case::number:
        return {{numberKey, *numberValue()}};
    case Case::string:
        return {{stringKey, *stringValue()}};
    case Case::strings:
        break;
    }
    return {{stringsKey, QJsonArray::fromStringList(*stringsValue())}};
}

std::optional<WidgetOptionValue> WidgetOptionValue::fromJson(const QJsonValue& json, QString* error) {
    if (!json.isObject()) {
        fail(error, QStringLiteral("an option value is not an object"));
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    // With {"bool": null, "number": 25}, `bool` counts as absent and the result is the number 25.
    // With {"bool": "x", "number": 25} the bool check fails and the number is never reached.
    const auto present = [&](QLatin1String key) {
        const auto found = object.constFind(key);
        return found != object.constEnd() && !found->isNull();
    };
    const auto wrongType = [&](QLatin1String key) {
        fail(error, QStringLiteral("option value member \"%1\" has the wrong type").arg(key));
        return std::nullopt;
    };
    if (present(boolKey)) {
        const QJsonValue member = object.value(boolKey);
        if (!member.isBool()) return wrongType(boolKey);
        return fromBool(member.toBool());
    }
    if (present(numberKey)) {
        const QJsonValue member = object.value(numberKey);
        if (!member.isDouble()) return wrongType(numberKey);
        return fromNumber(member.toDouble());
    }
    if (present(stringKey)) {
        const QJsonValue member = object.value(stringKey);
        if (!member.isString()) return wrongType(stringKey);
        return fromString(member.toString());
    }
    if (present(stringsKey)) {
        const QJsonValue member = object.value(stringsKey);
        if (!member.isArray()) return wrongType(stringsKey);
        QStringList strings;
        for (const QJsonValue& element : member.toArray()) {
            // One element that is not a string fails the whole list, so no shortened list comes
            // back.
            if (!element.isString()) return wrongType(stringsKey);
            strings << element.toString();
        }
        return fromStrings(strings);
    }
    return WidgetOptionValue();
}

std::size_t qHash(const WidgetOptionValue& value, std::size_t seed) {
    // The case goes into the seed first, so false and the number 0 start from different seeds.
    seed = ::qHash(static_cast<int>(value.valueCase()), seed);
    switch (value.valueCase()) {
    case WidgetOptionValue::Case::bool_:
        return ::qHash(*value.boolValue(), seed);
    case WidgetOptionValue::Case::number:
        return ::qHash(*value.numberValue(), seed);
    case WidgetOptionValue::Case::string:
        return ::qHash(*value.stringValue(), seed);
    case WidgetOptionValue::Case::strings:
        break;
    }
    const QStringList strings = *value.stringsValue();
    seed = ::qHash(strings.size(), seed);
    // Each result seeds the next element, so the order of the list counts.
    for (const QString& element : strings)
        seed = ::qHash(element, seed);
    return seed;
}

QJsonObject widgetOptionMapToJson(const WidgetOptionMap& options) {
    QJsonObject json;
    for (const auto& [key, value] : options)
        json.insert(key, value.toJson());
    return json;
}

std::optional<WidgetOptionMap> widgetOptionMapFromJson(const QJsonObject& json, QString* error) {
    WidgetOptionMap options;
    for (auto it = json.begin(); it != json.end(); ++it) {
        // Kept apart from `error` so that the key can be put in front: for {"limit": 5} the
        // message is: option "limit": an option value is not an object.
        QString valueError;
        auto value = WidgetOptionValue::fromJson(it.value(), &valueError);
        if (!value) {
            // Both places are filled in one `arg` call, so a key that contains %2 is left as it
            // is.
            fail(error, QStringLiteral("option \"%1\": %2").arg(it.key(), valueError));
            return std::nullopt;
        }
        options.emplace(it.key(), std::move(*value));
    }
    return options;
}

} // namespace quayline
