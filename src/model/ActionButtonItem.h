#pragma once

#include "model/ActionButtonAction.h"
#include "model/CodableColor.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace quayline {

// One quick-action button, identified by `id`.
struct ActionButtonItem {
    QString id;
    ActionButtonAction action;
    QString sfSymbol;
    bool isPriority = false;
    std::optional<std::int64_t> priorityOrder;
    bool showsInControlPanel = true;
    bool confirmsDestructiveAction = true;
    std::optional<CodableColor> iconColor;
    std::optional<double> iconScale; // read inside [minimumIconScale, maximumIconScale], what its slider offers
    std::optional<QString> customTitle;

    static constexpr double minimumIconScale = 0.6;
    static constexpr double maximumIconScale = 1.6;

    // The trimmed custom title when it has any text, else the action's default title.
    QString displayTitle() const;

    // Absent optionals are left out. Reading needs "id", "action" and "sfSymbol"; a quit button
    // stored with the retired "power" symbol reads with the current one.
    QJsonObject toJson() const;
    static std::optional<ActionButtonItem> fromJson(const QJsonObject& object, QString* error = nullptr);

    bool operator==(const ActionButtonItem&) const = default;
};

size_t qHash(const ActionButtonItem& item, size_t seed = 0);

} // namespace quayline
