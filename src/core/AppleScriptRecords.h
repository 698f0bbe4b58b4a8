#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quayline {

// Table output of a script: records separated by U+001E (empty ones dropped), fields by U+001F (empty ones kept).
QList<QStringList> parseAppleScriptRecords(const QString& output);

} // namespace quayline
