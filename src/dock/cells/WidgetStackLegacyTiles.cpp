/*
 * Builds the dock node for each older built-in widget type from a Face, which says what to draw,
 * and the Services the dock lends. content() picks a builder by type id; the builder checks the
 * services it needs, reads any settings it uses with defaults to fall back on, and creates the
 * face. The face ends up in a WidgetStackFaceNode, which owns it. A missing service gives a clear
 * node and an unknown type gives null, so a caller can tell the two apart. Nothing here takes
 * ownership of a service.
 */
#include "dock/cells/WidgetStackLegacyTiles.h"

#include "dock/WidgetStackSettings.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNode.h"
#include "dock/cells/AirDropWidgetContent.h"
#include "dock/cells/BatteryWidgetContent.h"
#include "dock/cells/ClockWidgetContent.h"
#include "dock/cells/ControlPanelActionsWidgetContent.h"
#include "dock/cells/FileTrayWidgetContent.h"
#include "dock/cells/NowPlayingWidgetContent.h"
#include "dock/cells/ShowDesktopWidgetContent.h"
#include "dock/cells/TrashWidgetContent.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/ClockSettings.h"
#include "model/NowPlayingSettings.h"
#include "model/WeatherSettings.h"
#include "platform/Platform.h"
#include "widgets/calendar/CalendarWidgetContent.h"
#include "widgets/calendar/DailyAgendaWidgetContent.h"
#include "widgets/framework/WidgetDefinition.h"
#include "widgets/media/AudioDeviceWidgetContent.h"
#include "widgets/weather/WeatherClient.h"
#include "widgets/weather/WeatherWidgetContent.h"

#include <QSet>

