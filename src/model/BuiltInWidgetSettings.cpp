/*
 * Converts a variant of widget settings to and from tagged JSON and supplies the starting values
 * for a type id. The variant's active index doubles as the kind, and the kind's name is both the
 * tag and the key of the payload. Reading therefore takes the tag first, uses it to find the
 * payload and to pick the payload's type, and leaves the fields to that type's own fromJson.
 */
#include "model/BuiltInWidgetSettings.h"

#include <QHash>

#include <array>

namespace quayline {

namespace {

// Indexed by Kind, which is itself cast from the variant's index: this list, the enum and the
// alternatives of Payload must keep one order, or settings would be stored under another kind's
// name.
constexpr std::array<const char*, 5> kindNames{"clock", "weather", "nowPlaying", "showDesktop", "trash"};

template <class T>
std::optional<BuiltInWidgetSettings> decodePayload(const QJsonValue& value, const char* key, QString* error) {
    // A missing key yields an undefined value, which is not an object either, so absent and
    // mistyped payloads both end here.
    if (!value.isObject()) {
        if (error) *error = QStringLiteral("Built-in widget settings without their \"%1\" object").arg(key);
        return std::nullopt;
    }
    std::optional<T> payload = T::fromJson(value.toObject(), error);
    if (!payload) return std::nullopt;
    return BuiltInWidgetSettings(std::move(*payload));
}

} // namespace

std::optional<BuiltInWidgetSettings> BuiltInWidgetSettings::defaults(const QString& typeId) {
    if (typeId == QLatin1String("clock")) return BuiltInWidgetSettings(ClockSettings{});
    if (typeId == QLatin1String("weather")) return BuiltInWidgetSettings(WeatherSettings{});
    if (typeId == QLatin1String("nowPlaying")) return BuiltInWidgetSettings(NowPlayingSettings::defaults());
    if (typeId == QLatin1String("showDesktop")) return BuiltInWidgetSettings(ShowDesktopSettings{});
    if (typeId == QLatin1String("trash")) return BuiltInWidgetSettings(TrashSettings{});
    return std::nullopt;
}

QString BuiltInWidgetSettings::kindName(Kind kind) {
    return QLatin1String(kindNames[static_cast<std::size_t>(kind)]);
}

QJsonObject BuiltInWidgetSettings::toJson() const {
    const QString name = kindName(kind());
    // The visitor runs toJson of whichever alternative is held; trash settings give "kind":
    // "trash" beside a "trash" object.
    const QJsonObject payload = std::visit([](const auto& settings) { return settings.toJson(); }, m_payload);
    return {{QStringLiteral("kind"), name}, {name, payload}};
}

std::optional<BuiltInWidgetSettings> BuiltInWidgetSettings::fromJson(const QJsonObject& object, QString* error) {
    const QJsonValue kind = object.value(QLatin1String("kind"));
    if (!kind.isString()) {
        if (error) *error = QStringLiteral("Built-in widget settings without a kind");
        return std::nullopt;
    }
    const QString name = kind.toString();
    // Looked up before the name is known to be valid; an unknown name falls through to the error
    // below.
    const QJsonValue payload = object.value(name);
    if (name == QLatin1String("clock")) return decodePayload<ClockSettings>(payload, "clock", error);
    if (name == QLatin1String("weather")) return decodePayload<WeatherSettings>(payload, "weather", error);
    if (name == QLatin1String("nowPlaying")) return decodePayload<NowPlayingSettings>(payload, "nowPlaying", error);
    if (name == QLatin1String("showDesktop")) return decodePayload<ShowDesktopSettings>(payload, "showDesktop", error);
    if (name == QLatin1String("trash")) return decodePayload<TrashSettings>(payload, "trash", error);
    if (error) *error = QStringLiteral("Built-in widget settings of an unknown kind: ") + name;
    return std::nullopt;
}

std::size_t qHash(const BuiltInWidgetSettings& settings, std::size_t seed) {
    // The kind alone: coarse, but it can never tell equal settings apart (0.0 and -0.0 are equal).
    return qHashMulti(seed, static_cast<int>(settings.kind()));
}

} // namespace quayline
