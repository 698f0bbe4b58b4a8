#pragma once

#include "platform/PlistValue.h"
#include "settings/store/OptionEnumeration.h"
#include "settings/store/StoredElementKeeper.h"
#include "settings/store/StoredJson.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace quayline {

// How a value type lives in the preferences domain. Each specialisation offers
//     static constexpr bool isNative;
//     static std::optional<platform::PlistValue> toStored(const T&);   // nothing: cannot be stored
//     static std::optional<T> fromStored(const platform::PlistValue&); // nothing: not a stored T
// A type without a specialisation cannot be the value type of a key.
template <class T> struct StoredForm;

template <class T>
concept Storable = requires(const T& value, const platform::PlistValue& stored) {
    { StoredForm<T>::isNative } -> std::convertible_to<bool>;
    { StoredForm<T>::toStored(value) } -> std::same_as<std::optional<platform::PlistValue>>;
    { StoredForm<T>::fromStored(stored) } -> std::same_as<std::optional<T>>;
};

// Native types: the property-list value itself.

template <> struct StoredForm<bool> {
    static constexpr bool isNative = true;
    static std::optional<platform::PlistValue> toStored(bool value) { return platform::PlistValue(value); }
    static std::optional<bool> fromStored(const platform::PlistValue& stored) { return stored.toBool(); }
};

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) struct StoredForm<T> {
    static constexpr bool isNative = true;
    static std::optional<platform::PlistValue> toStored(T value) {
        if (!std::in_range<std::int64_t>(value)) return std::nullopt;
        return platform::PlistValue(std::int64_t(value));
    }
    static std::optional<T> fromStored(const platform::PlistValue& stored) {
        const auto value = stored.toInt();
        if (!value || !std::in_range<T>(*value)) return std::nullopt;
        return T(*value);
    }
};

// Finite numbers only: a NaN never equals itself, so a stored one would look changed at every comparison, and
// infinities reach every size computed from them.
template <std::floating_point T> struct StoredForm<T> {
    static constexpr bool isNative = true;
    static std::optional<platform::PlistValue> toStored(T value) {
        if (!std::isfinite(value)) return std::nullopt;
        return platform::PlistValue(double(value));
    }
    static std::optional<T> fromStored(const platform::PlistValue& stored) {
        const auto value = stored.toDouble();
        if (!value || !std::isfinite(*value) || !std::isfinite(T(*value))) return std::nullopt;
        return T(*value);
    }
};

template <> struct StoredForm<QString> {
    static constexpr bool isNative = true;
    static std::optional<platform::PlistValue> toStored(const QString& value) { return platform::PlistValue(value); }
    static std::optional<QString> fromStored(const platform::PlistValue& stored) { return stored.toString(); }
};

template <> struct StoredForm<QDateTime> {
    static constexpr bool isNative = true;
    static std::optional<platform::PlistValue> toStored(const QDateTime& value) {
        if (!value.isValid()) return std::nullopt;
        return platform::PlistValue(platform::PlistDate::fromDateTime(value));
    }
    static std::optional<QDateTime> fromStored(const platform::PlistValue& stored) {
        const auto date = stored.toDate();
        if (!date) return std::nullopt;
        return date->toDateTime();
    }
};

template <> struct StoredForm<QByteArray> {
    static constexpr bool isNative = true;
    static std::optional<platform::PlistValue> toStored(const QByteArray& value) { return platform::PlistValue(value); }
    static std::optional<QByteArray> fromStored(const platform::PlistValue& stored) { return stored.toData(); }
};

// Option enumerations: the raw value, or the JSON text of the raw value.

template <OptionEnumerationType E> struct StoredForm<E> {
    static constexpr bool isNative = false;
    using Options = OptionEnumeration<E>;

    static std::optional<platform::PlistValue> toStored(E value) {
        if constexpr (Options::form == OptionForm::rawValue) {
            return platform::PlistValue(Options::rawValue(value));
        } else {
            const auto text = StoredJson::encode(QJsonValue(Options::rawValue(value)));
            if (!text) return std::nullopt;
            return platform::PlistValue(*text);
        }
    }

    static std::optional<E> fromStored(const platform::PlistValue& stored) {
        const auto text = stored.toString();
        if (!text) return std::nullopt;
        if constexpr (Options::form == OptionForm::rawValue) {
            return Options::fromRawValue(*text);
        } else {
            // The bare raw value, as people write it by hand, is read too: no raw value holds the quotes of a
            // JSON text, so the two forms never meet.
            if (const auto bare = Options::fromRawValue(*text)) return bare;
            const auto json = StoredJson::parse(text->toUtf8());
            if (!json) return std::nullopt;
            return StoredJson::toOption<E>(*json);
        }
    }
};

// Records: their JSON text.

template <JsonRecord T> struct StoredForm<T> {
    static constexpr bool isNative = false;

    static std::optional<platform::PlistValue> toStored(const T& value) {
        const auto text = StoredJson::encode(value.toJson());
        if (!text) return std::nullopt;
        return platform::PlistValue(*text);
    }

    static std::optional<T> fromStored(const platform::PlistValue& stored) {
        const auto text = stored.toString();
        if (!text) return std::nullopt;
        const auto json = StoredJson::parse(text->toUtf8());
        if (!json || !json->isObject()) return std::nullopt;
        return T::fromJson(json->toObject());
    }
};

