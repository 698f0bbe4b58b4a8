#pragma once

#include "settings/store/OptionEnumeration.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>

namespace quayline {

// A record stored as JSON text declares its coding beside the struct:
//
//     struct ShelfPage {
//         ...
//         QJsonObject toJson() const;                                   // leave optionals without a value out
//         static std::optional<ShelfPage> fromJson(const QJsonObject&); // nothing when a field is missing or bad
//         bool operator==(const ShelfPage&) const = default;
//     };
//
// The helpers below give the shared conventions: dates as seconds since 2001-01-01 00:00:00 UTC,
// data as Base64, JSON-form enumerations as their raw value.
template <class T>
concept JsonRecord = requires(const T& value, const QJsonObject& object) {
    { value.toJson() } -> std::same_as<QJsonObject>;
    { T::fromJson(object) } -> std::same_as<std::optional<T>>;
};

namespace StoredJson {

// Any JSON value at the top level, a bare string or number too; nothing when the text is no JSON.
std::optional<QJsonValue> parse(const QByteArray& text);

// The compact stored text; nothing, with the error printed to standard output, when it cannot be encoded.
std::optional<QString> encode(const QJsonValue& value);

QJsonValue fromDate(const QDateTime& date);
std::optional<QDateTime> toDate(const QJsonValue& value);
QJsonValue fromData(const QByteArray& data);
std::optional<QByteArray> toData(const QJsonValue& value);

template <OptionEnumerationType E> QJsonValue fromOption(E value) {
    return OptionEnumeration<E>::rawValue(value);
}
// A string equal to one of the raw values; anything else is a decoding error of the enclosing record.
template <OptionEnumerationType E> std::optional<E> toOption(const QJsonValue& value) {
    if (!value.isString()) return std::nullopt;
    return OptionEnumeration<E>::fromRawValue(value.toString());
}

// A key that is missing or holds null: an optional field without a value.
inline bool isAbsent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

// A JSON number that is a whole number in T's range; nothing for fractions, other types and numbers
// too large for T (converting those would be undefined).
template <std::integral T> std::optional<T> toInteger(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    // Powers of two, so both bounds are exact doubles even for 64-bit types.
    const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits); // exclusive
    const double lower = std::is_signed_v<T> ? -upper : 0.0;              // inclusive
    if (std::trunc(number) != number || number < lower || number >= upper) return std::nullopt;
    return T(number);
}

// A JSON number held to [minimum, maximum], the range of the control that sets it: a value beyond reads as the
// nearest end, one that is not finite as `fallback`. Nothing for any other type (a decoding error).
std::optional<double> toBoundedReal(const QJsonValue& value, double minimum, double maximum, double fallback);

// Encoding errors go to standard output, not to the debug log, whose own setting may be unreadable.
void reportEncodingError(const QString& text);

} // namespace StoredJson

} // namespace quayline
