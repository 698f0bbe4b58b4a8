#pragma once

#include "model/ClockSettings.h"
#include "model/NowPlayingSettings.h"
#include "model/ShowDesktopSettings.h"
#include "model/TrashSettings.h"
#include "model/WeatherSettings.h"

#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <optional>
#include <variant>

namespace quayline {

// The typed settings of the five older built-in widget types, carried by their widget instances. Stored as
// {"kind": "<case>", "<case>": {payload}}.
class BuiltInWidgetSettings {
public:
    enum class Kind { clock, weather, nowPlaying, showDesktop, trash };
    using Payload = std::variant<ClockSettings, WeatherSettings, NowPlayingSettings, ShowDesktopSettings, TrashSettings>;

    BuiltInWidgetSettings(Payload payload)
        : m_payload(std::move(payload)) {}

    Kind kind() const { return static_cast<Kind>(m_payload.index()); }
    const Payload& payload() const { return m_payload; }
    // The payload when the settings are of that kind.
    template <class T> const T* as() const { return std::get_if<T>(&m_payload); }

    // What a new instance of the type gets, by exact type id: "clock", "weather", "nowPlaying",
    // "showDesktop" and "trash" have settings, every other type none.
    static std::optional<BuiltInWidgetSettings> defaults(const QString& typeId);

    static QString kindName(Kind kind);

    QJsonObject toJson() const;
    static std::optional<BuiltInWidgetSettings> fromJson(const QJsonObject& object, QString* error = nullptr);

    bool operator==(const BuiltInWidgetSettings&) const = default;

private:
    Payload m_payload;
};

std::size_t qHash(const BuiltInWidgetSettings& settings, std::size_t seed = 0);

} // namespace quayline
