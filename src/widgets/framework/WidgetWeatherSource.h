#pragma once

namespace quayline {

// Cached and fetched weather for a location setting. Its operations take the weather family's location
// settings and come with that family.
class WidgetWeatherSource {
public:
    virtual ~WidgetWeatherSource() = default;

protected:
    WidgetWeatherSource() = default;
};

} // namespace quayline