// Containers, element by element. Arrays and dictionaries of native values are all or nothing;
// of other values, elements that do not convert are left out and the rest kept in order. Sets are
// all or nothing. Writing follows the same rule as reading; arrays and dictionaries of other values
// written over what is stored keep what their read left out (toStoredOver, StoredElementKeeper).

// The stored form of what a stored element reads as; nothing when it does not read.
template <class T> std::optional<platform::PlistValue> rereadStored(const platform::PlistValue& element) {
    auto value = StoredForm<T>::fromStored(element);
    if (!value) return std::nullopt;
    return StoredForm<T>::toStored(*value);
}

// A container whose writes keep what its read left out.
template <class T>
concept KeepsUnreadStoredElements = requires(const T& value, const platform::PlistValue& previous) {
    { StoredForm<T>::toStoredOver(value, previous) } -> std::same_as<std::optional<platform::PlistValue>>;
};

template <Storable T> struct StoredForm<std::vector<T>> {
    static constexpr bool isNative = false;

    static std::optional<platform::PlistValue> toStored(const std::vector<T>& values) {
        platform::PlistValue::Array array;
        array.reserve(values.size());
        for (const T& value : values) {
            auto stored = StoredForm<T>::toStored(value);
            if (stored)
                array.push_back(std::move(*stored));
            else if (StoredForm<T>::isNative)
                return std::nullopt;
        }
        return platform::PlistValue(std::move(array));
    }

    static std::optional<platform::PlistValue>
    toStoredOver(const std::vector<T>& values,
                 const platform::PlistValue& previous) requires(!StoredForm<T>::isNative) {
        const std::optional<platform::PlistValue> written = toStored(values);
        if (!written || !written->array()) return written;
        return platform::PlistValue(StoredElementKeeper::array(*written->array(), previous, &rereadStored<T>));
    }

    // `leftOut`, when given, counts the elements that did not read.
    static std::optional<std::vector<T>> fromStored(const platform::PlistValue& stored,
                                                    std::size_t* leftOut = nullptr) {
        const auto* array = stored.array();
        if (!array) return std::nullopt;
        std::vector<T> values;
        values.reserve(array->size());
        for (const auto& element : *array) {
            auto value = StoredForm<T>::fromStored(element);
            if (value)
                values.push_back(std::move(*value));
            else if (StoredForm<T>::isNative)
                return std::nullopt;
            else if (leftOut)
                ++*leftOut;
        }
        return values;
    }
};

// Stored as an array in no defined order.
template <Storable T> struct StoredForm<std::set<T>> {
    static constexpr bool isNative = false;

    static std::optional<platform::PlistValue> toStored(const std::set<T>& values) {
        platform::PlistValue::Array array;
        array.reserve(values.size());
        for (const T& value : values) {
            auto stored = StoredForm<T>::toStored(value);
            if (!stored) return std::nullopt;
            array.push_back(std::move(*stored));
        }
        return platform::PlistValue(std::move(array));
    }

    static std::optional<std::set<T>> fromStored(const platform::PlistValue& stored) {
        const auto* array = stored.array();
        if (!array) return std::nullopt;
        std::set<T> values;
        for (const auto& element : *array) {
            auto value = StoredForm<T>::fromStored(element);
            if (!value) return std::nullopt;
            values.insert(std::move(*value));
        }
        return values;
    }
};

template <Storable T> struct StoredForm<std::map<QString, T>> {
    static constexpr bool isNative = false;

    static std::optional<platform::PlistValue> toStored(const std::map<QString, T>& values) {
        platform::PlistValue::Dictionary dictionary;
        for (const auto& [key, value] : values) {
            auto stored = StoredForm<T>::toStored(value);
            if (stored)
                dictionary.emplace(key, std::move(*stored));
            else if (StoredForm<T>::isNative)
                return std::nullopt;
        }
        return platform::PlistValue(std::move(dictionary));
    }

    static std::optional<platform::PlistValue>
    toStoredOver(const std::map<QString, T>& values,
                 const platform::PlistValue& previous) requires(!StoredForm<T>::isNative) {
        const std::optional<platform::PlistValue> written = toStored(values);
        if (!written || !written->dictionary()) return written;
        return platform::PlistValue(
            StoredElementKeeper::dictionary(*written->dictionary(), previous, &rereadStored<T>));
    }

    static std::optional<std::map<QString, T>> fromStored(const platform::PlistValue& stored) {
        const auto* dictionary = stored.dictionary();
        if (!dictionary) return std::nullopt;
        std::map<QString, T> values;
        for (const auto& [key, element] : *dictionary) {
            auto value = StoredForm<T>::fromStored(element);
            if (value)
                values.emplace(key, std::move(*value));
            else if (StoredForm<T>::isNative)
                return std::nullopt;
        }
        return values;
    }
};

// No value is the absence of the entry.
template <Storable T> struct StoredForm<std::optional<T>> {
    static constexpr bool isNative = false;

    static std::optional<platform::PlistValue> toStored(const std::optional<T>& value) {
        if (!value) return std::nullopt;
        return StoredForm<T>::toStored(*value);
    }

    static std::optional<platform::PlistValue>
    toStoredOver(const std::optional<T>& value,
                 const platform::PlistValue& previous) requires KeepsUnreadStoredElements<T> {
        if (!value) return std::nullopt;
        return StoredForm<T>::toStoredOver(*value, previous);
    }

    static std::optional<std::optional<T>> fromStored(const platform::PlistValue& stored) {
        auto value = StoredForm<T>::fromStored(stored);
        if (!value) return std::nullopt;
        return std::optional<T>(std::move(*value));
    }
};

} // namespace quayline
