#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quayline {

// The show-desktop tile's own settings; every field has its default when absent from the stored object.
struct ShowDesktopSettings {
    QString symbol = QStringLiteral("window.awning");
    bool hidesDock = false;

    QJsonObject toJson() const;
    static std::optional<ShowDesktopSettings> fromJson(const QJsonObject& object, QString* error = nullptr);

    bool operator==(const ShowDesktopSettings&) const = default;
};

} // namespace quayline
