#include "kit/DockAccentColor.h"

#include "model/ProfileKeys.h"
#include "settings/store/SettingsStore.h"

#include <algorithm>

namespace quayline {

QColor dockAccentColor(const QPalette& palette) {
    if (const std::optional<CodableColor> custom = SettingsStore::read(SettingsKeys::customAccentColor()))
        // Stored components may stray outside 0…1 (wide-gamut sources); sRGB is what is drawn.
        return QColor::fromRgbF(float(std::clamp(custom->red, 0.0, 1.0)), float(std::clamp(custom->green, 0.0, 1.0)),
                                float(std::clamp(custom->blue, 0.0, 1.0)), 1.0f);
    QColor colour = palette.color(QPalette::Active, QPalette::Highlight);
    colour.setAlphaF(1.0);
    return colour;
}

} // namespace quayline
