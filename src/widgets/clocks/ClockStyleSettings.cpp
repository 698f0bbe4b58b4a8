/*
 * Builds the settings from the stored option map alone, falling back option by option, so one
 * unusable value leaves the others as read.
 */
#include "widgets/clocks/ClockStyleSettings.h"

namespace quayline {

namespace {

bool storedBool(const WidgetOptionMap& stored, const char* key) {
    const auto found = stored.find(QLatin1String(key));
    if (found == stored.end()) return false;
    return found->second.boolValue().value_or(false);
}

} // namespace

ClockStyleSettings ClockStyleSettings::fromOptions(const WidgetOptionValues& options) {
    ClockStyleSettings settings;
    settings.use24Hour = storedBool(options.stored, "use24Hour");
    settings.showSeconds = storedBool(options.stored, "showSeconds");
    settings.showDate = storedBool(options.stored, "showDate");
    const auto zone = options.stored.find(QStringLiteral("timezoneIdentifier"));
    const std::optional<QString> identifier = zone != options.stored.end() ? zone->second.stringValue() : std::nullopt;
    if (identifier && !identifier->isEmpty()) {
        const QTimeZone named(identifier->toUtf8());
        // A QTimeZone made from an unknown identifier is invalid; assigning it would lose the
        // system zone that the member's default has already set.
        if (named.isValid()) settings.timeZone = named;
    }
    return settings;
}

} // namespace quayline
