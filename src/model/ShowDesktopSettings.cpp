/*
 * Writes the show-desktop tile's settings to JSON and reads them back. Reading starts from a
 * default-constructed value, and the reader's finish call yields the final result or the error.
 */
#include "model/ShowDesktopSettings.h"

#include "model/LenientJsonReader.h"

namespace quayline {

QJsonObject ShowDesktopSettings::toJson() const {
    return {{QStringLiteral("symbol"), symbol}, {QStringLiteral("hidesDock"), hidesDock}};
}

std::optional<ShowDesktopSettings> ShowDesktopSettings::fromJson(const QJsonObject& object, QString* error) {
    ShowDesktopSettings settings;
    LenientJsonReader reader(object);
    reader.read("symbol", settings.symbol);
    reader.read("hidesDock", settings.hidesDock);
    return reader.finish(settings, error);
}

} // namespace quayline
