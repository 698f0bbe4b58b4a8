#pragma once

#include "settings/store/StoredJson.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quayline {

// How a widget state value becomes JSON and back: `toJson` gives nothing when the value can't be encoded,
// `fromJson` nothing when the JSON is not a value of the type. Records use their own toJson/fromJson.
template <class T> struct WidgetStateCoding;

template <JsonRecord T> struct WidgetStateCoding<T> {
    static std::optional<QJsonValue> toJson(const T& value) { return QJsonValue(value.toJson()); }
    static std::optional<T> fromJson(const QJsonValue& json) {
        if (!json.isObject()) return std::nullopt;
        return T::fromJson(json.toObject());
    }
};

template <> struct WidgetStateCoding<bool> {
    static std::optional<QJsonValue> toJson(bool value) { return QJsonValue(value); }
    static std::optional<bool> fromJson(const QJsonValue& json) {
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
        const auto strings = WidgetStateCoding<std::vector<QString>>::fromJson(json);
        if (!strings) return std::nullopt;
        return QStringList(strings->begin(), strings->end());
    }
};

} // namespace quayline
