#pragma once

#include "widgets/framework/WidgetStateCoding.h"

#include <cstddef>
#include <vector>

namespace quayline {

// A stored list read back no longer than its panel shows: a long or edited entry never makes the panel build a
// row for each item. An item that does not decode is left out and the others kept.
template <class T, int limit> struct CappedListCoding {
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
        const QJsonArray array = json.toArray();
        std::vector<T> values;
        for (qsizetype i = 0; i < array.size() && int(values.size()) < limit; ++i)
            if (auto value = WidgetStateCoding<T>::fromJson(array.at(i))) values.push_back(std::move(*value));
        return values;
    }
};

} // namespace quayline
