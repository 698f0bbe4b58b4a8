/*
 * Turns a pinned command into JSON and back, so an entry written by toJson reads back equal.
 */
#include "model/PinnedCommandEntry.h"

namespace quayline {

QJsonObject PinnedCommandEntry::toJson() const {
    return QJsonObject{{QStringLiteral("title"), title}, {QStringLiteral("menuTitle"), menuTitle}};
}

std::optional<PinnedCommandEntry> PinnedCommandEntry::fromJson(const QJsonObject& object) {
    const QJsonValue title = object.value(QLatin1String("title"));
    const QJsonValue menuTitle = object.value(QLatin1String("menuTitle"));
    // A missing key yields an undefined value, which is no string, so it fails here too.
    if (!title.isString() || !menuTitle.isString()) return std::nullopt;
    return PinnedCommandEntry{title.toString(), menuTitle.toString()};
}

} // namespace quayline
