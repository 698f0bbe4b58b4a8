/*
 * Stores a colour as three JSON numbers and hashes it over the same three components that equality
 * compares.
 */
#include "model/CodableColor.h"

namespace quayline {

QJsonObject CodableColor::toJson() const {
    return QJsonObject{{QStringLiteral("red"), red}, {QStringLiteral("green"), green}, {QStringLiteral("blue"), blue}};
}

std::optional<CodableColor> CodableColor::fromJson(const QJsonObject& object) {
    const QJsonValue red = object.value(QLatin1String("red"));
    const QJsonValue green = object.value(QLatin1String("green"));
    const QJsonValue blue = object.value(QLatin1String("blue"));
    // A missing component is undefined and fails isDouble too. The range is not checked: 1.5 is
    // read as 1.5.
    if (!red.isDouble() || !green.isDouble() || !blue.isDouble()) return std::nullopt;
    return CodableColor{red.toDouble(), green.toDouble(), blue.toDouble()};
}

size_t qHash(const CodableColor& color, size_t seed) noexcept {
    return qHashMulti(seed, color.red, color.green, color.blue);
}

} // namespace quayline
