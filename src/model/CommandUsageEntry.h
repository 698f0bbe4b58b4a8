#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quayline {

// How often one menu-bar command of an application was run from the dock's panels.
struct CommandUsageEntry {
    QString title;
    QString menuTitle;
    int count = 0;

    // {"title", "menuTitle", "count"}, all required.
    QJsonObject toJson() const;
    static std::optional<CommandUsageEntry> fromJson(const QJsonObject& object);

    bool operator==(const CommandUsageEntry&) const = default;
};

} // namespace quayline