namespace quayline {

namespace {

// Holds the slot of a built-in tile whose view is not drawn yet; draws nothing.
class WidgetStackLegacyPlaceholder final : public DockNode {
public:
    WidgetStackLegacyPlaceholder(QString identifier, QString typeId)
        : DockNode(std::move(identifier))
        , m_typeId(std::move(typeId)) {}
    const QString& typeId() const { return m_typeId; }

private:
    QString m_typeId;
};

} // namespace

std::unique_ptr<DockNode> WidgetStackLegacyTiles::clear(const QString& identifier) {
    return std::make_unique<DockNode>(identifier + QStringLiteral("-clear"));
}

std::unique_ptr<DockNode> WidgetStackLegacyTiles::placeholder(const Face& face) {
    return std::make_unique<WidgetStackLegacyPlaceholder>(face.identifier + QStringLiteral("-legacy-") + face.typeId,
                                                          face.typeId);
}

// Takes ownership of the content and hands it to the node. face.size becomes the design size; the
// builders give the content the same size, so layout and cached image agree.
std::unique_ptr<DockNode> WidgetStackLegacyTiles::faceNode(const Face& face,
                                                           std::unique_ptr<BuiltInWidgetFace> content) {
    // Has to come before the move below, which leaves content null. The node has no window yet, so
    // the face is marked visible by hand.
    content->visibility().setOnScreen(true);
    return std::make_unique<WidgetStackFaceNode>(face.identifier, std::move(content), face.size);
}

TrashSettings WidgetStackLegacyTiles::trashIconPaths(const std::optional<WidgetStackConfig>& trashStack,
                                                     const WidgetInstance& drawn) {
    // An instance without settings and one whose as<TrashSettings>() gives null both end in
    // default paths, so callers need no null check.
    const auto pathsOf = [](const WidgetInstance& instance) {
        const TrashSettings* settings =
            instance.builtInSettings ? instance.builtInSettings->as<TrashSettings>() : nullptr;
        return settings ? *settings : TrashSettings{};
    };
    // A picture chosen for the dock's Trash shows on every Trash tile.
    if (trashStack)
        for (const WidgetInstance& instance : trashStack->widgetInstances)
            if (instance.typeId == QLatin1String("trash")) return pathsOf(instance);
    // Reached when there is no Trash stack or it holds no "trash" instance. For a stack of clock,
    // trash A and trash B, the loop has already returned A's paths.
    return pathsOf(drawn);
}

bool WidgetStackLegacyTiles::hostsDropTarget(const QString& typeId) {
    // Filled from the catalogue on the first call and kept from then on, so later calls are a
    // single lookup and do not see later catalogue changes. An unknown id gives false.
    static const QSet<QString> ids = [] {
        QSet<QString> result;
        for (const WidgetDefinition& definition : WidgetDefinition::legacyCatalogue())
            if (definition.hostsDropTarget) result.insert(definition.id);
        return result;
    }();
    return ids.contains(typeId);
}

std::unique_ptr<DockNode> WidgetStackLegacyTiles::clock(const Face& face, const Services& services) {
    // The platform is dereferenced below, so this test comes first; the other builders that take
    // services open with a guard too.
    if (!services.platform) return clear(face.identifier);
    // This points into the instance, which Face holds only by reference. The conditional below
    // yields a copy, so the pointer itself never reaches the face.
    const ClockSettings* settings =
        face.instance.builtInSettings ? face.instance.builtInSettings->as<ClockSettings>() : nullptr;
    return faceNode(face, std::make_unique<ClockWidgetContent>(services.platform->clock(),
                                                               services.platform->scheduler(), face.size,
                                                               face.isVertical, settings ? *settings : ClockSettings{}));
}

// No stored settings are read here, nor for the daily agenda and the battery: size, orientation
// and platform services are all these faces get.
std::unique_ptr<DockNode> WidgetStackLegacyTiles::calendar(const Face& face, const Services& services) {
    if (!services.platform) return clear(face.identifier);
    return faceNode(face, std::make_unique<CalendarWidgetContent>(
                              services.platform->clock(), services.platform->scheduler(), face.size, face.isVertical));
}
std::unique_ptr<DockNode> WidgetStackLegacyTiles::dailyAgenda(const Face& face, const Services& services) {
    if (!services.platform) return clear(face.identifier);
    return faceNode(face, std::make_unique<DailyAgendaWidgetContent>(
                              services.platform->clock(), services.platform->scheduler(), face.size, face.isVertical));
}
std::unique_ptr<DockNode> WidgetStackLegacyTiles::battery(const Face& face, const Services& services) {
    if (!services.platform) return clear(face.identifier);
    return faceNode(face, std::make_unique<BatteryWidgetContent>(services.platform->batteries(), face.size,
                                                                 face.isVertical));
}
// The scene fills the slot to the card's corners.
std::unique_ptr<DockNode> WidgetStackLegacyTiles::weather(const Face& face, const Services& services) {
    if (!services.platform) return clear(face.identifier);
    // The same inputs go to the face and to its source, so both work from one location and unit.
    const WeatherWidgetContent::Inputs inputs = weatherInputs(face, services.cardRadius);
    // The shared client may be null. The face is still made then, with an empty source, instead of
    // a clear node.
    WeatherClient* client = WeatherClient::shared();
    return faceNode(face, std::make_unique<WeatherWidgetContent>(
                              *services.platform, inputs,
                              client ? WeatherWidgetContent::clientSource(*client, inputs)
                                     : WeatherWidgetContent::Source{}));
}

WeatherWidgetContent::Inputs WidgetStackLegacyTiles::weatherInputs(const Face& face, double cardRadius) {
    const WeatherSettings* settings =
        face.instance.builtInSettings ? face.instance.builtInSettings->as<WeatherSettings>() : nullptr;
    const WeatherSettings stored = settings ? *settings : WeatherSettings{};
    WeatherWidgetContent::Inputs inputs;
    inputs.size = face.size;
    inputs.isVertical = face.isVertical;
    inputs.temperatureUnit = stored.temperatureUnit;
    inputs.useCurrentLocation = stored.useCurrentLocation;
    inputs.locationLat = stored.locationLat;
    inputs.locationLon = stored.locationLon;
    inputs.locationName = stored.locationName;
    // Unlike the fields above, the radius is not a stored setting: weather() passes the tile's
    // card radius.
    inputs.cornerRadius = cardRadius;
    return inputs;
}

std::unique_ptr<DockNode> WidgetStackLegacyTiles::nowPlaying(const Face& face, const Services& services) {
    if (!services.mediaService || !services.platform) return clear(face.identifier);
    NowPlayingWidgetContent::Inputs inputs;
    inputs.size = face.size;
    inputs.isVertical = face.isVertical;
    // The fallback is defaults(), not a default-constructed value as in the other builders; the
    // two need not be equal, so keep this call.
    const NowPlayingSettings settings =
        face.instance.builtInSettings && face.instance.builtInSettings->as<NowPlayingSettings>()
            ? *face.instance.builtInSettings->as<NowPlayingSettings>()
            : NowPlayingSettings::defaults();
    inputs.idleSymbol = settings.idleSymbol;
    inputs.showVolumeWhenIdle = settings.showVolumeWhenIdle;
    // Puts the face on the same frame clock as the bar's magnification. Without a coordinator the
    // field keeps its initial value.
    if (services.magnificationCoordinator) inputs.frameClock = &services.magnificationCoordinator->frameClock();
    auto content = std::make_unique<NowPlayingWidgetContent>(*services.platform, *services.mediaService, inputs);
    content->visibility().setOnScreen(true);
    return std::make_unique<WidgetStackFaceNode>(face.identifier, std::move(content), face.size);
}

std::unique_ptr<DockNode> WidgetStackLegacyTiles::trash(const Face& face, const Services& services) {
    // Three of these pointers are dereferenced below and the controller is handed on. The
    // magnification coordinator is not tested, so the content can receive null for it.
    if (!services.fileTrayState || !services.expansionController || !services.trashMonitor || !services.platform)
        return clear(face.identifier);
    // The callback is tested first because calling an empty std::function throws. It runs on each
    // build, so the paths are those the stack holds at that moment.
    const TrashSettings paths =
        trashIconPaths(services.trashStack ? std::optional(services.trashStack()) : std::nullopt, face.instance);
    return faceNode(face, std::make_unique<TrashWidgetContent>(
                              *services.platform, face.size, face.isVertical, *services.fileTrayState,
                              *services.trashMonitor, services.expansionController,
                              services.magnificationCoordinator, paths.emptyIconPath, paths.fullIconPath));
}

std::unique_ptr<DockNode> WidgetStackLegacyTiles::fileTray(const Face& face, const Services& services) {
    // The expansion controller is a condition for this tile but is not passed to its content.
    if (!services.fileTrayState || !services.expansionController) return clear(face.identifier);
    return faceNode(face, std::make_unique<FileTrayWidgetContent>(face.size, face.isVertical, *services.fileTrayState,
                                                                  services.magnificationCoordinator));
}

// The drop is shared through the file tray's share target, so a tile without the tray stays clear.
std::unique_ptr<DockNode> WidgetStackLegacyTiles::airDrop(const Face& face, const Services& services) {
    if (!services.fileTrayState) return clear(face.identifier);
    return faceNode(face, std::make_unique<AirDropWidgetContent>(face.size, face.isVertical, *services.fileTrayState,
                                                                 services.magnificationCoordinator));
}

// Needs no service, so this face builder never falls back on a clear node.
std::unique_ptr<DockNode> WidgetStackLegacyTiles::showDesktop(const Face& face) {
    const ShowDesktopSettings* settings =
        face.instance.builtInSettings ? face.instance.builtInSettings->as<ShowDesktopSettings>() : nullptr;
    return faceNode(face, std::make_unique<ShowDesktopWidgetContent>(
                              face.size, face.isVertical,
                              ShowDesktopWidgetContent::symbolOf(settings ? std::optional(*settings) : std::nullopt)));
}

std::unique_ptr<DockNode> WidgetStackLegacyTiles::audioDevice(const Face& face, const Services& services) {
    // Flag and pointer must both be set: with hasAudioService false the tile stays clear even when
    // a service was given.
    if (!services.hasAudioService || !services.audioService || !services.platform) return clear(face.identifier);
    return faceNode(face, std::make_unique<AudioDeviceWidgetContent>(face.size, face.isVertical,
                                                                     *services.audioService,
                                                                     services.platform->audioHardware()));
}

std::unique_ptr<DockNode> WidgetStackLegacyTiles::controlPanelActions(const Face& face, const Services& services) {
    if (!services.expansionController || !services.fileTrayState || !services.platform) return clear(face.identifier);
    ControlPanelActionsWidgetContent::Inputs inputs;
    inputs.size = face.size;
    inputs.isVertical = face.isVertical;
    inputs.expansion = services.expansionController;
    inputs.didParentLongPress = services.didParentLongPress;
    inputs.hoveredButtonNameChanged = services.hoveredButtonNameChanged;
    // Without settings these three fields keep the values that Inputs starts with.
    if (services.settings) {
        inputs.config = services.settings->actionButtonConfig;
        inputs.showBackgrounds = services.settings->showActionButtonBackgrounds;
        inputs.buttonSpacing = services.settings->actionButtonSpacing;
    }
    return faceNode(face, std::make_unique<ControlPanelActionsWidgetContent>(services.platform->scheduler(),
                                                                             std::move(inputs)));
}

// The match is exact and case-sensitive: "trash" gives the Trash face, "Trash" gives null. The ids
// are distinct, so the order of the tests does not matter. A new type needs its own line here.
std::unique_ptr<DockNode> WidgetStackLegacyTiles::content(const Face& face, const Services& services) {
    const QString& t = face.typeId;
    if (t == QLatin1String("clock")) return clock(face, services);
    if (t == QLatin1String("calendar")) return calendar(face, services);
    if (t == QLatin1String("dailyAgenda")) return dailyAgenda(face, services);
    if (t == QLatin1String("battery")) return battery(face, services);
    if (t == QLatin1String("nowPlaying")) return nowPlaying(face, services);
    if (t == QLatin1String("trash")) return trash(face, services);
    if (t == QLatin1String("fileTray")) return fileTray(face, services);
    if (t == QLatin1String("airDrop")) return airDrop(face, services);
    if (t == QLatin1String("showDesktop")) return showDesktop(face);
    if (t == QLatin1String("weather")) return weather(face, services);
    if (t == QLatin1String("audioDevice")) return audioDevice(face, services);
    if (t == QLatin1String("controlPanelActions")) return controlPanelActions(face, services);
    // Only an id not listed above gets here; a listed one gives a node, clear if need be. Callers
    // must test for null.
    return nullptr;
}

} // namespace quayline
