#pragma once

#include <QHashFunctions>
#include <QJsonObject>

#include <optional>

namespace quayline {

// An opaque sRGB colour: three components, normally 0 to 1, no alpha.
struct CodableColor {
    double red = 0;
    double green = 0;
    double blue = 0;

    // {"red", "green", "blue"}; all three numbers are required when reading.
    QJsonObject toJson() const;
    static std::optional<CodableColor> fromJson(const QJsonObject& object);

    bool operator==(const CodableColor&) const = default;
};

size_t qHash(const CodableColor& color, size_t seed = 0) noexcept;

} // namespace quayline
