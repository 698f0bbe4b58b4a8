// The public point-forecast service's answer, as the service (or whoever stands between us and it) sends it:
// decoded, then mapped for a place in a far zone and at a pole.
#include "widgets/weather/LocationForecastResponse.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <cstdint>
#include <variant>

using quayline::LocationForecastResponse;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto decoded = LocationForecastResponse::decode(body);
    if (const auto* response = std::get_if<LocationForecastResponse>(&decoded)) {
        static const QTimeZone auckland("Pacific/Auckland");
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1798711200, Qt::UTC);
        response->forecastData(now, auckland, -36.85, 174.76);
        response->forecastData(now, QTimeZone::utc(), 89.99, 0);
    }
    return 0;
}
