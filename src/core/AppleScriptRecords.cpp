/*
 * Splits script output twice, so "a", U+001F, U+001F, "b" becomes one record with an empty middle
 * field.
 */
#include "core/AppleScriptRecords.h"

namespace quayline {

QList<QStringList> parseAppleScriptRecords(const QString& output) {
    QList<QStringList> records;
    for (const QString& record : output.split(QChar(0x1E), Qt::SkipEmptyParts))
        records.append(record.split(QChar(0x1F), Qt::KeepEmptyParts));
    return records;
}

} // namespace quayline
