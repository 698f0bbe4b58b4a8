/*
 * Converts between date-times and seconds since the reference date, and reads a PlistValue's
 * variant as a requested type. Boolean, integer and real readers accept one another's kinds where
 * the value allows; the string, date and data readers accept only their own.
 */
#include "platform/PlistValue.h"

#include <QStringList>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace platform {

namespace {
const QDateTime& referenceDate() {
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}
} // namespace

PlistDate PlistDate::fromDateTime(const QDateTime& dateTime) {
    return {double(referenceDate().msecsTo(dateTime)) / 1000.0};
}

QDateTime PlistDate::toDateTime() const {
    // Rounding, not truncating, keeps a product that falls just below a whole number from losing a
    // millisecond; 0.0004 s becomes 0 ms.
    return referenceDate().addMSecs(std::llround(secondsSinceReferenceDate * 1000.0));
}

std::optional<bool> PlistValue::toBool() const {
    if (auto b = std::get_if<bool>(&m_value)) return *b;
    if (auto i = std::get_if<std::int64_t>(&m_value)) {
        // An integer such as 2 gives nothing, where a C++ cast would give true.
        if (*i == 0 || *i == 1) return *i == 1;
        return std::nullopt;
    }
    if (auto d = std::get_if<double>(&m_value)) {
        if (*d == 0.0 || *d == 1.0) return *d == 1.0;
    }
    return std::nullopt;
}

std::optional<std::int64_t> PlistValue::toInt() const {
    if (auto i = std::get_if<std::int64_t>(&m_value)) return *i;
    if (auto b = std::get_if<bool>(&m_value)) return *b ? 1 : 0;
    if (auto d = std::get_if<double>(&m_value)) {
        // 2^63 itself is out of range; every double below it converts exactly.
        constexpr double limit = 9223372036854775808.0;
        // The range is checked before the cast, which is undefined for a double outside it: 3.0
        // gives 3, 3.5 nothing, and -2^63 is accepted.
        if (std::isfinite(*d) && std::trunc(*d) == *d && *d >= -limit && *d < limit) return std::int64_t(*d);
    }
    return std::nullopt;
}

std::optional<double> PlistValue::toDouble() const {
    if (auto d = std::get_if<double>(&m_value)) return *d;
    // Rounds above 2^53, where doubles skip integers: 9007199254740993 gives 9007199254740992.
    if (auto i = std::get_if<std::int64_t>(&m_value)) return double(*i);
    if (auto b = std::get_if<bool>(&m_value)) return *b ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<QString> PlistValue::toString() const {
    if (auto s = std::get_if<QString>(&m_value)) return *s;
    return std::nullopt;
}

std::optional<PlistDate> PlistValue::toDate() const {
    if (auto d = std::get_if<PlistDate>(&m_value)) return *d;
    return std::nullopt;
}

std::optional<QByteArray> PlistValue::toData() const {
    if (auto d = std::get_if<QByteArray>(&m_value)) return *d;
    return std::nullopt;
}

QString PlistValue::debugDescription() const {
    // type() is the variant's index, so each std::get matches only while Type keeps the order of
    // the variant's alternatives.
    switch (type()) {
    case Type::Boolean: return std::get<bool>(m_value) ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Integer: return QString::number(std::get<std::int64_t>(m_value));
    // 17 significant digits tell any two finite doubles apart; 0.1 prints as 0.10000000000000001.
    case Type::Real: return QString::number(std::get<double>(m_value), 'g', 17);
    case Type::String: return QLatin1Char('"') + std::get<QString>(m_value) + QLatin1Char('"');
    case Type::Date: return std::get<PlistDate>(m_value).toDateTime().toString(Qt::ISODateWithMs);
    case Type::Data: return QStringLiteral("<%1>").arg(QString::fromLatin1(std::get<QByteArray>(m_value).toHex()));
    case Type::Array: {
        QStringList parts;
        for (const auto& element : std::get<Array>(m_value)) parts << element.debugDescription();
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case Type::Dictionary: {
        QStringList parts;
        for (const auto& [key, element] : std::get<Dictionary>(m_value))
            parts << key + QStringLiteral(": ") + element.debugDescription();
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    }
    return {};
}

} // namespace platform
