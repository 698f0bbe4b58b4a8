/*
 * Converts state values to JSON and back, with the coding chosen from the type at compile time.
 * Numbers, booleans, text, dates and records are the leaves; the coding of a container calls that
 * of its element type, so types nest, as in a map of optional numbers. Failure travels up as an
 * empty optional, so one element that fails makes its whole container fail. The primary template
 * is only declared, so using a type without a specialization does not compile.
 */
#pragma once

#include "settings/store/StoredJson.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace quayline {

// How a widget state value becomes JSON and back: `toJson` gives nothing when the value can't be encoded,
// `fromJson` nothing when the JSON is not a value of the type. Records use their own toJson/fromJson.
template <class T> struct WidgetStateCoding;

template <JsonRecord T> struct WidgetStateCoding<T> {
    static std::optional<QJsonValue> toJson(const T& value) { return QJsonValue(value.toJson()); }
    static std::optional<T> fromJson(const QJsonValue& json) {
        // toObject turns any other kind of JSON into an empty object, which a record could mistake
        // for real input, so the kind is checked first.
        if (!json.isObject()) return std::nullopt;
        return T::fromJson(json.toObject());
    }
};

template <> struct WidgetStateCoding<bool> {
    static std::optional<QJsonValue> toJson(bool value) { return QJsonValue(value); }
    static std::optional<bool> fromJson(const QJsonValue& json) {
        // Strict about the kind: the number 1 or the text "true" is refused, not read as true.
        return json.isBool() ? std::optional<bool>(json.toBool()) : std::nullopt;
    }
};

template <> struct WidgetStateCoding<int> {
    static std::optional<QJsonValue> toJson(int value) { return QJsonValue(value); }
    static std::optional<int> fromJson(const QJsonValue& json) { return StoredJson::toInteger<int>(json); }
};

template <> struct WidgetStateCoding<double> {
    static std::optional<QJsonValue> toJson(double value) { return QJsonValue(value); }
    static std::optional<double> fromJson(const QJsonValue& json) {
        return json.isDouble() ? std::optional<double>(json.toDouble()) : std::nullopt;
    }
};

template <> struct WidgetStateCoding<QString> {
    static std::optional<QJsonValue> toJson(const QString& value) { return QJsonValue(value); }
    static std::optional<QString> fromJson(const QJsonValue& json) {
        // The check keeps a stored empty text, which is a valid value, apart from JSON that is no
        // text at all.
        return json.isString() ? std::optional<QString>(json.toString()) : std::nullopt;
    }
};

// Seconds since 1 January 2001 UTC.
template <> struct WidgetStateCoding<QDateTime> {
    static std::optional<QJsonValue> toJson(const QDateTime& value) { return StoredJson::fromDate(value); }
    static std::optional<QDateTime> fromJson(const QJsonValue& json) { return StoredJson::toDate(json); }
};

template <class T> struct WidgetStateCoding<std::vector<T>> {
    static std::optional<QJsonValue> toJson(const std::vector<T>& values) {
        QJsonArray array;
        for (const T& value : values) {
            auto element = WidgetStateCoding<T>::toJson(value);
            // Leaving the element out would shift those after it and save a shorter list that
            // looks complete.
            if (!element) return std::nullopt;
            array.append(*element);
        }
        return QJsonValue(array);
    }
    static std::optional<std::vector<T>> fromJson(const QJsonValue& json) {
        if (!json.isArray()) return std::nullopt;
        std::vector<T> values;
        for (const QJsonValue& element : json.toArray()) {
            auto value = WidgetStateCoding<T>::fromJson(element);
            // Read as a vector of doubles, [1, "a"] gives nothing, not a vector holding just 1.
            if (!value) return std::nullopt;
            values.push_back(std::move(*value));
        }
        return values;
    }
};

template <> struct WidgetStateCoding<QStringList> {
    static std::optional<QJsonValue> toJson(const QStringList& value) {
        return QJsonValue(QJsonArray::fromStringList(value));
    }
    static std::optional<QStringList> fromJson(const QJsonValue& json) {
        // Going through the vector coding makes an element that isn't text refuse the list,
        // instead of becoming an empty string in it.
        const auto strings = WidgetStateCoding<std::vector<QString>>::fromJson(json);
        if (!strings) return std::nullopt;
        return QStringList(strings->begin(), strings->end());
    }
};

// An absent value is JSON null.
template <class T> struct WidgetStateCoding<std::optional<T>> {
    static std::optional<QJsonValue> toJson(const std::optional<T>& value) {
        if (!value) return QJsonValue(QJsonValue::Null);
        return WidgetStateCoding<T>::toJson(*value);
    }
    // The outer optional says whether the JSON could be read, the inner one is the value itself.
    // For an optional double, null gives a filled outer around an empty inner, 2.5 gives both
    // filled, and "x" gives an empty outer.
    static std::optional<std::optional<T>> fromJson(const QJsonValue& json) {
        // Returning std::nullopt here would report a failure instead of an absent value.
        if (json.isNull()) return std::optional<T>();
        auto value = WidgetStateCoding<T>::fromJson(json);
        if (!value) return std::nullopt;
        return std::optional<T>(std::move(*value));
    }
};

// A map from text is a JSON object with the texts as member names.
template <class T> struct WidgetStateCoding<std::map<QString, T>> {
    static std::optional<QJsonValue> toJson(const std::map<QString, T>& values) {
        QJsonObject object;
        for (const auto& [key, value] : values) {
            auto element = WidgetStateCoding<T>::toJson(value);
            if (!element) return std::nullopt;
            object.insert(key, *element);
        }
        return QJsonValue(object);
    }
    // Read as a map to double, {"a": 1, "b": null} fails because of b; as a map to optional double
    // it gives both entries, with b empty.
    static std::optional<std::map<QString, T>> fromJson(const QJsonValue& json) {
        if (!json.isObject()) return std::nullopt;
        std::map<QString, T> values;
        const QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            auto value = WidgetStateCoding<T>::fromJson(it.value());
            if (!value) return std::nullopt;
            values.emplace(it.key(), std::move(*value));
        }
        return values;
    }
};

} // namespace quayline
