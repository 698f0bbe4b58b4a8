#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quayline {

// A menu-bar command that the user pinned for an application.
struct PinnedCommandEntry {
    QString title;
    QString menuTitle;

    // {"title", "menuTitle"}, both required.
    QJsonObject toJson() const;
    static std::optional<PinnedCommandEntry> fromJson(const QJsonObject& object);

    bool operator==(const PinnedCommandEntry&) const = default;
};

} // namespace quayline
