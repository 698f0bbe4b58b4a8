#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace platform {

// Seconds since 2001-01-01 00:00:00 UTC, the reference date of property lists.
struct PlistDate {
    double secondsSinceReferenceDate = 0;

    static PlistDate fromDateTime(const QDateTime& dateTime);
    QDateTime toDateTime() const;
    auto operator<=>(const PlistDate&) const = default;
};

// One property-list value: boolean, 64-bit integer, real, string, date, data, array or dictionary.
class PlistValue {
public:
    using Array = std::vector<PlistValue>;
    using Dictionary = std::map<QString, PlistValue>;
    enum class Type { Boolean, Integer, Real, String, Date, Data, Array, Dictionary };

    PlistValue() : m_value(false) {}
    PlistValue(bool value) : m_value(value) {}
    PlistValue(int value) : m_value(std::int64_t(value)) {}
    PlistValue(std::int64_t value) : m_value(value) {}
    PlistValue(double value) : m_value(value) {}
    PlistValue(const QString& value) : m_value(value) {}
    PlistValue(const char* value) : m_value(QString::fromUtf8(value)) {}
    PlistValue(PlistDate value) : m_value(value) {}
    PlistValue(const QByteArray& value) : m_value(value) {}
    PlistValue(Array value) : m_value(std::move(value)) {}
    PlistValue(Dictionary value) : m_value(std::move(value)) {}

    Type type() const { return Type(m_value.index()); }
    bool isNumber() const { return type() == Type::Boolean || type() == Type::Integer || type() == Type::Real; }

    // Exact conversions: a Bool from a boolean or the numbers 0 and 1, an Int from an integer or an
    // integral real in range, a Double from any number; anything else gives nothing.
    std::optional<bool> toBool() const;
    std::optional<std::int64_t> toInt() const;
    std::optional<double> toDouble() const;
    std::optional<QString> toString() const;
    std::optional<PlistDate> toDate() const;
    std::optional<QByteArray> toData() const;
    const Array* array() const { return std::get_if<Array>(&m_value); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&m_value); }

    // Deep, typed equality: the integer 1 and the real 1.0 are different values.
    bool operator==(const PlistValue& other) const = default;

    QString debugDescription() const;

private:
    std::variant<bool, std::int64_t, double, QString, PlistDate, QByteArray, Array, Dictionary> m_value;
};

} // namespace platform
