/*
 * Decides from identifier and name alone whether an application's volume is left as it is.
 */
#include "widgets/media/AppVolumeEntry.h"

namespace quayline {

bool AppVolumeEntry::isBypassedApplication(const std::optional<QString>& bundleIdentifier, const QString& name) {
    static const char* const prefixes[] = {"us.zoom.",          "com.apple.logic",         "com.ableton.",
                                           "com.avid.protools", "com.native-instruments.", "com.presonus.",
                                           "com.steinberg."};
    // Lowercased since the prefixes are lower case: "us.zoom.xos" matches "us.zoom.", and a
    // missing identifier leaves the decision to the name.
    const QString identifier = bundleIdentifier.value_or(QString()).toLower();
    for (const char* prefix : prefixes)
        if (identifier.startsWith(QLatin1String(prefix))) return true;
    return name.toLower().startsWith(QLatin1String("zoom"));
}

} // namespace quayline
