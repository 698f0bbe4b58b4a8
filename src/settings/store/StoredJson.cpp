#include "settings/store/StoredJson.h"

#include "platform/PlistValue.h"
#include "settings/store/StoredJsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quayline::StoredJson {

std::optional<QJsonValue> parse(const QByteArray& text) {
    // QJsonDocument takes only an object or an array at the top level.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + text + ']', &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
    const QJsonArray array = document.array();
    if (array.size() != 1) return std::nullopt;
    return array.first();
}

std::optional<QString> encode(const QJsonValue& value) {
    QString error;
    const auto text = StoredJsonWriter::write(value, StoredJsonWriter::Style::compact, &error);
    if (!text) {
        reportEncodingError(QStringLiteral("Could not encode a setting as JSON: ") + error);
        return std::nullopt;
    }
    return QString::fromUtf8(*text);
}

QJsonValue fromDate(const QDateTime& date) {
    return platform::PlistDate::fromDateTime(date).secondsSinceReferenceDate;
}

// Seconds since 2001-01-01 00:00:00 UTC; none for anything else, a value that is not finite or one whose
// milliseconds do not fit in 64 bits.
std::optional<QDateTime> toDate(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    // Milliseconds past the 64-bit range (less the reference date's own offset) have no date: rounding them is
    // undefined, and the record they belong to is damaged.
    const double seconds = value.toDouble();
    if (!std::isfinite(seconds) || std::abs(seconds) >= 9.2e15) return std::nullopt;
    QDateTime date = platform::PlistDate{seconds}.toDateTime();
    if (!date.isValid()) return std::nullopt;
    return date;
}

QJsonValue fromData(const QByteArray& data) {
    return QString::fromLatin1(data.toBase64());
}

std::optional<QByteArray> toData(const QJsonValue& value) {
    if (!value.isString()) return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return *decoded;
}

std::optional<double> toBoundedReal(const QJsonValue& value, double minimum, double maximum, double fallback) {
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number)) return fallback;
    return std::clamp(number, minimum, maximum);
}

void reportEncodingError(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace quayline::StoredJson
