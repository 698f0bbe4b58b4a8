#pragma once

#include "settings/store/ClockDateFormat.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quayline {

// The clock widget's own settings; every field has its default when absent from the stored object.
struct ClockSettings {
    bool use24Hour = false;
    QString timezoneIdentifier; // empty: none chosen
    bool showDate = false;
    ClockDateFormat dateFormat = ClockDateFormat::system;
    bool showAnalogFace = true;
    bool showSeconds = false;

    QJsonObject toJson() const;
    static std::optional<ClockSettings> fromJson(const QJsonObject& object, QString* error = nullptr);

    bool operator==(const ClockSettings&) const = default;
};

} // namespace quayline
