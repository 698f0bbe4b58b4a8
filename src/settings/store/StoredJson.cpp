#include "settings/store/StoredJson.h"

#include "platform/PlistValue.h"
#include "settings/store/StoredJsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quayline::StoredJson {

namespace {

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Qt's parser orders an object's members by their names as it happened to hold them: by code point for a name
// written without escapes, by UTF-16 code unit for one with an escape; and two objects are equal only with their
// members in the same order. A name from U+E000 up sorts after a supplementary one by code unit and before it by
// code point, so the same record read from raw and from escaped text compared unequal. Objects with such names
// are made again member by member, in the one order insert() keeps, whatever text they came from. Nothing when
// the value needed no change.
std::optional<QJsonValue> inInsertOrder(const QJsonValue& value) {
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        bool changed = false;
        for (qsizetype i = 0; i < array.size(); ++i)
            if (auto element = inInsertOrder(array.at(i))) {
                array.replace(i, *element);
                changed = true;
            }
        return changed ? std::optional<QJsonValue>(array) : std::nullopt;
    }
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    bool reorders = false;
    for (auto it = object.begin(); it != object.end() && !reorders; ++it)
        reorders = !isAscii(it.key());
    QJsonObject made = reorders ? QJsonObject() : object;
    bool changed = reorders;
    for (auto it = object.begin(); it != object.end(); ++it) {
        auto member = inInsertOrder(it.value());
        if (reorders)
            made.insert(it.key(), member ? *member : it.value());
        else if (member) {
            made.insert(it.key(), *member);
            changed = true;
        }
    }
    return changed ? std::optional<QJsonValue>(made) : std::nullopt;
}

} // namespace

std::optional<QJsonValue> parse(const QByteArray& text) {
    // QJsonDocument takes only an object or an array at the top level.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + text + ']', &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
    const QJsonArray array = document.array();
    if (array.size() != 1) return std::nullopt;
    // Names beyond ASCII come only from bytes beyond it or from escapes.
    const bool plain =
        !text.contains("\\u") && std::all_of(text.begin(), text.end(), [](char byte) { return (byte & 0x80) == 0; });
    if (plain) return array.first();
    return inInsertOrder(array.first()).value_or(array.first());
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
