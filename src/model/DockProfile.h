#pragma once

#include "model/CodableColor.h"
#include "model/DockConfiguration.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace quayline {

// One named dock configuration with its icon, linked apps, background image and per-app colours.
struct DockProfile {
    using ColorMap = std::map<QString, std::vector<CodableColor>>;

    QString id;
    QString name;
    DockConfiguration configuration;
    QString icon = QStringLiteral("square.grid.2x2");
    std::optional<QString> customIconPath;
    QStringList linkedAppBundleIds;
    bool isEnabled = true;
    std::optional<QString> backgroundImagePath;
    // Read inside the ranges their sliders offer.
    double backgroundImageOpacity = 0.3;
    double backgroundImageScale = 1.0;
    static constexpr double minimumBackgroundImageOpacity = 0.05;
    static constexpr double maximumBackgroundImageOpacity = 1.0;
    static constexpr double minimumBackgroundImageScale = 0.25;
    static constexpr double maximumBackgroundImageScale = 3.0;
    ColorMap highlightedAppGradients;
    ColorMap appCardTints;

    // Reading needs "id", "name" and "configuration"; any present key of the wrong type fails the
    // whole profile. Older records carry one linked app under "linkedAppBundleId", which is read
    // but never written.
    QJsonObject toJson() const;
    static std::optional<DockProfile> fromJson(const QJsonObject& object, QString* error = nullptr);

    // Without empty strings and later repetitions, first occurrences in order.
    static QStringList normalizedBundleIds(const QStringList& bundleIds);

    // Id "default", built once per process.
    static const DockProfile& builtInDefault();

    bool operator==(const DockProfile&) const = default;
};

} // namespace quayline
