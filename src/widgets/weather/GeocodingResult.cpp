/*
 * Gives a found place an identity and a label.
 */
#include "widgets/weather/GeocodingResult.h"

#include "widgets/weather/WeatherClient.h"

#include <QStringList>

namespace quayline {

// Built from the coordinates alone, so results with the same coordinate text share an id whatever
// their names.
QString GeocodingResult::id() const {
    return WeatherClient::coordinateText(latitude) + QLatin1Char(',') + WeatherClient::coordinateText(longitude);
}

QString GeocodingResult::displayName() const {
    QStringList parts{name};
    if (admin1) parts << *admin1;
    if (country) parts << *country;
    return parts.join(QStringLiteral(", "));
}

} // namespace quayline
