#pragma once

#include <QString>

#include <optional>

namespace quayline {

// What the name pill shows for a media item; the duration is already formatted.
struct MediaTooltipInfo {
    std::optional<QString> title;
    std::optional<QString> artist;
    std::optional<QString> duration;
    std::optional<QString> appName;

    bool operator==(const MediaTooltipInfo&) const = default;
};

} // namespace quayline
