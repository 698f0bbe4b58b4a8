#pragma once

#include "model/BuiltInWidgetSettings.h"
#include "model/WidgetOptionValue.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quayline {

// One widget placed in a widget stack.
struct WidgetInstance {
    QString id;     // a UUID string; per-instance widget state is stored under it
    QString typeId; // which widget this is
    double contentScale = 1.0; // read inside [minimumContentScale, maximumContentScale], what its slider offers
    std::optional<BuiltInWidgetSettings> builtInSettings;
    WidgetOptionMap options; // by option key

    static constexpr double minimumContentScale = 0.5;
    static constexpr double maximumContentScale = 1.5;

    // A fresh instance of a type: new id, scale 1, the type's default built-in settings, no options.
    static WidgetInstance make(const QString& typeId);

    // "id", "typeId", "contentScale", "builtInSettings" (when present), "options" (when not empty).
    QJsonObject toJson() const;
    static std::optional<WidgetInstance> fromJson(const QJsonObject& object, QString* error = nullptr);

    bool operator==(const WidgetInstance& other) const;
};

std::size_t qHash(const WidgetInstance& instance, std::size_t seed = 0);

} // namespace quayline
