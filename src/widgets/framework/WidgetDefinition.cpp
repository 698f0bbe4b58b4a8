/*
 * Builds the catalogue of built-in widget types and answers questions about it by id. The fixed
 * tiles come first, then the definitions of the registry's modules; both lists are made on first
 * use and kept for the life of the process. The application lookup, shared behind a mutex, is read
 * while the fixed tiles are built and again at each settingsProgram call. It therefore has to be
 * set before the catalogue is first asked for, or the Clock and Calendar tiles keep their fallback
 * URLs.
 */
#include "widgets/framework/WidgetDefinition.h"

#include "platform/FileViewer.h"
#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QCoreApplication>
#include <QMutex>

namespace quayline {

namespace {

// Function statics are made on first use, so neither the mutex nor the lookup depends on the
// initialization order of other sources.
QMutex& lookupMutex() {
    static QMutex mutex;
    return mutex;
}

WidgetDefinition::ApplicationLookup& applicationLookup() {
    static WidgetDefinition::ApplicationLookup lookup;
    return lookup;
}

// Returns a copy, so that callers run the lookup with the mutex released. A lookup that itself led
// to setApplicationLookup would otherwise block on the mutex its own thread holds.
WidgetDefinition::ApplicationLookup currentLookup() {
    QMutexLocker locker(&lookupMutex());
    return applicationLookup();
}

// The installed app's entry as a file URL, else the app's own scheme.
QUrl applicationOr(const char* bundleIdentifier, const char* fallback) {
    const WidgetDefinition::ApplicationLookup lookup = currentLookup();
    if (lookup)
        if (const auto application = lookup(QString::fromLatin1(bundleIdentifier));
            application && !application->path.isEmpty())
            return QUrl::fromLocalFile(application->path);
    return QUrl(QString::fromLatin1(fallback));
}

// The file URL of the desktop entry of the first of `entryIds` installed.
std::optional<QUrl> settingsProgramOf(std::initializer_list<const char*> entryIds) {
    const WidgetDefinition::ApplicationLookup lookup = currentLookup();
    if (!lookup) return std::nullopt;
    // The order of the ids is the order of preference: the search ends at the first one installed
    // with a path.
    for (const char* id : entryIds)
        if (const auto application = lookup(QString::fromLatin1(id)); application && !application->path.isEmpty())
            return QUrl::fromLocalFile(application->path);
    return std::nullopt;
}

// The name arrives as an untranslated literal, marked at the call for the translation tools, and
// is translated here. It thus takes the language active when the catalogue is built, and a cached
// catalogue keeps it.
WidgetDefinition entry(const char* id, const char* name, const char* symbol, std::optional<QUrl> url,
                       bool hostsDropTarget, BuiltInWidgetCategory category) {
    return {QString::fromLatin1(id),
            QCoreApplication::translate("Quayline", name),
            QString::fromLatin1(symbol),
            std::move(url),
            hostsDropTarget,
            category,
            {}};
}

} // namespace

std::vector<WidgetDefinition> WidgetDefinition::makeLegacyCatalogue() {
    using C = BuiltInWidgetCategory;
    // Looked up once and used for both the calendar and the agenda tile, so the two open the same
    // thing.
    const QUrl calendar = applicationOr("com.apple.iCal", "ical://");
    //: Widget name
    return std::vector<WidgetDefinition>{
        entry("clock", QT_TRANSLATE_NOOP("Quayline", "Clock"), "clock", applicationOr("com.apple.clock", "clock://"),
              false, C::clocks),
        entry("calendar", QT_TRANSLATE_NOOP("Quayline", "Calendar"), "calendar", calendar, false, C::calendar),
        entry("dailyAgenda", QT_TRANSLATE_NOOP("Quayline", "Daily Agenda"), "list.bullet.rectangle", calendar, false,
              C::calendar),
        entry("battery", QT_TRANSLATE_NOOP("Quayline", "Battery"), "battery.100", std::nullopt, false, C::system),
        entry("weather", QT_TRANSLATE_NOOP("Quayline", "Weather"), "cloud.sun.fill", QUrl(QStringLiteral("weather://")),
              false, C::weather),
        entry("nowPlaying", QT_TRANSLATE_NOOP("Quayline", "Now Playing"), "music.note", std::nullopt, false, C::media),
        entry("trash", QT_TRANSLATE_NOOP("Quayline", "Trash"), "trash", std::nullopt, true, C::files),
        entry("fileTray", QT_TRANSLATE_NOOP("Quayline", "File Tray"), "tray.and.arrow.down", std::nullopt, true,
              C::files),
        entry("airDrop", QT_TRANSLATE_NOOP("Quayline", "AirDrop"), "antenna.radiowaves.left.and.right", std::nullopt,
              true, C::files),
        entry("showDesktop", QT_TRANSLATE_NOOP("Quayline", "Show Desktop"), "window.awning", std::nullopt, false,
              C::utilities),
        entry("controlPanelActions", QT_TRANSLATE_NOOP("Quayline", "Quick Actions"), "square.grid.2x2", std::nullopt,
              false, C::utilities),
        entry("audioDevice", QT_TRANSLATE_NOOP("Quayline", "Audio Device"), "speaker.wave.2.fill", std::nullopt, false,
              C::media),
    };
}

const std::vector<WidgetDefinition>& WidgetDefinition::legacyCatalogue() {
    // The first call fixes the URLs: a lookup set later changes the result of makeLegacyCatalogue
    // but not this list.
    static const std::vector<WidgetDefinition> catalogue = makeLegacyCatalogue();
    return catalogue;
}

const std::vector<WidgetDefinition>& WidgetDefinition::allBuiltIn() {
    static const std::vector<WidgetDefinition> all = [] {
        // Starts from a copy with the fixed tiles in front. As builtIn returns the first match, a
        // module that repeats the id of a fixed tile does not replace it there.
        std::vector<WidgetDefinition> definitions = legacyCatalogue();
        for (WidgetDefinition& definition : BuiltInWidgetRegistry::shared().definitions())
            definitions.push_back(std::move(definition));
        return definitions;
    }();
    return all;
}

const QSet<QString>& WidgetDefinition::dropTargetIds() {
    static const QSet<QString> ids = [] {
        QSet<QString> found;
        for (const WidgetDefinition& definition : allBuiltIn())
            if (definition.hostsDropTarget) found.insert(definition.id);
        return found;
    }();
    return ids;
}

// Returns null for an unknown id, which includes marketplace types. The pointer stays valid for
// the life of the process, since the list it points into is never changed once built.
const WidgetDefinition* WidgetDefinition::builtIn(const QString& id) {
    for (const WidgetDefinition& definition : allBuiltIn())
        if (definition.id == id) return &definition;
    return nullptr;
}

// The values are matched to the fields by position, so a field added or moved in WidgetDefinition
// has to be followed here, in `entry` and in the marketplace's widgetDefinitions.
WidgetDefinition WidgetDefinition::fromModule(const BuiltInWidgetModule& module) {
    return {module.id(),       module.name(),    module.symbol(), std::nullopt, module.hostsDropTarget(),
            module.category(), module.keywords()};
}

// Each list runs from the preferred program to the last resort. The battery list, for example,
// gives the power manager of Xfce only where neither GNOME entry is installed.
std::optional<QUrl> WidgetDefinition::settingsProgram(const QString& typeId) {
    if (typeId == QLatin1String("battery"))
        return settingsProgramOf({"org.gnome.Settings", "gnome-control-center", "xfce4-power-manager-settings",
                                  "org.kde.systemsettings", "systemsettings", "mate-power-preferences",
                                  "cinnamon-settings-power", "lxqt-config-powermanagement"});
    if (typeId == QLatin1String("audioDevice"))
        return settingsProgramOf({"org.pulseaudio.pavucontrol", "pavucontrol", "pavucontrol-qt", "org.gnome.Settings",
                                  "gnome-control-center", "org.kde.systemsettings", "systemsettings",
                                  "mate-volume-control", "cinnamon-settings-sound"});
    return std::nullopt;
}

void WidgetDefinition::setApplicationLookup(ApplicationLookup lookup) {
    QMutexLocker locker(&lookupMutex());
    applicationLookup() = std::move(lookup);
}

} // namespace quayline
