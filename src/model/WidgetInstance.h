#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quayline {

// One widget placed in a widget stack. The widget framework owns what the settings and options mean;
// here they are kept as stored so that every write gives them back unchanged.
struct WidgetInstance {
    QString id;     // a UUID string; per-instance widget state is stored under it
    QString typeId; // which widget this is
    double contentScale = 1.0;
    std::optional<QJsonObject> builtInSettings;
    QJsonObject options;

    // A fresh instance of a type: new id, scale 1, no settings and no options.
    static WidgetInstance make(const QString& typeId);

    // "id", "typeId", "contentScale", "builtInSettings" (when present), "options" (when not empty).
    QJsonObject toJson() const;
    static std::optional<WidgetInstance> fromJson(const QJsonObject& object, QString* error = nullptr);

    bool operator==(const WidgetInstance& other) const;
};

} // namespace quayline
