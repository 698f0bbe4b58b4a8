#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <map>
#include <optional>
#include <variant>

namespace quayline {

// One stored option value of a placed widget. Stored as an object with one member named after the case:
// {"bool": true}, {"number": 25}, {"string": "today"}, {"strings": ["Read"]}.
class WidgetOptionValue {
public:
    enum class Case { bool_, number, string, strings };

    WidgetOptionValue() = default; // an empty `strings`, as an object without any member decodes
    static WidgetOptionValue fromBool(bool value) { return WidgetOptionValue(Payload(std::in_place_index<0>, value)); }
    static WidgetOptionValue fromNumber(double value) {
        return WidgetOptionValue(Payload(std::in_place_index<1>, value));
    }
    static WidgetOptionValue fromString(const QString& value) {
        return WidgetOptionValue(Payload(std::in_place_index<2>, value));
    }
    static WidgetOptionValue fromStrings(const QStringList& value) {
        return WidgetOptionValue(Payload(std::in_place_index<3>, value));
    }

    Case valueCase() const { return static_cast<Case>(m_payload.index()); }
    // The payload when the value has that case.
    std::optional<bool> boolValue() const;
    std::optional<double> numberValue() const;
    std::optional<QString> stringValue() const;
    std::optional<QStringList> stringsValue() const;

    QJsonObject toJson() const;
    // The first of "bool", "number", "string", "strings" that is present (null counts as absent) wins;
    // none gives an empty `strings`. A present member of the wrong JSON type fails.
    static std::optional<WidgetOptionValue> fromJson(const QJsonValue& json, QString* error = nullptr);

    // Same case and equal payload; numbers compare as doubles, so NaN equals nothing.
    bool operator==(const WidgetOptionValue& other) const = default;

private:
    using Payload = std::variant<bool, double, QString, QStringList>;
    explicit WidgetOptionValue(Payload payload)
        : m_payload(std::move(payload)) {}

    Payload m_payload{std::in_place_index<3>};
};

// The case index first, then the payload (a list: its count, then each element).
std::size_t qHash(const WidgetOptionValue& value, std::size_t seed = 0);

// A placed widget's options by key.
using WidgetOptionMap = std::map<QString, WidgetOptionValue>;

QJsonObject widgetOptionMapToJson(const WidgetOptionMap& options);
// Fails as a whole when one value fails.
std::optional<WidgetOptionMap> widgetOptionMapFromJson(const QJsonObject& json, QString* error = nullptr);

} // namespace quayline
