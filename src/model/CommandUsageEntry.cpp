#include "model/CommandUsageEntry.h"

#include <cmath>
#include <limits>

namespace quayline {

QJsonObject CommandUsageEntry::toJson() const {
    return QJsonObject{
        {QStringLiteral("title"), title}, {QStringLiteral("menuTitle"), menuTitle}, {QStringLiteral("count"), count}};
}

std::optional<CommandUsageEntry> CommandUsageEntry::fromJson(const QJsonObject& object) {
    const QJsonValue title = object.value(QLatin1String("title"));
    const QJsonValue menuTitle = object.value(QLatin1String("menuTitle"));
    const QJsonValue count = object.value(QLatin1String("count"));
    if (!title.isString() || !menuTitle.isString() || !count.isDouble()) return std::nullopt;
    const double number = count.toDouble();
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return std::nullopt;
    return CommandUsageEntry{title.toString(), menuTitle.toString(), int(number)};
}

} // namespace quayline
