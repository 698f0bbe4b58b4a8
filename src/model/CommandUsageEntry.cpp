/*
 * Stores one command's usage count as JSON and reads it back strictly, giving no entry at all when
 * a field does not fit.
 */
#include "model/CommandUsageEntry.h"

#include "settings/store/StoredJson.h"

namespace quayline {

QJsonObject CommandUsageEntry::toJson() const {
    return QJsonObject{
        {QStringLiteral("title"), title}, {QStringLiteral("menuTitle"), menuTitle}, {QStringLiteral("count"), count}};
}

std::optional<CommandUsageEntry> CommandUsageEntry::fromJson(const QJsonObject& object) {
    const QJsonValue title = object.value(QLatin1String("title"));
    const QJsonValue menuTitle = object.value(QLatin1String("menuTitle"));
    const QJsonValue count = object.value(QLatin1String("count"));
    // Empty when the value does not convert to an int, which rejects the entry below instead of
    // counting from zero.
    const std::optional<int> number = StoredJson::toInteger<int>(count);
    if (!title.isString() || !menuTitle.isString() || !number) return std::nullopt;
    return CommandUsageEntry{title.toString(), menuTitle.toString(), *number};
}

} // namespace quayline
