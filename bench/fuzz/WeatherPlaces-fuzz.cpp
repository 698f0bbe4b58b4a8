// The desktop's list of places, which any package may have written.
#include "widgets/weather/WeatherPlaceCatalog.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>

using quayline::WeatherPlaceCatalog;

// The searches by name and by position run on whatever the parser returns, an empty list included.
// QBuffer reads the array through a pointer, so the document must outlive the device.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray document(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer device(&document);
    device.open(QIODevice::ReadOnly);
    const auto places = WeatherPlaceCatalog::parse(device);
    WeatherPlaceCatalog::matching(places, QStringLiteral("Spring"));
    WeatherPlaceCatalog::nearestOf(places, 52.5, 13.4);
    return 0;
}
