/*
 * Writes the clock's settings as a flat JSON object and reads them back by the same keys, which
 * must stay alike in both methods.
 */
#include "model/ClockSettings.h"

#include "model/LenientJsonReader.h"

namespace quayline {

QJsonObject ClockSettings::toJson() const {
    return {{QStringLiteral("use24Hour"), use24Hour},
            {QStringLiteral("timezoneIdentifier"), timezoneIdentifier},
            {QStringLiteral("showDate"), showDate},
            {QStringLiteral("dateFormat"), StoredJson::fromOption(dateFormat)},
            {QStringLiteral("showAnalogFace"), showAnalogFace},
            {QStringLiteral("showSeconds"), showSeconds}};
}

std::optional<ClockSettings> ClockSettings::fromJson(const QJsonObject& object, QString* error) {
    // Begins with the struct's defaults, so a field that is not overwritten keeps its default.
    ClockSettings settings;
    LenientJsonReader reader(object);
    reader.read("use24Hour", settings.use24Hour);
    reader.read("timezoneIdentifier", settings.timezoneIdentifier);
    reader.read("showDate", settings.showDate);
    reader.read("dateFormat", settings.dateFormat);
    reader.read("showAnalogFace", settings.showAnalogFace);
    reader.read("showSeconds", settings.showSeconds);
    // The reader has the last word: the outcome of all the reads above is decided here, not at
    // each field.
    return reader.finish(settings, error);
}

} // namespace quayline
