// The weather service's answer, as the service (or whoever stands between us and it) sends it.
#include "widgets/weather/WeatherClient.h"

#include <QByteArray>
#include <QDateTime>

#include <cstdint>

using quayline::WeatherClient;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1748786400, Qt::UTC);
    WeatherClient::judgeForecastReply(200, body, now);
    WeatherClient::judgeForecastReply(500, body, now);
    return 0;
}
