#include "settings/store/StoredJson.h"

#include "platform/PlistValue.h"
#include "settings/store/StoredJsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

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

std::optional<QDateTime> toDate(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    return platform::PlistDate{value.toDouble()}.toDateTime();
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

void reportEncodingError(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace quayline::StoredJson
